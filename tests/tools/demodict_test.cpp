// Tests of the demo dictionary writer: the WordNet readers, inflections, the phonetic
// code page and pronunciation alphabet, the sound conversion, the entries and their index
// terms (written and searched through the engine), and the demo dictionary itself when
// the run command has built it.
#include "tools/demodict/demo_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "tools/demodict/description.h"
#include "tools/demodict/inflect.h"
#include "tools/demodict/ipa.h"
#include "tools/demodict/pictures.h"
#include "tools/demodict/speech.h"
#include "tools/demodict/wordnet.h"
#include "vkochar/utf8.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

namespace fs = std::filesystem;
using namespace demodict;

using test_support::TempDir;

// The hits of the query code=text, collected as a search collects them: a new collection
// the caller owns, empty when the query finds nothing.
RWOrdered* QueryHits(const char* text, const char* code)
{
    // RunQuery fills found with the results of "code=text", such as "va=dog", and leaves it null
    // when nothing matches.
    ResultList* found = nullptr;
    RunQuery(test_support::asked_state(), &found, (std::string(code) + "=" + text).c_str());
    // The unique_ptr deletes the ResultList on return; CollectHits builds a separate collection
    // from it, which the caller frees with clearAndDestroy and delete, as hit_entries does.
    const std::unique_ptr<ResultList> owned(found);
    return owned ? CollectHits(test_support::asked_state(), owned.get(), 0) : new RWOrdered;
}

// A database in WordNet's own format, small enough to read: dog (noun and verb), a
// synonym, a hypernym, a usage label, antonyms, irregular adjectives, a verb with an
// irregular past, a figure and a table.
void write_mini_wordnet(const TempDir& dir)
{
    // Each data line starts with the synset's eight-digit offset, which pointers and index lines
    // name, then the hex word count, the words, the pointer count and pointers, and the gloss
    // after "|"; a pointer such as "+ 00000300 v 0101" gives its symbol, target offset, target
    // part of speech and source and target word numbers. The opening line that starts with two
    // spaces stands for a licence line the reader must skip.
    dir.write("data.noun",
              "  1 This software and database is being provided to you, the LICENSEE\n"
              "00000100 05 n 02 dog 0 domestic_dog 0 003 @ 00000200 n 0000 + 00000300 v 0101 "
              ";u 00000400 n 0000 | a member of the genus Canis; \"the dog barked all night\"; "
              "\"dogs are loyal\"  \n"
              "00000200 05 n 01 canine 0 000 | a mammal with pointed teeth  \n"
              "00000400 10 n 01 colloquialism 0 000 | a colloquial expression  \n"
              "00000500 25 n 01 circle 0 000 | ellipse in which the two axes are of equal length  \n"
              "00000600 10 n 01 Greek_alphabet 0 000 | the alphabet used by the Greeks  \n"
              "00001000 07 n 01 goodness 0 000 | moral excellence  \n"
              "00001100 20 n 01 log 0 000 | a segment of the trunk of a tree  \n"
              "00001200 18 n 01 god 0 000 | a deity  \n");
    // The verb lines keep frame lists such as "01 + 02 00" between the pointers and the gloss,
    // which the reader must step over.
    dir.write("data.verb",
              "00000300 35 v 01 dog 0 002 + 00000100 n 0101 ! 00000700 v 0101 01 + 02 00 | go "
              "after with the intent to catch; \"the police are dogging her\"  \n"
              "00000700 35 v 01 lead 0 000 01 + 08 00 | take somebody somewhere  \n");
    // "good(a)" carries an adjective marker that the reader drops from the word.
    dir.write("data.adj",
              "00000800 00 a 01 good(a) 0 002 ! 00000900 a 0101 + 00001000 n 0101 | having "
              "desirable qualities; "
              "\"good news\"  \n"
              "00000900 00 a 01 bad(a) 0 001 ! 00000800 a 0101 | having undesirable qualities  \n");
    dir.write("data.adv", "");
    dir.write("index.noun",
              "  1 This software and database is being provided to you, the LICENSEE\n"
              "canine n 1 0 1 0 00000200  \n"
              "circle n 1 0 1 0 00000500  \n"
              "colloquialism n 1 0 1 0 00000400  \n"
              "dog n 1 3 @ + ;u 1 1 00000100  \n"
              "domestic_dog n 1 0 1 0 00000100  \n"
              "god n 1 0 1 0 00001200  \n"
              "goodness n 1 0 1 0 00001000  \n"
              "greek_alphabet n 1 0 1 0 00000600  \n"
              "log n 1 0 1 0 00001100  \n");
    dir.write("index.verb", "dog v 1 2 + ! 1 0 00000300  \nlead v 1 0 1 0 00000700  \n");
    dir.write("index.adj", "bad a 1 1 ! 1 0 00000900  \ngood a 1 1 ! 1 0 00000800  \n");
    dir.write("index.adv", "");
    // Exception lines give the inflected form first and its lemma second; the reader files them
    // under the lemma, so "led lead" becomes lead with the form led.
    dir.write("verb.exc", "dogged dog\ndogging dog\nled lead\n");
    dir.write("adj.exc", "best good\nbetter good\nworse bad\nworst bad\n");
    // Each line ends with a count for one sense key; the reader sums them per word, so dog gets 42
    // + 3 = 45.
    dir.write("cntlist.rev", "dog%1:05:00:: 1 42\ndog%2:38:00:: 1 3\ngood%3:00:01:: 1 50\n");
}

