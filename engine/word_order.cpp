// word_order.cpp: the collations and ICU's collators.
#include "engine/word_order.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

#include "engine/word_rule.h"
#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"

namespace {

std::atomic<std::uint64_t> next_serial{1};

// A thread's own copy of a collation, for the keys of a sort made on several threads at
// once: each thread has a collator of its own. Made again when another collation is asked.
class ThreadOrder {
public:
    ThreadOrder() = default;
    ThreadOrder(const ThreadOrder&) = delete;
    ThreadOrder& operator=(const ThreadOrder&) = delete;
    ~ThreadOrder() { close(); }

    // This thread's copy of collation.
    static ThreadOrder& of(const Collation* collation)
    {
        thread_local ThreadOrder mine;
        const std::uint64_t serial = collation != nullptr ? collation->serial() : 0;
        if (mine.itsSerial != serial) {
            mine.close();
            UErrorCode status = U_ZERO_ERROR;
            if (collation != nullptr && collation->collator() != nullptr)
                mine.itsCollator = ucol_clone(collation->collator(), &status);
            mine.itsSerial = serial;
        }
        return mine;
    }
    const UCollator* collator() const { return itsCollator; }

private:
    void close()
    {
        if (itsCollator != nullptr)
            ucol_close(itsCollator);
        itsCollator = nullptr;
    }

