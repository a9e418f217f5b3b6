// settings_files.cpp: the description and preferences readers and the preferences writer.
#include "app/settings/settings_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "app/settings/config_dict.h"
#include "app/settings/dictionary_sets.h"
#include "app/settings/file_replace.h"
#include "app/settings/prefs.h"
#include "app/settings/shown_text.h"
#include "engine/dict_files.h"
#include "vkobase/name_text.h"
#include "vkocoll/readfile.h"

namespace {

namespace fs = std::filesystem;

constexpr char kDescriptionSuffix[] = ".dct";
constexpr int kLastOrderSlot = kPartSlots - 1;

std::string in_directory(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : (fs::path(directory) / name).string();
}

// Where a value that opens with '"' at at closes: the line's last '"' that ends a token
// (the line's end or a separator follows it, CRs aside), npos when none does.
std::size_t closing_quote(const std::string& line, std::size_t at)
{
    for (std::size_t q = line.size(); q-- > at + 1;) {
        if (line[q] != '"')
            continue;
        const std::size_t next = line.find_first_not_of('\r', q + 1);
        if (next == std::string::npos || line[next] == '=' || line[next] == ',')
            return q;
    }
    return std::string::npos;
}

// The tokens of one line as both files split them, or none for a comment or blank line.
// A token in double quotes is taken whole, its separators with it: a dictionary's name
// may hold ',' or '='.
std::vector<std::string> tokens_of(std::string line)
{
    // Values are kept as C strings and written back one a line, so a NUL byte ends the line
    // and no token ends in a CR (a CR LF line end, or one before a separator): what is read
    // is what a rewrite reads back.
    line.resize(std::min(line.find('\0'), line.size()));
    const std::size_t first = line.find_first_not_of(" \t\f\v\r");
    std::vector<std::string> tokens;
    if (first == std::string::npos || line[first] == ';')
        return tokens;
    std::string token;
    const auto end_token = [&] {
        token.erase(token.find_last_not_of('\r') + 1);
        if (!token.empty())
            tokens.push_back(token);
        token.clear();
    };
    for (std::size_t i = first; i < line.size(); ++i) {
        const std::size_t close =
            token.empty() && line[i] == '"' ? closing_quote(line, i) : std::string::npos;
        if (close != std::string::npos) {
            token = line.substr(i + 1, close - i - 1);
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
            i = close;
        } else if (line[i] == '=' || line[i] == ',')
            end_token();
        else
            token.push_back(line[i]);
    }
    end_token();
    return tokens;
}

// Calls take(line, number) for each line of file, numbered from 1. Answers kEnd when every
// line was read, else how the reading stopped (a line too long, a failed read), with
// *stopped the number of the line it stopped at.
template <typename Take> LineRead for_each_line(std::FILE* file, int* stopped, Take take)
{
    std::string line;
    int number = 1;
    LineRead read;
    for (; (read = ReadTextLine(file, &line, kLongestSettingsLine)) == LineRead::kLine; ++number)
        take(line, number);
    *stopped = number;
    return read;
}

// Why the reading of a settings file stopped at line stopped (end: kTooLong or kFailed;
// error: the read's errno), as the preferences' and the sets' messages tell it.
std::string StoppedReading(LineRead end, int stopped, int error)
{
    return "line " + std::to_string(stopped) +
           (end == LineRead::kTooLong
                ? " is longer than " + std::to_string(kLongestSettingsLine) + " bytes"
                : " cannot be read: " + std::string(std::strerror(error)));
}

std::string token_at(const std::vector<std::string>& tokens, std::size_t i)
{
    return i < tokens.size() ? tokens[i] : std::string();
}

// A decimal number from the start of text: an optional sign, then digits; 0 when none
// (hexadecimal "0x1F" reads as 0). Values past the range of the field are held at its
// ends rather than wrapped, so a large flag stays nonzero.
long long leading_number(const std::string& text, long long low, long long high)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    return std::clamp(value, low, high);
}

std::int16_t flag_value(const std::string& text)
{
    return static_cast<std::int16_t>(leading_number(text, SHRT_MIN, SHRT_MAX));
}

std::int32_t int_value(const std::string& text)
{
    return static_cast<std::int32_t>(leading_number(text, INT_MIN, INT_MAX));
}

// A colour: the signed decimal the writer writes, or an unsigned one past 2^31.
std::uint32_t color_value(const std::string& text)
{
    return static_cast<std::uint32_t>(leading_number(text, INT_MIN, UINT_MAX));
}

