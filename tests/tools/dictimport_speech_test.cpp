// Tests of the pronunciations a conversion makes: espeak-ng's in the language the source says
// or its words are written in, none where the voice cannot read a word, and the reading the
// dictionary gives itself.
#include "tools/dictimport/converter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/word_order.h"
#include "tools/demodict/ipa.h"
#include "tools/dictimport/body_text.h"
#include "tools/importfixture/fixture_writer.h"

#include "dictimport_converted.h"

namespace {

using converted_test::convert;
using converted_test::Converted;
using converted_test::cp1252;
using converted_test::fields_at;
using converted_test::TempDir;

bool espeak_installed()
{
    return std::system("espeak-ng --version > /dev/null 2>&1") == 0;
}

// The pronunciation an entry shows, as the phonetic font's bytes; "" when it has none.
std::string pronunciation_of(const std::string& head)
{
    for (const auto& [code, text] :
         fields_at(entry_offset(test_support::asked_state(), head.c_str(), kBlockSize)))
        if (code == dictimport::kPronunciationCode)
            return text;
    return {};
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(DictimportConvert, PronunciationsAreMadeInTheLanguageTheSourceSays)
{
    if (!espeak_installed())
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir dir;
    // Littre names its language only in its description; freedict in its name.
    importfixture::StarDictDictionary littre;
    littre.bookname = "Littré";
    littre.description = "Dictionnaire de la langue française";
    littre.type_sequence = "m";
    littre.records = {{"maison", {{'m', "(mê-zon) s. f. Bâtiment servant d'habitation."}}},
                      {"été", {{'m', "(é-té) s. m. La saison chaude."}}}};
    ASSERT_TRUE(importfixture::write_stardict(dir.file("littre"), "littre", littre));
    importfixture::DictdDatabase german;
    german.bodies = {"Wasser <n>\n water\n", "Haus <n>\n house\n"};
    german.lines = {{"wasser", 0}, {"haus", 1}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "freedict-deu-eng", german));
    struct Case {
        std::string path;
        const char* language;
        std::string head;
        std::string reads;     // IPA of the language's own voice
        std::string never;     // IPA of the English reading the words got before
        std::string own_words; // of the text, shown as the source wrote it
    };
    const Case cases[] = {
        {dir.file("littre/littre.ifo"), "French", "maison", "mɛz", "eɪs", "(mê-zon)"},
        {dir.file("freedict-deu-eng.index"), "German", "Wasser", "vˈas", "wˈɑ", "water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Converted converted;
        ASSERT_TRUE(convert(c.path, dir.file("out"), &converted, true)) << converted.error;
        const std::string summary =
            dictimport::summary_text(converted.conversion, converted.source);
        EXPECT_TRUE(has(summary, "Pronunciations: 0 from the dictionary's IPA, 2 from espeak-ng (" +
                                     std::string(c.language) + ").\n"))
            << summary;
        const std::string shown = pronunciation_of(c.head);
        EXPECT_TRUE(has(shown, demodict::encode_ipa(c.reads)));
        EXPECT_FALSE(has(shown, demodict::encode_ipa(c.never)));
        std::string text;
        for (const auto& field :
             fields_at(entry_offset(test_support::asked_state(), c.head.c_str(), kBlockSize)))
            text += field.second;
        EXPECT_TRUE(has(text, cp1252(c.own_words)));
        close_data_files(test_support::asked_state());
    }
}

TEST(DictimportConvert, ALanguageWithoutAVoiceGetsNoPronunciationsAndIsTold)
{
    if (!espeak_installed())
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir dir;
    importfixture::DictdDatabase klingon;
    klingon.bodies = {"qaStaH\n happening\n", "Qapla'\n success\n"};
    klingon.lines = {{"qastah", 0}, {"qapla'", 1}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "tlh-eng", klingon));
    Converted c;
    ASSERT_TRUE(convert(dir.file("tlh-eng.index"), dir.file("out"), &c, true)) << c.error;
    const std::string summary = dictimport::summary_text(c.conversion, c.source);
    EXPECT_TRUE(has(summary, "Pronunciations: 0 from the dictionary's IPA, 0 from espeak-ng; "
                             "espeak-ng has no voice for Klingon, the dictionary's language, so "
                             "it made none.\n"))
        << summary;
    EXPECT_EQ(pronunciation_of("qaStaH"), "");
    for (const auto& [label, code] : c.conversion.search_types)
        EXPECT_NE(code, "pr") << label;
    close_data_files(test_support::asked_state());
}

// espeak-ng that cannot do its work (here: no folder for its files) stops the conversion with
// the reason, rather than giving a dictionary that silently lacks its pronunciations.
TEST(DictimportConvert, EspeakNgThatFailsStopsTheConversionAndSaysWhy)
{
    if (!espeak_installed())
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir dir;
    importfixture::DictdDatabase german;
    german.bodies = {"Wasser <n>\n water\n", "Haus <n>\n house\n"};
    german.lines = {{"wasser", 0}, {"haus", 1}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "freedict-deu-eng", german));
    const dictimport::Located located =
        dictimport::locate_sources(dir.file("freedict-deu-eng.index"));
    ASSERT_EQ(located.found.size(), 1u);
    dictimport::LoadedDictionary loaded;
    std::string error;
    ASSERT_TRUE(dictimport::load_dictionary(located.found[0], &loaded, &error)) << error;
    dictimport::ConvertOptions options;
    options.work_dir = dir.file("no such folder");
    dictimport::Conversion conversion;
    EXPECT_FALSE(
        dictimport::build_conversion(located.found[0], &loaded, options, &conversion, &error));
    EXPECT_TRUE(has(error, "espeak-ng could not be run")) << error;
}

