// japanese_dictionary.h: a dictd database in the shape of freedict's Japanese-English, for the
// converter's benchmarks: many short texts, each written under two or three spellings (kanji
// and kana) that the index names one by one, each spelling with its IPA between slashes, a
// part of speech and a few English glosses, some 250 bytes a text.
#pragma once
#include <cstddef>

#include "tools/importfixture/fixture_writer.h"

namespace importfixture {

// The database of texts texts, its 00-database-short naming it Japanese-English. The same at
// each call.
DictdDatabase japanese_dictionary(std::size_t texts);

} // namespace importfixture
