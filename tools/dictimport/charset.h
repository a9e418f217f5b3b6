// charset.h: the characters of imported dictionaries. Their texts are UTF-8 (older
// databases Latin-1 or Windows-1252); the program's texts are Windows-1252. Decoding takes
// well-formed UTF-8 as UTF-8 and any other byte as a Windows-1252 byte, so that a database
// in either encoding reads whole.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dictimport {

// The code points of bytes: UTF-8 where well formed, else each byte as Windows-1252. A C1
// control (U+0080 to U+009F) is read as the Windows-1252 character of its byte, where the
// code page has one: such a text was mis-read as Latin-1 on its way to UTF-8.
std::u32string decode_text(std::string_view bytes);

// The character at bytes[*i] as decode_text reads it, *i moved past it; *as_written tells
// whether UTF-8 writes that character as those very bytes.
char32_t read_character(std::string_view bytes, std::size_t* i, bool* as_written);

// UTF-8 of code points.
std::string encode_utf8(std::u32string_view text);

// The Windows-1252 byte of c, or -1 when the code page has none (C0 controls map to
// themselves; the five unused bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D have no character).
int to_cp1252(char32_t c);

// What shows for a character Windows-1252 cannot hold: the base letter of a Latin letter
// with a mark the code page lacks ('a' for 'ā'), a line or corner of a box drawing as
// '-', '|' or '+', else '?'.
char stand_in(char32_t c);

// Windows-1252 text as UTF-8.
std::string cp1252_to_utf8(std::string_view text);

// The code point of a Windows-1252 byte (an unused byte gives U+FFFD).
char32_t from_cp1252(unsigned char byte);

// A digit or a letter of Windows-1252, as the engine's Western rule counts them.
bool is_cp1252_alnum(unsigned char byte);

// Lower case of Windows-1252 text, as the Western rule folds it (A-Z, the accented
// capitals, Š Œ Ž Ÿ); the byte's own form is western_lower (engine/word_rule.h).
std::string cp1252_lower(std::string_view text);

// Unicode text, for a dictionary whose text Windows-1252 cannot hold (written as UTF-8).

// The text in canonical composed form (NFC, by ICU), as such a dictionary holds it. A value
// past U+10FFFF (a mark of the converter's, markup.h) is kept in its place.
std::u32string composed(std::u32string text);

// Lower case of UTF-8 text by ICU, in the language's way (Turkish "I" to dotless "ı").
std::string unicode_lower(std::string_view utf8, const std::string& language);

// Characters of well-formed UTF-8 text.
std::size_t utf8_characters(std::string_view utf8);

// The longest start of UTF-8 text that holds at most max_characters characters in at most
// max_bytes bytes, never part of a character.
std::string_view utf8_start(std::string_view utf8, std::size_t max_characters,
                            std::size_t max_bytes);

// Text in a character set a dictionary does not name.

// The character set (ICU's name: "windows-1251", "KOI8-R", "Shift_JIS", ...) that ICU's
// detector finds the sample written in, when it is sure enough and the set is neither UTF-8
// nor a code page of Western or Central Europe's letters, which decode_text reads as they
// are; "" otherwise (a sample of ASCII or of well-formed UTF-8 among them).
std::string detected_charset(std::string_view sample);

// The text in that character set (ICU's name) as UTF-8; a byte it cannot read is U+FFFD.
std::string charset_to_utf8(const std::string& charset, std::string_view bytes);

// A letter, a digit or a mark on a letter, in any script.
bool is_unicode_word_character(char32_t c);

// The script a character that Windows-1252 cannot hold belongs to, as the user knows it:
// "Greek", "Cyrillic", "Hebrew", "Arabic", "CJK", "symbols", ... ; "other" when none is known.
const char* script_name(char32_t c);

} // namespace dictimport
