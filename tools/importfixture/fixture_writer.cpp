// fixture_writer.cpp: the dictd, dictzip and StarDict writers and the fixtures.
#include "tools/importfixture/fixture_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <zlib.h>

namespace fs = std::filesystem;

namespace importfixture {
namespace {

// Returns false when the file cannot be opened or a write or the close fails, since each of these
// leaves the stream's state failed; an existing file is overwritten.
bool write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}

// Appends the low width bytes of value, least significant first, as the gzip fields below need:
// 0x0102 with width 2 gives the bytes 02 01.
void put_le(std::string* out, std::uint32_t value, int width)
{
    for (int k = 0; k < width; ++k)
        out->push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

// Appends the low width bytes most significant first, as StarDict's .idx and .syn numbers are
// stored: 14 with width 4 gives 00 00 00 0E.
void put_be(std::string* out, std::uint64_t value, int width)
{
    for (int k = width - 1; k >= 0; --k)
        out->push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

// Writes value in dictd's base-64 digits, most significant digit first and unpadded: 100 is
// 1×64+36, so "Bk". The do-while makes 0 come out as "A" instead of an empty string.
std::string base64_number(std::uint64_t value)
{
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value != 0);
    return out;
}

// The index lines of a database and its text.
void lay_out(const DictdDatabase& db, std::string* index, std::string* text)
{
    // The offset and length in text of each body, by body number; the bodies are joined in their
    // order, so body k starts where body k−1 ends.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> places;
    for (const std::string& body : db.bodies) {
        places.emplace_back(text->size(), body.size());
        *text += body;
    }
    // Each index line names its body by number, so several words can share one body, and the index
    // follows the order of db.lines without sorting. Each number must name an existing body.
    // Example: a line ("bank", 0) over a first body of 11 bytes gives "bank\tA\tL\n".
    for (const auto& [word, body] : db.lines) {
        const auto& place = places[static_cast<std::size_t>(body)];
        *index +=
            word + "\t" + base64_number(place.first) + "\t" + base64_number(place.second) + "\n";
    }
}

std::string long_body()
{
    // Over 64 KiB of text: continued as Longword[2].
    std::string body = "Longword \\Long\"word\\ /ˈlɔŋwɜːd/, n.\n";
    // Each sense adds 148 bytes plus twice the digits of its number, so 520 senses come to about
    // 80,000 bytes, past 65,536.
    for (int sense = 1; sense <= 520; ++sense)
        body += "   " + std::to_string(sense) +
                ". A sense of the long word, written out at length so that the whole entry\n"
                "      passes what one entry of the format can hold; sense " +
                std::to_string(sense) + " ends here.\n\n";
    return body;
}

} // namespace

std::string dictzip(const std::string& text, std::uint32_t chunk_length)
{
    std::vector<std::string> chunks;
    // Splits into chunk_length pieces with a shorter last one: 2500 bytes at 1024 give 1024, 1024
    // and 452. The chunks.empty() test yields one empty chunk for empty text, and the break stops
    // at the chunk that reaches the end, so 2048 bytes give two chunks and no empty third.
    // chunk_length must be above zero; write_dictd handles 0 itself and never passes it here.
    for (std::size_t at = 0; at < text.size() || chunks.empty(); at += chunk_length) {
        chunks.push_back(text.substr(at, chunk_length));
        if (at + chunk_length >= text.size())
            break;
    }
    return dictzip_chunks(chunks, chunk_length);
}

std::string dictzip_chunks(const std::vector<std::string>& chunks, std::uint32_t chunk_length,
                           ChunkEnds ends)
{
    z_stream stream{};
    // kStored uses level 0, so deflate emits stored blocks holding the text verbatim; the other
    // two modes use level 9.
    const int level = ends == ChunkEnds::kStored ? 0 : 9;
    // Negative window bits give raw deflate with no zlib header or checksum; the gzip header and
    // CRC32 trailer are built by hand below.
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string text;
    std::string data;
    std::vector<std::uint32_t> sizes;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        // With kOwnStreams every chunk is finished as a complete stream; otherwise only the last
        // chunk gets Z_FINISH.
        const bool last = k + 1 == chunks.size() || ends == ChunkEnds::kOwnStreams;
        // text gathers the uncompressed bytes for the trailer's CRC32 and size.
        text += chunks[k];
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunks[k].data()));
        stream.avail_in = static_cast<uInt>(chunks[k].size());
        std::string chunk;
        unsigned char buffer[65536];
        do {
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            // Z_FULL_FLUSH ends the chunk on a byte boundary and drops the history, so a reader
            // can inflate any chunk from its own offset without the chunks before it.
            deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
            chunk.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
        // The header below keeps only the low 16 bits of each compressed size.
        sizes.push_back(static_cast<std::uint32_t>(chunk.size()));
        data += chunk;
        // After Z_FINISH the stream is reset, so the next chunk starts a new stream with no
        // history.
        if (ends == ChunkEnds::kOwnStreams)
            deflateReset(&stream);
    }
    deflateEnd(&stream);
    // The gzip member header: magic 1F 8B, method 8 (deflate), flag 4 (an extra field follows), a
    // zero modification time, extra flags 2 and operating system 3.
    std::string out = {'\x1F', '\x8B', '\x08', '\x04', 0, 0, 0, 0, '\x02', '\x03'};
    const auto count = static_cast<std::uint32_t>(sizes.size());
    // XLEN counts the whole extra field: subfield id and length (4 bytes), VER, CHLEN and CHCNT
    // (6) and two bytes per chunk; three chunks give 16.
    put_le(&out, 4 + 6 + 2 * count, 2); // XLEN
    out += "RA";
    // The RA subfield's length leaves out its own 4-byte id and length, so three chunks give 12.
    put_le(&out, 6 + 2 * count, 2);
    put_le(&out, 1, 2); // VER
    // Only the low 16 bits of chunk_length are stored; 65000 fits.
    put_le(&out, chunk_length, 2);
    put_le(&out, count, 2);
    for (const std::uint32_t size : sizes)
        put_le(&out, size, 2);
    // The compressed chunks follow the header back to back, so a reader finds chunk k by adding up
    // the sizes before it.
    out += data;
    // The gzip trailer: CRC32 of all the uncompressed text, then its length modulo 2^32, both
    // little-endian.
    put_le(&out,
           static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()),
                                            static_cast<uInt>(text.size()))),
           4);
    put_le(&out, static_cast<std::uint32_t>(text.size()), 4);
    return out;
}

