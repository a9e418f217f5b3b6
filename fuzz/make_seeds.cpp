// make_seeds.cpp: writes the seed corpus of every fuzz target, one folder per target under
// the folder given, with the program's own writers, the dictionary writer, the demo
// dictionary's tools and the program's resources:
//   engine      small dictionary pairs (several "hw" and "va" blocks, a posting list long
//               enough for continuation blocks, key tables and a friends matrix), one of
//               them of the Western word rule (umlauts and sharp s)
//   dictimport  the converter's fixtures (dictd with dictzip, gzip and plain text, StarDict
//               with and without sametypesequence, 64-bit offsets, .idx.gz, .syn), each damaged
//               case it refuses, and texts of their entries alone
//   dct         the demo dictionary's description, also with CR LF line ends and with
//               unknown keys
//   prefs       the default preferences and changed ones, as the program writes them
//   bookmark    a tree of folders and bookmarks, as the program saves it; folders nested
//               too deep; folders listed before their contents
//   help, help_assoc, restext   the program's help file, association file, resource text
//   image       the demo's figures and tables (PNG), the program's pictures (XPM), and BMP
//               and XBM images of them
//   table       the demo's tables and small BMP images
//   sound       WAV images as the demo's sound set stores them
//   sound_set   a sound set of WAV images, and a set of pictures in its place
//   entry       entries' field streams with the fields the demo dictionary's entries use
// Usage: fuzz_seeds <corpus directory>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "app/settings/prefs.h"
#include "app/settings/settings_files.h"
#include "app/shell/bookmark_store.h"
#include "fuzz/dictimport_input.h"
#include "fuzz/fuzz_input.h"
#include "tools/demodict/description.h"
#include "tools/demodict/pictures.h"
#include "tools/demodict/speech.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/hostile_inputs.h"
#include "vkobase/image.h"
#include "vkobase/iostr.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Corpus {
public:
    explicit Corpus(fs::path root) : itsRoot(std::move(root)) {}
    void add(const std::string& target, const std::string& name, const std::string& bytes)
    {
        fs::create_directories(itsRoot / target);
        std::ofstream(itsRoot / target / name, std::ios::binary) << bytes;
    }
    fs::path scratch() const
    {
        const fs::path dir = itsRoot / ".scratch";
        fs::create_directories(dir);
        return dir;
    }

private:
    fs::path itsRoot;
};

dictwriter::DictionarySource engine_source(unsigned entries, unsigned seed)
{
    static const char* const kWords[] = {"apple", "apple pie", "Apple-pie", "applepie",
                                         "listen", "silent", "quick", "quack", "zebra",
                                         "station", "nation", "letter", "robert", "mice"};
    dictwriter::DictionarySource source;
    // Head words in the header too: the entries take them from it, as the open check sees.
    source.header = "the dictionary header: noun verb adjective synonyms see in addition; "
                    "apple listen quick zebra station";
    source.block_text_bytes = 700;
    source.key_tables = {"tr", "is", "lb", "sc"};
    source.friends = {"pr", "rh"};
    for (unsigned i = 0; i < entries; ++i) {
        dictwriter::SourceEntry entry;
        const std::string base = kWords[(i * 7 + seed) % std::size(kWords)];
        entry.head_word = base + (i < std::size(kWords) ? "" : std::to_string(i));
        entry.fields = dictwriter::encode_field_stream(
            {{0xD8, entry.head_word}, {0x9F, "noun"}, {0x82, "text of " + entry.head_word}});
        entry.terms.push_back({"va", entry.head_word});
        entry.terms.push_back({"va", "common"});  // long posting list
        entry.terms.push_back({"df", base});
        entry.pronunciations.push_back("ap-" + std::to_string(i % 5));
        source.entries.push_back(entry);
    }
    source.markers.push_back({"va", "common"});
    return source;
}

