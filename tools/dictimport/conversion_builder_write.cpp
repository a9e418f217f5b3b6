// conversion_builder_write.cpp: the builder's last steps: the entries' names, the word rule,
// the first entry of each listed word, and the field streams with their search terms, a long
// one continued as WORD[2], WORD[3], ...
#include "tools/dictimport/conversion_builder.h"

#include <malloc.h>

#include <algorithm>

#include "engine/datafiles.h"
#include "engine/word_order.h"
#include "tools/demodict/ipa.h"
#include "tools/dictimport/body_text.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/word_forms.h"
#include "tools/dictwriter/data_writer.h"
#include "vkochar/utf8.h"

namespace dictimport::builder {
namespace {

constexpr std::size_t kTrimStride = 1 << 15; // entries written between two trims
// A dictionary of less text keeps its field streams in memory: they weigh less than the
// converter's own code, and a file for them would be one more for the folder to hold.
constexpr std::uint64_t kStoredTextBytes = 1 << 20;

// The pronunciation in the phonetic font: in its own code page, or written in UTF-8 as the
// UTF-8 it is.
std::string pronunciation_field(const std::string& ipa_utf8, bool utf8)
{
    std::string ipa;
    for (const char c : utf8 ? ipa_utf8 : demodict::encode_ipa(ipa_utf8)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '~')
            ipa.push_back(kLiteral);
        ipa.push_back(c);
    }
    return std::string{kPlainStyle, '\\', kPhoneticFont} + ipa +
           std::string{kTextFont, kPlainStyle, '\\'};
}

// Bytes a field takes in the stream: its code, its packed length and its text.
std::size_t field_cost(std::size_t text_bytes)
{
    return 1 + packed_size(static_cast<std::uint32_t>(text_bytes)) + text_bytes;
}

// Splits display text at a paragraph, else at a blank, so that the first piece holds at
// most room bytes; never between an escape byte and its character, nor inside a UTF-8
// character.
std::size_t split_point(std::string_view text, std::size_t room, bool utf8)
{
    if (text.size() <= room)
        return text.size();
    std::size_t at = text.rfind('\n', room);
    if (at == std::string::npos || at < room / 2)
        at = text.rfind(' ', room);
    if (at == std::string::npos || at == 0)
        at = room;
    while (utf8 && at > 0 && vkochar::utf8::is_continuation(text[at]))
        --at;
    while (at > 0 && text[at - 1] == kLiteral)
        --at;
    // Nor inside a written style (its letters would show as text): before it.
    std::size_t open = std::string::npos;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == kLiteral)
            ++i;
        else if (text[i] == kWrittenStyle)
            open = open == std::string::npos ? i : std::string::npos;
    }
    if (open != std::string::npos)
        at = open;
    return at == 0 ? room : at;
}

// Whether the pronunciation searches can key a pronunciation (the dictionary's alphabet):
// a vowel after its stress mark, or anywhere when it has none, as the rhyme key needs.
bool rhymes(const std::string& sounds)
{
    constexpr char kVowels[] = "aAeEiIoOuUWY01234";
    const std::size_t stress = sounds.find('!');
    return sounds.find_first_of(kVowels, stress == std::string::npos ? 0 : stress) !=
           std::string::npos;
}

} // namespace

std::string Builder::unique_name(const std::string& wanted, std::size_t number)
{
    for (;; ++number) {
        std::string suffix;
        if (number >= 2) {
            suffix = std::to_string(number);
            suffix.insert(suffix.begin(), '[');
            suffix.push_back(']');
        }
        const std::string name_of =
            shortened(without_brackets(wanted), kMaxWordBytes - suffix.size(), utf8) + suffix;
        const auto next = static_cast<std::uint32_t>(names.size());
        if (names.find_or_add(name_of, next) == next)
            return name_of;
    }
}

// The names in the head-word index: unique, without brackets, at most 79 bytes. Each
// entry's own name first, so that a continuation's never takes one.
void Builder::name_entries()
{
    // Room for each entry's name at most 79 bytes long, and a few continuations' besides.
    std::size_t bytes = 0;
    for (std::size_t e = 0; e < entries.size(); ++e)
        bytes += std::min(entries[e].head.size(), utf8 ? kMaxUtf8WordBytes : kMaxWordBytes);
    names.reserve(entries.size() + entries.size() / 64, bytes + bytes / 64);
    for (std::size_t e = 0; e < entries.size(); ++e)
        unique_name(entries[e].head, 1);
}

