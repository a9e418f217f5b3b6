// record_text.cpp: StarDict record parts; markup is read by markup.cpp.
#include "tools/dictimport/record_text.h"

#include <cctype>

#include "tools/dictimport/charset.h"

namespace dictimport {
namespace {

// The letters whose part is read as text here. Any other letter, lower- or upper-case, is counted
// as left out by the caller.
bool is_text_type(char type)
{
    return type == 'm' || type == 'l' || type == 'y' || type == 't' || type == 'g' || type == 'h' ||
           type == 'x' || type == 'k' || type == 'w';
}

} // namespace

bool stardict_record_text(const std::string& record, const std::string& types, RecordText* out,
                          const std::function<bool(const std::string&)>& picture_there)
{
    *out = RecordText{};
    // Without a sequence, each part begins with its own type letter. With one, the letters come
    // from types, and the record holds only data.
    std::size_t at = 0;
    std::size_t part = 0;
    // Without a sequence the loop runs while bytes remain. With one it runs until every letter is
    // used, so a last part may be empty when the bytes are gone.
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
        // Only a sequence has a last part that runs to the end. Without one, each part carries its
        // own '\0' or size.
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
            // Skips the '\0'. A part that ran to the end leaves at on record.size().
            at = end == record.size() ? end : end + 1;
        } else {
            std::size_t size = record.size() - at;
            if (!last) {
                if (record.size() - at < 4)
                    return false;
                size = 0;
                // The size is read big-endian. Example: bytes 00 00 01 00 give 256.
                for (int k = 0; k < 4; ++k)
                    size = size << 8 |
                           static_cast<unsigned char>(record[at + static_cast<std::size_t>(k)]);
                at += 4;
                // Checked against the bytes left after the size field, so at never passes the
                // record's end.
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
        // 'w' is not among these, so it is decoded like plain text.
        const bool markup = type == 'g' || type == 'h' || type == 'x' || type == 'k';
        // Text parts are joined by a blank line.
        if (!out->text.empty())
            out->text += U"\n\n";
        MarkupPictures pictures{picture_there, {}};
        out->text += markup ? markup_text(data, type, &pictures) : decode_text(data);
        out->pictures.insert(out->pictures.end(), pictures.found.begin(), pictures.found.end());
        out->markup = out->markup || markup;
    }
    return true;
}

} // namespace dictimport