// A dictionary of the Western word rule: words whose letters pass ASCII.
dictwriter::DictionarySource western_source()
{
    // In octal: a hexadecimal escape would take the letters after it.
    static const char* const kWords[] = {"\304rger",  "\344rgern", "arg",      "\334bel",
                                         "Stra\337e", "caf\351",   "na\357ve", "\330re"};
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kWestern;
    source.key_tables = {"tr", "is", "lb", "sc"};
    source.friends = {"rh"};
    for (const char* word : kWords) {
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        entry.fields = dictwriter::encode_field_stream({{0xA3, word}, {0x82, "a word"}});
        entry.terms.push_back({"va", word});
        entry.terms.push_back({"df", "wort"});
        entry.pronunciations.push_back("!ar-ger");
        source.entries.push_back(entry);
    }
    return source;
}

bool write_engine_seeds(Corpus& corpus)
{
    const unsigned sizes[] = {3, 40, 400};
    std::vector<std::pair<std::string, dictwriter::DictionarySource>> sources;
    for (unsigned k = 0; k < std::size(sizes); ++k)
        sources.emplace_back("pair" + std::to_string(k), engine_source(sizes[k], k));
    sources.emplace_back("western", western_source());
    for (const auto& [name, source] : sources) {
        const std::string base = (corpus.scratch() / name).string();
        std::string error;
        if (!dictwriter::write_dictionary(source, base, nullptr, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        corpus.add("engine", name,
                   join_fuzz_input(read_file(base + ".ndx"), read_file(base + ".cmp")));
    }
    return true;
}

// text as a plain gzip file (no dictzip chunks), with the name of the file it was.
std::string plain_gzip(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    gz_header header{};
    char name[] = "f.dict";
    header.name = reinterpret_cast<Bytef*>(name);
    deflateSetHeader(&stream, &header);
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data())); // zlib's API
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The converter's input of the dictionary base.* (a file that is not there is empty).
std::string dictionary_input(const std::string& base, dictimport_fuzz::Kind kind)
{
    const std::string text =
        fs::exists(base + ".dict.dz") ? read_file(base + ".dict.dz") : read_file(base + ".dict");
    if (kind == dictimport_fuzz::Kind::kDictd)
        return dictimport_fuzz::join_input(kind, {read_file(base + ".index"), text});
    return dictimport_fuzz::join_input(
        kind, {read_file(base + ".ifo"), read_file(base + ".idx"), text, read_file(base + ".syn")});
}

bool write_dictimport_seeds(Corpus& corpus)
{
    using dictimport_fuzz::Kind;
    // The standard dictd fixture without its entry over 64 KiB, which would make every input
    // of the run as long.
    importfixture::DictdDatabase dictd;
    const importfixture::DictdDatabase standard = importfixture::standard_dictd();
    std::vector<int> kept(standard.bodies.size(), -1);
    for (std::size_t b = 0; b < standard.bodies.size(); ++b) {
        if (standard.bodies[b].size() > 2000)
            continue;
        kept[b] = static_cast<int>(dictd.bodies.size());
        dictd.bodies.push_back(standard.bodies[b]);
        corpus.add("dictimport", "text" + std::to_string(b),
                   dictimport_fuzz::join_input(Kind::kText, {standard.bodies[b]}));
    }
    for (const auto& [word, body] : standard.lines)
        if (kept[static_cast<std::size_t>(body)] >= 0)
            dictd.lines.emplace_back(word, kept[static_cast<std::size_t>(body)]);

    // Pictures: a small one, and the start of one huge decoded, refused at its header.
    corpus.add("dictimport", "picture_small",
               dictimport_fuzz::join_input(Kind::kPicture, {importfixture::blank_png(30, 20)}));
    const std::string huge = importfixture::blank_png(30000, 30000).substr(0, 512);
    corpus.add("dictimport", "picture_huge_header",
               dictimport_fuzz::join_input(Kind::kPicture, {huge}));
    corpus.add("dictimport", "markup_hostile",
               dictimport_fuzz::join_input(Kind::kText,
                                           {"&&&<<<<b></i><b></i>&#xE011;<img src=x alt=y>"}));

    importfixture::StarDictDictionary typed = importfixture::standard_stardict();
    typed.type_sequence.clear();
    typed.records.push_back({"Seite",
                             {{'h', "<b>page</b><br>see <a href=\"bword://Bank\">Bank</a>"},
                              {'W', std::string("RIFF\0\0\0\0WAVE", 12)}}});
    importfixture::StarDictDictionary wide = importfixture::standard_stardict();
    wide.offsets_64 = true;
    wide.synonyms.clear();

    const fs::path scratch = corpus.scratch() / "dictimport";
    struct Written {
        const char* name;
        Kind kind;
        bool ok;
    };
    const Written written[] = {
        {"dictd", Kind::kDictd,
         importfixture::write_dictd((scratch / "dictd").string(), "f", dictd, 256)},
        {"dictd_plain", Kind::kDictd,
         importfixture::write_dictd((scratch / "dictd_plain").string(), "f", dictd, 0)},
        {"stardict", Kind::kStarDict,
         importfixture::write_stardict((scratch / "stardict").string(), "f",
                                       importfixture::standard_stardict())},
        {"stardict_typed", Kind::kStarDict,
         importfixture::write_stardict((scratch / "stardict_typed").string(), "f", typed)},
        {"stardict_64", Kind::kStarDict,
         importfixture::write_stardict((scratch / "stardict_64").string(), "f", wide)},
    };
    for (const Written& w : written) {
        if (!w.ok) {
            std::fprintf(stderr, "cannot write the converter's seed %s\n", w.name);
            return false;
        }
        corpus.add("dictimport", w.name,
                   dictionary_input((scratch / w.name / "f").string(), w.kind));
    }
    const std::string plain = (scratch / "dictd_plain" / "f").string();
    corpus.add("dictimport", "dictd_gzip",
               dictimport_fuzz::join_input(Kind::kDictd, {read_file(plain + ".index"),
                                                          plain_gzip(read_file(plain + ".dict"))}));
    const std::string sd = (scratch / "stardict" / "f").string();
    corpus.add("dictimport", "stardict_idx_gz",
               dictimport_fuzz::join_input(
                   Kind::kStarDict, {read_file(sd + ".ifo"), plain_gzip(read_file(sd + ".idx")),
                                     read_file(sd + ".dict.dz"), read_file(sd + ".syn")}));
    for (const std::string& damaged :
         importfixture::write_damaged((scratch / "damaged").string())) {
        const std::string base = (scratch / "damaged" / damaged / "fixture").string();
        const Kind kind =
            fs::exists(base + ".ifo") || fs::exists(base + ".idx") ? Kind::kStarDict : Kind::kDictd;
        corpus.add("dictimport", "damaged_" + damaged, dictionary_input(base, kind));
    }
    return true;
}

void write_settings_seeds(Corpus& corpus)
{
    const std::string description = demodict::demo_description();
    corpus.add("dct", "demo.dct", description);
    std::string crlf;
    for (const char c : description)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    corpus.add("dct", "demo_crlf.dct", crlf);
    corpus.add("dct", "unknown_keys.dct",
               description + "table_Name=tables\nsound-exist=1\nbase_dir =x/\n");

    const std::string dir = corpus.scratch().string();
    Prefs prefs = DefaultPrefs();
    SettingsFiles().WritePrefs(prefs, dir);
    corpus.add("prefs", "defaults", read_file(fs::path(dir) / kPrefsFileName));
    prefs.font_size = 18;
    prefs.back_color = 0xFF102030;
    prefs.use_in_results = 1;
    prefs.reference = "Another Dictionary";
    prefs.search_type = 3;
    prefs.search_mode = 2;
    SettingsFiles().WritePrefs(prefs, dir);
    corpus.add("prefs", "changed", read_file(fs::path(dir) / kPrefsFileName));

    fs::remove(fs::path(dir) / kBookmarkFileName);
    BookmarkStore store;
    store.Load(dir);
    BMItem* animals = store.AddFolder(nullptr, "Animals");
    BMItem* birds = store.AddFolder(animals, "Birds");
    store.AddBookmark(nullptr, "dictionary", demodict::kDemoReferenceName);
    store.AddBookmark(animals, "cat", demodict::kDemoReferenceName);
    store.AddBookmark(birds, "heron", demodict::kDemoReferenceName);
    store.AddFolder(nullptr, "Empty");
    store.Save();
    corpus.add("bookmark", "tree", read_file(fs::path(dir) / kBookmarkFileName));
    // Folders nested past the depth the store keeps, one name a level, and a file that lists
    // its folders before their contents.
    std::string deep = "<>:n0:<>\n";
    for (int i = 1; i < BookmarkStore::kDeepestFolder + 4; ++i)
        deep += "<>:n" + std::to_string(i - 1) + "/n" + std::to_string(i) + ":<>\n";
    deep += "Demo:n66:deep\nDemo:n0:shallow\n";
    corpus.add("bookmark", "deep", deep);
    corpus.add("bookmark", "folders_first",
               "<>:A:<>\n<>:B:<>\n<>:A/C:<>\nD:A:x\nD:B:y\nD:A/C:z\nD:Gone:w\n");
}

void write_text_seeds(Corpus& corpus, const fs::path& source_dir)
{
    corpus.add("help", "TavlinCD.hlp", read_file(source_dir / "resources/help/TavlinCD.hlp"));
    corpus.add("help_assoc", "TavlinCD.csa", read_file(source_dir / "resources/help/TavlinCD.csa"));
    corpus.add("restext", "tavlincd.res", read_file(source_dir / "resources/tavlincd.res"));
}

std::int32_t append_to(void* context, const void* buf, std::int32_t n_bytes)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(buf),
                                               static_cast<std::size_t>(n_bytes));
    return n_bytes;
}

