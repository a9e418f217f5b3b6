// japanese_dictionary.cpp: the Japanese-English database, its words made of kana and kanji
// drawn from short lists by a fixed sequence of numbers.
#include "tools/importfixture/japanese_dictionary.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace importfixture {
namespace {

// Kana as written, with the sound IPA gives them; kanji, whose sound the dictionary does not
// give; parts of speech and glosses as freedict's database writes them.
constexpr std::pair<const char*, const char*> kKana[] = {
    {"あ", "ä"},  {"い", "i"},   {"う", "ɯᵝ"}, {"え", "e̞"},  {"お", "o̞"},  {"か", "kä"},
    {"き", "ki"}, {"く", "kɯᵝ"}, {"こ", "ko̞"}, {"さ", "sä"}, {"し", "ɕi"}, {"た", "tä"},
    {"て", "te̞"}, {"な", "nä"},  {"に", "ɲi"}, {"の", "no̞"}, {"は", "hä"}, {"ひ", "çi"},
    {"ま", "mä"}, {"み", "mi"},  {"も", "mo̞"}, {"や", "jä"}, {"よ", "jo̞"}, {"ら", "ɽä"},
    {"り", "ɽi"}, {"る", "ɽɯᵝ"}, {"れ", "ɽe̞"}, {"わ", "wä"}, {"ん", "ɴ"},  {"ほ", "ho̞"}};
constexpr const char* kKanji[] = {"日", "本", "人", "大", "学", "生", "語", "文", "手",
                                  "気", "心", "水", "山", "川", "田", "中", "上", "下",
                                  "入", "用", "面", "見", "行", "来", "食", "書", "話"};
constexpr const char* kParts[] = {"(noun (common) (futsuumeishi))", "(adjective (keiyoushi))",
                                  "(adverb (fukushi))", "(Ichidan verb)\n (transitive verb)",
                                  "(noun or participle which takes the aux. verb suru)"};
constexpr const char* kGlosses[] = {"habitual drinker",
                                    "cool, chilly, feeling nice and cold",
                                    "weak, sickly",
                                    "need, demand, necessity",
                                    "good-looking guy, handsome man",
                                    "to fail, to miss out",
                                    "innocent, cherubic",
                                    "unperturbed, undaunted"};

template <typename T, std::size_t N> constexpr std::size_t count_of(const T (&)[N])
{
    return N;
}

} // namespace

DictdDatabase japanese_dictionary(std::size_t texts)
{
    DictdDatabase db;
    db.bodies.push_back("00-database-short\n     Japanese-English FreeDict Dictionary\n");
    db.lines.emplace_back("00-database-short", 0);
    std::uint64_t state = 4242;
    const auto next = [&state](std::size_t below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % below);
    };
    std::set<std::string> kana_words;
    while (db.bodies.size() <= texts) {
        std::string kana, sound;
        for (std::size_t s = 0, count = 2 + next(4); s < count; ++s) {
            const auto& [written, said] = kKana[next(count_of(kKana))];
            kana += written;
            sound += said;
        }
        if (!kana_words.insert(kana).second)
            continue;
        const int body = static_cast<int>(db.bodies.size());
        // None to two kanji spellings before the kana one, as the database lists them: two
        // kanji and the kana's last two, seldom the same as another text's.
        std::string text;
        for (std::size_t k = 0, kanji = next(3); k < kanji; ++k) {
            std::string word = kKanji[next(count_of(kKanji))];
            word += kKanji[next(count_of(kKanji))];
            word += kana.substr(kana.size() - 6);
            text += word + " /" + sound + "/, ";
            db.lines.emplace_back(word, body);
        }
        text += kana + " /" + sound + "/\n";
        db.lines.emplace_back(kana, body);
        text += std::string(kParts[next(count_of(kParts))]) + "\n";
        for (std::size_t g = 0, glosses = 1 + next(4); g < glosses; ++g)
            text += std::to_string(g + 1) + ". " + kGlosses[next(count_of(kGlosses))] + ", " +
                    kGlosses[next(count_of(kGlosses))] + "\n";
        if (next(2) == 0)
            text += "         Note: word usually written using kana alone\n";
        db.bodies.push_back(text);
    }
    // The index in the order of its words' bytes, as dictd sorts a UTF-8 database.
    std::stable_sort(db.lines.begin() + 1, db.lines.end());
    return db;
}

} // namespace importfixture
