// letters.cpp: letters and word characters from ICU's properties, and the code page's bytes
// classified by the same properties once.
#include "vkochar/letters.h"

#include <unicode/uchar.h>

#include "vkochar/cp1252.h"

namespace vkochar {

bool is_letter(char32_t code) noexcept
{
    return u_isalpha(static_cast<UChar32>(code)) != 0;
}

bool is_mark(char32_t code) noexcept
{
    return (U_GET_GC_MASK(static_cast<UChar32>(code)) & U_GC_M_MASK) != 0;
}

bool is_word_character(char32_t code) noexcept
{
    return u_isalnum(static_cast<UChar32>(code)) != 0 || is_mark(code);
}

namespace cp1252::detail {
namespace {

// The byte of a character's case mapping where the code page holds it, else the byte.
unsigned char mapped(unsigned char byte, UChar32 (*map)(UChar32))
{
    const char32_t code = to_unicode(byte);
    const int other = from_unicode(static_cast<char32_t>(map(static_cast<UChar32>(code))));
    return other >= 0 ? static_cast<unsigned char>(other) : byte;
}

ByteTables make_tables()
{
    ByteTables tables{};
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t code = to_unicode(byte);
        std::uint8_t classes = 0;
        if (code != kNoCharacter) {
            if (vkochar::is_letter(code))
                classes |= kLetter;
            if (vkochar::is_word_character(code))
                classes |= kWordCharacter;
            if (u_isupper(static_cast<UChar32>(code)))
                classes |= kUpper;
            if (u_islower(static_cast<UChar32>(code)))
                classes |= kLower;
        }
        tables.classes[b] = classes;
        tables.lower[b] = mapped(byte, u_tolower);
        tables.upper[b] = mapped(byte, u_toupper);
    }
    return tables;
}

} // namespace

std::atomic<const ByteTables*> made_byte_tables{nullptr};

const ByteTables& make_byte_tables() noexcept
{
    static const ByteTables tables = make_tables();
    made_byte_tables.store(&tables, std::memory_order_release);
    return tables;
}

} // namespace cp1252::detail
} // namespace vkochar