// The picture in a file, written again as a BMP; empty when it cannot be read.
std::string as_bmp(const fs::path& file)
{
    FILE_SPEC spec{};
    const std::string dir = file.parent_path().string();
    const std::string name = file.filename().string();
    dir.copy(spec.dir.path, sizeof spec.dir.path - 1);
    name.copy(spec.name, sizeof spec.name - 1);
    IMAGE image = vkov_image_read(&spec);
    if (image == nullptr)
        return {};
    std::string bmp;
    VKO_IOSTREAM stream = vkov_iostr_create_write(&bmp, append_to);
    vkov_image_write_winbmp(image, stream);
    vkov_iostr_destroy(stream);
    vkov_image_destroy(image);
    return bmp;
}

void write_image_seeds(Corpus& corpus, const fs::path& source_dir)
{
    std::size_t n = 0;
    for (const demodict::Picture& figure : demodict::draw_figures()) {
        if (n++ < 3)
            corpus.add("image", "figure_" + figure.key + ".png", figure.png);
    }
    for (const demodict::Picture& table : demodict::draw_tables()) {
        corpus.add("image", "table_" + table.key + ".png", table.png);
        corpus.add("table", table.key + ".png", table.png);
    }
    for (const char* name : {"bkmk_sm.xpm", "art_sm.xpm", "table_lg.xpm"}) {
        const fs::path xpm = source_dir / "resources/images" / name;
        corpus.add("image", name, read_file(xpm));
        corpus.add("image", std::string(name) + ".bmp", as_bmp(xpm));
        // The tables' own pictures would make BMP files of a megabyte: a small one instead.
        corpus.add("table", std::string(name) + ".bmp", as_bmp(xpm));
    }
    corpus.add("image", "arrow.xbm",
               "#define arrow_width 8\n#define arrow_height 4\n"
               "static unsigned char arrow_bits[] = {\n   0x18, 0x3c, 0x7e, 0xff};\n");
}