int part_of_key(const std::string& key)
{
    static const char* const kPartKeys[] = {
        "main_entry",      "pron_entry", "variant_entry", "function_entry", "inflected_entry",
        "usage_entry", "etymology_entry", "date_entry",    "text_entry",     "art_entry"};
    for (int i = 0; i < 10; ++i) {
        if (key == kPartKeys[i])
            return i + 1;
    }
    return 0;
}

// A line that holds bytes no text holds: a damaged or binary file.
bool is_binary(const std::string& line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r' && c != '\f' && c != '\v') || byte == 0x7F;
    });
}

// A name of a description whose texts are UTF-8, as the toolkit shows it: plain ASCII as it
// is (the same name as in a Windows-1252 description), else marked as the UTF-8 it is, its
// direction controls shown, so that it cannot turn itself round.
std::string utf8_name(const std::string& value)
{
    const bool ascii = std::all_of(value.begin(), value.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? value : vkobase::name_text::marked(WithControlsShown(value));
}

// What reading a description file met besides its settings.
struct DescriptionLines {
    std::string fault;                 // the first line at fault, or none
    std::vector<std::string> unknown;  // the lines of keys no description has
};

DescriptionLines read_description(std::FILE* file, const std::string& name, configDict* description)
{
    using Setter = void (configDict::*)(const RWCString&);
    struct StringKey {
        const char* key;
        Setter set;
    };
    static const StringKey kStringKeys[] = {
        {"ref_name", &configDict::SetRefName},
        {"base_dir", &configDict::SetBaseDir},
        {"art_dir", &configDict::SetArtDir},
        {"table_dir", &configDict::SetTableDir},
        {"help_dir", &configDict::SetHelpDir},
        {"sound_dir", &configDict::SetSoundDir},
        {"bookmarkicon_dir", &configDict::SetBookmarkIconDir},
        {"refimage_dir", &configDict::SetRefImageDir},
        {"art_name", &configDict::SetArtName},
        {"table_name", &configDict::SetTableName},
        {"base_name", &configDict::SetBaseName},
        {"print_notice", &configDict::SetPrintNotice},
    };
    DescriptionLines met;
    const auto at_line = [&name](int number) {
        return name + " line " + std::to_string(number) + ": ";
    };
    int order_slot = 1;
    bool utf8 = false;
    int stopped = 0;
    const LineRead end = for_each_line(file, &stopped, [&](const std::string& line, int number) {
        if (met.fault.empty() && is_binary(line))
            met.fault = at_line(number) + "not a line of text";
        const std::vector<std::string> tokens = tokens_of(line);
        if (tokens.empty())
            return;
        const std::string& key = tokens[0];
        const std::string value = token_at(tokens, 1);
        for (const StringKey& string_key : kStringKeys) {
            if (key == string_key.key) {
                (description->*string_key.set)(value.c_str());
                return;
            }
        }
        if (key == dictfiles::kDescriptionTextKey) {
            utf8 = value == dictfiles::kDescriptionUtf8;
        } else if (key == dictfiles::kDescriptionLanguageKey) {
            description->SetLanguage(value);
        } else if (key == "sound_exist") {
            description->SetSoundExist(flag_value(value));
        } else if (key == "art_exist") {
            description->SetArtExist(flag_value(value));
        } else if (key == "search_text") {
            description->AddSearchType(value.c_str(), token_at(tokens, 2).c_str());
        } else if (const int part = part_of_key(key); part != 0) {
            // Order slots run from 1 to 11; a later part line still sets its strings.
            const int slot = order_slot <= kLastOrderSlot ? order_slot++ : -1;
            description->SetPart(slot, part, value.c_str(), token_at(tokens, 2).c_str());
        } else if (!is_binary(line)) {
            met.unknown.push_back(at_line(number) + "unknown key \"" + ShownExcerpt(key) + "\"");
        }
    });
    if (utf8 && !description->ref_name().isNull())
        description->SetRefName(utf8_name(description->ref_name().data()).c_str());
    if (utf8 && !description->print_notice().isNull())
        description->SetPrintNotice(utf8_name(description->print_notice().data()).c_str());
    if (met.fault.empty() && end == LineRead::kTooLong)
        met.fault =
            at_line(stopped) + "longer than " + std::to_string(kLongestSettingsLine) + " bytes";
    else if (met.fault.empty() && end == LineRead::kFailed)
        met.fault = at_line(stopped) + "cannot be read";
    return met;
}

// Why a description file did not open (error: the open's), in the words the messages of the
// other settings files use: what the name stands for, else the system's reason. A socket,
// which no open takes, is told as a FIFO or a device is.
std::string unreadable_reason(const std::string& path, ReadRefusal refusal, int error)
{
    if (refusal == ReadRefusal::kCannotOpen) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            refusal = ReadRefusal::kNotRegular;
        else
            return DescribeUnreadable(path, error);
    }
    return DescribeReadRefusal(refusal, error);
}

