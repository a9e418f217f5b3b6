// engine.h: what the program includes of the dictionary engine: the dictionary object
// (dictionary.h), through which it opens dictionaries and asks them, and the types its
// answers come in: result lists, hit collections, query faults and the progress report.
// The other calls below are given the dictionary they work on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/dictionary.h"
#include "engine/entrytext.h"
#include "engine/packed_cursor.h"
#include "engine/progress.h"
#include "engine/query.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/wordindex.h"
#include "engine/worditem.h"

// The word of the entry-word index "va" that typed text names, in dictionary:
// Dictionary::TypedEntryWord.
std::string typed_entry_word(DictionaryState& dictionary, const char* text);
