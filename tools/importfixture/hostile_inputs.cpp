// hostile_inputs.cpp: the pictures and texts that try the converter's bounds.
#include "tools/importfixture/hostile_inputs.h"

#include <unicode/unistr.h>
#include <zlib.h>

#include <vector>

namespace importfixture {
namespace {

// Appends value big-endian, as PNG stores lengths, dimensions and CRCs: 13 gives 00 00 00 0D.
void put_u32(std::uint32_t value, std::string* out)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A PNG chunk: its length, type, data and the CRC of type and data.
std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string out;
    put_u32(static_cast<std::uint32_t>(data.size()), &out);
    const std::string body = type + data;
    out += body;
    // The CRC covers the type and the data but not the length field, as PNG requires.
    put_u32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                             static_cast<uInt>(body.size()))),
            &out);
    return out;
}

// Head words and their meanings.
constexpr const char* kRussian[][2] = {
    {"дом", "house, home; здание, в котором живут люди"},
    {"кошка", "cat; домашнее животное, которое ловит мышей"},
    {"собака", "dog; верный друг человека, охраняет дом"},
    {"книга", "book; её читают, чтобы узнать что-нибудь новое"},
    {"вода", "water; без воды нет жизни на земле"},
    {"хлеб", "bread; его пекут из муки и едят каждый день"},
    {"город", "town, city; большое место, где живёт много людей"},
    {"река", "river; вода течёт по ней от гор к морю"},
    {"солнце", "sun; оно светит днём и греет землю"},
    {"окно", "window; через него в комнату входит свет"},
    {"дерево", "tree; у него есть корни, ствол и листья"},
    {"улица", "street; по ней ходят люди и ездят машины"},
    {"школа", "school; там дети учатся читать и писать"},
    {"письмо", "letter; его пишут и посылают по почте"},
    {"зима", "winter; самое холодное время года, идёт снег"},
    {"лето", "summer; самое тёплое время года"},
    {"молоко", "milk; белый напиток, который дают коровы"},
    {"ночь", "night; время, когда темно и люди спят"},
    {"слово", "word; из слов мы составляем предложения"},
    {"язык", "language, tongue; русский язык очень богатый"},
};

// UTF-8 text in the character set named.
std::string in_charset(const std::string& utf8, const std::string& charset)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // The first extract, given no buffer, only measures the converted length in bytes; the second
    // fills a string of exactly that length.
    const int32_t length = text.extract(0, text.length(), nullptr, 0, charset.c_str());
    std::string out(static_cast<std::size_t>(length), '\0');
    text.extract(0, text.length(), out.data(), length, charset.c_str());
    return out;
}

} // namespace

DictdDatabase russian_dictd(const std::string& charset)
{
    DictdDatabase db;
    for (const auto& [word, meaning] : kRussian) {
        // Both the text and its index word are converted, so the offsets and the index word are in
        // that charset's bytes; the line names the text just pushed.
        db.bodies.push_back(in_charset(std::string(word) + "\n   " + meaning + "\n", charset));
        db.lines.emplace_back(in_charset(word, charset), static_cast<int>(db.bodies.size()) - 1);
    }
    return db;
}

std::vector<std::string> russian_words()
{
    std::vector<std::string> words;
    // The head words in UTF-8, in the same table order that russian_dictd uses.
    for (const auto& entry : kRussian)
        words.emplace_back(entry[0]);
    return words;
}

std::string blank_png(std::uint32_t width, std::uint32_t height)
{
    std::string header;
    put_u32(width, &header);
    put_u32(height, &header);
    // Bit depth 1, colour type 0 (greyscale), then compression, filter and interlace methods all
    // 0.
    header += std::string("\x01\x00\x00\x00\x00", 5); // one bit of grey, no interlace
    // Each row is its filter byte (none) and its bits, all 0: deflated a row at a time.
    const std::vector<Bytef> row(1 + (static_cast<std::size_t>(width) + 7) / 8, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string packed;
    std::vector<Bytef> out(64 * 1024);
    // Runs height+1 passes; the last feeds no input and asks Z_FINISH to end the stream, which
    // deflateInit wraps in a zlib header and Adler-32 trailer as IDAT data needs.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<Bytef*>(row.data()); // zlib's input is not const
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            // Z_NO_FLUSH lets deflate hold data across rows; the inner loop drains the 64 KiB
            // buffer whenever deflate fills it.
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // The 8-byte PNG signature, then IHDR, one IDAT holding the whole stream, and an empty IEND.
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
           png_chunk("IDAT", packed) + png_chunk("IEND", "");
}

} // namespace importfixture