// The word list: each entry's head word and index words, lower case, and the head word
// as the head-word index lists it when that differs ("cancelmoose(tm)" for
// "Cancelmoose[tm]"), so that a word read in the list can be typed.
std::vector<std::string> Builder::list_words(const Entry& entry) const
{
    // Lowered, then shortened: a word may lengthen as it is lowered ("İ" is "i" and a dot).
    std::vector<std::string> words = {shortened(lower(entry.head), kMaxWordBytes, utf8)};
    const std::string listed = shortened(lower(without_brackets(entry.head)), kMaxWordBytes, utf8);
    for (const std::string& word : entry.words)
        if (word != words[0] && word != listed)
            words.push_back(word);
    if (listed != words[0])
        words.push_back(listed);
    return words;
}

// A word list with letters past ASCII compares by the Western rule, one in UTF-8 by the
// Unicode rule; the entries' order must be the one the writer and the engine use, so the
// rule is the source's from here on.
::WordRule Builder::choose_word_rule()
{
    dictwriter::DictionarySource& source = conversion->source;
    if (utf8) {
        // Its words sort by their language's collation ("č" after "c" in Czech).
        source.word_rule = dictwriter::WordRule::kUnicode;
        source.word_order = language_number(language.substr(0, language.find('-')));
        return ::WordRule::kUnicode;
    }
    bool western = false;
    for (std::size_t e = 0; e < entries.size() && !western; ++e) {
        for (const std::string& word : list_words(entries[e]))
            for (const char c : word)
                western = western || static_cast<unsigned char>(c) > 0x7F;
    }
    source.word_rule = western ? dictwriter::WordRule::kWestern : dictwriter::WordRule::kAscii;
    // Words with letters past ASCII sort by their language's collation ("cœur" before
    // "cyprès"), which the index records; ASCII words keep the loose order.
    const std::string language = western ? source_lang : std::string();
    source.word_order = language_number(language.substr(0, language.find('-')));
    return western ? ::WordRule::kWestern : ::WordRule::kAscii;
}

// The first entry (in the head-word index's order) that each word of the word list finds.
void Builder::file_first_heads(const WordRules& rules)
{
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string name(entry_name(e));
        for (const std::string& word : list_words(entries[e])) {
            std::uint32_t& first = first_head.find_or_add(word, static_cast<std::uint32_t>(e));
            if (first != e && before(name, std::string(entry_name(first)), rules))
                first = static_cast<std::uint32_t>(e);
        }
    }
}

// A word of the text and a cross reference are filed as the engine makes a typed word
// before it searches "df" or "sy": lower case, and, when that is a word of the word
// list, the head word (cut at '[') of its first entry.
std::string Builder::filed(const std::string& word) const
{
    return filed_lowered(lower(word));
}

// The same of a word lowered already.
std::string Builder::filed_lowered(const std::string& lowered) const
{
    const std::uint32_t found = first_head.find(lowered);
    return found != WordTable::kNone ? cut_at_bracket(entry_name(found)) : lowered;
}

// The entries' field streams, a long one continued as WORD[2], WORD[3], ...
void Builder::write_entries()
{
    dictwriter::DictionarySource& source = conversion->source;
    source.shared_terms.codes = {kWordList, kDefiningText, kCrossReference};
    terms.shared = &source.shared_terms;
    std::uint64_t text_bytes = 0;
    for (const Body& body : bodies)
        text_bytes += body.size;
    if (!options.work_dir.empty() && text_bytes >= kStoredTextBytes) {
        auto store = std::make_shared<dictwriter::FieldStore>();
        if (store->open(options.work_dir))
            source.field_store = std::move(store);
    }
    source.entries.reserve(entries.size() + entries.size() / 64);
    for (std::size_t e = 0; e < entries.size(); ++e)
        for (const std::size_t b : entries[e].bodies)
            arena.add_reader(b);
    arena.drop_unread();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        write_entry(e);
        for (const std::size_t b : entries[e].bodies)
            arena.read(b);
        release(entries[e]);
        entries.done_through(e);
        if (e % 1024 == 0)
            progress(static_cast<std::uint32_t>(850 + 50 * e / entries.size()));
        // The pages of the texts given back go back to the system now and then: the entries'
        // terms, taking their place, would otherwise add to the conversion's peak.
        if (e % kTrimStride == kTrimStride - 1)
            malloc_trim(0);
    }
}

