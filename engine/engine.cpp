// engine.cpp: the thin calls of the engine's facade over the engine's own routines.
#include "engine/engine.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/decoded_words.h"
#include "engine/pair_check.h"
#include "engine/word_rule.h"

namespace {

// What a passed check was made on: the two files as they were, and the codes required. A
// program switches among its dictionaries and their picture, table and sound sets all the
// time; an unchanged pair is not checked again.
std::string CheckedState(const std::vector<std::string>& search_codes)
{
    std::string state;
    for (const std::string* path : {&data_file_path(), &index_file_path()}) {
        struct stat info {};
        if (stat(path->c_str(), &info) != 0)
            return std::string();
        state += *path + '\n' + std::to_string(info.st_ino) + ' ' + std::to_string(info.st_size) +
                 ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
                 std::to_string(info.st_mtim.tv_nsec) + '\n';
    }
    for (const std::string& code : search_codes)
        state += code + ',';
    return state;
}

std::vector<std::string>& PassedChecks()
{
    static std::vector<std::string> passed;
    return passed;
}

} // namespace

int OpenDictionary(const char* directory, const char* base_name,
                   const std::vector<std::string>& search_codes)
{
    const std::string previous = data_file_path();
    if (DataFilesPresent(directory, base_name) != 0)
        return 0;
    const std::string state = CheckedState(search_codes);
    std::vector<std::string>& passed = PassedChecks();
    for (const std::string& known : passed)
        if (!state.empty() && known == state)
            return 1;
    std::string problem;
    if (check_open_pair(&problem, search_codes)) {
        if (!state.empty() && passed.size() < 64)
            passed.push_back(state);
        return 1;
    }
    // A damaged pair is refused, and the pair open before opens again.
    close_data_files();
    if (previous.size() > 4)
        DataFilesPresent("", previous.substr(0, previous.size() - 4).c_str());
    set_data_files_problem(problem);
    return 0;
}

void ReleaseEngineBuffers()
{
    close_engine();
    close_data_files();
}

std::uint32_t LookUpWord(const char* word, std::uint32_t block_size)
{
    if (word == nullptr)
        return 0;
    return entry_offset(word, block_size);
}

std::string TypedEntryWord(const char* text)
{
    if (text == nullptr || *text == 0 || !word_fits(text))
        return std::string();
    const std::string lowered = rule_lower_word(text);
    set_compare_routine(compare_entry);
    std::uint32_t block = 0;
    for (const std::string& form : {lowered, std::string(text)})
        if (find_entry(form.c_str(), "va", &block, kBlockSize) >= 0)
            return form;
    // The words loosely equal to the text: one of them may differ from it only in case.
    // Under kUnicode the loose order also drops accents, and the first such word is the
    // one a text typed without them names ("reka" names "\u0159eka").
    const std::shared_ptr<const DecodedWords> words = decoded_words("va", kBlockSize);
    if (!words)
        return std::string();
    std::string accented;
    for (auto entry = words->loose_lower_bound(text);
         !entry.at_end() && loose_compare(entry.word(), text) == 0; entry.next()) {
        std::string word = entry.word();
        if (rule_lower_word(word) == lowered)
            return word;
        if (accented.empty() && word_rule() == WordRule::kUnicode)
            accented = word;
    }
    return accented;
}

RWOrdered* CollectTypedHits(const char* text, const char* index_code)
{
    if (text == nullptr || *text == 0)
        return new RWOrdered;
    const char* code = index_code != nullptr ? index_code : "va";
    // Only an index of word blocks has words around a text: not the head words, the key
    // tables or the friends matrices, nor a code the pair does not hold.
    const RoutineRow* row = lookup_routine(code);
    if (row == nullptr || row->search == nullptr || row->key != nullptr)
        return new RWOrdered;
    ResultList words;
    if (list_neighbours(&words, text, code, kBlockSize) == 0)
        return new RWOrdered;
    return CollectHits(nullptr, &words, 1);
}
