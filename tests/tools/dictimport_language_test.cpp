// Tests of the language a dictionary's pronunciations are made in: what its source says of
// it, what its words read as where it says nothing, and the espeak-ng voice each language
// gets.
#include "tools/dictimport/language.h"
#include "tools/dictimport/text_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using dictimport::LanguageClues;

// Each case fills LanguageClues by position with six values: the lang field, the short name, the
// book name, the description, the head words and the texts. source_language must return the
// expected code from these alone.
TEST(DictimportLanguage, TheLanguageIsWhatTheSourceSays)
{
    // Latin head words say only what script the head words are in, so a case that names no
    // language falls back to English on them.
    const std::vector<std::string> latin = {"dog", "hacker", "kludge"};
    // A description that names no language, so it gives source_language nothing to match.
    const std::string jargon_about =
        "This document (the Jargon File) is in the public domain, to be freely used, shared, "
        "and modified. Please extend the courtesy of proper citation.";
    // why is passed to SCOPED_TRACE so that a failed expectation names its case. language is the
    // expected code, and it is empty when no clue tells.
    struct Case {
        const char* why;
        LanguageClues clues;
        const char* language;
    };
    // Some cases set clues against each other. The lang field "fr-en" outranks a book name that
    // says English. A Cyrillic description loses to Latin head words. Capitalised or quoted words
    // such as Slave's, Gothic and Latin do not count as named languages.
    const std::vector<Case> cases = {
        {"freedict's name: the first code is the head words'",
         {"", "freedict-deu-eng", "German-English FreeDict Dictionary", "", latin, {}},
         "de"},
        {"a name of codes alone", {"", "fra-eng", "", "", latin, {}}, "fr"},
        {"the .ifo's lang field before anything else",
         {"fr-en", "dict", "An English Dictionary", "", latin, {}},
         "fr"},
        {"a pair of codes in the book name",
         {"", "lemma", "Lemma Dictionary (el-en)", "", {}, {}},
         "el"},
        {"a language the short name names",
         {"",
          "gcide",
          "The Collaborative International Dictionary of English v.0.48",
          "",
          latin,
          {}},
         "en"},
        {"a title in French, naming its head words' language first",
         {"", "dict", "Dictionnaire anglais-français", "", latin, {}},
         "en"},
        {"a language the description names in its own words, inflected",
         {"", "littre", "Littré", "Dictionnaire de la langue française", latin, {}},
         "fr"},
        {"a language named that is not written in the head words' script",
         {"", "mueller", "Mueller", "Англо-русский словарь", latin, {}},
         "en"},
        {"Latin letters and nothing named: English, as before",
         {"", "jargon", "The Jargon File (version 4.4.7, 29 Dec 2003)", jargon_about, latin, {}},
         "en"},
        {"words that are languages' names only when written as one, or cited",
         {"",
          "shoes",
          "Shoe care",
          "How to polish a Slave's Gothic shoes on an island (from the Latin)",
          latin,
          {}},
         "en"},
        {"Cyrillic head words are never read as English",
         {"", "slovar", "", "", {"дом", "вода", "книга"}, {}},
         "ru"},
        {"Greek head words", {"", "lexiko", "", "", {"λόγος", "σοφία"}, {}}, "el"},
        {"nothing tells", {"", "numbers", "", "", {"1", "42"}, {}}, ""},
    };
    // EXPECT_EQ, unlike ASSERT_EQ, lets the loop go on after a mismatch, so one run reports every
    // failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(dictimport::source_language(c.clues), c.language);
    }
    // language_name gives the English name of a code, including "tlh", which the voice test below
    // finds espeak-ng cannot speak.
    EXPECT_EQ(dictimport::language_name("fr"), "French");
    EXPECT_EQ(dictimport::language_name("tlh"), "Klingon");
}

