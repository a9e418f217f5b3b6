// shown_word.cpp: the open dictionary's words to and from the toolkit's marked text.
#include "app/settings/shown_word.h"

#include "ruk/static/vkoruk.h"
#include "vkobase/name_text.h"
#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"

namespace nt = vkobase::name_text;

namespace {

// A word marked, its homograph number ("[2]" of "cat[2]") after the marks. The font layer
// orders each marked stretch as a paragraph of its own: a direction control of the word (a
// right-to-left override) reaches to the stretch's end and no further, so the number, which
// is not the word's, keeps its place after it.
std::string marked_with_number(const std::string& word)
{
    const std::size_t open = word.rfind('[');
    bool number =
        open != std::string::npos && open > 0 && word.back() == ']' && open + 2 < word.size();
    for (std::size_t i = open + 1; number && i + 1 < word.size(); ++i)
        number = word[i] >= '0' && word[i] <= '9';
    if (!number)
        return nt::marked(word);
    return nt::marked(word.substr(0, open)) + word.substr(open);
}

} // namespace

std::string ShownWord(const std::string& word, WordRule rule)
{
    if (rule != WordRule::kUnicode)
        return word;
    // A word that is not UTF-8 throughout is one of a dictionary under another rule (a
    // history's or a bookmark's), in the code page itself.
    bool ascii = true;
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t length = vkochar::utf8::decode(word, at).length;
        if (length == 0)
            return word;
        ascii = ascii && length == 1;
        at += length;
    }
    if (ascii)
        return word;
    // Line ends and tabs (of copied text) stay themselves between the marked pieces.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= word.size(); ++at) {
        if (at < word.size() && static_cast<unsigned char>(word[at]) >= 0x20)
            continue;
        out += marked_with_number(word.substr(from, at - from)) + word.substr(at, 1);
        from = at + 1;
    }
    return out;
}

std::string DictionaryWord(const std::string& shown, WordRule rule)
{
    if (rule != WordRule::kUnicode)
        return shown;
    std::string out;
    out.reserve(shown.size());
    bool marked = false;
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == nt::kBegin || c == nt::kEnd) {
            marked = c == nt::kBegin;
        } else if (marked || byte < 0x80) {
            out += c;
        } else {
            const char32_t code = vkochar::cp1252::to_unicode(byte);
            vkochar::utf8::append(out, code != vkochar::cp1252::kNoCharacter ? code : U'?');
        }
    }
    return out;
}

bool DictionaryWordEmpty(const std::string& shown, WordRule rule)
{
    if (rule != WordRule::kUnicode)
        return shown.empty();
    // Every character but the marks comes out as one or more bytes.
    return shown.find_first_not_of({nt::kBegin, nt::kEnd}) == std::string::npos;
}

bool WordInRule(const std::string& utf8, WordRule rule, std::string* out)
{
    out->clear();
    if (rule == WordRule::kUnicode) {
        *out = utf8;
        return true;
    }
    // Each character as the code page writes it (the toolkit's own conversion).
    for (std::size_t at = 0; at < utf8.size();) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(utf8, at);
        char written[4] = {};
        if (c.length == 0 || c.code > 0xFFFF ||
            vko_str_convert_wc_to_mb(written, static_cast<VKO_WCHAR>(c.code)) != 1) {
            out->clear();
            return false;
        }
        *out += written[0];
        at += c.length;
    }
    return true;
}

std::string FirstCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < utf8.size(); ++n)
        at += vkochar::utf8::step(utf8, at);
    return utf8.substr(0, at);
}

std::size_t CharacterCount(const std::string& utf8)
{
    return vkochar::utf8::count(utf8);
}