using Fields = std::vector<std::pair<int, std::string>>;

// Reads back a field stream: a code byte, a length packed as encode_field_stream packs it, and
// that many text bytes, until the 0 code or the stream's end.
Fields decode_fields(const std::string& stream)
{
    Fields fields;
    const auto* p = reinterpret_cast<const std::uint8_t*>(stream.data());
    const std::uint8_t* end = p + stream.size();
    while (p < end && *p != 0) {
        const int code = *p++;
        std::uint32_t length = 0;
        // unpack_number_bounded reads no further than end; a null return or a length beyond the
        // bytes left is reported once and ends the decoding with the fields read so far.
        p = unpack_number_bounded(test_support::asked_state(), p, end, &length);
        if (p == nullptr || length > static_cast<std::uint32_t>(end - p)) {
            ADD_FAILURE() << "field stream runs past its end";
            break;
        }
        fields.push_back({code, std::string(reinterpret_cast<const char*>(p), length)});
        p += length;
    }
    return fields;
}

TEST(WordNetReader, ReadsSynsetsIndexesExceptionsAndCounts)
{
    TempDir dir;
    write_mini_wordnet(dir);
    WordNet wordnet;
    std::string error;
    ASSERT_TRUE(read_wordnet(dir.path(), &wordnet, &error)) << error;

    // Offsets are read as decimal numbers, so the line starting "00000100" is found as 100.
    const Synset* dog = wordnet.find(PartOfSpeech::Noun, 100);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->words, (std::vector<std::string>{"dog", "domestic_dog"}));
    // dog's three pointers are @, + and ;u in file order; the + pointer's "0101" gives source word
    // 1 and target word 1.
    ASSERT_EQ(dog->pointers.size(), 3u);
    EXPECT_EQ(dog->pointers[1].symbol, "+");
    EXPECT_EQ(dog->pointers[1].target_pos, PartOfSpeech::Verb);
    EXPECT_EQ(dog->pointers[1].source_word, 1);
    EXPECT_EQ(dog->pointers[1].target_word, 1);
    // The gloss is split at "; \"": the part before is the definition, each quoted part an example
    // without its quotes.
    EXPECT_EQ(dog->definition, "a member of the genus Canis");
    EXPECT_EQ(dog->examples, (std::vector<std::string>{"the dog barked all night", "dogs are loyal"}));

    const Synset* chase = wordnet.find(PartOfSpeech::Verb, 300);
    ASSERT_NE(chase, nullptr) << "verb frames after the pointers do not spoil the line";
    EXPECT_EQ(chase->pointers.size(), 2u);
    const Synset* good = wordnet.find(PartOfSpeech::Adjective, 800);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->words, std::vector<std::string>{"good"}) << "adjective marker removed";

    // The index files hold 9 noun, 2 verb and 2 adjective lines, so dog counts once for each of
    // its parts of speech and index.noun's licence line adds nothing.
    EXPECT_EQ(wordnet.lemmas.size(), 13u) << "licence lines are not lemmas";
    EXPECT_EQ(wordnet.exceptions[PartOfSpeech::Verb]["lead"], std::vector<std::string>{"led"});
    // Both exception lines for good are kept, in the order adj.exc gives them.
    EXPECT_EQ(wordnet.exceptions[PartOfSpeech::Adjective]["good"],
              (std::vector<std::string>{"best", "better"}));
    EXPECT_EQ(wordnet.frequency["dog"], 45);

    WordNet missing;
    // Reading a folder with none of the files fails, and the error names data.noun.
    EXPECT_FALSE(read_wordnet(dir.path() + "/nowhere", &missing, &error));
    EXPECT_NE(error.find("data.noun"), std::string::npos) << error;
}