bool write_dictd(const std::string& folder, const std::string& name, const DictdDatabase& db,
                 std::uint32_t chunk_length)
{
    std::string index;
    std::string text;
    lay_out(db, &index, &text);
    std::error_code code;
    // Errors from create_directories go into code and are dropped; a folder that cannot be made
    // shows up as a failed write below.
    fs::create_directories(folder, code);
    const fs::path base = fs::path(folder) / name;
    // The && stops at the first failed file, so when the index cannot be written no text file is
    // written either.
    if (chunk_length == 0)
        return write_file(base.string() + ".index", index) &&
               write_file(base.string() + ".dict", text);
    return write_file(base.string() + ".index", index) &&
           write_file(base.string() + ".dict.dz", dictzip(text, chunk_length));
}

bool write_stardict(const std::string& folder, const std::string& name,
                    const StarDictDictionary& dictionary)
{
    std::string idx;
    std::string dict;
    // Each record is appended to the .dict data and its .idx entry gives its offset and length
    // there; records keep the order given, so the caller must supply them sorted as StarDict
    // expects.
    for (const StarDictRecord& record : dictionary.records) {
        const std::size_t start = dict.size();
        for (std::size_t p = 0; p < record.parts.size(); ++p) {
            const auto& [type, data] = record.parts[p];
            const bool last = p + 1 == record.parts.size();
            // With a type sequence the type letters are left out of .dict, and the last part
            // carries neither a NUL nor a size, its end being the record's end. The parts' own
            // letters still choose the encoding below.
            const bool fixed = !dictionary.type_sequence.empty();
            if (!fixed)
                dict.push_back(type);
            // Lower-case types are strings ended by a NUL; other types get a 4-byte big-endian
            // length first. In the standard fixture, "Apfel" stores "ˈapfəl" (8 bytes) and a NUL,
            // then "apple" bare: 14 bytes in all.
            if (type >= 'a' && type <= 'z') {
                dict += data;
                if (!fixed || !last)
                    dict.push_back('\0');
            } else {
                if (!fixed || !last)
                    put_be(&dict, data.size(), 4);
                dict += data;
            }
        }
        idx += record.word;
        idx.push_back('\0');
        // Each .idx entry is the word, a NUL, the record's offset in .dict (8 bytes with
        // offsets_64, else 4) and its length in 4 bytes; "Apfel" gets offset 0 and length 14.
        put_be(&idx, start, dictionary.offsets_64 ? 8 : 4);
        put_be(&idx, dict.size() - start, 4);
    }
    // Version 3.0.0 is written only with 64-bit offsets. wordcount counts records, so the two
    // "Bank" records of the standard fixture count twice.
    std::string ifo = "StarDict's dict ifo file\nversion=" +
                      std::string(dictionary.offsets_64 ? "3.0.0" : "2.4.2") +
                      "\nbookname=" + dictionary.bookname +
                      "\nwordcount=" + std::to_string(dictionary.records.size()) +
                      "\nidxfilesize=" + std::to_string(idx.size()) + "\n";
    if (dictionary.offsets_64)
        ifo += "idxoffsetbits=64\n";
    if (!dictionary.type_sequence.empty())
        ifo += "sametypesequence=" + dictionary.type_sequence + "\n";
    if (!dictionary.synonyms.empty())
        ifo += "synwordcount=" + std::to_string(dictionary.synonyms.size()) + "\n";
    ifo += "description=" + dictionary.description + "\n";
    std::error_code code;
    fs::create_directories(folder, code);
    const std::string base = (fs::path(folder) / name).string();
    bool ok = write_file(base + ".ifo", ifo) && write_file(base + ".idx", idx) &&
              write_file(base + ".dict.dz", dictzip(dict, dictionary.chunk_length));
    if (ok && !dictionary.synonyms.empty()) {
        std::string syn;
        // Each .syn entry is the synonym, a NUL and the 4-byte big-endian record number as given.
        for (const auto& [word, number] : dictionary.synonyms) {
            syn += word;
            syn.push_back('\0');
            put_be(&syn, number, 4);
        }
        ok = write_file(base + ".syn", syn);
    }
    return ok;
}