    UCollator* itsCollator = nullptr;
    std::uint64_t itsSerial = ~std::uint64_t{0}; // none made yet
};

// A collator that compares as the loose order does, but by the language's alphabet: case and
// the variants of a letter's form aside (strength 2 keeps accents apart, as distinct letters
// of the loose order are), blanks, punctuation, symbols and currency signs passed over.
// At strength 1 it folds accents too: the words a look-up takes for the typed text.
UCollator* open_collator(const std::string& code, UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(code.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    ucol_setStrength(collator, strength);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    ucol_setMaxVariable(collator, UCOL_REORDER_CODE_CURRENCY, &status);
    return collator;
}

// The character (UTF-16: each is in the Basic Multilingual Plane) of every byte of
// Windows-1252, as vkochar reads it: a look-up that neither branches nor mispredicts on
// accented letters.
constexpr std::array<UChar, 256> kCp1252Characters = [] {
    std::array<UChar, 256> characters{};
    for (unsigned byte = 0; byte < 256; ++byte)
        characters[byte] =
            static_cast<UChar>(vkochar::cp1252::to_unicode(static_cast<unsigned char>(byte)));
    return characters;
}();

// A word as UTF-16: in a buffer of its own for the words of an index, which are short, so
// that the comparisons of a search and the keys of a sort allocate nothing for it.
// ICU compares UTF-16 (and UTF-8) text by a fast path for Latin letters that its comparison
// through a character iterator lacks: a Windows-1252 word read in place that way costs more
// than this copy of it.
class Utf16 {
public:
    // A Windows-1252 word (each byte the character vkochar reads it as), or a UTF-8 one,
    // whose malformed sequences become U+FFFD as ucol_strcollUTF8 reads them.
    Utf16(const char* word, bool utf8) : Utf16(std::string_view(word), utf8) {}
    Utf16(std::string_view word, bool utf8)
    {
        const auto length = static_cast<std::int32_t>(word.size());
        UChar* to = itsShort;
        if (length >= kShort) {
            itsLong.resize(static_cast<std::size_t>(length) + 1);
            to = itsLong.data();
        }
        itsText = to;
        if (!utf8) {
            for (std::int32_t i = 0; i < length; ++i)
                to[i] = kCp1252Characters[static_cast<unsigned char>(word[i])];
            itsLength = length;
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(to, length + 1, &itsLength, word.data(), length, 0xFFFD, nullptr,
                             &status);
        if (U_FAILURE(status))
            itsLength = 0;
    }
    const UChar* text() const { return itsText; }
    std::int32_t length() const { return itsLength; }

private:
    static constexpr std::int32_t kShort = 256;
    UChar itsShort[kShort];
    std::vector<UChar> itsLong;
    const UChar* itsText = nullptr;
    std::int32_t itsLength = 0;
};

} // namespace

std::uint32_t language_number(const std::string& code)
{
    if (code.size() < 2 || code.size() > 3)
        return 0;
    std::uint32_t number = 0;
    for (const char c : code) {
        if (c < 'a' || c > 'z')
            return 0;
        number = (number << 8) | static_cast<unsigned char>(c);
    }
    return number;
}

std::string language_code(std::uint32_t number)
{
    std::string code;
    for (; number != 0; number >>= 8)
        code.insert(code.begin(), static_cast<char>(number & 0xFF));
    return code;
}

Collation::Collation(std::uint32_t language)
    : itsLanguage(language), itsSerial(next_serial++),
      itsCollator(language != 0 ? open_collator(language_code(language), UCOL_SECONDARY) : nullptr),
      itsFolding(language != 0 ? open_collator(language_code(language), UCOL_PRIMARY) : nullptr),
      itsFull(language != 0 ? open_collator(language_code(language), UCOL_QUATERNARY) : nullptr)
{
}

Collation::~Collation()
{
    if (itsJoining != nullptr)
        uset_close(itsJoining);
    if (itsCollator != nullptr)
        ucol_close(itsCollator);
    if (itsFolding != nullptr)
        ucol_close(itsFolding);
    if (itsFull != nullptr)
        ucol_close(itsFull);
}

bool Collation::joins_next(char32_t c) const
{
    const auto code = static_cast<UChar32>(c);
    // Normalization may reorder a combining mark after c with c's own marks.
    return u_getIntPropertyValue(code, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) != 0 ||
           u_getIntPropertyValue(code, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS) != 0 ||
           begins_contraction(c);
}

bool Collation::begins_contraction(char32_t c) const
{
    std::call_once(itsJoiningOnce, [this] { list_contractions(); });
    return uset_contains(itsJoining, static_cast<UChar32>(c)) != 0;
}

const std::vector<std::u16string>* Collation::contractions_from(char32_t starter) const
{
    std::call_once(itsJoiningOnce, [this] { list_contractions(); });
    if (!itsContractionsListed)
        return nullptr;
    static const std::vector<std::u16string> none;
    const auto found = itsContractions.find(starter);
    return found != itsContractions.end() ? &found->second : &none;
}

void Collation::list_contractions() const
{
    static_assert(sizeof(UChar) == sizeof(char16_t));
    itsJoining = uset_openEmpty();
    if (itsFolding == nullptr)
        return;
    // Every character of a contraction but its last. A contraction's prefix context (the kana
    // before a Japanese long-vowel mark) changes only the weights of the character after it,
    // so those are not asked for.
    UErrorCode status = U_ZERO_ERROR;
    UErrorCode opening = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&opening);
    if (U_FAILURE(opening))
        nfd = nullptr;
    bool listed = true;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(itsFolding, contractions, nullptr, false, &status);
    const std::int32_t items = uset_getItemCount(contractions);
    UChar text[64];
    for (std::int32_t i = 0; i < items && U_SUCCESS(status); ++i) {
        UChar32 start = 0;
        UChar32 end = 0;
        const std::int32_t length =
            uset_getItem(contractions, i, &start, &end, text,
                         static_cast<std::int32_t>(std::size(text)), &status);
        for (std::int32_t at = 0; at < length;) {
            UChar32 character = 0;
            U16_NEXT(text, at, length, character);
            if (at < length)
                uset_add(itsJoining, character);
        }
        // Filed by the first character of its decomposition: a contraction that begins with
        // a letter with marks ("\u01A1" and an acute in Vietnamese) is reached from the plain
        // letter too. Normalization moves no mark before a letter, so the decomposition of
        // its first character begins the decomposition of the whole.
        if (length <= 0 || U_FAILURE(status))
            continue;
        UChar32 first = 0;
        U16_GET_UNSAFE(text, 0, first);
        UChar parts[16];
        UErrorCode decomposing = U_ZERO_ERROR;
        const std::int32_t decomposed =
            nfd != nullptr
                ? unorm2_getDecomposition(nfd, first, parts,
                                          static_cast<std::int32_t>(std::size(parts)), &decomposing)
                : -1;
        if (U_FAILURE(decomposing) || nfd == nullptr) {
            listed = false;
            continue;
        }
        if (decomposed > 0)
            U16_GET_UNSAFE(parts, 0, first);
        itsContractions[static_cast<char32_t>(first)].emplace_back(
            reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length));
    }
    uset_close(contractions);
    // Should ICU fail to tell, any character may join the next.
    if (U_FAILURE(status))
        uset_complement(itsJoining);
    itsContractionsListed = listed && U_SUCCESS(status);
}

std::unique_ptr<Collation> open_collation(std::uint32_t language)
{
    return language != 0 ? std::make_unique<Collation>(language) : nullptr;
}