TEST(WordNetReader, SplitsGlossesAndRefusesMalformedLines)
{
    struct Case {
        const char* why;
        const char* gloss;
        const char* definition;
        std::vector<std::string> examples;
    };
    // The cases fix where the definition ends: at the first "; \"" that opens a closed quote; text
    // after a closing quote, such as an attribution, is dropped.
    const Case cases[] = {
        {"definition only", "a small dog", "a small dog", {}},
        {"two examples", "run fast; \"he ran\"; \"she runs\"", "run fast", {"he ran", "she runs"}},
        {"an unclosed quote is no example", "odd; \"never closed", "odd", {}},
        {"an attribution after an example stays out", "x; \"y\" - Shakespeare", "x", {"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string definition;
        std::vector<std::string> examples;
        split_gloss(c.gloss, &definition, &examples);
        EXPECT_EQ(definition, c.definition);
        EXPECT_EQ(examples, c.examples);
    }
    // Each line breaks one counted or typed field, and parse_data_line has to reject it.
    const char* malformed[] = {
        "",
        "00000100 05 n 02 dog 0",                          // fewer words than counted
        "00000100 05 n 01 dog 0 002 @ 00000200 n 0000 |",  // fewer pointers than counted
        "00000100 05 n 01 dog 0 001 @ 00000200 q 0000 |",  // no such part of speech
        "00000100 05 n zz dog 0 000 | x",                  // word count not hex
    };
    for (const char* line : malformed) {
        SCOPED_TRACE(line);
        std::uint32_t offset = 0;
        Synset synset;
        // offset and synset are only outputs here; the return value alone is checked.
        EXPECT_FALSE(parse_data_line(line, &offset, &synset));
    }
}

TEST(Inflections, RegularRulesAndExceptionLists)
{
    // ExceptionList maps a lemma to its listed forms, the shape the reader gives for verb.exc and
    // adj.exc.
    const ExceptionList nouns = {{"mouse", {"mice"}}, {"goose", {"geese"}}};
    const ExceptionList verbs = {{"run", {"ran", "running"}}, {"go", {"gone", "went", "going"}},
                                 {"stop", {"stopped", "stopping"}}, {"see", {"seen"}}};
    const ExceptionList adjectives = {{"good", {"better", "best"}}};
    struct Case {
        const char* why;
        const char* lemma;
        PartOfSpeech pos;
        std::vector<std::string> expected;  // "label:form"
    };
    // Lemmas with no listed forms take the regular rules, which is why make gives "maked"; listed
    // forms replace the rule's past and participles, and in the listed cases the form in -ing
    // becomes the present participle.
    const Case cases[] = {
        {"plain noun", "dog", PartOfSpeech::Noun, {"plural:dogs"}},
        {"sibilant noun", "box", PartOfSpeech::Noun, {"plural:boxes"}},
        {"consonant y", "city", PartOfSpeech::Noun, {"plural:cities"}},
        {"vowel y", "day", PartOfSpeech::Noun, {"plural:days"}},
        {"-man", "fireman", PartOfSpeech::Noun, {"plural:firemen"}},
        {"irregular noun", "mouse", PartOfSpeech::Noun, {"plural:mice"}},
        {"multi-word noun inflects its last word", "field mouse", PartOfSpeech::Noun,
         {"plural:field mice"}},
        {"proper noun has no plural", "Paris", PartOfSpeech::Noun, {}},
        {"digits have no plural", "3-D", PartOfSpeech::Noun, {}},
        {"regular verb", "walk", PartOfSpeech::Verb,
         {"third person singular:walks", "past:walked", "present participle:walking"}},
        {"verb in e", "make", PartOfSpeech::Verb,
         {"third person singular:makes", "past:maked", "present participle:making"}},
        {"verb in ie", "tie", PartOfSpeech::Verb,
         {"third person singular:ties", "past:tied", "present participle:tying"}},
        {"verb in consonant y", "carry", PartOfSpeech::Verb,
         {"third person singular:carries", "past:carried", "present participle:carrying"}},
        {"irregular past and -ing", "run", PartOfSpeech::Verb,
         {"third person singular:runs", "past:ran", "present participle:running"}},
        {"irregular past and participle", "go", PartOfSpeech::Verb,
         {"third person singular:goes", "past:went", "past participle:gone",
          "present participle:going"}},
        {"doubled consonant from the list", "stop", PartOfSpeech::Verb,
         {"third person singular:stops", "past:stopped", "present participle:stopping"}},
        {"a lone listed form is the past", "see", PartOfSpeech::Verb,
         {"third person singular:sees", "past:seen", "present participle:seeing"}},
        {"phrasal verb inflects its first word", "run up", PartOfSpeech::Verb,
         {"third person singular:runs up", "past:ran up", "present participle:running up"}},
        {"irregular adjective", "good", PartOfSpeech::Adjective,
         {"comparative:better", "superlative:best"}},
        {"regular adjective: not in the database", "tall", PartOfSpeech::Adjective, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Nouns and verbs take their own lists, and any other part of speech takes the adjective
        // list.
        const ExceptionList& lists = c.pos == PartOfSpeech::Noun   ? nouns
                                     : c.pos == PartOfSpeech::Verb ? verbs
                                                                   : adjectives;
        std::vector<std::string> got;
        // Joining label and form lets one vector comparison check both, and their order.
        for (const InflectedForm& form : inflected_forms(c.lemma, c.pos, lists))
            got.push_back(form.label + ":" + form.form);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Pronunciations, PhoneticCodePageAndAlphabet)
{
    struct Case {
        const char* why;
        const char* ipa;
        const char* alphabet;
    };
    // In the alphabet the primary stress mark becomes "!" where it stands, words are joined by
    // "-", and length and secondary stress marks leave no letter: "dˈɑːɡ" gives "d!Ag".
    const Case cases[] = {
        {"one syllable", "dˈɑːɡ", "d!Ag"},
        {"diphthongs before their first letter", "kˈætˈoʊnˈaɪntˈeɪlz", "k!at!on!Ynt!Elz"},
        {"schwa, r-coloured vowel, flap", "bˈʌɾɚ", "b!1t2"},
        {"affricates and fricatives", "tʃˈɜːtʃ ʃˈɪp θˈɪŋ", "C!2C-S!Ip-T!IN"},
        {"secondary stress dropped", "jˌuːˌɛsˈeɪ", "yues!E"},
        {"words apart", "ɹˈʌn ˈʌp", "r!1n-!1p"},
        {"nothing phonetic", "ˌː", ""},
        {"German rounded front vowels and r by the nearest", "bədʁˈʏkt ˈøːl ʃˈyːn",
         "b0dr!Ukt-!ol-S!un"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ipa_to_alphabet(c.ipa), c.alphabet);
        // encode_ipa gives one byte per character, and ipa_character maps a byte back to its
        // character.
        const std::string encoded = encode_ipa(c.ipa);
        std::u32string decoded;
        for (const char byte : encoded)
            decoded.push_back(ipa_character(static_cast<unsigned char>(byte)));
        std::u32string expected;
        const std::string_view ipa = c.ipa; // every character is in the code page
        // step gives the UTF-8 length of the character at i, so the loop visits each character
        // once.
        for (std::size_t i = 0; i < ipa.size(); i += vkochar::utf8::step(ipa, i))
            expected.push_back(vkochar::utf8::decode(ipa, i).code);
        EXPECT_EQ(decoded, expected) << "the code page round trip";
    }
    // These byte values decode to '?' rather than to a character.
    for (const unsigned char reserved : {0x96, 0x97, 0xA3, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(reserved));
        EXPECT_EQ(ipa_character(reserved), U'?') << "display bytes are never IPA letters";
    }
    // 0xC3 opens a two-byte UTF-8 sequence that "(" cannot continue, so the lead byte alone
    // becomes '?' and "(" is kept.
    EXPECT_EQ(encode_ipa("a\xC3(b"), "a?(b") << "malformed UTF-8";
    // A Cyrillic letter: valid UTF-8, but with no byte in the code page.
    EXPECT_EQ(encode_ipa("\u0416"), "?") << "a letter outside the code page";
}

// Builds a PCM WAV image with a 44-byte header and all numbers little-endian; the RIFF length
// stays as the placeholder "____", which the converter has to get past.
std::string wav_image(int channels, int rate, int bits, const std::vector<int>& samples,
                      bool open_length = false)
{
    std::string out = "RIFF____WAVEfmt ";
    // put writes the low width bytes of value, low byte first.
    const auto put = [&](std::uint32_t value, int width) {
        for (int k = 0; k < width; ++k)
            out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
    };
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    // Byte rate and block align follow from the format: 22050 Hz mono 16-bit gives 44100 bytes a
    // second and 2 bytes a frame.
    put(static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    out += "data";
    // With open_length the data chunk claims 0x7FFFFFFF bytes, as a stream of unknown length does;
    // the converter has to use only the bytes present.
    put(open_length ? 0x7FFFFFFFu : static_cast<std::uint32_t>(samples.size() * bits / 8), 4);
    for (const int s : samples)
        bits == 8 ? put(static_cast<std::uint32_t>(s + 128), 1) : put(static_cast<std::uint32_t>(s), 2);
    return out;
}

TEST(SpokenWords, ConvertsToElevenKilohertzEightBitMono)
{
    struct Case {
        const char* why;
        std::string wav;
        std::vector<int> samples;  // expected, centred on 0; empty: refused
    };
    // In the first case each pair of frames is averaged and scaled to 8 bits by dropping the low
    // byte: 0x1000 gives 16, -0x2000 gives -32, and (0x3000 + 0x1000) / 2 = 0x2000 gives 32, while
    // the zero pairs at both ends are cut as silence. Input {0, 1, -1} counts as silence too, and
    // an empty result means the input was refused.
    const Case cases[] = {
        {"22,050 Hz 16-bit: pairs averaged, silence cut",
         wav_image(1, 22050, 16, {0, 0, 0x1000, 0x1000, -0x2000, -0x2000, 0x3000, 0x1000, 0, 0}),
         {16, -32, 32}},
        {"stereo 11,025 Hz 8-bit: channels averaged", wav_image(2, 11025, 8, {10, 30, -40, -20}),
         {20, -30}},
        {"a pipe's open data length", wav_image(1, 11025, 8, {50, 60}, true), {50, 60}},
        {"silence only", wav_image(1, 11025, 8, {0, 1, -1}), {}},
        {"not RIFF", "RIFX1234WAVE", {}},
        {"24-bit samples", wav_image(1, 11025, 24, {}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string out = to_period_wav(c.wav);
        if (c.samples.empty()) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        // The output keeps the 44-byte header layout: format fields at 22, 24 and 34, the data
        // length at 40 and samples from 44.
        ASSERT_GE(out.size(), 44u);
        EXPECT_EQ(out.substr(0, 4), "RIFF");
        EXPECT_EQ(out.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(out.substr(36, 4), "data");
        const auto u32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(out[at])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(out[at + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(out[at + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(out[at + 3])) << 24;
        };
        EXPECT_EQ(u32(24), 11025u);
        EXPECT_EQ(out[22], 1) << "mono";
        EXPECT_EQ(out[34], 8) << "8 bits";
        // The RIFF length counts the bytes after its own 8, so a 3-sample result of 47 bytes
        // states 39.
        EXPECT_EQ(u32(4), out.size() - 8) << "RIFF length";
        // At 8-bit mono the data length equals the sample count.
        ASSERT_EQ(u32(40), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(out[44 + i]) - 128, c.samples[i]) << i;
    }
}

TEST(SpokenWords, EspeakGivesOneLineAWordAndAPeriodSound)
{
    // The test needs the espeak-ng program on the path and is skipped where it is absent.
    if (std::system("espeak-ng --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir work;
    // A comma would end a clause, and espeak-ng reads "()" as nothing (an empty line): head
    // words of converted dictionaries hold both, and the words after them keep their own.
    const std::vector<std::string> words = {"dog", "St. John's wort", "a.m.", "peanut butter",
                                            "hello, wall!", "()", "cat"};
    std::vector<std::string> ipa;
    std::string error;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // The last argument is a progress callback taking the words done and the total; this run
    // reports once, with 7 of 7.
    ASSERT_TRUE(ipa_for_words(words, work.path(), &ipa, &error, "en-us",
                              [&](std::size_t done, std::size_t all) { told.emplace_back(done, all); }))
        << error;
    ASSERT_EQ(ipa.size(), words.size());
    EXPECT_EQ(ipa_to_alphabet(ipa[0]), "d!Ag") << ipa[0];
    // The IPA of "St. John's wort" keeps a space between its words, so the whole phrase came back
    // as one line.
    EXPECT_NE(ipa[1].find(' '), std::string::npos) << "the abbreviation's dot splits no line";
    EXPECT_NE(ipa[4].find(' '), std::string::npos) << "the comma splits no line";
    EXPECT_EQ(ipa[5], "");
    EXPECT_EQ(ipa_to_alphabet(ipa[6]), "k!at") << ipa[6];
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{7, 7}}));
    // Only the "()" word is left without IPA; the words after it keep their own lines, so no
    // result shifted.
    for (std::size_t i = 0; i < ipa.size(); ++i)
        EXPECT_EQ(ipa[i].empty(), i == 5) << words[i];

    // spoken_word returns a WAV image already in the target format, so to_period_wav gives it back
    // unchanged.
    const std::string sound = spoken_word("dog", work.path(), 0);
    ASSERT_GT(sound.size(), 44u);
    EXPECT_EQ(sound.substr(0, 4), "RIFF");
    EXPECT_EQ(to_period_wav(sound), sound) << "already in the period's format";
    // The working folder has to be empty afterwards.
    EXPECT_EQ(work.names(), std::vector<std::string>{}) << "no work file left";
}

TEST(SpokenWords, ManyWordsSpokenAtOnceReadAsOneRunReadsThem)
{
    if (std::system("espeak-ng --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir work;
    // Enough words for several chunks on several cores, each its own made-up word.
    const char* const syllables[] = {"ba", "ko", "ri", "mu", "te", "sa", "no", "li", "de",
                                     "fu", "ga", "pe", "zo", "vi", "hu", "ja", "wy"};
    std::vector<std::string> words;
    for (const char* a : syllables)
        for (const char* b : syllables)
            for (const char* c : syllables)
                words.push_back(std::string(a) + b + c);
    std::vector<std::string> ipa;
    std::string error;
    // ipa_for_words speaks the words in chunks on several cores; the reference below is one
    // espeak-ng run over the same list, and the two must agree word for word.
    ASSERT_TRUE(ipa_for_words(words, work.path(), &ipa, &error, "fr-fr")) << error;
    // One espeak-ng run over all the words, one line each.
    const std::string list = work.path() + "/all.txt";
    {
        std::ofstream out(list);
        for (const std::string& word : words)
            out << word << "\n";
    }
    // -q keeps espeak-ng from speaking aloud and --ipa prints the phonemes as text.
    std::FILE* pipe =
        popen(("espeak-ng -q --ipa -l 300 -v fr-fr -f '" + list + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> single;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        // Leading spaces and the trailing newline are trimmed and blank lines skipped, so the list
        // holds one text per word.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(" \n") + 1);
        if (!text.empty())
            single.push_back(text);
    }
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_EQ(single.size(), words.size());
    ASSERT_EQ(ipa.size(), words.size());
    // mismatch stops at the first word whose IPA differs between the two runs; the message names
    // that word.
    const auto differs = std::mismatch(ipa.begin(), ipa.end(), single.begin()).first;
    EXPECT_EQ(differs, ipa.end()) << "first differs at " << words[differs - ipa.begin()];
}

TEST(Pictures, EveryPictureIsAPngThatFitsOneRecord)
{
    // Figures and tables are drawn in code and checked together.
    std::vector<Picture> pictures = draw_figures();
    const std::vector<Picture> tables = draw_tables();
    pictures.insert(pictures.end(), tables.begin(), tables.end());
    EXPECT_GE(pictures.size(), 15u);
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.key);
        // The eight-byte PNG signature.
        EXPECT_EQ(picture.png.substr(0, 8), "\x89PNG\r\n\x1A\n");
        // Each picture must be smaller than kEntryBufBytes, so it fits one record in the engine's
        // entry buffer.
        EXPECT_LT(picture.png.size(), static_cast<std::size_t>(kEntryBufBytes));
    }
}

// The head words of the entries that text finds in the index code, sorted, each once.
std::vector<std::string> hit_entries(const char* text, const char* code)
{
    // A set sorts the head words and keeps each once, since several hit lines can open the same
    // entry.
    std::set<std::string> found;
    RWOrdered* hits = QueryHits(text, code);
    if (hits == nullptr)
        return {};
    for (std::size_t i = 0; i < hits->entries(); ++i) {
        const auto* item = dynamic_cast<const WordItem*>((*hits)[i]);
        // Only WordItem hits with a nonzero entry offset name an entry; other items in the
        // collection are skipped.
        if (item != nullptr && item->entry_offset() > 0)
            found.insert(item->data());
    }
    // The hits are freed here, as QueryHits leaves them to the caller.
    hits->clearAndDestroy();
    delete hits;
    return {found.begin(), found.end()};
}

// Builds a fresh dictionary source for each test from the mini database; the order matters, as
// list_entries reads the parsed database and build_main_source needs both the entries and the
// extras.
class MiniDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_mini_wordnet(itsWordNetDir);
        std::string error;
        ASSERT_TRUE(read_wordnet(itsWordNetDir.path(), &itsWordNet, &error)) << error;
        itsEntries = list_entries(itsWordNet);
        // Only these five head words get IPA, only dog a sound, circle a figure and Greek alphabet
        // a table, so other entries show what an entry holds without them.
        itsExtras.ipa = {{"dog", "dˈɑːɡ"},  {"god", "ɡˈɑːd"}, {"log", "lˈɑːɡ"},
                         {"good", "ɡˈʊd"}, {"Greek alphabet", "ɡɹˈiːk ˈælfəbˌɛt"}};
        itsExtras.spoken = {"dog"};
        itsExtras.figures = {{"circle", "circle"}};
        itsExtras.tables = {{"greek alphabet", {"GREEK", "The Greek alphabet"}}};
        // Fills itsReport, which tests read for counts such as senses_left_out.
        itsSource = build_main_source(itsWordNet, itsEntries, itsExtras, &itsReport);
    }
    const dictwriter::SourceEntry* entry(const std::string& head_word) const
    {
        // A linear search by head word; a missing entry is a test failure, and callers stop on the
        // null it returns.
        for (const dictwriter::SourceEntry& e : itsSource.entries) {
            if (e.head_word == head_word)
                return &e;
        }
        ADD_FAILURE() << "no entry " << head_word;
        return nullptr;
    }

    TempDir itsWordNetDir;
    WordNet itsWordNet;
    std::vector<DemoEntry> itsEntries;
    EntryExtras itsExtras;
    MainReport itsReport;
    dictwriter::DictionarySource itsSource;
};

TEST_F(MiniDemo, EntriesCarryEveryFieldWordNetFills)
{
    struct Case {
        const char* head_word;
        Fields fields;
    };
    // The IPA field bytes for dog; both dog entries carry the same pronunciation.
    const std::string dog_ipa = std::string("\x01\\\x0B") + "d\xC0\x80\xC2\x9F" + "\x09\x01\\";
    // dog[1] and dog[2] are the noun and verb entries of dog. Underscores become spaces, as in
    // "domestic dog", pointers show their target's word, such as lead for the verb's ! pointer and
    // goodness for good's + pointer, and circle, with no IPA given in SetUp, has no pronunciation
    // field.
    const Case cases[] = {
        {"dog[1]",
         {{0xA3, "dog"}, {0xF2, ""}, {0xAD, dog_ipa}, {0x9F, "noun"}, {0xA5, "plural"},
          {0xA4, "dogs"}, {0xAA, "colloquialism"}, {0x94, "1"}, {0xEC, "a member of the genus Canis"},
          {0x8A, "the dog barked all night"}, {0x8A, "dogs are loyal"}, {0xBE, "domestic dog"}}},
        {"dog[2]",
         {{0xA3, "dog"}, {0xF2, ""}, {0xAD, dog_ipa}, {0x9F, "verb"},
          {0xA5, "third person singular"}, {0xA4, "dogs"}, {0xA5, "past"}, {0xA4, "dogged"},
          {0xA5, "present participle"}, {0xA4, "dogging"}, {0x94, "1"},
          {0xEC, "go after with the intent to catch"}, {0x8A, "the police are dogging her"},
          {0xE6, "lead"}}},
        {"good",
         {{0xA3, "good"}, {0xAD, std::string("\x01\\\x0B") + "\x9F\xC0\x8B" "d" "\x09\x01\\"},
          {0x9F, "adjective"}, {0xA5, "comparative"}, {0xA4, "better"}, {0xA5, "superlative"},
          {0xA4, "best"}, {0x94, "1"}, {0xEC, "having desirable qualities"}, {0x8A, "good news"},
          {0xE6, "bad"}, {0xE4, "goodness"}}},
        {"circle",
         {{0xA3, "circle"}, {0x9F, "noun"}, {0xA5, "plural"}, {0xA4, "circles"}, {0x94, "1"},
          {0xEC, "ellipse in which the two axes are of equal length"}, {0xEE, "circle.png"},
          {0x81, "circle"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head_word);
        const dictwriter::SourceEntry* e = entry(c.head_word);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(decode_fields(e->fields), c.fields);
        // decode_fields stops at the 0 code without listing it, so the closing byte is checked
        // here.
        EXPECT_EQ(e->fields.back(), '\0') << "the stream ends with code 0";
    }
    const dictwriter::SourceEntry* greek = entry("Greek alphabet");
    ASSERT_NE(greek, nullptr);
    const Fields fields = decode_fields(greek->fields);
    ASSERT_FALSE(fields.empty());
    // A table field joins "table/", the key and the title from SetUp's tables, the last two parted
    // by ";".
    EXPECT_EQ(fields.back(), (std::pair<int, std::string>{0x81, "table/GREEK;The Greek alphabet"}));
    // The head word keeps the capital of data.noun's "Greek_alphabet", though index.noun lists it
    // lower-cased.
    EXPECT_EQ(fields.front().second, "Greek alphabet") << "the case of the data file";
    // No sense of the mini database is dropped.
    EXPECT_EQ(itsReport.senses_left_out, 0u);
}

// A sense shows its subjects in one bracketed label, and its definition opens with the blank
// that parts the two on screen; WordNet's definition often opens with the same subject in
// parentheses, which is left out then. A parenthesis that names no subject of the sense
// stays, and a sense without a subject gets no blank.
TEST(DemoEntries, ASubjectLabelIsShownOnceInBrackets)
{
    TempDir dir;
    // Sense 1 points with ;c to two subject synsets, geology and earth_science; sense 2 points
    // only to geology.
    dir.write("data.noun",
              "00000100 11 n 01 heave 0 002 ;c 00000300 n 0000 ;c 00000400 n 0000 | (Geology) a "
              "horizontal dislocation  \n"
              "00000200 04 n 01 heave 0 001 ;c 00000300 n 0000 | (informal) an act of lifting  \n"
              "00000300 09 n 01 geology 0 000 | a science of the earth  \n"
              "00000400 09 n 01 earth_science 0 000 | the sciences of the earth  \n");
    dir.write("index.noun",
              "earth_science n 1 0 1 0 00000400  \ngeology n 1 0 1 0 00000300  \n"
              "heave n 2 1 ;c 2 0 00000100 00000200  \n");
    // The reader needs each of these files; empty ones give it nothing to read.
    for (const char* name : {"data.verb", "data.adj", "data.adv", "index.verb", "index.adj",
                             "index.adv", "cntlist.rev"})
        dir.write(name, "");
    WordNet wordnet;
    std::string error;
    ASSERT_TRUE(read_wordnet(dir.path(), &wordnet, &error)) << error;
    MainReport report;
    const dictwriter::DictionarySource source =
        build_main_source(wordnet, list_entries(wordnet), EntryExtras{}, &report);
    const dictwriter::SourceEntry* heave = nullptr;
    // Keeps the last match; both senses are nouns of one word, so they share one entry.
    for (const dictwriter::SourceEntry& e : source.entries)
        heave = e.head_word == "heave" ? &e : heave;
    ASSERT_NE(heave, nullptr);
    // Only the sense number, subject label and definition fields are compared.
    Fields senses;
    for (const auto& field : decode_fields(heave->fields))
        if (field.first == 0x94 || field.first == 0xDD || field.first == 0xEC)
            senses.push_back(field);
    // Subjects are listed in the order of the ;c pointers and joined with ", ", underscores shown
    // as spaces.
    EXPECT_EQ(senses, (Fields{{0x94, "1"}, {0xDD, "geology, earth science"},
                              {0xEC, " a horizontal dislocation"}, {0x94, "2"},
                              {0xDD, "geology"}, {0xEC, " (informal) an act of lifting"}}));
    const dictwriter::SourceEntry* geology = nullptr;
    for (const dictwriter::SourceEntry& e : source.entries)
        geology = e.head_word == "geology" ? &e : geology;
    ASSERT_NE(geology, nullptr);
    const Fields fields = decode_fields(geology->fields);
    // geology has no subject pointer, so its definition opens with no blank.
    const Fields::value_type plain{0xEC, "a science of the earth"};
    EXPECT_NE(std::find(fields.begin(), fields.end(), plain), fields.end());
}

TEST_F(MiniDemo, EveryIndexFindsItsEntries)
{
    TempDir out;
    dictwriter::WrittenDictionary written;
    std::string error;
    // Writes the dictionary's files under out with the base name "mini".
    ASSERT_TRUE(dictwriter::write_dictionary(itsSource, out.path() + "/mini", &written, &error))
        << error;
    // open_dictionary takes the folder, ending in "/", and the base name; 0 means it could not
    // open them.
    ASSERT_NE(test_support::open_dictionary((out.path() + "/").c_str(), "mini"), 0);
    struct Case {
        const char* why;
        const char* text;
        const char* code;
        std::vector<std::string> entries;
    };
    // Each code selects one index and the expected head words are sorted; for instance the letter
    // bank "ggod" finds dog, god and good, each spelt only from g, o and d.
    const Case cases[] = {
        {"a lemma in the word list, both parts of speech", "dog", "va", {"dog[1]", "dog[2]"}},
        {"a regular form", "dogs", "va", {"dog[1]", "dog[2]"}},
        {"an irregular form", "better", "va", {"good"}},
        {"a capitalised lemma, looked up lower-cased", "greek alphabet", "va", {"Greek alphabet"}},
        {"a definition word, in the entries of its synset's words", "canis", "df",
         {"dog[1]", "domestic dog"}},
        {"a word of two definitions", "qualities", "df", {"bad", "good"}},
        {"a capitalised definition word, typed as it stands", "Greeks", "df", {"Greek alphabet"}},
        {"a definition word typed in capitals", "CANIS", "df", {"dog[1]", "domestic dog"}},
        {"an example word filed under its head word", "dogging", "vi",
         {"dog[1]", "dog[2]", "domestic dog"}},
        {"an example word with no entry", "night", "vi", {"dog[1]", "domestic dog"}},
        {"a synonym", "domestic dog", "sy", {"dog[1]"}},
        {"a usage label", "colloquialism", "us", {"dog[1]", "domestic dog"}},
        {"an anagram", "god", "tr", {"dog[1]", "dog[2]", "god"}},
        {"a letter pattern: two letters", "ab", "is", {}},
        {"a letter pattern: three letters", "xyz", "is",
         {"bad", "dog[1]", "dog[2]", "god", "led", "log"}},
        {"a letter bank", "ggod", "lb", {"dog[1]", "dog[2]", "god", "good"}},
        // "dogs" sounds alike too: its entries are listed under "dog" already, so it keeps a
        // line of its own that opens the first of them.
        {"a sound-alike", "dok", "sc", {"dog[1]", "dog[2]", "dogs"}},
        {"the same pronunciation", "dog", "pr", {"dog[1]", "dog[2]"}},
        {"a rhyme", "dog", "rh", {"dog[1]", "dog[2]", "log"}},
        {"a pronunciation anagram", "dog", "pt", {"dog[1]", "dog[2]", "god"}},
        {"a capitalised head word's pronunciation", "greek alphabet", "pr", {"greek alphabet"}},
        {"a word without a pronunciation", "canine", "rh", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // hit_entries returns the sorted head words of entry-opening hits, so the comparison
        // ignores hit order and repeats.
        EXPECT_EQ(hit_entries(c.text, c.code), c.entries);
    }
    // Closes the files so later tests open their own dictionary on the shared state.
    close_data_files(test_support::asked_state());
}

TEST(DemoDescription, NamesTheDataSetsAndSearchTypes)
{
    // Each line must appear whole, its newline included, so a value with extra text after it would
    // not match.
    const std::string text = demo_description();
    for (const char* line : {"ref_name=Dorvane-Kestle's Orlesse Dictionary\n", "base_dir=data/\n",
                             "base_name=demo\n", "art_name=art\n", "table_name=tables\n",
                             "sound_dir=data/\n", "sound_exist=1\n", "art_exist=1\n",
                             "search_text=Entry word is...,va\n",
                             "search_text=Defining text contains...,df\n",
                             "search_text=Verbal illustration contains...,vi\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(text.find(line), std::string::npos);
    }
}

// The demo dictionary that the run command writes, when it is there.
std::string demo_dir()
{
    // The VKO_DEMO_DIR environment variable, when set, overrides the folder built in at compile
    // time.
    const char* set = std::getenv("VKO_DEMO_DIR");
    return set != nullptr ? set : VKO_DEMO_DIR;
}

TEST(DemoDictionary, OpensAndAnswersEverySearchType)
{
    const std::string dir = demo_dir();
    // Skipped when the run command has not written the demo dictionary.
    if (!fs::exists(dir + "/demo.dct"))
        GTEST_SKIP() << "no demo dictionary in " << dir << " (the run command writes it)";
    const std::string data = dir + "/data/";
    ASSERT_NE(test_support::open_dictionary(data.c_str(), "demo"), 0);
    // entry_offset gives 0 for a head word it cannot find.
    const std::uint32_t dog = entry_offset(test_support::asked_state(), "dog[1]", kBlockSize);
    ASSERT_NE(dog, 0u);
    // The entry is expanded, cut to its length and decoded like the mini entries; dog[1] has to
    // open with its head word.
    const Fields fields =
        decode_fields(std::string(ExpandEntry(test_support::asked_state(), dog, kBlockSize),
                                  entry_length(test_support::asked_state(), dog, kBlockSize)));
    ASSERT_GE(fields.size(), 4u);
    EXPECT_EQ(fields[0], (std::pair<int, std::string>{0xA3, "dog"}));
    struct Case {
        const char* text;
        const char* code;
    };
    // Each search type is asked once with a word the demo holds; only a nonempty result is
    // required.
    const Case cases[] = {
        {"dog", "va"},   {"dogs", "va"},  {"paris", "va"},  {"canis", "df"},  {"barked", "vi"},
        {"the", "df"},   {"Canis", "df"},
        {"domestic dog", "sy"}, {"sport", "us"}, {"god", "tr"}, {"cat", "is"},
        {"ggod", "lb"},  {"dok", "sc"},  {"dog", "pr"},    {"dog", "rh"},  {"dog", "pt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "=" + c.text);
        RWOrdered* hits = QueryHits(c.text, c.code);
        ASSERT_NE(hits, nullptr);
        EXPECT_GT(hits->entries(), 0u);
        // Each result list is freed before the next query.
        hits->clearAndDestroy();
        delete hits;
    }

    struct Record {
        const char* set;
        const char* key;
        const char* starts;
    };
    // The sound, art and tables data sets are opened by name from the same folder, looked up by
    // key, and their records checked by their leading bytes: RIFF for a sound, the PNG signature
    // for pictures.
    const Record records[] = {
        {"sound", "dog", "RIFF"},
        {"art", "circle", "\x89PNG"},
        {"tables", "GREEK", "\x89PNG"},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.set);
        ASSERT_NE(test_support::open_dictionary(data.c_str(), r.set), 0);
        const std::uint32_t position = entry_offset(test_support::asked_state(), r.key, kBlockSize);
        ASSERT_NE(position, 0u);
        const std::string bytes(LoadRecord(test_support::asked_state(), position, kBlockSize),
                                entry_length(test_support::asked_state(), position, kBlockSize));
        EXPECT_EQ(bytes.substr(0, std::string(r.starts).size()), r.starts);
    }
    // Closes the data files left open by the last open_dictionary call.
    close_data_files(test_support::asked_state());
}

} // namespace
