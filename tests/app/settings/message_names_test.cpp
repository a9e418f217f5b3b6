// message_names_test.cpp: every file name a message of the program or its libraries holds
// goes through the one function that marks names (ShownName, vkobase::name_text::marked, or
// ShownFileProblem and ShownExcerpt, which call it). The sources are read as text: in each
// statement that builds a sentence (a string literal with a blank, maybe a "%s" format), a value
// whose name says it holds a path or a file's name (path, file, folder, dir, name), joined to
// the text with '+' or handed to the format, must be inside a marking call, or held in a
// variable whose name begins with "shown" (a name marked already). The table below lists the
// few statements that join such a value for another reason, each with why; an entry that no
// longer matches fails the test too, so the table stays true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of the program and of the libraries whose texts reach the user. The engine's
// texts are not among them: they are marked where the program puts them into a message
// (ShownFileProblem).
const char* const kFolders[] = {"app", "frm", "help", "platform/vkobase/src", "platform/win32",
                                "ruk"};

// Statements that join a value named like a path for another reason.
struct Known {
    const char* file;     // the source, from the top of the tree
    const char* fragment; // a part of the statement, blanks as in the source's tokens
    const char* why;
};
const Known kKnown[] = {
    {"app/settings/settings_files.cpp", "return name + \" line \"",
     "name is the description's name as shown, marked by the caller"},
    {"app/settings/settings_files.cpp", "return name + \": no ref_name line",
     "name is the description's name as shown, marked by the caller"},
    {"app/settings/settings_files.cpp", "return name + \": no base_name line",
     "name is the description's name as shown, marked by the caller"},
    {"app/settings/settings_files.cpp", "return name + \": no search_text line",
     "name is the description's name as shown, marked by the caller"},
    {"app/settings/file_replace.cpp", "\"\\n\" + file + \": \" + why",
     "file is the settings file's own name, a constant of the program (Pref.kq)"},
    {"app/shell/main_ref_win_references.cpp", "text += \"\\n\" + name + \": \" + ShownFileProblem",
     "name is the dictionary's name (ref_name), not a file's"},
    {"platform/vkobase/src/dm.cpp", "\"About \" + name", "name is the program's name"},
    {"app/shell/set_search.cpp", "( name + \" (\" + std :: to_string ( memberAll )",
     "name is a dictionary's name (ref_name) heading its hits in a list, not a file's"},
    {"app/settings/dictionary_sets.cpp", "\"\\\"\" + name + \"\\\" names a set already.\"",
     "name is the group's name the user typed, not a file's"},
    {"app/settings/dictionary_sets.cpp", "\"\\\"\" + name + \"\\\" is a dictionary's name.\"",
     "name is the group's name the user typed, not a file's"},
    {"app/pages/search_notebook.cpp", "names += ( names . empty ( ) ? \"\" : \", \" ) + name",
     "name is a dictionary's name (ref_name, marked when it needs it), not a file's"},
    {"app/display/entry_key_table.cpp", "+ FileFault (",
     "FileFault words the problem with the file it names marked (ProblemFileOf)"},
    {"app/shell/dictionary_places.cpp", "+ kHiddenFileName +",
     "the hidden list's own name, a constant of the program (Hidden.kq)"},
    {"app/shell/program_start.cpp", "\"TavlinCD cannot open the display",
     "said on the terminal only: with no display there is no box"},
    {"app/shell/program_start.cpp", "text + \" \" + name , text",
     "the terminal's text; the box's, beside it, marks the name"},
    {"app/shell/program_start.cpp", "problem -> plain = said + folder",
     "the terminal's text; the box's (shown) marks the folder"},
    {"app/shell/bookmark_menus.cpp", "entry . name . c_str ( )",
     "a bookmark's name is the word it keeps, not a file's"},
    {"platform/vkobase/src/font_config.cpp", "+ kFontDirsXml +",
     "the font configuration's text, never shown"},
    {"platform/vkobase/src/font_config.cpp", "header += \" dir \" + dir",
     "the font record's header, never shown"},
    {"platform/vkobase/src/font_config.cpp", "header += \" cachedir \" + dir",
     "the font record's header, never shown"},
};

bool is_marking_call(const std::string& name)
{
    return name == "ShownName" || name == "marked" || name == "ShownFileProblem" ||
           name == "ShownExcerpt";
}

// Whether an identifier names a path or a file's name.
bool names_a_path(std::string id)
{
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (id.rfind("shown", 0) == 0)
        return false;
    return id == "name" || id.find("path") != std::string::npos ||
           id.find("file") != std::string::npos || id.find("folder") != std::string::npos ||
           id.find("dir") != std::string::npos;
}

