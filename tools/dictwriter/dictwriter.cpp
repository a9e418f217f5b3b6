// dictwriter.cpp: write_dictionary, which orders the entries, writes the data file and
// lays out the "hw" index, the search indexes, the key tables and the friends matrices.
#include "tools/dictwriter/dictwriter.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/datafiles.h"
#include "engine/entrytext.h"
#include "engine/resultlist.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/index_writer.h"
#include "tools/dictwriter/key_table_writer.h"
#include "tools/dictwriter/term_index.h"
#include "tools/dictwriter/word_sort.h"

namespace dictwriter {
namespace {

bool write_file(const std::string& path, std::string_view bytes, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !ok) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// Writes the bytes of the file from into the file to, through a link as fopen does.
bool copy_into(const std::string& from, const std::string& to, std::string* error)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = in == nullptr ? nullptr : std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[1 << 16];
    for (std::size_t got = 0; ok && (got = std::fread(buffer, 1, sizeof buffer, in)) != 0;)
        ok = std::fwrite(buffer, 1, got, out) == got;
    ok = ok && std::ferror(in) == 0;
    if (out != nullptr && std::fclose(out) != 0)
        ok = false;
    if (in != nullptr)
        std::fclose(in);
    if (!ok)
        *error = "cannot write " + to;
    return ok;
}

// False, saying why, when something other than a file holds the name (through a link too):
// a folder or a FIFO is neither written over nor waited on. A link to nothing yet is a file
// to be made.
bool is_file_or_free(const std::string& path, std::string* error)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    *error = "cannot write " + path + ": it is not a file";
    return false;
}

std::string cut_at_bracket(const std::string& word)
{
    return word.substr(0, word.find('['));
}

// The share of the writing done, told after each step. The steps' weights are their parts of
// the time a big dictionary's writing takes (freedict's German-English, 16 s): the data file
// and the three kinds of search structure take most of it.
class StepProgress {
public:
    static constexpr double kSort = 3, kData = 22, kHeadWords = 2, kTerms = 4, kWordIndexes = 25,
                            kKeyTables = 23, kFriends = 21;

    StepProgress(const WriteProgress& hear, bool key_tables, bool friends)
        : itsHear(hear), itsTotal(kSort + kData + kHeadWords + kTerms + kWordIndexes +
                                  (key_tables ? kKeyTables : 0) + (friends ? kFriends : 0))
    {
    }
    void add(double weight)
    {
        itsDone += weight;
        if (itsHear)
            itsHear(std::min(1.0, itsDone / itsTotal));
    }

private:
    const WriteProgress& itsHear;
    const double itsTotal;
    double itsDone = 0;
};

// The pages of what was freed go back to the system: the terms' tables of words, their
// records and the index's blocks come and go by the million, and the holes they leave would
// otherwise add to a big dictionary's peak beside the next step's allocations.
void give_back_pages()
{
    malloc_trim(0);
}

// The entries' numbers in head-word order.
std::vector<std::size_t> head_word_order(const DictionarySource& source, const WordRules& rules)
{
    std::vector<std::size_t> order(source.entries.size());
    std::iota(order.begin(), order.end(), 0);
    sort_loose(
        &order, rules,
        [&](std::size_t i) -> const std::string& { return source.entries[i].head_word; },
        [&](std::size_t a, std::size_t b) {
            return source.entries[a].head_word < source.entries[b].head_word;
        });
    return order;
}

// The data file, entries in head-word order, written to path; *places gets each sorted
// entry's place in it. An entry too long for the entry buffer is named here by its head word:
// the data writer only knows its sorted position.
bool write_data_file(const DictionarySource& source, const std::vector<std::size_t>& order,
                     const std::string& path, std::vector<EntryPlace>* places,
                     std::uint32_t* data_bytes, std::string* error)
{
    for (const std::size_t i : order) {
        if (field_bytes(source.entries[i]) > kEntryBufBytes) {
            *error = "entry " + source.entries[i].head_word + " is longer than " +
                     std::to_string(kEntryBufBytes) + " bytes";
            return false;
        }
    }
    EntryTexts texts;
    texts.count = order.size();
    texts.size = [&](std::size_t k) { return field_bytes(source.entries[order[k]]); };
    texts.append = [&](std::size_t k, std::string* block, std::string* why) {
        return append_fields(source, source.entries[order[k]], block, why);
    };
    DataFileOptions options;
    options.block_text_bytes = source.block_text_bytes;
    options.level = source.level;
    std::string data_file;
    if (!build_data_file(source.header, texts, options, &data_file, places, error) ||
        !write_file(path, data_file, error))
        return false;
    *data_bytes = static_cast<std::uint32_t>(data_file.size());
    return true;
}

