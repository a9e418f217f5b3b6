// Tests of the character set of a dictd database that names none: a Russian database in
// Windows-1251 or KOI8-R is read in the set its bytes tell, its words and texts in Cyrillic,
// and its summary says what was assumed.
#include "tools/dictimport/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_dir.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/hostile_inputs.h"

namespace {

TEST(DictimportCharset, ADictdDatabaseInACyrillicCodePageIsReadInIt)
{
    struct Case {
        const char* charset; // as ICU names it, which the summary says
    };
    const Case cases[] = {{"windows-1251"}, {"KOI8-R"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        test_support::ScratchDir dir("dictimport_charset_");
        ASSERT_TRUE(importfixture::write_dictd(dir.path(), "rus-eng",
                                               importfixture::russian_dictd(c.charset)));
        const dictimport::Located located =
            dictimport::locate_sources(dir.path() + "/rus-eng.index");
        ASSERT_EQ(located.found.size(), 1u);
        dictimport::LoadedDictionary loaded;
        dictimport::Conversion conversion;
        dictimport::ConvertOptions options;
        options.speech = false;
        options.work_dir = dir.path();
        std::string error;
        ASSERT_TRUE(dictimport::load_dictionary(located.found[0], &loaded, &error)) << error;
        ASSERT_TRUE(
            dictimport::build_conversion(located.found[0], &loaded, options, &conversion, &error))
            << error;
        const std::string summary = dictimport::summary_text(conversion, located.found[0]);
        EXPECT_NE(summary.find(std::string("Character set: ") + c.charset +
                               ", as its bytes tell; the dictionary names none."),
                  std::string::npos)
            << summary;
        EXPECT_TRUE(conversion.summary.utf8);
        EXPECT_EQ(conversion.summary.characters_replaced, 0u);
        // Every head word is there in Cyrillic, and the texts too.
        std::string heads;
        std::string texts;
        for (const auto& entry : conversion.source.entries) {
            heads += entry.head_word + "\n";
            texts += entry.fields;
        }
        for (const std::string& word : importfixture::russian_words())
            EXPECT_NE(heads.find(word + "\n"), std::string::npos) << word << " in\n" << heads;
        EXPECT_NE(texts.find("верный друг человека"), std::string::npos);
    }
}

// A sample of ASCII, of UTF-8 or of Western Europe's code page names no other set: such a
// text is read as it is.
TEST(DictimportCharset, TextsOfWesternLettersOrUtf8NameNoOtherSet)
{
    EXPECT_EQ(dictimport::detected_charset("plain ASCII text, nothing else"), "");
    EXPECT_EQ(dictimport::detected_charset("Grüße aus Köln, straße, Äpfel und Öl für Bären"), "");
    EXPECT_EQ(dictimport::detected_charset("dom \xD0\xB4\xD0\xBE\xD0\xBC \xD0\xB2\xD0\xBE\xD0\xB4"
                                           "\xD0\xB0 \xD1\x85\xD0\xBB\xD0\xB5\xD0\xB1"),
              "");
    EXPECT_EQ(dictimport::detected_charset("Gr\xFC\xDF" "e aus K\xF6ln, Stra\xDF" "e und \xC4"
                                           "pfel f\xFCr B\xE4ren, sch\xF6n und gr\xFCn"),
              "");
}

} // namespace