// Members that give a string's own text or other facts about it.
bool is_accessor(const std::string& id)
{
    return id == "c_str" || id == "data" || id == "string" || id == "str" || id == "native";
}

enum class Kind { kLiteral, kIdent, kPunct };
struct Token {
    Kind kind;
    std::string text;
};

// The source without its comments, cut into statements (at ';', '{' and '}') of tokens.
std::vector<std::vector<Token>> statements_of(const std::string& src)
{
    std::vector<std::vector<Token>> out(1);
    std::size_t i = 0;
    const auto punct = [&](std::string text) { out.back().push_back({Kind::kPunct, text}); };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            i = i == std::string::npos ? src.size() : i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            i = i == std::string::npos ? src.size() : i + 2;
        } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
            const std::size_t open = src.find('(', i);
            const std::string end = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t close = src.find(end, open);
            out.back().push_back({Kind::kLiteral, src.substr(open + 1, close - open - 1)});
            i = close + end.size();
        } else if (c == '"' || c == '\'') {
            std::string text;
            std::size_t j = i + 1;
            while (j < src.size() && src[j] != c) {
                if (src[j] == '\\' && j + 1 < src.size())
                    text += src[j++];
                text += src[j++];
            }
            if (c == '"')
                out.back().push_back({Kind::kLiteral, text});
            else
                punct("'c'");
            i = j + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < src.size() &&
                   (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '_'))
                ++j;
            out.back().push_back({Kind::kIdent, src.substr(i, j - i)});
            i = j;
        } else if (std::isspace(static_cast<unsigned char>(c)) ||
                   std::isdigit(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';' || c == '{' || c == '}') {
            out.emplace_back();
            ++i;
        } else if (src.compare(i, 2, "->") == 0 || src.compare(i, 2, "::") == 0 ||
                   src.compare(i, 2, "+=") == 0) {
            punct(src.substr(i, 2));
            i += 2;
        } else {
            punct(std::string(1, c));
            ++i;
        }
    }
    return out;
}

std::string joined(const std::vector<Token>& tokens)
{
    std::string text;
    for (const Token& t : tokens) {
        if (!text.empty())
            text += ' ';
        text += t.kind == Kind::kLiteral ? "\"" + t.text + "\"" : t.text;
    }
    return text;
}

// The index after the group that opens at tokens[at] ('(' or '['), or tokens.size().
std::size_t after_group(const std::vector<Token>& tokens, std::size_t at)
{
    int depth = 0;
    for (std::size_t k = at; k < tokens.size(); ++k) {
        const std::string& t = tokens[k].text;
        if (tokens[k].kind != Kind::kPunct)
            continue;
        depth += t == "(" || t == "[" ? 1 : t == ")" || t == "]" ? -1 : 0;
        if (depth == 0)
            return k + 1;
    }
    return tokens.size();
}

bool is_punct(const std::vector<Token>& tokens, std::size_t at, const char* text)
{
    return at < tokens.size() && tokens[at].kind == Kind::kPunct && tokens[at].text == text;
}

