// record_text.cpp: StarDict record parts and markup.
#include "tools/dictimport/record_text.h"

#include <cctype>
#include <cstdint>

#include "tools/dictimport/charset.h"

namespace dictimport {
namespace {

bool is_text_type(char type)
{
    return type == 'm' || type == 'l' || type == 'y' || type == 't' || type == 'g' || type == 'h' ||
           type == 'x' || type == 'k' || type == 'w';
}

std::string lower_ascii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The entity at text[at] ('&' ... ';') as UTF-8; *length gets its length, 0 when none.
std::string entity(const std::string& text, std::size_t at, std::size_t* length)
{
    *length = 0;
    const std::size_t semi = text.find(';', at);
    if (semi == std::string::npos || semi - at > 10)
        return {};
    const std::string name = text.substr(at + 1, semi - at - 1);
    char32_t c = 0;
    if (name == "lt")
        c = U'<';
    else if (name == "gt")
        c = U'>';
    else if (name == "amp")
        c = U'&';
    else if (name == "quot")
        c = U'"';
    else if (name == "apos")
        c = U'\'';
    else if (name == "nbsp")
        c = U' ';
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                std::string::npos)
            return {};
        c = static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        if (c == 0 || c > 0x10FFFF)
            return {};
    } else {
        return {};
    }
    *length = semi - at + 1;
    return encode_utf8(std::u32string(1, c));
}

} // namespace

std::string strip_markup(const std::string& markup)
{
    std::string out;
    bool in_reference = false;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '&') {
            std::size_t length = 0;
            const std::string decoded = entity(markup, i, &length);
            if (length != 0) {
                out += decoded;
                i += length - 1;
                continue;
            }
        }
        if (c != '<') {
            out.push_back(c == '\r' ? ' ' : c);
            continue;
        }
        const std::size_t close = markup.find('>', i);
        if (close == std::string::npos) {
            out.push_back(c);
            continue;
        }
        const std::string tag = lower_ascii(markup.substr(i + 1, close - i - 1));
        i = close;
        const std::string name = tag.substr(0, tag.find_first_of(" /\t\n"));
        if (name == "br" || tag == "/p" || tag == "/div" || tag == "/li" || name == "p" ||
            tag == "/tr" || tag == "/blockquote") {
            out.push_back('\n');
        } else if (name == "kref" || (name == "a" && tag.find("bword://") != std::string::npos)) {
            out.push_back('{');
            in_reference = true;
        } else if ((tag == "/kref" || tag == "/a") && in_reference) {
            out.push_back('}');
            in_reference = false;
        }
    }
    return out;
}

bool stardict_record_text(const std::string& record, const std::string& types, RecordText* out)
{
    *out = RecordText{};
    std::size_t at = 0;
    std::size_t part = 0;
    while (at < record.size() || (!types.empty() && part < types.size())) {
        const bool fixed = !types.empty();
        if (fixed && part >= types.size())
            break;
        char type = 0;
        if (fixed) {
            type = types[part];
        } else {
            type = record[at++];
        }
        const bool last = fixed && part + 1 == types.size();
        ++part;
        std::string data;
        if (std::islower(static_cast<unsigned char>(type))) {
            std::size_t end = last ? record.size() : record.find('\0', at);
            if (end == std::string::npos) {
                if (fixed)
                    return false;
                end = record.size();
            }
            data = record.substr(at, end - at);
            at = end == record.size() ? end : end + 1;
        } else {
            std::size_t size = record.size() - at;
            if (!last) {
                if (record.size() - at < 4)
                    return false;
                size = 0;
                for (int k = 0; k < 4; ++k)
                    size = size << 8 |
                           static_cast<unsigned char>(record[at + static_cast<std::size_t>(k)]);
                at += 4;
                if (size > record.size() - at)
                    return false;
            }
            at += size;
            ++out->parts_left_out;
            continue;
        }
        if (!is_text_type(type)) {
            ++out->parts_left_out;
            continue;
        }
        if (type == 't') {
            out->phonetic = data;
            continue;
        }
        const bool markup = type == 'g' || type == 'h' || type == 'x' || type == 'k';
        if (!out->text.empty())
            out->text += "\n\n";
        out->text += markup ? strip_markup(data) : data;
    }
    return true;
}

} // namespace dictimport