namespace {

int compare_by(const UCollator* collator, const char* a, const char* b, bool utf8)
{
    if (utf8) {
        // ICU reads a malformed sequence as U+FFFD and never past the terminator.
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = ucol_strcollUTF8(collator, a, -1, b, -1, &status);
        return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }
    const Utf16 ua(a, false);
    const Utf16 ub(b, false);
    const UCollationResult result =
        ucol_strcoll(collator, ua.text(), ua.length(), ub.text(), ub.length());
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// The root collation at primary strength: case, accents and the strokes, ligatures and other
// variants of a letter aside ("\u0142" is "l", "\u0153" is "oe", "\u00DF" is "ss"), kana of
// either kind alike; punctuation and blanks count.
const UCollator* root_folding()
{
    thread_local std::unique_ptr<UCollator, void (*)(UCollator*)> collator(
        [] {
            UErrorCode status = U_ZERO_ERROR;
            UCollator* root = ucol_open("", &status);
            if (root != nullptr)
                ucol_setStrength(root, UCOL_PRIMARY);
            return root;
        }(),
        ucol_close);
    return collator.get();
}

} // namespace

int collated_compare(const char* a, const char* b, const WordRules& rules)
{
    return compare_by(rules.collation()->collator(), a, b, rules.unicode());
}

int fully_collated_compare(const char* a, const char* b, const WordRules& rules)
{
    return compare_by(rules.collation()->full(), a, b, rules.unicode());
}

int folded_collated_compare(const char* a, const char* b, const WordRules& rules)
{
    return compare_by(rules.collation()->folding(), a, b, rules.unicode());
}

bool plainly_equal(std::string_view a, std::string_view b, const WordRules& rules)
{
    const UCollator* collator = root_folding();
    if (collator == nullptr)
        return a == b;
    const auto length = [](std::string_view text) {
        return static_cast<std::int32_t>(text.size());
    };
    if (rules.unicode()) {
        UErrorCode status = U_ZERO_ERROR;
        return ucol_strcollUTF8(collator, a.data(), length(a), b.data(), length(b), &status) ==
               UCOL_EQUAL;
    }
    const Utf16 ua(a, false);
    const Utf16 ub(b, false);
    return ucol_strcoll(collator, ua.text(), ua.length(), ub.text(), ub.length()) == UCOL_EQUAL;
}

namespace {

// The collator's sort key of a UTF-16 text, without its final 0 (the key holds no other).
std::string sort_key(const UCollator* collator, const UChar* text, std::int32_t length)
{
    std::string key(64, '\0');
    auto made = ucol_getSortKey(collator, text, length, reinterpret_cast<std::uint8_t*>(key.data()),
                                static_cast<std::int32_t>(key.size()));
    if (made > static_cast<std::int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(made));
        made = ucol_getSortKey(collator, text, length, reinterpret_cast<std::uint8_t*>(key.data()),
                               made);
    }
    key.resize(made > 0 ? static_cast<std::size_t>(made) - 1 : 0);
    return key;
}

} // namespace

std::uint64_t plain_key(const char* word, const WordRules& rules)
{
    const UCollator* collator = root_folding();
    if (collator == nullptr)
        return std::hash<std::string_view>{}(word);
    const Utf16 converted(word, rules.unicode());
    return std::hash<std::string>{}(sort_key(collator, converted.text(), converted.length()));
}

namespace {

// The letter c is made of when its canonical decomposition is that letter (a starter) and
// combining marks, and c begins no contraction of collation: 0 otherwise.
char32_t plain_letter(char32_t c, const Collation& collation)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    UChar parts[16];
    const std::int32_t length =
        U_SUCCESS(status)
            ? unorm2_getDecomposition(nfd, static_cast<UChar32>(c), parts,
                                      static_cast<std::int32_t>(std::size(parts)), &status)
            : -1;
    if (U_FAILURE(status) || length < 2 ||
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LEAD_CANONICAL_COMBINING_CLASS) != 0)
        return 0;
    std::int32_t at = 0;
    UChar32 first = 0;
    U16_NEXT(parts, at, length, first);
    if (u_getCombiningClass(first) != 0)
        return 0;
    while (at < length) {
        UChar32 mark = 0;
        U16_NEXT(parts, at, length, mark);
        if (u_getCombiningClass(mark) == 0)
            return 0;
    }
    // c itself must begin no contraction either: its own mappings are the collation's then.
    if (collation.begins_contraction(c))
        return 0;
    return static_cast<char32_t>(first);
}

} // namespace

std::string primary_key(const char* word, const WordRules& rules)
{
    const Utf16 converted(word, rules.unicode());
    return sort_key(rules.collation()->folding(), converted.text(), converted.length());
}

namespace {

// The characters of prefix, up to the first that is not whole and well formed (a word
// holding the same bytes may read them with the bytes after them as another character).
// *whole tells whether every byte of prefix was read.
std::vector<char32_t> prefix_characters(std::string_view prefix, bool utf8, bool* whole)
{
    std::vector<char32_t> characters;
    *whole = true;
    for (std::size_t at = 0; at < prefix.size();) {
        if (!utf8) {
            characters.push_back(
                vkochar::cp1252::to_unicode(static_cast<unsigned char>(prefix[at++])));
            continue;
        }
        const vkochar::utf8::Char c = vkochar::utf8::decode(prefix, at);
        if (c.length == 0 || c.code == 0) {
            *whole = false;
            break;
        }
        characters.push_back(c.code);
        at += c.length;
    }
    return characters;
}

// Characters (scalar values: decoded from well-formed UTF-8, or from Windows-1252) as UTF-16.
std::u16string utf16_of(const std::vector<char32_t>& characters)
{
    std::u16string text;
    for (const char32_t c : characters) {
        UChar units[2];
        std::int32_t length = 0;
        U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c));
        text.append(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    }
    return text;
}

