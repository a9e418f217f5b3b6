// Tests of the converter on freedict's dictionaries in scripts Windows-1252 cannot hold, as
// Debian installs them (dict-freedict-eng-rus, -ell-eng, -jpn-eng; scripts/install-deps
// installs them): each converts whole, no character replaced and no head word left out, and
// a word read back shows its text as the dictionary writes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tools/dictwriter/data_writer.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

// The fields of the entry at position with the code given, their codes left out.
std::string fields_at(std::uint32_t position, int wanted)
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(
        entry_text(test_support::asked_state(), position, kBlockSize));
    const std::uint8_t* end =
        text + entry_length(test_support::asked_state(), position, kBlockSize);
    std::string out;
    while (text < end && *text != 0) {
        const int code = *text++;
        std::uint32_t length = 0;
        text = unpack_number(text, &length);
        if (code == wanted)
            out.append(reinterpret_cast<const char*>(text), length);
        text += length;
    }
    return out;
}

TEST(DictimportFreedict, DictionariesInOtherScriptsLoseNothing)
{
    struct Case {
        const char* name;
        const char* head;       // a head word
        const char* shown;      // in its text
        const char* pronounced; // its pronunciation (UTF-8 like the rest)
        const char* title;      // the start of its name, which begins the summary
    };
    const Case cases[] = {
        {"freedict-eng-rus", "house", "дом", "haus", "English-Russian"},
        {"freedict-ell-eng", "σπίτι", "σπίτι μου", "ˈspi.ti", "ελληνικά-English"},
        {"freedict-jpn-eng", "日本", "にほん", "ˈiho̞ɴ", "Japanese-English"},
    };
    std::string absent;
    for (const Case& k : cases) {
        const std::string index = std::string("/usr/share/dictd/") + k.name + ".index";
        if (!std::filesystem::exists(index) ||
            !std::filesystem::exists(std::string("/usr/share/dictd/") + k.name + ".dict.dz")) {
            absent += std::string(absent.empty() ? "" : ", ") + "dict-" + k.name;
            continue;
        }
        SCOPED_TRACE(k.name);
        test_support::TempDir dir("vko_dictimport_freedict_");
        const dictimport::Located located = dictimport::locate_sources(index);
        ASSERT_EQ(located.found.size(), 1u);
        const dictimport::SourceDictionary& source = located.found[0];
        dictimport::LoadedDictionary loaded;
        dictimport::Conversion conversion;
        dictimport::ConvertOptions options;
        options.speech = false;
        options.work_dir = dir.path();
        std::string error;
        ASSERT_TRUE(dictimport::load_dictionary(source, &loaded, &error)) << error;
        ASSERT_TRUE(dictimport::build_conversion(source, &loaded, options, &conversion, &error))
            << error;
        ASSERT_TRUE(
            dictimport::write_conversion(&conversion, dir.path() + "/" + source.name, &error))
            << error;
        const dictimport::ImportSummary& s = conversion.summary;
        EXPECT_TRUE(s.utf8);
        EXPECT_EQ(s.characters_replaced, 0u);
        EXPECT_EQ(s.head_words_left_out, 0u);
        EXPECT_TRUE(s.left_out_scripts.empty());
        EXPECT_GT(s.entries, 1000u);
        const std::string summary = dictimport::summary_text(conversion, source);
        EXPECT_EQ(summary.find("Replaced"), std::string::npos) << summary;
        EXPECT_EQ(summary.rfind(k.title, 0), 0u) << summary;

        ASSERT_NE(test_support::open_dictionary((dir.path() + "/").c_str(), source.name.c_str()), 0);
        EXPECT_EQ(test_support::asked_state().rules.rule(), WordRule::kUnicode);
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), k.head, kBlockSize);
        ASSERT_NE(position, 0u) << k.head;
        const std::string text = fields_at(position, dictimport::kTextCode);
        EXPECT_NE(text.find(k.shown), std::string::npos) << text;
        const std::string pronunciation = fields_at(position, dictimport::kPronunciationCode);
        EXPECT_NE(pronunciation.find(k.pronounced), std::string::npos) << pronunciation;
        close_data_files(test_support::asked_state());
    }
    if (!absent.empty())
        GTEST_SKIP() << absent << " not installed (scripts/install-deps installs them)";
}

} // namespace