DictdDatabase standard_dictd()
{
    DictdDatabase db;
    // Appends one text and, for each word given, an index line naming it, so texts are numbered
    // from 0 in call order and all the words of one call share a text.
    const auto body = [&](const std::string& text, std::initializer_list<const char*> words) {
        const int number = static_cast<int>(db.bodies.size());
        db.bodies.push_back(text);
        for (const char* word : words)
            db.lines.emplace_back(word, number);
    };
    body("00-database-short\n     Fixture Dictionary of TavlinCD\n", {"00-database-short"});
    body("00-database-info\n     Written at test time by importfixtures.\n     A second line.\n",
         {"00-database-info"});
    body("00-database-url\n     https://example.invalid/fixture\n", {"00-database-url"});
    // Both "bank" and "Bank" name this text, and "bank" also names the next one, so one index word
    // leads to two homographs.
    body("Bank \\Bank\\ /bæŋk/, n.\n"
         "   1. The margin of a watercourse; the rising ground bordering a\n"
         "      lake, river, or sea. See {Shore}.\n\n"
         "   2. A mound, pile, or ridge of earth, raised above the\n"
         "      surrounding level.\n\n"
         "   Note: A bank of the river is either of its sides, named\n"
         "         as one looks down the stream.\n\n"
         "            The bank of the river rose before them, green\n"
         "            and steep.                            --Fixture.\n",
         {"bank", "Bank"});
    body("Bank \\Bank\\ /bæŋk/, n.\n"
         "   An establishment for the custody and loaning of money; see\n"
         "   {Sundog} and {Ärger}.\n",
         {"bank"});
    body("Sundog \\Sun\"dog`\\ /ˈsʌndɒɡ/, n.\n"
         "   A luminous spot occasionally seen a few degrees from the sun;\n"
         "   -- called also {dog} and {weathergaw}.\n",
         {"Sundog", "dog"});
    body("Shore \\Shore\\ /ʃɔː/, n.\n   The coast or land adjacent to the sea.\n", {"shore"});
    body("Ärger /ˈɛʁɡɐ/ <n>\n annoyance; anger\n", {"ärger"});
    body("Übermaß /ˈyːbɐmaːs/ <n>\n excess; surplus\n", {"übermaß"});
    body("(TM)\n /tee-em/\n\n    [Usenet] ASCII rendition of the \u2122 sign; see {AOL!}.\n",
         {"(tm)"});
    // The tab, the '~' and the bell byte 0x07 are part of the text itself.
    body("c&c\n\n    Command & control;\ta tab, a tilde ~ and a bell \x07 as written.\n", {"c&c"});
    body("AOL!\n\n    [Usenet] Common synonym for \"Me, too!\"; also ~user paths.\n", {"aol!"});
    body("a|b\n\n    Either a or b, as a shell pipe joins them.\n", {"a|b"});
    body("x, y\n\n    Two words with a comma between them.\n", {"x, y"});
    body("micros~1\n\n    A short file name with a tilde ~ in it.\n", {"micros~1"});
    body("Cancelmoose[tm]\n\n    [Usenet] A fighter of spam, in brackets.\n", {"cancelmoose[tm]"});
    // "OP" and "op" have separate texts but both are indexed under "op".
    body("OP\n\n    [Usenet] Original poster: the word in capitals.\n", {"op"});
    body("op\n\n    Op art: the word in small letters.\n", {"op"});
    body("Pneumonoultramicroscopicsilicovolcanoconiosis-and-its-even-longer-companion-word\n"
         "\n    A head word longer than the index can hold.\n",
         {"pneumonoultramicroscopicsilicovolcanoconiosis-and-its-even-longer-companion-word"});
    body(long_body(), {"longword"});
    return db;
}

