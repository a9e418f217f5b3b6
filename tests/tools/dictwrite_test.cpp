// Tests of the dictwrite program and its manual page: the help names the page, the page's
// example writes a dictionary that answers as the page says, and the page documents
// exactly the index codes the engine has.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/keytable.h"
#include "engine/resultlist.h"
#include "engine/wordindex.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

struct Finished {
    int status = -1;   // the exit status; -1 when the program did not end by itself
    std::string out;
    std::string err;
};

// Runs dictwrite with arguments (quoted for the shell), its standard error into a file of dir.
Finished RunDictwrite(const test_support::TempDir& dir, const std::vector<std::string>& arguments)
{
    std::string command = "'" DICTWRITE_PROGRAM "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " 2>'" + dir.path() + "/stderr'";
    Finished run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.out += buffer;
    const int status = ::pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.err = dir.read("stderr");
    return run;
}

std::string ManualPage()
{
    std::ifstream in(DICTWRITE_MANUAL);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the manual page's section title, up to the next section.
std::vector<std::string> Section(const std::string& page, const std::string& title)
{
    std::vector<std::string> lines;
    std::istringstream in(page);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0)
            inside = line == ".SH " + title;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

TEST(Dictwrite, CommandLine_HelpNamesTheManualPageAndAWrongLineIsTold)
{
    test_support::TempDir dir;
    struct Case {
        const char* why;
        std::vector<std::string> arguments;
        int status;
        const char* out;   // a piece of standard output, or "" for none
        const char* err;   // a piece of standard error, or "" for none
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, "man dictwrite", ""},
        {"no arguments", {}, 2, "", "usage: dictwrite <source.txt> <output base path>"},
        {"one argument", {"words.txt"}, 2, "", "dictwrite --help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Finished run = RunDictwrite(dir, c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (*c.out == 0)
            EXPECT_EQ(run.out, "");
        else
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (*c.err == 0)
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(RunDictwrite(dir, {"--help"}).out.rfind("usage: dictwrite", 0), 0u);
}

// The source of the page's example is a source dictwrite writes, and the dictionary answers
// the rhyme search as the page says and holds the texts it quotes, the tilde written with its
// escape as the one-character escape and the tilde.
TEST(Dictwrite, ManualPageExample_WritesADictionaryThatAnswersAsThePageSays)
{
    test_support::TempDir dir;
    std::string source;
    bool inside = false;
    for (const std::string& line : Section(ManualPage(), "EXAMPLES")) {
        if (line.rfind("# ", 0) == 0)
            inside = true;
        else if (line == ".RE")
            inside = false;
        if (!inside)
            continue;
        // The page writes a backslash as \e.
        std::string unescaped = line;
        for (std::size_t at = unescaped.find("\\e"); at != std::string::npos;
             at = unescaped.find("\\e", at + 1))
            unescaped.erase(at + 1, 1);
        source += unescaped + "\n";
    }
    ASSERT_NE(source.find("entry cat"), std::string::npos) << source;
    dir.write("pets.txt", source);
    const Finished run = RunDictwrite(dir, {dir.path() + "/pets.txt", dir.path() + "/pets"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("2 entries: ", 0), 0u) << run.out;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/pets").c_str()), 0);
    ResultList list;
    friends_search(test_support::asked_state(), &list, "cat", "rh", kBlockSize);
    std::vector<std::string> rhymes;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        char word[kWordBufferSize];
        get_word(test_support::asked_state(), word, sizeof word, cursor.value(), kBlockSize);
        rhymes.push_back(word);
    }
    EXPECT_EQ(rhymes, (std::vector<std::string>{"cat", "hat"}));
    struct Quoted {
        const char* entry;
        const char* text; // as the data file holds it
    };
    const Quoted quoted[] = {{"cat", "a small domesticated feline; ~s purr"},
                             {"hat", "the sign \x10~ in a text, not the word"}};
    for (const Quoted& q : quoted) {
        SCOPED_TRACE(q.entry);
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), q.entry, kBlockSize);
        ASSERT_NE(position, 0u);
        const std::string text(entry_text(test_support::asked_state(), position, kBlockSize),
                               entry_length(test_support::asked_state(), position, kBlockSize));
        EXPECT_NE(text.find(q.text), std::string::npos) << text;
    }
    for (const char* code : {"df", "tr"}) {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        EXPECT_TRUE(find_descriptor(test_support::asked_state(), code, &start, &end))
            << code << ", which its description names";
    }
    close_data_files(test_support::asked_state());
}

// Every index code the page explains is one the engine searches or keeps, and the engine
// has no other.
TEST(Dictwrite, ManualPage_ExplainsEveryIndexCodeOfTheEngine)
{
    std::set<std::string> documented;
    bool term = false;
    for (const std::string& line : Section(ManualPage(), "INDEX CODES")) {
        if (term && line.rfind(".B ", 0) == 0) {
            std::istringstream codes(line.substr(3));
            for (std::string code; codes >> code;)
                documented.insert(code);
        }
        term = line == ".TP";
    }
    std::set<std::string> engine;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            if (const std::string code{a, b}; lookup_routine(code.c_str()) != nullptr)
                engine.insert(code);
    EXPECT_EQ(documented, engine);
}

} // namespace