std::string decimal(long long value) { return std::to_string(value); }

// Why the description file name describes no dictionary the program can use (a line that
// is not text or cannot be read, a missing ref_name, base_name or search type), or "" when
// it does.
std::string description_problem(const std::string& name, const DescriptionLines& met,
                                const configDict& read)
{
    if (!met.fault.empty())
        return met.fault;
    if (read.ref_name().isNull())
        return name + ": no ref_name line (the dictionary's name)";
    if (read.base_name().isNull())
        return name + ": no base_name line (the name of its data files)";
    if (read.SearchNames().entries() == 0)
        return name + ": no search_text line (the searches it offers)";
    return std::string();
}

// The lines of unknown keys as the start-up warning lists them: a few, then how many more.
void add_unknown_keys(const std::vector<std::string>& unknown, std::vector<std::string>* listed)
{
    constexpr std::size_t kListed = 5;
    for (std::size_t i = 0; i < unknown.size() && i < kListed; ++i)
        listed->push_back(unknown[i]);
    if (unknown.size() > kListed)
        listed->push_back("and " + std::to_string(unknown.size() - kListed) +
                          " more lines of unknown keys");
}

} // namespace

int SettingsFiles::ReadDescriptions(RWOrdered* descriptions, const std::string& directory,
                                    std::vector<std::string>* unusable,
                                    std::vector<std::string>* unknownKeys, bool wholePaths)
{
    std::vector<std::string> names;
    std::error_code code;
    for (fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), code),
         end;
         !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, kDescriptionSuffix) == 0 &&
            !it->is_directory(code))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::map<std::string, std::string> file_of_reference;  // ref_name -> the file listed for it
    for (const std::string& name : names) {
        const std::string path = in_directory(directory, name);
        const std::string shown = ShownName(wholePaths ? path : name);
        ReadRefusal refusal = ReadRefusal::kNone;
        std::FILE* file = OpenFileToRead(path, &refusal);
        if (file == nullptr) {
            const int error = errno;
            // An unreadable file would only add a blank reference.
            if (unusable != nullptr)
                unusable->push_back(shown + ": cannot be read (" +
                                    unreadable_reason(path, refusal, error) + ")");
            continue;
        }
        auto* description = new configDict;
        description->InitSlots();
        description->SetDescriptionFile(path);
        const DescriptionLines met = read_description(file, shown, description);
        std::fclose(file);
        if (unusable != nullptr) {
            std::string problem = description_problem(shown, met, *description);
            if (problem.empty()) {
                const auto [listed, first] =
                    file_of_reference.try_emplace(description->ref_name().data(), name);
                if (!first)
                    problem = shown + ": the same ref_name as " +
                              ShownName(wholePaths ? in_directory(directory, listed->second)
                                                   : listed->second) +
                              " (" + listed->first + ")";
            }
            if (!problem.empty()) {
                unusable->push_back(problem);
                delete description;
                continue;
            }
        }
        if (unknownKeys != nullptr)
            add_unknown_keys(met.unknown, unknownKeys);
        descriptions->insert(description);
    }
    return 1;
}

int SettingsFiles::ReadPrefs(Prefs* prefs, const std::string& directory, std::string* why,
                             std::string* left)
{
    const std::string path = in_directory(directory, kPrefsFileName);
    if (NothingNamed(path))
        return 1;  // a first run: the defaults stand
    // A file written in place whose write was cut short is finished first; one that cannot
    // be is not read, so that no save writes over the copy that holds its settings. A link
    // that leads nowhere is there: the user keeps the file elsewhere.
    std::string failed;
    std::string leftNote;
    std::FILE* file = OpenSettingsToRead(path, &failed, &leftNote);
    if (left != nullptr)
        *left = leftNote;
    if (file == nullptr) {
        if (why != nullptr)
            *why = std::move(failed);
        return 0;
    }
    Prefs read = *prefs;
    int stopped = 0;
    const LineRead end = for_each_line(file, &stopped, [&](const std::string& line, int) {
        const std::vector<std::string> tokens = tokens_of(line);
        if (tokens.empty())
            return;
        const std::string& key = tokens[0];
        const std::string value = token_at(tokens, 1);
        if (key == "font_size")
            read.font_size = int_value(value);
        else if (key == "back_color")
            read.back_color = color_value(value);
        else if (key == "text_color")
            read.text_color = color_value(value);
        else if (key == "highlight_color")
            read.highlight_color = color_value(value);
        else if (key == "audio_color")
            read.audio_color = color_value(value);
        else if (key == "use_in_results")
            read.use_in_results = int_value(value);
        else if (key == "reference" && tokens.size() > 1)
            read.reference = value.c_str();
        else if (key == "search_type")
            read.search_type = int_value(value);
        else if (key == "search_mode")
            read.search_mode = int_value(value);
        else if (key == "selection_key")
            read.selection_key = value.c_str(); // empty: the user turned it off
    });
    const int error = errno;
    std::fclose(file);
    if (end != LineRead::kEnd) {
        // A line too long for any the writer makes, or a failed read.
        if (why != nullptr)
            *why = StoppedReading(end, stopped, error);
        return 0;
    }
    *prefs = read;
    return 1;
}