std::vector<std::pair<std::string, std::string>> standard_dictd_heads()
{
    // Leaves out the 00-database entries and the over-long head word; "Bank" is listed once
    // although two texts sit under "bank".
    return {{"Bank", "bank"},
            {"Sundog", "dog"},
            {"Shore", "shore"},
            {"Ärger", "ärger"},
            {"Übermaß", "übermaß"},
            {"(TM)", "(tm)"},
            {"c&c", "c&c"},
            {"AOL!", "aol!"},
            {"a|b", "a|b"},
            {"x, y", "x, y"},
            {"micros~1", "micros~1"},
            {"Longword", "longword"},
            {"Cancelmoose[tm]", "cancelmoose[tm]"},
            {"OP", "op"},
            {"op", "op"}};
}

std::vector<ScriptDictionary> script_dictionaries()
{
    struct Entry {
        const char* head;    // as the index and the text write it
        const char* meaning; // the text's second line
        const char* shown;   // the head word composed, when the source writes it decomposed
    };
    // Each entry becomes one text: its head, a newline, one space and its meaning, with one index
    // line naming it. The expected entry pairs the shown word with that word, a newline and the
    // meaning, without the space.
    const auto dictionary = [](const char* name, const char* language,
                               std::initializer_list<Entry> entries) {
        ScriptDictionary out;
        out.name = name;
        out.language = language;
        for (const Entry& entry : entries) {
            const int number = static_cast<int>(out.db.bodies.size());
            out.db.bodies.push_back(std::string(entry.head) + "\n " + entry.meaning + "\n");
            out.db.lines.emplace_back(entry.head, number);
            // shown is the composed form when one is given, else the head as written: the Czech
            // "r" with a combining caron is expected back as the single letter "ř".
            const std::string shown = entry.shown != nullptr ? entry.shown : entry.head;
            out.entries.emplace_back(shown, shown + "\n" + entry.meaning);
        }
        return out;
    };
    return {
        dictionary("freedict-rus-eng", "ru",
                   {{"дом", "house; home", nullptr},
                    {"Ёлка", "fir tree (новогодняя ёлка)", nullptr},
                    {"читать", "to read", nullptr}}),
        dictionary("freedict-ell-eng", "el",
                   {{"σπίτι", "house", nullptr},
                    {"λόγος", "word; speech", nullptr},
                    {"Ελλάδα", "Greece", nullptr}}),
        dictionary("freedict-ara-eng", "ar",
                   {{"كتاب", "book", nullptr}, {"مدرسة", "school (مدارس)", nullptr}}),
        dictionary("freedict-jpn-eng", "ja",
                   {{"日本", "Japan", nullptr},
                    {"ひらがな", "hiragana", nullptr},
                    {"カタカナ", "katakana", nullptr},
                    {"東京都", "Tokyo Metropolis", nullptr}}),
        dictionary("freedict-hin-eng", "hi",
                   {{"नमस्ते", "hello", nullptr}, {"क्षत्रिय", "warrior", nullptr}}),
        dictionary("freedict-pol-eng", "pl",
                   {{"źdźbło", "blade of grass", nullptr},
                    {"Łódź", "Lodz", nullptr},
                    {"żółć", "bile", nullptr}}),
        dictionary("freedict-ces-eng", "cs",
                   {{"r\u030Ceka", "river", "\u0159eka"},
                    {"čaj", "tea", nullptr},
                    {"kůň", "horse", nullptr}}),
        dictionary("freedict-tur-eng", "tr",
                   {{"ışık", "light", nullptr},
                    {"İstanbul", "Istanbul", nullptr},
                    {"dağ", "mountain", nullptr}}),
    };
}