// A PCM WAV image: channels, bits per sample, rate, and samples of a rising tone.
std::string wav(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate,
                std::uint32_t frames)
{
    std::string out;
    const auto put = [&](std::uint32_t v, int n) {
        for (int k = 0; k < n; ++k)
            out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    const std::uint32_t data_bytes = frames * channels * (bits / 8);
    out += "RIFF";
    put(36 + data_bytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * (bits / 8), 4);
    put(channels * (bits / 8), 2);
    put(bits, 2);
    out += "data";
    put(data_bytes, 4);
    for (std::uint32_t i = 0; i < frames * channels; ++i)
        put(bits == 8 ? 0x80 + (i * 7) % 60 : (i * 997) % 8000, bits / 8);
    return out;
}

// A data set of records by key, as a file pair in one fuzz input; empty when it cannot be
// written.
std::string record_set(Corpus& corpus, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& records)
{
    dictwriter::DictionarySource source;
    source.block_text_bytes = 1; // a block for each record, as the demo's sets are written
    for (const auto& [key, record] : records)
        source.entries.push_back({key, record, {{"va", key}}, {}});
    const std::string base = (corpus.scratch() / name).string();
    std::string error;
    if (!dictwriter::write_dictionary(source, base, nullptr, &error))
        return {};
    return join_fuzz_input(read_file(base + ".ndx"), read_file(base + ".cmp"));
}

void write_sound_seeds(Corpus& corpus)
{
    corpus.add("sound", "mono8", wav(1, 8, 11025, 64));
    // The demo's converter, as the sound set stores what espeak-ng speaks.
    corpus.add("sound", "converted", demodict::to_period_wav(wav(2, 16, 22050, 400)));
    // Whole sets: one of sounds, and one of pictures copied in its place.
    corpus.add("sound_set", "sounds",
               record_set(corpus, "sounds",
                          {{"apple", wav(1, 8, 11025, 64)},
                           {"listen", demodict::to_period_wav(wav(2, 16, 22050, 400))},
                           {"zebra", wav(1, 16, 22050, 100)}}));
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const demodict::Picture& figure : demodict::draw_figures()) {
        if (pictures.size() < 3)
            pictures.emplace_back(figure.key, figure.png);
    }
    corpus.add("sound_set", "pictures", record_set(corpus, "pictures", pictures));
}

