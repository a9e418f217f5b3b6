// body_text.h: one text of an imported dictionary (a dictd body, a StarDict record) made
// into the entry display's text. Hard-wrapped lines are joined into paragraphs; a new
// paragraph starts at a blank line, a sense number ("1.", "(a)"), a note ("Note:",
// "Syn."), a quotation after a finished sentence, a change of indent, or after a line that
// ends well before the text's wrap width. Lines whose layout carries meaning (tables, art,
// examples, verse) are kept as lines. Cross references "{word}" show as the word in
// italics, in its own case (small capitals would hide a German noun's capital), as a link
// that leads to its entry, and are kept for the cross-reference search. An IPA pronunciation
// between slashes on the first line, when the dictionary writes IPA, shows in the phonetic
// font. Every character of the text shows as written: '~', a control byte or a byte that
// the display takes for a code of its own is written as a one-character escape; a tab is a
// blank. Written in Windows-1252, characters that it cannot hold are replaced (stand_in) and
// counted; written in UTF-8 (a dictionary in any script), every character is kept. The
// display's codes and escapes are the same in both: UTF-8 never uses a byte below 0x80
// inside a character.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dictimport/markup.h"

namespace dictimport {

// Display bytes the converter writes.
inline constexpr char kLiteral = '\x10'; // the next byte is a character, nothing else
inline constexpr char kPlainStyle = '\x01';
inline constexpr char kSmallStyle = '\x04';
inline constexpr char kReferenceStyle = '\x03'; // italic: cross references
inline constexpr char kPhoneticFont = '\x0B'; // font 3: the phonetic font
inline constexpr char kTextFont = '\x09';     // font 1, the text's own
inline constexpr char kMonospaceFont = '\x08'; // font 0: preformatted lines
inline constexpr char kWrittenStyle = '\x0D'; // opens and closes a colour, underline, size
// A link to another entry: its text between these written styles is the word it leads to.
inline constexpr char kLinkOpen[] = "\x0Dl1\x0D";
inline constexpr char kLinkClose[] = "\x0Dl0\x0D";

// Stands at the start of a paragraph that is one preformatted line: a mark of the converter's,
// past Unicode, which no character of a text can be.
inline constexpr char32_t kPreformattedMark = kMarkBase + 1;

// The paragraphs of a text, leading indents and line ends taken out. An empty
// paragraph stands for a blank line between two others. A block of lines laid out by
// columns (box drawing, ASCII art, aligned columns) gives one paragraph per line, each
// starting with kPreformattedMark and keeping its blanks; verse (lines in a row kept
// apart) keeps its indent beyond the text's as blanks; freedict's examples stand one to a
// line; a head line whose IPA format_body took out (the pronunciation) stands alone.
std::vector<std::u32string> join_paragraphs(const std::u32string& text);

struct BodyText {
    std::string display;                        // the display text, paragraphs separated by '\n'
    std::vector<std::string> references;        // targets of its cross references, as written
    std::string ipa;                            // the pronunciation taken, UTF-8; "" for none
    std::size_t replaced = 0;                   // characters Windows-1252 cannot hold
    std::map<std::string, std::size_t> scripts; // replaced characters by script
    std::size_t kept = 0;                       // characters shown as written (not blanks)
};

// The IPA between slashes on the first line of text, UTF-8, or "" when there is none.
std::u32string ipa_candidate(const std::u32string& text);

// Whether a pronunciation between slashes is IPA: it holds a letter or mark of the
// phonetic font's code page that plain respellings do not use.
bool looks_like_ipa(const std::u32string& candidate);

// The display text of a decoded text; ipa: the dictionary writes IPA between slashes;
// lines_meant: every line end of the text is meant (markup), none is joined; utf8: the
// text is written as UTF-8, else as Windows-1252. The style marks of markup.h become style
// bytes.
BodyText format_body(const std::u32string& text, bool ipa, bool lines_meant = false,
                     bool utf8 = false);

// Whether IPA (UTF-8) reads the word in one language: espeak-ng's voice read it with no
// switch to another ("(en)"), as it does where it reads letters it cannot ("Chinese
// letter"). Such IPA is no pronunciation.
bool reads_in_one_language(std::string_view ipa);

// IPA (UTF-8) as the phonetic font shows it, escaped as display text: in the font's own code
// page, or in a dictionary written in UTF-8 as the UTF-8 it is.
std::string ipa_text(const std::string& ipa_utf8, bool utf8);

// Windows-1252 or UTF-8 text with every byte the entry display would take for a code of its
// own written as a one-character escape: for a head word ('.' too, which a head word's field
// takes for a syllable break).
std::string literal_word(const std::string& cp1252);

// Calls take with each word of Windows-1252 text: runs of letters and digits with inner
// apostrophes and hyphens, lower case. The letters of a written style (kWrittenStyle ...
// kWrittenStyle) of display text are no words. A word lasts until take returns.
void for_each_text_word(std::string_view cp1252, const std::function<void(std::string_view)>& take);

// The same of UTF-8 display text: runs of letters, digits and their marks in any script, as
// written (lowering them is the language's, and costs more than the rest: the caller lowers
// each distinct word once). The phonetic font's spans are no words.
void for_each_unicode_text_word(std::string_view utf8,
                                const std::function<void(std::string_view)>& take);

} // namespace dictimport