StarDictDictionary standard_stardict()
{
    StarDictDictionary dictionary;
    dictionary.bookname = "StarDict Fixture";
    // Each record then holds a 't' part followed by an 'm' part, with no type letters stored.
    dictionary.type_sequence = "tm";
    dictionary.records = {
        {"Apfel", {{'t', "ˈapfəl"}, {'m', "apple"}}},
        {"Bank", {{'t', "baŋk"}, {'m', "bench"}}},
        {"Bank", {{'t', "baŋk"}, {'m', "bank (money)"}}},
        {"Haus", {{'t', "haʊ̯s"}, {'m', "house; building\nsee also Straße"}}},
        {"Straße", {{'t', "ˈʃtʁaːsə"}, {'m', "street"}}},
    };
    // The numbers count records from 0 in the list above: 3 is "Haus" and 4 is "Straße".
    dictionary.synonyms = {{"Häuser", 3}, {"Strasse", 4}};
    return dictionary;
}

StarDictDictionary french_dictionary(std::size_t entries)
{
    // Syllables as written and as the dictionary spells their sound.
    static const std::pair<const char*, const char*> kSyllables[] = {
        {"mai", "mê"},   {"son", "zon"},   {"é", "é"},       {"té", "té"},   {"bo", "bo"},
        {"lou", "lou"},  {"pe", "pe"},     {"ti", "ti"},     {"ré", "ré"},   {"gar", "gar"},
        {"de", "de"},    {"chan", "chan"}, {"fleu", "fleu"}, {"ri", "ri"},   {"vi", "vi"},
        {"la", "la"},    {"nu", "nu"},     {"cou", "kou"},   {"ver", "vèr"}, {"tu", "tu"},
        {"ment", "man"}, {"pa", "pa"},     {"roi", "roi"},   {"sa", "sa"},   {"gè", "jè"},
        {"ain", "in"},   {"ble", "ble"},   {"mo", "mo"},     {"çon", "son"}, {"eau", "ô"}};
    static const char* const kSenses[] = {
        "Ce qui sert d'habitation, de demeure à quelqu'un. ",
        "Se dit, par extension, de tout ce qui tient lieu de demeure. ",
        "Terme de marine. Partie du navire où se tiennent les hommes. ",
        "Fig. et familièrement. Il se dit de ce qu'on fait avec plaisir. ",
        "Absolument. Ce qu'il y a de plus ancien dans une famille. ",
        "Proverbe. Il n'est point de petite maison qui ne soit bonne. ",
        "HIST. XIIe s. Et en la maison s'en entrerent ensemble. ",
        "ÉTYM. Provenç. et espagn. du latin, d'où le sens propre. "};
    constexpr std::size_t kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];
    constexpr std::size_t kSenseCount = sizeof kSenses / sizeof kSenses[0];
    StarDictDictionary dictionary;
    dictionary.bookname = "Littré";
    dictionary.description = "Dictionnaire de la langue française, écrit pour les essais.";
    dictionary.type_sequence = "m";
    // At most 65,535 chunks fit the 16-bit count, so the default 512-byte chunks cap the text near
    // 33.5 MB; 65000-byte chunks lift that far higher.
    dictionary.chunk_length = 65000;
    std::uint64_t state = 12345;
    // A 64-bit linear congruential step from a fixed seed, so equal entries give an equal
    // dictionary at each call; next(below) takes the state's high bits modulo below.
    const auto next = [&state](std::size_t below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % below);
    };
    std::set<std::string> words;
    while (dictionary.records.size() < entries) {
        std::string word;
        std::string sound;
        // Two to four syllables, the sound joining their spoken forms with hyphens: "mai" then
        // "son" give "maison" and "mê-zon".
        for (std::size_t s = 0, count = 2 + next(3); s < count; ++s) {
            const auto& [written, said] = kSyllables[next(kSyllableCount)];
            word += written;
            sound += (s == 0 ? "" : "-") + std::string(said);
        }
        // A word drawn again is dropped, so the loop runs until there are entries distinct words
        // and each head word occurs once.
        if (!words.insert(word).second)
            continue;
        std::string upper = word;
        // Only ASCII letters are raised; the bytes of UTF-8 letters pass through, so "été" becomes
        // "éTé".
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        std::string text = upper + " (" + sound + "), s. f.\n";
        // One to six numbered senses, each two sentences drawn from the list.
        for (std::size_t n = 1, senses = 1 + next(6); n <= senses; ++n)
            text += std::to_string(n) + "° " + kSenses[next(kSenseCount)] +
                    kSenses[next(kSenseCount)] + "\n";
        dictionary.records.push_back({word, {{'m', text}}});
    }
    // StarDict's order: by the words with their ASCII letters in one case, then as written.
    const auto folded = [](const std::string& word) {
        std::string fold = word;
        for (char& c : fold)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return fold;
    };
    // Ties on the folded form fall back to the bytes as written; std::string compares them
    // unsigned, so a UTF-8 letter sorts after any ASCII one at the first difference: "bo" comes
    // before "bé".
    std::sort(dictionary.records.begin(), dictionary.records.end(),
              [&folded](const StarDictRecord& a, const StarDictRecord& b) {
                  const std::string fa = folded(a.word), fb = folded(b.word);
                  return fa != fb ? fa < fb : a.word < b.word;
              });
    return dictionary;
}