void Builder::write_entry(std::size_t e)
{
    const Entry& entry = entries[e];
    // The entry starts with its name in the head-word index, as the program checks
    // when it opens a dictionary; a head word shortened there shows whole below it.
    const bool long_head = !fits(entry.head, utf8);
    Stream stream;
    stream.e = e;
    stream.main_word = literal_word(long_head ? cut_at_bracket(entry_name(e)) : entry.head);
    if (long_head)
        ++summary.long_head_words;
    stream.listed = list_words(entry);
    stream.fields = {{kMainWordCode, stream.main_word}};
    if (!entry.ipa.empty())
        stream.fields.push_back({kPronunciationCode, pronunciation_field(entry.ipa, utf8)});
    // A head word past what an entry shows is the dictionary's fault (thousands of marks on
    // one letter): it shows cut, and the summary names it.
    if (long_head)
        stream.fields.push_back(
            {kTextCode, literal_word(cut_to(entry.head, kMaxShownHeadBytes, utf8))});
    if (entry.head.size() > kMaxShownHeadBytes) {
        const std::string named = shortened(entry.head, kMaxWordBytes, utf8);
        summary.cut_head_words.push_back(utf8 ? named : cp1252_to_utf8(named));
    }
    // The entry's first picture is its illustration, captioned with its head word.
    for (const std::size_t b : entry.bodies) {
        if (bodies[b].picture != 0) {
            stream.fields.push_back({kPictureKeyCode, picture_key(bodies[b].picture) + ".png"});
            stream.fields.push_back({kPictureCaptionCode, stream.main_word});
            break;
        }
    }
    for (const auto& field : stream.fields)
        stream.used += field_cost(field.text.size());
    for (std::size_t k = 0; k < entry.bodies.size(); ++k) {
        add_references(stream, entry.bodies[k]);
        std::string text = k == 0 ? std::string() : "\n\n";
        text += arena.display(entry.bodies[k]);
        add_text(stream, std::move(text));
    }
    finish_part(stream);
}

void Builder::add_references(Stream& stream, std::size_t b)
{
    const std::string_view references = arena.references(b);
    for (std::size_t at = 0, end = 0; at < references.size(); at = end + 1) {
        end = references.find('\n', at);
        const std::string_view written = references.substr(at, end - at);
        const std::uint32_t known = reference_terms.find(written);
        if (known != WordTable::kNone) {
            add_found(stream, known);
            continue;
        }
        const std::string target(written);
        const std::string key = filed(target);
        if (!fits(key, utf8)) {
            leave_out_long(target);
            continue;
        }
        if (!key.empty()) {
            const std::uint32_t term = terms.term(kCrossReferenceTerm, key);
            reference_terms.find_or_add(written, term);
            add_found(stream, term);
            has_references = true;
        }
    }
}

void Builder::add_text_words(Stream& stream, std::string_view text)
{
    // The words are gathered first, then looked up in order with the slots of the words a
    // few places on asked for meanwhile: a big dictionary's table of words is many times the
    // processor's cache, and a look-up mostly waits for memory.
    text_words.clear();
    word_ends.clear();
    const auto take = [&](std::string_view word) {
        text_words.append(word);
        word_ends.push_back(text_words.size());
    };
    if (utf8)
        for_each_unicode_text_word(text, take);
    else
        for_each_text_word(text, take);
    const std::size_t count = word_ends.size();
    const auto word = [&](std::size_t i) {
        const std::size_t start = i == 0 ? 0 : word_ends[i - 1];
        return std::string_view(text_words).substr(start, word_ends[i] - start);
    };
    word_hashes.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        word_hashes[i] = WordTable::hash_of(word(i));
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < std::min(count, kAhead); ++i)
        text_terms.prefetch(word_hashes[i]);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            text_terms.prefetch(word_hashes[i + kAhead]);
        if (i + kAhead / 2 < count)
            text_terms.prefetch_word(word_hashes[i + kAhead / 2]);
        const std::uint32_t term = text_term(word(i), word_hashes[i]);
        if (term != kWordLeftOut)
            add_found(stream, term);
    }
}

std::uint32_t Builder::text_term(std::string_view word, std::uint64_t hash)
{
    const std::uint32_t found = text_terms.find(word, hash);
    if (found != WordTable::kNone)
        return found;
    const std::string lowered = lower(std::string(word));
    // A word too long for the index is rare: it is told each time it comes.
    if (!fits(lowered, utf8)) {
        leave_out_long(lowered);
        return kWordLeftOut;
    }
    const std::uint32_t term = terms.term(kDefiningTextTerm, filed_lowered(lowered));
    text_terms.find_or_add(word, hash, term);
    return term;
}

// A term the part finds, taken once: a text finds most of its words again and again.
void Builder::add_found(Stream& stream, std::uint32_t term)
{
    // Each term keeps the number (from 1) of the entry that found it last; the part being
    // built is the entry the source has next.
    const auto part = static_cast<std::uint32_t>(conversion->source.entries.size() + 1);
    if (term >= found_in.size())
        found_in.resize(std::max<std::size_t>(term + 1, terms.shared->size()), 0);
    if (found_in[term] != part) {
        found_in[term] = part;
        stream.found.push_back(term);
    }
}

