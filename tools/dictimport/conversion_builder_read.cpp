// conversion_builder_read.cpp: the builder's first steps: the meta entries and records read,
// the texts read and formatted, the entries gathered by head word, and their pronunciations.
#include "tools/dictimport/conversion_builder.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>

#include "tools/demodict/speech.h"
#include "tools/dictimport/body_text.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/record_text.h"
#include "tools/dictimport/word_forms.h"

namespace dictimport::builder {
namespace {

bool voice_exists(const std::string& voice)
{
    const std::string command = "espeak-ng -q --ipa -v '" + voice + "' x >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool espeak_runs()
{
    return std::system("espeak-ng --version >/dev/null 2>&1") == 0;
}

} // namespace

// The number of the picture src names, given it on first sight.
std::size_t Builder::picture_number(const std::string& src)
{
    const auto [found, added] = picture_numbers.emplace(src, conversion->pictures.size() + 1);
    if (added)
        conversion->pictures.push_back(picture_folder.path_of(src));
    return found->second;
}

// The meta entries, and the records of the entries.
bool Builder::read_meta_entries()
{
    std::string short_name = loaded->info.bookname;
    std::string info = strip_markup(loaded->info.description);
    std::string url;
    for (const SourceRecord& record : loaded->records) {
        // An index line without a word can never be looked up (freedict has a few).
        if (record.word.empty()) {
            ++summary.index_lines_without_word;
            continue;
        }
        if (!dictd || !is_meta_word(record.word)) {
            records.push_back(&record);
            continue;
        }
        std::string raw;
        if (!loaded->data.read(record.offset, record.size, &raw, error))
            return false;
        if (record.word == "00-database-short" || record.word == "00databaseshort")
            short_name = meta_text(raw, record.word);
        else if (record.word == "00-database-info" || record.word == "00databaseinfo")
            info = meta_text(raw, record.word);
        else if (record.word == "00-database-url" || record.word == "00databaseurl")
            url = meta_text(raw, record.word);
    }
    summary.index_words = records.size();
    language_clues = {loaded->info.lang,
                      dictionary.name,
                      meta_text(short_name, std::string()),
                      info,
                      head_word_sample(),
                      {}};
    // Guessed again once a sample of the texts is read (find_ipa_writing).
    summary.language = source_language(language_clues);
    conversion->about = to_utf8_text(info + (url.empty() ? "" : "\n" + url), true);
    std::string name = to_cp1252_text(meta_text(short_name, std::string()), false);
    std::replace(name.begin(), name.end(), '\n', ' ');
    summary.reference_name = name.empty() ? dictionary.name : name;
    std::u32string shown = decode_text(meta_text(short_name, std::string()));
    std::replace_if(
        shown.begin(), shown.end(), [](char32_t c) { return c < 0x20; }, U' ');
    summary.shown_name = shown.empty() ? dictionary.name : encode_utf8(shown);
    return true;
}

std::u32string Builder::decode(std::string_view bytes) const
{
    return utf8 ? composed(decode_text(bytes)) : decode_text(bytes);
}

std::string Builder::lower(const std::string& word) const
{
    return utf8 ? unicode_lower(word, language) : cp1252_lower(word);
}

// A word as the dictionary writes it, or false with the script of its first character that
// cannot be written. Windows-1252 meeting another script's character marks the dictionary
// to be converted again in UTF-8.
bool Builder::word_of(const std::u32string& word, std::string* out, const char** script)
{
    *script = "";
    if (!utf8) {
        const bool written = word_in_cp1252(word, out, script);
        const std::string_view kept_out_by(*script);
        foreign = foreign || (!kept_out_by.empty() && kept_out_by != "control characters");
        return written;
    }
    const auto control = [](char32_t c) { return c < 0x20 || c == 0x7F; };
    *out = encode_utf8(word);
    if (std::any_of(word.begin(), word.end(), control))
        *script = "control characters";
    return !out->empty() && std::none_of(word.begin(), word.end(), control);
}

// A word too long for an index: counted, and listed with the head words left out.
void Builder::leave_out_long(const std::string& word)
{
    ++summary.long_index_words;
    const std::string listed = cut_to(word, kMaxShownHeadBytes, utf8);
    long_words.insert(utf8 ? listed : cp1252_to_utf8(listed));
}

// Head words spread over the index, for the script they are written in.
std::vector<std::string> Builder::head_word_sample() const
{
    constexpr std::size_t kSample = 1000;
    std::vector<std::string> words;
    const std::size_t step = std::max<std::size_t>(1, records.size() / kSample);
    for (std::size_t i = 0; i < records.size(); i += step)
        words.push_back(records[i]->written.empty() ? records[i]->word : records[i]->written);
    return words;
}

// The distinct texts, read in the order of the data file.
void Builder::place_bodies()
{
    std::vector<std::pair<std::uint64_t, std::uint32_t>> places;
    places.reserve(records.size());
    for (const SourceRecord* record : records)
        places.emplace_back(record->offset, record->size);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    bodies.resize(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        bodies[i].offset = places[i].first;
        bodies[i].size = places[i].second;
    }
}

std::size_t Builder::body_of(const SourceRecord& record) const
{
    const auto found =
        std::lower_bound(bodies.begin(), bodies.end(), std::make_pair(record.offset, record.size),
                         [](const Body& b, const std::pair<std::uint64_t, std::uint32_t>& p) {
                             return std::make_pair(b.offset, b.size) < p;
                         });
    return static_cast<std::size_t>(found - bodies.begin());
}

bool Builder::read_text(const Body& body, std::u32string* text, std::string* phonetic)
{
    std::string raw;
    if (!loaded->data.read(body.offset, body.size, &raw, error))
        return false;
    if (dictd) {
        *text = decode(raw);
        return true;
    }
    RecordText record;
    const auto there = [this](const std::string& src) { return picture_folder.has(src); };
    if (!stardict_record_text(raw, loaded->info.type_sequence, &record, there)) {
        *error = dictionary.data_path + ": the record at offset " + std::to_string(body.offset) +
                 " runs past its end";
        return false;
    }
    summary.parts_left_out += record.parts_left_out;
    *text = utf8 ? composed(std::move(record.text)) : std::move(record.text);
    *phonetic = record.phonetic;
    lines_meant = record.markup;
    pictures_named = std::move(record.pictures);
    return true;
}

// Whether the dictionary writes IPA between slashes: most of the slashed spellings
// of a sample of its texts hold IPA letters (freedict's do, jargon's respellings not). The
// same sample tells the language the texts are written in, and so the dictionary's.
bool Builder::find_ipa_writing()
{
    std::size_t candidates = 0;
    std::size_t ipa = 0;
    std::size_t sampled = 0;
    const std::size_t step = std::max<std::size_t>(1, bodies.size() / kIpaSample);
    for (std::size_t i = 0; i < bodies.size(); i += step) {
        std::u32string text;
        std::string phonetic;
        const std::size_t parts = summary.parts_left_out;
        if (!read_text(bodies[i], &text, &phonetic))
            return false;
        summary.parts_left_out = parts;
        if (sampled < kLanguageSample) {
            std::string written = encode_utf8(without_marks(text));
            sampled += written.size();
            language_clues.texts.push_back(std::move(written));
        }
        const std::u32string candidate = ipa_candidate(text);
        if (candidate.empty())
            continue;
        ++candidates;
        if (looks_like_ipa(candidate))
            ++ipa;
    }
    writes_ipa = ipa != 0 && 2 * ipa >= candidates;
    source_lang = source_language(language_clues);
    summary.language = source_lang;
    if (utf8)
        language = source_lang;
    return true;
}

// Each text's display text and references, into the arena.
bool Builder::format_bodies()
{
    if (dictd)
        first_lines.reserve(bodies.size());
    body_ipa.reserve(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& body = bodies[i];
        std::u32string text;
        std::string phonetic;
        if (!read_text(body, &text, &phonetic))
            return false;
        BodyText formatted = format_body(text, writes_ipa, lines_meant, utf8);
        if (formatted.replaced != 0 && !utf8) {
            foreign = true;
            return true;
        }
        arena.add(formatted.display, formatted.references);
        body_ipa.push_back(phonetic.empty() ? formatted.ipa : phonetic);
        if (!pictures_named.empty())
            body.picture = static_cast<std::uint32_t>(picture_number(pictures_named.front()));
        if (dictd)
            first_lines.push_back(
                encode_utf8(text.substr(0, std::min<std::size_t>(text.find(U'\n'), 120))));
        summary.characters_replaced += formatted.replaced;
        for (const auto& [script, count] : formatted.scripts)
            summary.replaced_scripts[script] += count;
        kept += formatted.kept;
        if (i % 256 == 0)
            progress(static_cast<std::uint32_t>(500 * i / bodies.size()));
    }
    return true;
}

void Builder::add_word(Entry& entry, const std::string& word)
{
    if (!fits(word, utf8)) {
        leave_out_long(word);
        return;
    }
    if (std::find(entry.words.begin(), entry.words.end(), word) == entry.words.end())
        entry.words.push_back(word);
}

// One entry per head word, its texts in the order of the index.
void Builder::gather_entries()
{
    WordTable entry_of_head;
    std::map<std::string, const char*> left_out; // head word -> its script
    std::vector<std::size_t> entry_of_record(loaded->records.size(), SIZE_MAX);
    for (const SourceRecord* record : records) {
        const std::size_t b = body_of(*record);
        const std::u32string index_word =
            decode(record->written.empty() ? record->word : record->written);
        const std::u32string head =
            dictd ? head_word_of(decode(first_lines[b]), index_word) : index_word;
        std::string head_cp;
        const char* script = "";
        if (!word_of(head, &head_cp, &script)) {
            if (foreign)
                return;
            if (left_out.emplace(encode_utf8(head), script).second) {
                ++summary.head_words_left_out;
                ++summary.left_out_scripts[script];
            }
            continue;
        }
        const auto next = static_cast<std::uint32_t>(entries.size());
        const std::uint32_t e = entry_of_head.find_or_add(head_cp, next);
        if (e == next)
            entries.emplace_back().head = head_cp;
        Entry& entry = entries[e];
        if (std::find(entry.bodies.begin(), entry.bodies.end(), b) == entry.bodies.end())
            entry.bodies.push_back(b);
        entry_of_record[static_cast<std::size_t>(record - loaded->records.data())] = e;
        std::string word_cp;
        if (word_of(decode(record->word), &word_cp, &script))
            add_word(entry, lower(word_cp));
    }
    for (const auto& [word, record] : loaded->synonyms) {
        const std::size_t e = entry_of_record[record];
        std::string word_cp;
        const char* script = "";
        if (e != SIZE_MAX && word_of(decode(word), &word_cp, &script))
            add_word(entries[e], lower(word_cp));
    }
    if (foreign)
        return;
    for (const auto& [word, script] : left_out)
        summary.left_out_words.push_back(word + " (" + script + ")");
}

// What is left of the source is the synonyms' (read) and the texts (read): freed, and its
// pages given back before the entries are named and written.
void Builder::free_source()
{
    release(first_lines);
    release(records); // they point into the records freed next
    release(*loaded);
    malloc_trim(0);
}

// False with the reason when the entries' words or most of the text cannot be shown.
bool Builder::check_showable()
{
    if (entries.empty()) {
        std::string script = "a script";
        std::size_t most = 0;
        for (const auto& [name_of, count] : summary.left_out_scripts)
            if (count > most)
                most = count, script = name_of;
        *error = summary.index_words == 0
                     ? "it holds no entries"
                     : "its words are written in " + script + ", which TavlinCD cannot show yet";
        return false;
    }
    if (summary.characters_replaced > kept) {
        std::string script = "a script";
        std::size_t most = 0;
        for (const auto& [name_of, count] : summary.replaced_scripts)
            if (count > most)
                most = count, script = name_of;
        *error = "most of its text is written in " + script + ", which TavlinCD cannot show yet";
        return false;
    }
    return true;
}

// Pronunciations: the text's own IPA, else espeak-ng's in the dictionary's language. Left
// for a later pass, espeak-ng's are made now all the same where at most one entry in
// kSpokenNowAtMost wants one (a dictionary that writes its own IPA): so few words take
// espeak-ng less time than making the whole dictionary again would.
constexpr std::size_t kSpokenNowAtMost = 10;

bool Builder::add_pronunciations()
{
    std::vector<std::size_t> to_speak;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        for (const std::size_t b : entries[e].bodies) {
            if (!body_ipa[b].empty()) {
                entries[e].ipa = std::string(body_ipa[b]);
                break;
            }
        }
        if (entries[e].ipa.empty())
            to_speak.push_back(e);
        else
            ++summary.pronunciations_written;
    }
    release(body_ipa); // the entries hold their copies
    const std::string language = to_speak.empty() || !options.speech ? std::string() : source_lang;
    const std::string voice = speech_voice(language);
    if (to_speak.empty()) {
        // Every entry has its own.
    } else if (!options.speech) {
        summary.speech_note = "espeak-ng was not run (DICTIMPORT_NO_SPEECH is set)";
    } else if (language.empty()) {
        summary.speech_note = "the dictionary does not say its language, so espeak-ng made none";
    } else if (voice.empty() && espeak_runs()) {
        summary.speech_note = "espeak-ng has no voice for " + language_name(language) +
                              ", the dictionary's language, so it made none";
    } else if (voice.empty() || !voice_exists(voice)) {
        summary.speech_note = "espeak-ng" +
                              (voice.empty() ? "" : " (with its voice " + voice + ")") +
                              " could not be run";
    } else if (options.speech_later && to_speak.size() * kSpokenNowAtMost > entries.size()) {
        summary.pronunciations_to_come = to_speak.size();
        summary.speech_language = language_name(language);
    } else {
        std::vector<std::string> words;
        words.reserve(to_speak.size());
        for (const std::size_t e : to_speak)
            words.push_back(utf8 ? entries[e].head : cp1252_to_utf8(entries[e].head));
        progress(550);
        std::vector<std::string> ipa;
        // espeak-ng takes most of a conversion's time: its chunks move the bar on.
        const auto spoken = [&](std::size_t done, std::size_t total) {
            progress(static_cast<std::uint32_t>(550 + 300 * done / total));
        };
        if (!demodict::ipa_for_words(words, options.work_dir, &ipa, error, voice, spoken,
                                     options.speech_kept))
            return false;
        summary.speech_language = language_name(language);
        for (std::size_t k = 0; k < to_speak.size(); ++k) {
            // A word the voice cannot read (another script's letters) gets no pronunciation.
            if (ipa[k].empty() || !reads_in_one_language(ipa[k]))
                continue;
            entries[to_speak[k]].ipa = ipa[k];
            entries[to_speak[k]].spoken = true;
            ++summary.pronunciations_spoken;
        }
    }
    progress(850);
    return true;
}

} // namespace dictimport::builder