std::string folded_key(const Collation& collation, const std::u16string& text)
{
    return sort_key(collation.folding(), reinterpret_cast<const UChar*>(text.data()),
                    static_cast<std::int32_t>(text.size()));
}

} // namespace

std::string prefix_primary_key(std::string_view prefix, const WordRules& rules)
{
    const Collation& collation = *rules.collation();
    bool whole = true;
    std::vector<char32_t> characters = prefix_characters(prefix, rules.unicode(), &whole);
    while (!characters.empty() && collation.joins_next(characters.back())) {
        const char32_t last = characters.back();
        characters.pop_back();
        // A letter with marks ("\u3070", "\u00E4") sorts by its plain letter first: when
        // neither it nor that letter begins a contraction, and nothing before it joins it, the
        // plain letter stands for it (marks after it may only be reordered among its own).
        const char32_t plain = plain_letter(last, collation);
        if (plain != 0 && !collation.joins_next(plain) &&
            (characters.empty() || !collation.joins_next(characters.back()))) {
            characters.push_back(plain);
            break;
        }
    }
    if (characters.empty())
        return std::string();
    return folded_key(collation, utf16_of(characters));
}

std::vector<std::string> prefix_primary_keys(std::string_view prefix, const WordRules& rules)
{
    const Collation& collation = *rules.collation();
    // Wherever the end of the prefix cannot be weighed each way it may sort, the one key of
    // what nothing after the prefix can change.
    const auto one_key = [prefix, &rules] {
        std::string key = prefix_primary_key(prefix, rules);
        return key.empty() ? std::vector<std::string>() : std::vector<std::string>{key};
    };
    bool whole = true;
    const std::vector<char32_t> characters = prefix_characters(prefix, rules.unicode(), &whole);
    if (!whole)
        return one_key();
    // The settled part: up to the last character that nothing after it can join. What
    // follows it begins with a letter (the first of its decomposition) that sorts alone or
    // as the start of a contraction, taken whole or, past marks that normalization moves
    // before its own, in parts; either way that letter's or that contraction's weights come
    // first after the settled part's.
    std::size_t settled = characters.size();
    while (settled > 0 && collation.joins_next(characters[settled - 1]))
        --settled;
    if (settled == characters.size())
        return one_key();
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    UChar parts[16];
    const std::int32_t length =
        U_SUCCESS(status)
            ? unorm2_getDecomposition(nfd, static_cast<UChar32>(characters[settled]), parts,
                                      static_cast<std::int32_t>(std::size(parts)), &status)
            : -1;
    UChar32 letter = static_cast<UChar32>(characters[settled]);
    if (U_FAILURE(status))
        return one_key();
    if (length > 0)
        U16_GET_UNSAFE(parts, 0, letter);
    const std::vector<std::u16string>* contractions =
        collation.contractions_from(static_cast<char32_t>(letter));
    // A mark first would be reordered with the marks before it; a list ICU could not give
    // leaves the ways unknown.
    if (u_getCombiningClass(letter) != 0 || contractions == nullptr)
        return one_key();
    // Contractions are few for a letter; past a bound the keys cost more than they spare.
    constexpr std::size_t kMostKeys = 64;
    if (contractions->size() + 2 > kMostKeys)
        return one_key();
    const std::u16string settled_text =
        utf16_of(std::vector<char32_t>(characters.begin(), characters.begin() + settled));
    std::vector<std::string> keys;
    const auto add = [&](const std::u16string& end) {
        keys.push_back(folded_key(collation, settled_text + end));
    };
    add(utf16_of({characters[settled]}));
    add(utf16_of({static_cast<char32_t>(letter)}));
    for (const std::u16string& contraction : *contractions)
        add(contraction);
    // A key that another begins with places no word that one does not.
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> kept;
    for (std::string& key : keys) {
        if (key.empty())
            return {};
        if (kept.empty() || key.compare(0, kept.back().size(), kept.back()) != 0)
            kept.push_back(std::move(key));
    }
    return kept;
}

std::string collation_key(const char* word, const WordRules& rules)
{
    const ThreadOrder& mine = ThreadOrder::of(rules.collation());
    const Utf16 converted(word, rules.unicode());
    return sort_key(mine.collator(), converted.text(), converted.length());
}