int SettingsFiles::ReadSets(DictionarySets* sets, const std::string& directory, std::string* why,
                            std::string* left)
{
    const std::string path = in_directory(directory, kSetsFileName);
    if (NothingNamed(path))
        return 1;  // the program's order, every dictionary searched, no group
    std::string failed;
    std::string leftNote;
    std::FILE* file = OpenSettingsToRead(path, &failed, &leftNote);
    if (left != nullptr)
        *left = leftNote;
    if (file == nullptr) {
        if (why != nullptr)
            *why = std::move(failed);
        return 0;
    }
    DictionarySets read;
    int stopped = 0;
    const LineRead end = for_each_line(file, &stopped, [&](const std::string& line, int) {
        const std::vector<std::string> tokens = tokens_of(line);
        if (tokens.size() < 2)
            return;
        const std::string& key = tokens[0];
        const std::string& value = tokens[1];
        if (key == "order")
            read.order.push_back(value);
        else if (key == "left_out")
            read.leftOut.push_back(value);
        else if (key == "group")
            // As the toolkit shows it, as the preferences made it; a direction control (the
            // file is the user's to edit) is shown, as in a dictionary's name.
            read.groups.push_back({vkobase::name_text::marked(WithControlsShown(value)), {}});
        else if (key == "member" && !read.groups.empty())
            read.groups.back().members.push_back(value);
    });
    const int error = errno;
    std::fclose(file);
    if (end != LineRead::kEnd) {
        if (why != nullptr)
            *why = StoppedReading(end, stopped, error);
        return 0;
    }
    *sets = std::move(read);
    return 1;
}

int SettingsFiles::WriteSets(const DictionarySets& sets, const std::string& directory,
                             std::string* why, std::string* parted)
{
    const auto line = [](const char* key, const std::string& name) {
        return std::string(key) + "=" + QuotedValue(vkobase::name_text::unmarked(name)) + "\n";
    };
    std::string text;
    for (const std::string& name : sets.order)
        text += line("order", name);
    for (const std::string& name : sets.leftOut)
        text += line("left_out", name);
    for (const DictionaryGroup& group : sets.groups) {
        text += line("group", group.name);
        for (const std::string& name : group.members)
            text += line("member", name);
    }
    return ReplaceFileContents(in_directory(directory, kSetsFileName), text, why, parted);
}

std::string QuotedValue(const std::string& value)
{
    const bool quoted = value.find_first_of(",=") != std::string::npos || value.rfind('"', 0) == 0;
    return quoted ? '"' + value + '"' : value;
}

int SettingsFiles::WritePrefs(const Prefs& prefs, const std::string& directory, std::string* why,
                              std::string* parted)
{
    const std::string path = in_directory(directory, kPrefsFileName);
    std::string text;
    text += "font_size=" + decimal(prefs.font_size) + "\n";
    text += "back_color=" + decimal(static_cast<std::int32_t>(prefs.back_color)) + "\n";
    text += "text_color=" + decimal(static_cast<std::int32_t>(prefs.text_color)) + "\n";
    text += "highlight_color=" + decimal(static_cast<std::int32_t>(prefs.highlight_color)) + "\n";
    text += "audio_color=" + decimal(static_cast<std::int32_t>(prefs.audio_color)) + "\n";
    text += "use_in_results=" + decimal(prefs.use_in_results) + "\n";
    text += "reference=" + QuotedValue(prefs.reference.data()) + "\n";
    text += "search_type=" + decimal(prefs.search_type) + "\n";
    text += "search_mode=" + decimal(prefs.search_mode) + "\n";
    text += "selection_key=" + QuotedValue(prefs.selection_key.data()) + "\n";

    return ReplaceFileContents(path, text, why, parted);
}