void write_entry_seeds(Corpus& corpus)
{
    using dictwriter::encode_field_stream;
    corpus.add("entry", "noun",
               encode_field_stream({{0xA3, "dic.tion.ary"},
                                    {0xF2, "dictionary"},
                                    {0xAD, "\x08\x03"
                                           "dIkS@nEri"},
                                    {0x9F, "noun"},
                                    {0xA5, "plural"},
                                    {0xA4, "dic.tion.ar.ies"},
                                    {0x94, "1"},
                                    {0xEC, "a reference book of the ~ words"},
                                    {0x8A, "he looked the word up in the dictionary"},
                                    {0xBE, "lexicon, wordbook"},
                                    {0x94, "2a"},
                                    {0xEC, "a list of the words of a language"},
                                    {0xE6, "none"},
                                    {0xD7, "glossary"}}));
    corpus.add("entry", "figure",
               encode_field_stream({{0xA3, "hex.a.gon"},
                                    {0x9F, "noun"},
                                    {0xAA, "geometry"},
                                    {0x94, "1"},
                                    {0xEC, "a polygon with six sides"},
                                    {0xE4, "hexagonal"},
                                    {0xEE, "hexagon.png"},
                                    {0x81, "a regular hexagon"}}));
    corpus.add("entry", "table",
               encode_field_stream({{0xA3, "al.pha"},
                                    {0x9F, "noun"},
                                    {0xDD, "Greek"},
                                    {0x94, "1"},
                                    {0xEC, "the first letter of the Greek alphabet"},
                                    {0x81, "table/GREEK;The Greek alphabet"}}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    Corpus corpus(argv[1]);
    const fs::path source_dir = VKO_SOURCE_DIR;
    if (!write_engine_seeds(corpus) || !write_dictimport_seeds(corpus))
        return 1;
    write_settings_seeds(corpus);
    write_text_seeds(corpus, source_dir);
    write_image_seeds(corpus, source_dir);
    write_sound_seeds(corpus);
    write_entry_seeds(corpus);
    std::error_code ignored;
    fs::remove_all(fs::path(argv[1]) / ".scratch", ignored);
    return 0;
}