TEST(DictimportConvert, AFileThatNamesNoLanguageIsReadInTheLanguageOfItsWords)
{
    TempDir dir;
    // Littré's description and texts are French, but name no language; the Czech
    // dictionary's name and texts are Czech.
    importfixture::StarDictDictionary littre;
    littre.bookname = "XMLittre";
    littre.description = "XMLittré : l'intégralité du dictionnaire de Émile Littré constituée "
                         "des 6 volumes publiés à partir de 1863 et du supplément de 1872-1877.";
    littre.type_sequence = "g";
    littre.records = {
        {"MAISON",
         {{'g', "<i>(mê-zon) s. f.</i>\n<b>1°</b> Bâtiment servant de logis. Mais "
                "chercher ton asile en la maison du mort !, CORN., Cid, III, 1."}}},
        {"ÉTÉ",
         {{'g', "<i>(é-té) s. m.</i>\nLa saison la plus chaude de l'année, qui "
                "commence au solstice de juin et finit à l'équinoxe de septembre."}}}};
    ASSERT_TRUE(importfixture::write_stardict(dir.file("littre"), "XMLittre", littre));
    importfixture::StarDictDictionary czech;
    czech.bookname = "Slovník cizích slov";
    czech.description = "";
    czech.type_sequence = "g";
    czech.records = {
        {"abakus",
         {{'g', "lat. počítadlo, deska na počítání; v architektuře krycí deska "
                "hlavice sloupu"}}},
        {"cache", {{'g', "vyrovnávací paměť počítače, do které se ukládají často čtená data"}}},
        {"caddie", {{'g', "nosič holí a pomocník hráče golfu na hřišti"}}},
        {"chaos", {{'g', "zmatek, nepořádek, neuspořádaný stav světa před stvořením"}}}};
    ASSERT_TRUE(importfixture::write_stardict(dir.file("czech"), "czech-cizi", czech));
    struct Case {
        std::string path;
        const char* language;
        const char* name;
        std::string head;
        std::string reads; // IPA of the language's own voice
        std::string never; // of the English reading the words got before
    };
    const Case cases[] = {
        {dir.file("littre/XMLittre.ifo"), "fr", "French", "MAISON", "mɛz", "eɪs"},
        {dir.file("czech/czech-cizi.ifo"), "cs", "Czech", "chaos", "xˈa", "eɪ"},
    };
    const bool speech = espeak_installed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Converted converted;
        ASSERT_TRUE(convert(c.path, dir.file("out"), &converted, speech)) << converted.error;
        // Its words sort by its language's collation: in Czech "ch" after "h".
        EXPECT_EQ(language_code(test_support::asked_state().rules.language()), c.language);
        if (speech) {
            const std::string summary =
                dictimport::summary_text(converted.conversion, converted.source);
            EXPECT_TRUE(has(summary, "from espeak-ng (" + std::string(c.name) + ")")) << summary;
            const std::string shown = pronunciation_of(c.head);
            const bool utf8 = converted.conversion.summary.utf8;
            EXPECT_TRUE(has(shown, utf8 ? c.reads : demodict::encode_ipa(c.reads))) << shown;
            EXPECT_FALSE(has(shown, utf8 ? c.never : demodict::encode_ipa(c.never))) << shown;
        }
        close_data_files(test_support::asked_state());
    }
}

// The words of the entry-word index in the order Browse lists them.
std::vector<std::string> browse_order()
{
    ResultList list;
    std::vector<std::string> words;
    if (list_neighbours(test_support::asked_state(), &list, "", "va", kBlockSize) == 0)
        return words;
    char word[kWordBufferSize];
    for (const IdNode* node = list.values.head(); node != nullptr; node = node->next) {
        get_word(test_support::asked_state(), word, sizeof word, node->value, kBlockSize);
        words.push_back(word);
    }
    return words;
}

