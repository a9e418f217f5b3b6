// Tests of the writer's gathering of search-index postings: terms given per entry and
// terms shared by number find the same entries, a word given both ways is one word of its
// index, and a marker stays first.
#include "tools/dictwriter/term_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/resultlist.h"
#include "engine/wordindex.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

std::vector<std::string> postings_words(const char* word, const char* code)
{
    ResultList list;
    std::vector<std::string> out;
    if (find_word(&list, word, code, kBlockSize) == 0)
        return out;
    ResultCursor cursor(&list);
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        if (cursor.value() == kMarkerValue) {
            out.push_back("(marker)");
            continue;
        }
        char buffer[kWordBufferSize];
        get_word(buffer, sizeof buffer, cursor.value(), kBlockSize);
        out.push_back(buffer);
    }
    return out;
}

TEST(TermIndex, SharedAndEntryTermsMakeOneIndex)
{
    test_support::TempDir dir("vko_term_index_");
    dictwriter::DictionarySource source;
    source.shared_terms.codes = {"df", "va"};
    source.shared_terms.add(0, "bark");
    source.shared_terms.add(0, "tree");
    source.shared_terms.add(1, "dog");
    const auto entry = [](const char* head, std::vector<dictwriter::IndexTerm> terms,
                          std::vector<std::uint32_t> shared) {
        dictwriter::SourceEntry e;
        e.head_word = head;
        e.fields = dictwriter::encode_field_stream({{0xA3, head}});
        e.terms = std::move(terms);
        e.shared_terms = std::move(shared);
        return e;
    };
    // "zebra" comes first in the source, last in the head-word order.
    source.entries = {entry("zebra", {{"df", "bark"}}, {}),
                      entry("dog", {{"va", "dog"}}, {0, 2, 0}), entry("oak", {}, {0, 1})};
    source.markers = {{"df", "bark"}};
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.path() + "/t", nullptr, &error)) << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/t").c_str()), 0);
    EXPECT_EQ(postings_words("bark", "df"),
              (std::vector<std::string>{"(marker)", "dog", "oak", "zebra"}))
        << "one word, its postings sorted and distinct, the marker first";
    EXPECT_EQ(postings_words("tree", "df"), (std::vector<std::string>{"oak"}));
    EXPECT_EQ(postings_words("dog", "va"), (std::vector<std::string>{"dog"}));
    close_data_files(test_support::asked_state());

    source.entries[1].shared_terms = {7};
    EXPECT_FALSE(dictwriter::write_dictionary(source, dir.path() + "/u", nullptr, &error));
    EXPECT_NE(error.find("names shared term 7 of 3"), std::string::npos) << error;
}

} // namespace