std::vector<std::string> write_damaged(const std::string& folder)
{
    DictdDatabase db;
    // The two texts make 24 bytes, "bank" at offset 0 with length 11 and "shore" at 11 with length
    // 13, so the good index reads "bank\tA\tL\nshore\tL\tN\n".
    db.bodies = {"Bank\n bank\n", "Shore\n shore\n"};
    db.lines = {{"bank", 0}, {"shore", 1}};
    std::string index;
    std::string text;
    lay_out(db, &index, &text);
    const auto dir = [&](const std::string& name) {
        const fs::path path = fs::path(folder) / name;
        std::error_code code;
        fs::create_directories(path, code);
        return path;
    };
    std::vector<std::string> cases;
    const auto dictd = [&](const std::string& name, const std::string& index_text,
                           const std::string* dz) {
        const fs::path path = dir(name);
        // An empty index text means no .index file, and a null dz means no .dict.dz: this is how
        // the missing-file cases are made.
        if (!index_text.empty())
            write_file(path / "fixture.index", index_text);
        if (dz != nullptr)
            write_file(path / "fixture.dict.dz", *dz);
        cases.push_back(name);
    };
    // Eight-byte chunks cut the 24 bytes into three chunks.
    const std::string good_dz = dictzip(text, 8);
    dictd("missing-index", "", &good_dz);
    dictd("missing-dict", index, nullptr);
    // The shore line has no length field.
    dictd("bad-line", "bank\tA\tM\nshore\tN\n", &good_dz);
    // '*' is not a base-64 digit.
    dictd("bad-digit", "bank\tA\tM\nshore\tN*\tO\n", &good_dz);
    // The length ZZ is 25×64+25 = 1625 bytes, well past the 24 bytes of text.
    dictd("past-end", "bank\tA\tM\nshore\tN\tZZ\n", &good_dz);
    std::string bad_crc = good_dz;
    // The last 8 bytes of a gzip file are its CRC32 and its size, so this changes the CRC's first
    // byte and leaves the compressed data as it was.
    bad_crc[bad_crc.size() - 8] = static_cast<char>(bad_crc[bad_crc.size() - 8] ^ 0x55);
    dictd("bad-crc", index, &bad_crc);

    StarDictDictionary sd;
    sd.bookname = "Damaged";
    sd.type_sequence = "m";
    sd.records = {{"bank", {{'m', "bank"}}}, {"shore", {{'m', "shore"}}}};
    const auto stardict = [&](const std::string& name, const StarDictDictionary& dictionary,
                              const std::string& drop, const std::string& from,
                              const std::string& to) {
        const fs::path path = dir(name);
        // Each case starts from a complete dictionary named fixture, then one file is removed or
        // the first occurrence of from in the .ifo is replaced by to.
        write_stardict(path.string(), "fixture", dictionary);
        if (!drop.empty())
            fs::remove(path / ("fixture" + drop));
        if (!from.empty()) {
            std::ifstream in(path / "fixture.ifo", std::ios::binary);
            std::string ifo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // from must occur in the .ifo: otherwise find returns npos and replace throws.
            ifo.replace(ifo.find(from), from.size(), to);
            write_file(path / "fixture.ifo", ifo);
        }
        cases.push_back(name);
    };
    stardict("missing-ifo", sd, ".ifo", "", "");
    stardict("missing-idx", sd, ".idx", "", "");
    // wordcount=2 is the true count, as there are two records.
    stardict("wordcount", sd, "", "wordcount=2", "wordcount=3");
    // Puts a 1 before the true size: the 27-byte .idx is then claimed as 127 bytes.
    stardict("idxfilesize", sd, "", "idxfilesize=", "idxfilesize=1");
    StarDictDictionary bad_syn = sd;
    // There is no record 7 among the two.
    bad_syn.synonyms = {{"coast", 1}, {"nothing", 7}};
    stardict("syn-no-entry", bad_syn, "", "", "");
    StarDictDictionary no_word = sd;
    // The second .idx entry then starts straight with its NUL.
    no_word.records[1].word.clear();
    stardict("idx-no-word", no_word, "", "", "");
    return cases;
}

bool write_all(const std::string& folder, std::string* error)
{
    const fs::path root = folder;
    // Only a failure of the two standard fixtures is reported; write_damaged's writes go unchecked
    // and never change the result.
    if (!write_dictd((root / "dictd").string(), "fixture", standard_dictd()) ||
        !write_stardict((root / "stardict" / "fixture-sd").string(), "fixture-sd",
                        standard_stardict())) {
        *error = "cannot write the fixtures under " + folder;
        return false;
    }
    write_damaged((root / "damaged").string());
    return true;
}

} // namespace importfixture