// These cases need the texts themselves, read through text_languages, to decide when names and
// descriptions either name nothing or mislead.
TEST(DictimportLanguage, WhereNothingNamesTheLanguageItIsGuessedFromTheWords)
{
    // This text serves both as the probe for installed models and as the texts of two cases.
    const std::string english_text =
        "a small domesticated carnivorous mammal with soft fur, a short snout, and "
        "retractable claws; widely kept as a pet or for catching mice";
    // An empty result on plain English is taken to mean the models are missing, so the test skips
    // rather than fails.
    if (dictimport::text_languages(english_text).empty())
        GTEST_SKIP() << "libexttextcat's language models are not installed";
    const std::vector<std::string> french_texts = {
        "(mê-zon) s. f. 1° Bâtiment servant de logis. Mais chercher ton asile en la maison du "
        "mort !, CORN., Cid, III, 1.",
        "Fig. Par-dessus les maisons, excessivement, d'un prix excessif. Qu'a-t-il demandé ? - "
        "Oh ! d'abord des choses par-dessus les maisons, MOL., Scapin, II, 8."};
    const std::vector<std::string> czech_texts = {
        "lat. počítadlo, deska na počítání; v architektuře krycí deska hlavice sloupu",
        "ve starověku deska posypaná pískem, na které se psalo a počítalo"};
    // Each text quotes English words in parentheses, while most of its letters are Cyrillic. The
    // expected "uk" checks that the quoted words do not turn the guess to English.
    const std::vector<std::string> ukrainian_texts = {
        "споруда (house), у якій живуть люди; житло (home) родини",
        "друкований твір (book) великого обсягу, зшиті (bound) аркуші паперу з текстом",
        "мешканці (people) одного будинку; родина (family), сім'я"};
    struct Case {
        const char* why;
        LanguageClues clues;
        const char* language;
    };
    // In the cobuild and poche cases, a name that reads as French or another language is outvoted
    // by English texts.
    const std::vector<Case> cases = {
        {"Littré's description is French, and so are its texts",
         {"",
          "XMLittre",
          "XMLittre",
          "XMLittré : l'intégralité du dictionnaire de Émile Littré constituée des 6 volumes "
          "publiés à partir de 1863 et du supplément de 1872-1877.",
          {"MAISON", "ABAJOUE"},
          french_texts},
         "fr"},
        {"the Czech dictionary's name is Czech, and so are its texts",
         {"", "czech-cizi", "Slovník cizích slov", "", {"abakus", "absoluce"}, czech_texts},
         "cs"},
        {"a short English name that reads as another language is no guess",
         {"", "cobuild", "Collins Cobuild", "", {"cat", "dog"}, {english_text}},
         "en"},
        {"a French name over English texts is no guess: their script's language",
         {"", "poche", "Dictionnaire de poche", "", {"cat"}, {english_text}},
         "en"},
        {"texts that quote words of another script read as the script most of them are in",
         {"",
          "tlumach",
          "Тлумачний словник",
          "Тлумачний словник (Oxford, Longman) для шкіл і родин",
          {"будинок", "книга"},
          ukrainian_texts},
         "uk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(dictimport::source_language(c.clues), c.language);
    }
}

// speech_voice maps a language code to an espeak-ng voice, and returns an empty string when
// espeak-ng has none.
TEST(DictimportLanguage, EachLanguageGetsEspeaksOwnVoiceOrNone)
{
    // std::system returns nonzero when the command fails or cannot be found, so a missing
    // espeak-ng skips the test instead of failing every voice.
    if (std::system("espeak-ng --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "espeak-ng is not installed";
    // English keeps the American voice its conversions have always had.
    EXPECT_EQ(dictimport::speech_voice("en"), "en-us");
    EXPECT_EQ(dictimport::speech_voice("fr"), "fr-fr");
    EXPECT_EQ(dictimport::speech_voice("de"), "de");
    EXPECT_EQ(dictimport::speech_voice("tlh"), "") << "espeak-ng reads no Klingon";
    // A code followed by ';' and further text gets no voice, so only a bare language code is ever
    // handed to espeak-ng.
    EXPECT_EQ(dictimport::speech_voice("fr;echo"), "") << "only a language reaches espeak-ng";
    // An empty code, which source_language returns when nothing tells, also gets no voice.
    EXPECT_EQ(dictimport::speech_voice(""), "");
}

} // namespace