// The values named like paths that a statement joins to its text unmarked: each as the
// identifier that names it.
std::vector<std::string> unmarked_paths(const std::vector<Token>& tokens)
{
    std::vector<std::string> found;
    bool sentence = false;
    for (const Token& t : tokens)
        sentence = sentence || (t.kind == Kind::kLiteral && t.text.find(' ') != std::string::npos);
    if (!sentence)
        return found;
    // For each open group: the identifier called, and whether a "%s" format is among its
    // arguments.
    struct Open {
        std::string callee;
        bool formats = false;
    };
    std::vector<Open> open;
    for (std::size_t k = 0; k < tokens.size();) {
        const Token& t = tokens[k];
        if (t.kind == Kind::kPunct && (t.text == "(" || t.text == "[")) {
            Open group;
            if (k > 0 && tokens[k - 1].kind == Kind::kIdent)
                group.callee = tokens[k - 1].text;
            const std::size_t end = after_group(tokens, k);
            for (std::size_t j = k + 1; j < end; ++j)
                group.formats = group.formats || (tokens[j].kind == Kind::kLiteral &&
                                                  tokens[j].text.find("%s") != std::string::npos &&
                                                  tokens[j].text.find(' ') != std::string::npos);
            open.push_back(group);
            ++k;
            continue;
        }
        if (t.kind == Kind::kPunct && (t.text == ")" || t.text == "]")) {
            if (!open.empty())
                open.pop_back();
            ++k;
            continue;
        }
        if (t.kind != Kind::kIdent ||
            (k > 0 && (is_punct(tokens, k - 1, ".") || is_punct(tokens, k - 1, "->") ||
                       is_punct(tokens, k - 1, "::")))) {
            ++k;
            continue;
        }
        // A value: identifiers joined by '.', '->' and '::', each maybe called or indexed.
        const std::size_t start = k;
        std::string deciding, first = t.text;
        std::size_t end = k;
        while (end < tokens.size() && tokens[end].kind == Kind::kIdent) {
            const std::string& id = tokens[end].text;
            ++end;
            while (is_punct(tokens, end, "(") || is_punct(tokens, end, "["))
                end = after_group(tokens, end);
            if (!is_accessor(id))
                deciding = id;
            if (is_punct(tokens, end, ".") || is_punct(tokens, end, "->") ||
                is_punct(tokens, end, "::"))
                ++end;
            else
                break;
        }
        bool inside_marking = is_marking_call(first);
        for (const Open& group : open)
            inside_marking = inside_marking || is_marking_call(group.callee);
        const bool joined_by_plus = (start > 0 && (is_punct(tokens, start - 1, "+") ||
                                                   is_punct(tokens, start - 1, "+="))) ||
                                    is_punct(tokens, end, "+");
        const bool formatted = !open.empty() && open.back().formats && start > 0 &&
                               is_punct(tokens, start - 1, ",") &&
                               (is_punct(tokens, end, ",") || is_punct(tokens, end, ")"));
        if (!inside_marking && (joined_by_plus || formatted) && names_a_path(deciding))
            found.push_back(deciding);
        // The calls' arguments are values of their own: look inside them.
        k = start + 1;
    }
    return found;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MessageNames, EveryFileNameInAMessageIsMarked)
{
    const fs::path root = TAVLIN_SOURCE_DIR;
    std::vector<int> used(std::size(kKnown), 0);
    std::vector<std::string> unmarked;
    int files = 0;
    for (const char* folder : kFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            ++files;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            for (const std::vector<Token>& statement : statements_of(read_file(entry.path()))) {
                const std::vector<std::string> paths = unmarked_paths(statement);
                if (paths.empty())
                    continue;
                const std::string text = joined(statement);
                bool known = false;
                for (std::size_t i = 0; i < std::size(kKnown); ++i) {
                    if (file == kKnown[i].file &&
                        text.find(kKnown[i].fragment) != std::string::npos) {
                        known = true;
                        ++used[i];
                    }
                }
                if (!known)
                    unmarked.push_back(file + ": " + paths.front() + " in: " + text.substr(0, 240));
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found under " << root;
    for (const std::string& place : unmarked)
        ADD_FAILURE() << "a name put into a message unmarked (ShownName, name_text::marked): "
                      << place;
    for (std::size_t i = 0; i < std::size(kKnown); ++i)
        EXPECT_GT(used[i], 0) << "the table's entry matches nothing: " << kKnown[i].file << ": "
                              << kKnown[i].fragment;
}

// The reading itself, on statements written for it: what it takes for a name joined by hand,
// and what it leaves.
TEST(MessageNames, TheReadingTellsMarkedNamesFromUnmarkedOnes)
{
    struct Case {
        const char* statement;
        bool unmarked;
    };
    const Case cases[] = {
        {"why = \"The file \" + path + \" cannot be read.\";", true},
        {"show(\"The help file \" + v.file_path + \" has no topics.\");", true},
        {"text += \"\\n\" + description->base_dir().data() + \" is gone\";", true},
        {"post(\"Cannot open %s now.\", spec->name);", true},
        {"post(\"Cannot open %s now.\", path.c_str());", true},
        {"why = \"The file \" + ShownName(path) + \" cannot be read.\";", false},
        {"why = \"The file \" + vkobase::name_text::marked(v.file_path) + \" is gone.\";", false},
        {"post(\"Cannot open %s now.\", ShownName(spec->name).c_str());", false},
        {"why = \"The file \" + shownFile + \" cannot be read.\";", false},
        {"why = \"The file \" + ShownName(directory + \"/\" + name) + \" is gone.\";", false},
        {"why = \"a folder of \" + std::to_string(path.size()) + \" bytes\";", false},
        {"full = directory + \"/\" + name;", false},
        {"why = \"The word \" + word + \" is not here.\";", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto statements = statements_of(c.statement);
        bool found = false;
        for (const auto& s : statements)
            found = found || !unmarked_paths(s).empty();
        EXPECT_EQ(found, c.unmarked);
    }
}

} // namespace