// A dictionary whose files name no language and whose words are mostly of one script, with
// a few of another (English terms in a Russian dictionary, Latin abbreviations in a Greek
// one, Greek letters in an English one), is read in the language of the script most of its
// words are in: its words sort by that language's collation, which puts its own script
// first, and espeak-ng reads them in it.
TEST(DictimportConvert, MixedScriptsAreReadInTheLanguageOfTheScriptMostWordsAreIn)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries; // head word, text
        const char* language;
        const char* language_name;
        std::vector<std::string> browsed;
    };
    const Case cases[] = {
        {"tolkovy",
         {{"вода", "прозрачная жидкость без цвета и запаха"},
          {"город", "крупный населённый пункт"},
          {"дом", "здание, в котором живут люди"},
          {"email", "электронная почта (e-mail)"},
          {"книга", "печатное издание в переплёте"},
          {"online", "в сети, на связи (online)"},
          {"окно", "проём в стене для света и воздуха"}},
         "ru",
         "Russian",
         {"вода", "город", "дом", "книга", "окно", "email", "online"}},
        {"lexiko",
         {{"βιβλίο", "έντυπο με πολλές σελίδες"},
          {"cd", "ψηφιακός δίσκος (compact disc)"},
          {"dna", "δεοξυριβονουκλεϊκό οξύ"},
          {"ήλιος", "το άστρο του ηλιακού μας συστήματος"},
          {"θάλασσα", "μεγάλη έκταση αλμυρού νερού"},
          {"νερό", "διαφανές υγρό χωρίς χρώμα"},
          {"σπίτι", "κτίριο όπου μένουν άνθρωποι"}},
         "el",
         "Greek",
         {"βιβλίο", "ήλιος", "θάλασσα", "νερό", "σπίτι", "cd", "dna"}},
        {"circles",
         {{"α", "the first angle of a triangle"},
          {"circle", "a round plane figure"},
          {"diameter", "a straight line through the centre of a circle"},
          {"π", "the ratio of a circle's circumference to its diameter"},
          {"radius", "a straight line from the centre of a circle to its edge"},
          {"tangent", "a straight line that touches a curve at one point"}},
         "en",
         "English",
         {"circle", "diameter", "radius", "tangent", "α", "π"}},
    };
    const bool speech = espeak_installed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        importfixture::DictdDatabase db;
        for (const auto& [head, text] : c.entries) {
            db.lines.emplace_back(head, static_cast<int>(db.bodies.size()));
            db.bodies.push_back(head + "\n " + text + "\n");
        }
        ASSERT_TRUE(importfixture::write_dictd(dir.path(), c.name, db));
        Converted converted;
        ASSERT_TRUE(convert(dir.file(std::string(c.name) + ".index"), dir.file("out"),
                            &converted, speech))
            << converted.error;
        EXPECT_EQ(language_code(test_support::asked_state().rules.language()), c.language);
        EXPECT_EQ(browse_order(), c.browsed);
        if (speech) {
            const std::string summary =
                dictimport::summary_text(converted.conversion, converted.source);
            EXPECT_TRUE(has(summary, "from espeak-ng (" + std::string(c.language_name) + ")"))
                << summary;
        }
        close_data_files(test_support::asked_state());
    }
}

TEST(DictimportConvert, AWordTheVoiceCannotReadGetsTheDictionarysReadingOrNone)
{
    if (!espeak_installed())
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir dir;
    // freedict-jpn-eng's own IPA, which espeak-ng made: a kanji read as "Chinese letter" in
    // English, the kana reading after it read as Japanese.
    importfixture::DictdDatabase japanese;
    japanese.bodies = {
        "猫 /(en)tʃˈaɪniːz(ja)lˈe̞tə/, ねこ /nˈe̞ko̞/\ncat\n",
        "日本語 /(en)tʃˈaɪniːz(ja)lˈe̞tə (en)tʃˈaɪniːz(ja)lˈe̞tə/\nJapanese (language)\n",
        "東京\nTokyo\n"};
    japanese.lines = {{"猫", 0}, {"ねこ", 0}, {"日本語", 1}, {"東京", 2}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "freedict-jpn-eng", japanese));
    Converted c;
    ASSERT_TRUE(convert(dir.file("freedict-jpn-eng.index"), dir.file("out"), &c, true)) << c.error;
    EXPECT_TRUE(has(pronunciation_of("猫"), "\x0Bnˈe̞ko̞\x09")) << "the kana reading the text gives";
    EXPECT_EQ(pronunciation_of("日本語"), "") << "its only IPA reads another language's words";
    EXPECT_EQ(pronunciation_of("東京"), "") << "espeak-ng's Japanese voice names the kanji";
    // The entry still shows its text as the dictionary wrote it.
    std::string text;
    for (const auto& field : fields_at(entry_offset(test_support::asked_state(), "猫", kBlockSize)))
        text += field.second;
    EXPECT_TRUE(has(text, "tʃˈaɪniːz")) << text;
    close_data_files(test_support::asked_state());
}

} // namespace