// A text into the stream, the part continued where it would pass the entry's size. The parts
// are cut from a view that moves on, so that a long text is copied once.
void Builder::add_text(Stream& stream, std::string text)
{
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t cost = field_cost(rest.size());
        if (stream.used + cost <= kMaxEntryBytes) {
            stream.used += cost;
            add_text_words(stream, rest);
            const bool whole = rest.size() == text.size();
            stream.fields.push_back({kTextCode, whole ? std::move(text) : std::string(rest)});
            break;
        }
        const std::size_t room = kMaxEntryBytes - stream.used - 8;
        const std::size_t cut = room > 1024 ? split_point(rest, room, utf8) : 0;
        if (cut > 0) {
            add_text_words(stream, rest.substr(0, cut));
            stream.fields.push_back({kTextCode, std::string(rest.substr(0, cut))});
            rest.remove_prefix(cut);
            rest.remove_prefix(std::min(rest.find_first_not_of("\n "), rest.size()));
        }
        finish_part(stream);
        ++summary.continued;
    }
}

// The part built so far as an entry of its own; the next part starts with the main word.
void Builder::finish_part(Stream& stream)
{
    const Entry& entry = entries[stream.e];
    const std::size_t header_stride = std::max<std::size_t>(1, entries.size() / 16);
    dictwriter::SourceEntry current;
    current.head_word = stream.number == 1 ? std::string(entry_name(stream.e))
                                           : unique_name(entry.head, stream.number);
    for (const std::string& word : stream.listed)
        add_found(stream, terms.term(kWordListTerm, word));
    if (!entry.ipa.empty() && stream.number == 1) {
        const std::string sounds = demodict::ipa_to_alphabet(entry.ipa);
        if (rhymes(sounds)) {
            current.pronunciations.push_back(sounds);
            has_pronunciations = true;
        } else {
            ++summary.pronunciations_unsearchable;
        }
    }
    current.fields = dictwriter::encode_field_stream(stream.fields);
    // Kept in the field store where there is one: the entries' texts are the most the
    // conversion holds, a text shown under each of its head words.
    dictwriter::FieldStore* const store = conversion->source.field_store.get();
    if (store != nullptr && store->add(current.fields, &current.stored_at)) {
        current.stored_size = static_cast<std::uint32_t>(current.fields.size());
        std::string().swap(current.fields);
    }
    std::vector<std::uint32_t>& found = stream.found;
    std::sort(found.begin(), found.end());
    current.shared_terms.assign(found.begin(), found.end());
    if (stream.e % header_stride == 0 && header.size() < kHeaderBytes)
        header += current.fields.substr(0, std::min<std::size_t>(current.fields.size(), 512));
    conversion->source.entries.push_back(std::move(current));
    found.clear();
    stream.fields = {{kMainWordCode, stream.main_word}};
    stream.used = 1 + field_cost(stream.main_word.size());
    ++stream.number;
}

// The summary's count, the header sample, the key tables and the search types.
void Builder::finish()
{
    dictwriter::DictionarySource& source = conversion->source;
    summary.entries = source.entries.size();
    summary.pictures_left_out = picture_folder.refused();
    source.header = header.empty() ? kHeaderSample : header.substr(0, kHeaderBytes);
    // zlib's level 6 packs a dictionary's text about 0.5% bigger than level 9 in 60% of its
    // time: the user waits for the conversion, and the data file is written in every pass.
    // A first pass, whose dictionary the second replaces within minutes, packs it at level 1:
    // about a tenth bigger in less than half the time, while the user waits to search it.
    source.level = summary.pronunciations_to_come == 0 ? 6 : 1;
    // While espeak-ng's part is still to come, the dictionary is put in place for its entry
    // words and texts alone, as soon as can be: the key tables are a tenth of that pass's
    // work, and come with the pronunciation searches in the second.
    if (summary.pronunciations_to_come == 0) {
        source.key_tables = {"tr", "is", "lb", "sc"};
        if (has_pronunciations)
            source.friends = {"pr", "rh", "pt"};
    }

    conversion->search_types = {{"Entry word is...", kWordList},
                                {"Defining text contains...", kDefiningText}};
    if (has_references)
        conversion->search_types.push_back({"Cross reference is...", kCrossReference});
    for (const std::string& word : long_words)
        summary.left_out_words.push_back(word + " (longer than " + std::to_string(kMaxWordBytes) +
                                         (utf8 ? " characters)" : " bytes)"));
    progress(900);
}

} // namespace dictimport::builder