// "hw": one entry per dictionary entry, its data the entry's two numbers. *hw_offsets gets
// each entry's offset in it, by the entry's number in the source.
bool add_head_words(const DictionarySource& source, const std::vector<std::size_t>& order,
                    const std::vector<EntryPlace>& places, IndexWriter& index,
                    std::vector<std::uint32_t>* hw_offsets, std::string* error)
{
    const std::size_t n = order.size();
    // Each record laid out as it is made, one at a time.
    if (!index.begin_word_index("hw", error))
        return false;
    hw_offsets->assign(n, 0);
    WordRecord record;
    for (std::size_t k = 0; k < n; ++k) {
        record.word = source.entries[order[k]].head_word;
        std::uint8_t bytes[10];
        std::uint8_t* p = pack_number(bytes, places[k].block_offset);
        p = pack_number(p, places[k].text_position);
        record.data.assign(reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(p - bytes));
        if (!index.add_word(record, &(*hw_offsets)[order[k]], error))
            return false;
    }
    index.end_word_index();
    return true;
}

// Search indexes: each word with the "hw" offsets of the entries it finds, counted in one
// pass and placed in a second, both in the order of the "hw" offsets.
bool place_terms(const DictionarySource& source, const std::vector<std::size_t>& order,
                 const std::vector<std::uint32_t>& hw_offsets, TermIndex& terms, std::string* error)
{
    const SharedTerms& shared_terms = source.shared_terms;
    if (shared_terms.code.size() != shared_terms.size()) {
        *error = "shared terms without their codes";
        return false;
    }
    std::vector<std::uint32_t> shared_code;
    for (const std::string& code : shared_terms.codes)
        shared_code.push_back(terms.code_number(code));
    std::vector<std::uint32_t> shared_word(shared_terms.size());
    for (std::size_t t = 0; t < shared_terms.size(); ++t) {
        if (shared_terms.code[t] >= shared_code.size()) {
            *error = "shared term " + std::string(shared_terms.word(t)) + " names no index code";
            return false;
        }
        shared_word[t] = terms.new_word(shared_code[shared_terms.code[t]], shared_terms.word(t));
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> marker_terms;
    for (const IndexTerm& marker : source.markers) {
        const std::uint32_t code = terms.code_number(marker.index_code);
        marker_terms.emplace_back(code, terms.word_number(code, marker.word));
        terms.count(code, marker_terms.back().second);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entry_terms; // pass one's, in order
    for (const std::size_t i : order) {
        for (const IndexTerm& term : source.entries[i].terms) {
            const std::uint32_t code = terms.code_number(term.index_code);
            entry_terms.emplace_back(code, terms.word_number(code, term.word));
            terms.count(code, entry_terms.back().second);
        }
        for (const std::uint32_t t : source.entries[i].shared_terms) {
            if (t >= shared_word.size()) {
                *error = "entry " + source.entries[i].head_word + " names shared term " +
                         std::to_string(t) + " of " + std::to_string(shared_word.size());
                return false;
            }
            terms.count(shared_code[shared_terms.code[t]], shared_word[t]);
        }
    }
    terms.finish_counting();
    for (const auto& [code, word] : marker_terms)
        terms.place(code, word, kMarkerValue);
    std::size_t next_term = 0;
    for (const std::size_t i : order) {
        for (std::size_t k = 0; k < source.entries[i].terms.size(); ++k, ++next_term)
            terms.place(entry_terms[next_term].first, entry_terms[next_term].second, hw_offsets[i]);
        for (const std::uint32_t t : source.entries[i].shared_terms)
            terms.place(shared_code[shared_terms.code[t]], shared_word[t], hw_offsets[i]);
    }
    if (terms.has("hw")) {
        *error = "the hw index holds head words only";
        return false;
    }
    return true;
}

// The search indexes laid out. The word list "va" comes straight after "hw": the key tables
// and friends matrices address its entries in three bytes, so the bigger search indexes go
// after it. *va_words gets its words with their offsets.
bool add_word_indexes(TermIndex& terms, IndexWriter& index, const WordRules& rules,
                      StepProgress& steps, std::vector<KeyTableWord>* va_words, std::string* error)
{
    std::vector<std::string> codes;
    if (terms.has("va"))
        codes.push_back("va");
    for (const std::string& code : terms.codes()) {
        if (code != "va")
            codes.push_back(code);
    }
    for (const std::string& code : codes) {
        // Each record laid out as it is made: a big index's records, held at once, would add
        // their postings again to the writer's peak.
        if (!index.begin_word_index(code, error))
            return false;
        const bool list = code == "va";
        const bool laid_out = terms.each_record(
            code,
            [&rules](std::vector<std::uint32_t>* order,
                     const std::vector<std::string_view>& words) {
                sort_loose(
                    order, rules, [&](std::uint32_t w) { return std::string(words[w]); },
                    [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
            },
            [&](const WordRecord& record) {
                std::uint32_t offset = 0;
                if (!index.add_word(record, &offset, error))
                    return false;
                if (list)
                    va_words->push_back({record.word, offset});
                return true;
            });
        if (!laid_out)
            return false;
        index.end_word_index();
        give_back_pages();
        steps.add(StepProgress::kWordIndexes / static_cast<double>(codes.size()));
    }
    if (codes.empty())
        steps.add(StepProgress::kWordIndexes);
    return true;
}

// The friends matrices: a head word's pronunciations go to its word-list words, the head word
// as it is spelt, and as the word list files words typed, lower-cased ("Paris", "paris").
bool add_friends(const DictionarySource& source, const std::vector<KeyTableWord>& va_words,
                 IndexWriter& index, const WordRules& rules, StepProgress& steps,
                 std::string* error)
{
    // The "va" words by their bytes, for the head words' exact spellings.
    std::vector<std::uint32_t> by_bytes(va_words.size());
    std::iota(by_bytes.begin(), by_bytes.end(), 0);
    std::stable_sort(by_bytes.begin(), by_bytes.end(), [&](std::uint32_t a, std::uint32_t b) {
        return va_words[a].word < va_words[b].word;
    });
    const auto va_offset = [&](const std::string& word) -> const std::uint32_t* {
        const auto found = std::lower_bound(
            by_bytes.begin(), by_bytes.end(), word,
            [&](std::uint32_t w, const std::string& key) { return va_words[w].word < key; });
        if (found == by_bytes.end() || va_words[*found].word != word)
            return nullptr;
        return &va_words[*found].va_offset;
    };
    std::vector<FriendsWord> prons;
    for (const SourceEntry& entry : source.entries) {
        const std::string spelt = cut_at_bracket(entry.head_word);
        const std::string lowered = rule_lower_word(spelt, rules);
        std::vector<std::string> words = {spelt};
        if (lowered != spelt)
            words.push_back(lowered);
        for (const std::string& word : words) {
            const std::uint32_t* offset = va_offset(word);
            if (offset == nullptr)
                continue;
            for (const std::string& pron : entry.pronunciations)
                prons.push_back({*offset, pron});
        }
    }
    for (const std::string& code : source.friends) {
        std::vector<std::uint8_t> matrix;
        if (!build_friends_matrix(code, prons, rules, &matrix, error) ||
            !index.add_table(code, matrix, error))
            return false;
        steps.add(StepProgress::kFriends / static_cast<double>(source.friends.size()));
    }
    return true;
}

// A file written under another name put in place: a file already there, or a link, is written
// into, as the user keeps it; else the new one takes its name.
bool put_in_place(const std::string& written, const std::string& path, std::string* error)
{
    struct stat there {};
    if (lstat(path.c_str(), &there) == 0)
        return copy_into(written, path, error);
    if (std::rename(written.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

bool append_fields(const DictionarySource& source, const SourceEntry& entry, std::string* to,
                   std::string* error)
{
    if (!entry.fields.empty() || entry.stored_size == 0) {
        to->append(entry.fields);
        return true;
    }
    if (source.field_store != nullptr &&
        source.field_store->append(entry.stored_at, entry.stored_size, to))
        return true;
    *error = "cannot read back the text of entry " + entry.head_word;
    return false;
}

int loose_compare(const std::string& a, const std::string& b, const WordRules& rules)
{
    return ::loose_compare(a.c_str(), b.c_str(), rules);
}

bool write_dictionary(const DictionarySource& source, const std::string& base_path,
                      WrittenDictionary* written, std::string* error, const WriteProgress& progress)
{
    StepProgress steps(progress, !source.key_tables.empty(), !source.friends.empty());
    // The words sort and key by the dictionary's rule, which the index records.
    const ::WordRule engine_rule = source.word_rule == WordRule::kWestern   ? ::WordRule::kWestern
                                   : source.word_rule == WordRule::kUnicode ? ::WordRule::kUnicode
                                                                            : ::WordRule::kAscii;
    const std::unique_ptr<Collation> collation = open_collation(source.word_order);
    const WordRules rules(engine_rule, collation.get());
    const std::string data_path = base_path + ".cmp";
    const std::string index_path = base_path + ".ndx";
    if (!is_file_or_free(data_path, error) || !is_file_or_free(index_path, error))
        return false;
    const std::vector<std::size_t> order = head_word_order(source, rules);
    steps.add(StepProgress::kSort);
    // The data file goes to disk before the indexes are laid out, so that the two are never
    // held at once; under another name until the index is written beside it, so that a
    // dictionary written before keeps its pair of files when this one fails.
    const std::string data_written = data_path + ".writing";
    const std::string index_written = index_path + ".writing";
    struct Removed {
        const std::string& path;
        ~Removed() { std::remove(path.c_str()); }
    } removed{data_written}, index_removed{index_written};
    std::vector<EntryPlace> places;
    std::uint32_t data_bytes = 0;
    if (!write_data_file(source, order, data_written, &places, &data_bytes, error))
        return false;
    steps.add(StepProgress::kData);
    // The index goes to disk as it is laid out, under another name until it is whole: held
    // whole, its tens of megabytes would add to the writer's peak.
    IndexWriter index(rules);
    if (!index.write_to(index_written, error))
        return false;
    std::vector<std::uint32_t> hw_offsets;
    if (!add_head_words(source, order, places, index, &hw_offsets, error))
        return false;
    steps.add(StepProgress::kHeadWords);
    std::vector<KeyTableWord> va_words;
    {
        TermIndex terms;
        if (!place_terms(source, order, hw_offsets, terms, error))
            return false;
        give_back_pages();
        steps.add(StepProgress::kTerms);
        if (!add_word_indexes(terms, index, rules, steps, &va_words, error))
            return false;
    }
    for (const std::string& code : source.key_tables) {
        std::vector<std::uint8_t> table;
        if (!build_key_table(code, va_words, rules, &table, error) ||
            !index.add_table(code, table, error))
            return false;
        steps.add(StepProgress::kKeyTables / static_cast<double>(source.key_tables.size()));
    }
    if (!source.friends.empty() && !add_friends(source, va_words, index, rules, steps, error))
        return false;
    // A dictionary of the ASCII rule records none: it reads as every dictionary before.
    if (engine_rule != ::WordRule::kAscii &&
        !index.add_setting(kWordRuleCode, static_cast<std::uint32_t>(engine_rule), error))
        return false;
    if (source.word_order != 0 && !index.add_setting(kWordOrderCode, source.word_order, error))
        return false;
    const std::uint64_t index_bytes = index.size();
    if (!index.finish_file(error) || !put_in_place(index_written, index_path, error) ||
        !put_in_place(data_written, data_path, error))
        return false;
    if (written != nullptr) {
        written->hw_offsets = std::move(hw_offsets);
        written->index_bytes = static_cast<std::uint32_t>(index_bytes);
        written->data_bytes = data_bytes;
    }
    return true;
}

} // namespace dictwriter
