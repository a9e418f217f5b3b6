// dictimport_fuzz.cpp: libFuzzer target of the converter's readers. The first byte of an
// input says what the rest is (dictimport_input.h): a dictd database (its index and its
// text, plain or gzip/dictzip), a StarDict dictionary (.ifo, .idx or .idx.gz, .dict or
// .dict.dz and .syn), or one text alone. A dictionary is written to a private folder, located,
// read, converted (without espeak-ng) and written as the program's dictionary, with its description
// and summary; a text goes through the body-text rules (paragraphs, head word, IPA, display text
// and words), is read as a StarDict record and as each markup (its pictures all there); a
// picture file is read as a dictionary's picture is. Refusing a file is an allowed outcome; a
// crash, a sanitizer report or a hang is not.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/dictimport_input.h"
#include "fuzz/fuzz_support.h"
#include "tools/dictimport/body_text.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/language.h"
#include "tools/dictimport/markup.h"
#include "tools/dictimport/pictures.h"
#include "tools/dictimport/record_text.h"
#include "tools/dictimport/sources.h"

namespace {

namespace fs = std::filesystem;

// Locates, reads, converts and writes every dictionary the path names.
void convert(const std::string& path, const std::string& out)
{
    const dictimport::Located located = dictimport::locate_sources(path);
    for (const dictimport::SourceDictionary& source : located.found) {
        dictimport::LoadedDictionary loaded;
        std::string error;
        if (!dictimport::load_dictionary(source, &loaded, &error))
            continue;
        dictimport::ConvertOptions options;
        options.speech = false;
        options.work_dir = out;
        dictimport::Conversion conversion;
        if (!dictimport::build_conversion(source, &loaded, options, &conversion, &error) ||
            !dictimport::write_conversion(&conversion, out + "/" + source.name, &error))
            continue;
        dictimport::description_text(conversion, source, out + "/");
        dictimport::summary_text(conversion, source);
    }
}

void read_text(const std::string& bytes)
{
    const std::u32string text = dictimport::decode_text(bytes);
    dictimport::join_paragraphs(text);
    const std::u32string ipa = dictimport::ipa_candidate(text);
    dictimport::looks_like_ipa(ipa);
    const auto take = [](std::string_view) {};
    for (const bool writes_ipa : {false, true}) {
        dictimport::for_each_text_word(dictimport::format_body(text, writes_ipa).display, take);
        dictimport::for_each_unicode_text_word(
            dictimport::format_body(text, writes_ipa, false, true).display, take);
    }
    // Bytes that are no UTF-8, C1 controls and unclosed spans, as they come.
    dictimport::for_each_unicode_text_word(bytes, take);
    const std::u32string first_word = text.substr(0, text.find_first_of(U" \n"));
    dictimport::head_word_of(text, first_word);
    std::string cp1252;
    for (const char32_t c : text) {
        const int byte = dictimport::to_cp1252(c);
        cp1252.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    dictimport::literal_word(cp1252);
    dictimport::cp1252_to_utf8(cp1252);
    // As a StarDict record, its parts typed by the record, then by a sequence that the
    // text's first bytes choose.
    dictimport::RecordText record;
    dictimport::stardict_record_text(bytes, "", &record);
    static const char* const kSequences[] = {"m", "tm", "h", "x", "g", "mW", "Ph", "wkly"};
    const char* const sequence =
        kSequences[bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 8];
    dictimport::stardict_record_text(bytes, sequence, &record);
    dictimport::strip_markup(bytes);
    // As HTML whose every <img> names a picture the dictionary has, and as each markup.
    dictimport::MarkupPictures pictures{[](const std::string&) { return true; }, {}};
    dictimport::format_body(dictimport::markup_text(bytes, 'h', &pictures), false, true, true);
    for (const char type : {'g', 'x', 'k'})
        dictimport::markup_text(bytes, type);
}

} // namespace

// The converter builds its table of every language's names once, at the first dictionary that
// names its language in words; that is done here, so no input's time limit pays for it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dictimport::LanguageClues clues;
    clues.short_name = "Dictionnaire français";
    clues.head_words = {"maison"};
    (void)dictimport::source_language(clues);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const dictimport_fuzz::Input input = dictimport_fuzz::split_input(data, size);
    if (input.kind == dictimport_fuzz::Kind::kText) {
        read_text(input.files[0]);
        return 0;
    }
    if (input.kind == dictimport_fuzz::Kind::kPicture) {
        std::string why;
        dictimport::picture_png_of(input.files[0], &why);
        return 0;
    }
    const std::string dir = fuzzsupport::work_dir() + "d";
    const std::string out = fuzzsupport::work_dir() + "out";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::remove_all(out, ignored);
    fs::create_directories(dir, ignored);
    fs::create_directories(out, ignored);
    const auto file = [&](std::size_t i) {
        return i < input.files.size() ? input.files[i] : std::string();
    };
    // A file that starts as gzip does is one: the text a dictzip file, a StarDict index an
    // .idx.gz.
    const auto gzip = [&](std::size_t i) {
        const std::string bytes = file(i);
        return bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B';
    };
    const auto data_name = [&](std::size_t i) { return gzip(i) ? "/f.dict.dz" : "/f.dict"; };
    if (input.kind == dictimport_fuzz::Kind::kDictd) {
        if (!fuzzsupport::write_file(dir + "/f.index", file(0)) ||
            !fuzzsupport::write_file(dir + data_name(1), file(1)))
            return 0;
        convert(dir + "/f.index", out);
        return 0;
    }
    if (!fuzzsupport::write_file(dir + "/f.ifo", file(0)) ||
        !fuzzsupport::write_file(dir + (gzip(1) ? "/f.idx.gz" : "/f.idx"), file(1)) ||
        !fuzzsupport::write_file(dir + data_name(2), file(2)))
        return 0;
    if (!file(3).empty() && !fuzzsupport::write_file(dir + "/f.syn", file(3)))
        return 0;
    convert(dir + "/f.ifo", out);
    return 0;
}
