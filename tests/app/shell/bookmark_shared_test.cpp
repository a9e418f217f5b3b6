// Tests of one "BookMark.kq" saved by two programs at once: two starts in one folder, one
// file mounted into the folders of two containers, or the host's file and a container that
// mounts it. Each program is a child process with a store
// loaded at its start, told step by step what to do; every save takes in what the other saved,
// so no bookmark is lost: the other's additions are kept, deletions made here stay deleted, and
// a deletion there is followed here. A save of a tree that nobody changed changes nothing,
// whatever the file held, and an entry the other program deleted stays alive for whoever still
// points to it.
#include "app/shell/bookmark_store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/child_process.h"
#include "../../support/file_size_limit.h"
#include "../../support/temp_dir.h"
#include "../support/mounted_file.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempDir;

constexpr char kRef[] = "Dict";
constexpr char kBlankFolder[] = "my bookmarks";

// The tree as its entries' places, sorted: "Animals/" for a folder, "Animals/ant" for a
// bookmark in it, "bee" at the top level.
std::string Places(const BookmarkStore& store)
{
    std::vector<std::string> places;
    std::vector<std::pair<const BMItem*, std::string>> pending;
    for (const auto& entry : store.TopLevel())
        pending.emplace_back(entry.get(), "");
    while (!pending.empty()) {
        const auto [entry, in] = pending.back();
        pending.pop_back();
        places.push_back(in + entry->name + (entry->isFolder ? "/" : ""));
        for (const auto& child : entry->children)
            pending.emplace_back(child.get(), in + entry->name + "/");
    }
    std::sort(places.begin(), places.end());
    std::string out;
    for (const std::string& place : places)
        out += (out.empty() ? "" : " ") + place;
    return out;
}

BMItem* Find(const BookmarkStore& store, const std::string& name)
{
    std::vector<BMItem*> pending;
    for (const auto& entry : store.TopLevel())
        pending.push_back(entry.get());
    while (!pending.empty()) {
        BMItem* entry = pending.back();
        pending.pop_back();
        if (entry->name == name)
            return entry;
        for (const auto& child : entry->children)
            pending.push_back(child.get());
    }
    return nullptr;
}

// A step of the script: which program ("A" or "B") does what.
struct Step {
    char program;
    std::string action;  // "add <word>", "add <folder>/<word>", "folder <name>", "delete <name>", "look"
};

// Carries out action on store; answers whether it changed what it should.
bool Carry(BookmarkStore& store, const std::string& action)
{
    std::istringstream words(action);
    std::string verb;
    std::string what;
    words >> verb >> what;
    if (verb == "look")
        return true;
    if (verb == "folder")
        return store.AddFolder(nullptr, what) != nullptr;
    if (verb == "delete") {
        BMItem* entry = Find(store, what);
        if (entry != nullptr)
            store.DeleteItem(entry);
        return entry != nullptr;
    }
    const std::size_t slash = what.find('/');
    BMItem* folder = slash == std::string::npos ? nullptr : Find(store, what.substr(0, slash));
    if (slash != std::string::npos && folder == nullptr)
        return false;
    return store.AddBookmark(folder, slash == std::string::npos ? what : what.substr(slash + 1), kRef) != nullptr;
}

// One program: a child with its store loaded from folder (with shared mounted over its file,
// when given), which carries out each action it reads from its pipe and answers with its tree.
class Program {
public:
    Program(const std::string& folder, const std::string& shared)
    {
        int orders[2];
        int answers[2];
        if (pipe(orders) != 0 || pipe(answers) != 0)
            return;
        itsChild = fork();
        if (itsChild == 0) {
            close(orders[1]);
            close(answers[0]);
            // The other programs' pipes are theirs: a copy held here would keep them waiting.
            for (const int fd : parentEnds())
                close(fd);
            if (!shared.empty())
                if (const int problem = tavlintest::MountOver(shared, folder + "/" + kBookmarkFileName); problem != 0)
                    _exit(problem);
            BookmarkStore store;
            const bool loaded = store.Load(folder) == 1;
            std::FILE* in = fdopen(orders[0], "r");
            char line[256];
            while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
                std::string action(line);
                action.pop_back();
                const bool done = loaded && Carry(store, action) && !store.HasUnsavedChanges();
                const std::string answer = (done ? "" : "not done: " + store.SaveProblem() + " ") + Places(store) + "\n";
                if (write(answers[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
                    _exit(1);
            }
            _exit(0);
        }
        close(orders[0]);
        close(answers[1]);
        itsOrders = orders[1];
        itsAnswers = fdopen(answers[0], "r");
        parentEnds().push_back(orders[1]);
        parentEnds().push_back(answers[0]);
    }
    ~Program()
    {
        Stop();
        if (itsAnswers != nullptr) {
            forget(fileno(itsAnswers));
            std::fclose(itsAnswers);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Carries out action; answers the program's tree after it, or why the program stopped.
    std::string Do(const std::string& action)
    {
        const std::string line = action + "\n";
        char answer[4096];
        if (itsAnswers == nullptr || write(itsOrders, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            std::fgets(answer, sizeof answer, itsAnswers) == nullptr)
            return "<the program ended: " + std::to_string(Stop()) + ">";
        std::string tree(answer);
        tree.pop_back();
        return tree;
    }
    // Ends the program; answers its exit status.
    int Stop()
    {
        if (itsOrders >= 0) {
            forget(itsOrders);
            close(itsOrders);
        }
        itsOrders = -1;
        if (itsChild > 0)
            itsStatus = test_support::ExitStatusOf(itsChild);
        itsChild = -1;
        return itsStatus;
    }

private:
    // The ends of the pipes that the test keeps, of every program running.
    static std::vector<int>& parentEnds()
    {
        static std::vector<int> ends;
        return ends;
    }
    static void forget(int fd)
    {
        auto& ends = parentEnds();
        ends.erase(std::remove(ends.begin(), ends.end(), fd), ends.end());
    }

    pid_t itsChild = -1;
    int itsOrders = -1;
    std::FILE* itsAnswers = nullptr;
    int itsStatus = -1;
};

struct Script {
    const char* why;
    const char* file;  // the file both programs start with; none: no file
    std::vector<Step> steps;
    const char* places;  // of the file at the end
};

std::vector<Step> TurnsAdding(int each)
{
    std::vector<Step> steps;
    for (int i = 1; i <= each; ++i) {
        steps.push_back({'A', "add a" + std::to_string(i)});
        steps.push_back({'B', "add b" + std::to_string(i)});
    }
    return steps;
}

TEST(BookmarkShared, TwoProgramsSavingOneFileLoseNoBookmark)
{
    const Script scripts[] = {
        {"two programs add five bookmarks each, in turns", nullptr, TurnsAdding(5),
         "a1 a2 a3 a4 a5 b1 b2 b3 b4 b5"},
        {"a bookmark deleted by one is deleted for both", "Dict:<>:cat\nDict:<>:dog\n",
         {{'A', "delete cat"}, {'B', "add emu"}, {'A', "add fox"}}, "dog emu fox"},
        {"a folder made by one takes the other's bookmarks", nullptr,
         {{'A', "folder Animals"}, {'A', "add Animals/ant"}, {'B', "add bee"}, {'B', "add Animals/cow"},
          {'A', "add Animals/dog"}},
         "Animals/ Animals/ant Animals/cow Animals/dog bee"},
        {"a folder deleted by one comes back with what the other had added to it", "<>:Animals:<>\nDict:Animals:cat\n",
         {{'A', "add Animals/dog"}, {'B', "delete Animals"}, {'A', "add eel"}}, "Animals/ Animals/dog eel"},
        {"a folder deleted by one stays for what the other adds to it after", "<>:Animals:<>\nDict:Animals:cat\n",
         {{'B', "delete Animals"}, {'A', "add Animals/dog"}, {'B', "add eel"}}, "Animals/ Animals/dog eel"},
    };
    // Where the two programs are: in one folder; in two containers that mount one file into
    // their folders; on the host that keeps the file and in a container that mounts it.
    enum class Where { kOneFolder, kTwoContainers, kHostAndContainer };
    const std::pair<Where, const char*> places[] = {
        {Where::kOneFolder, "one folder: "},
        {Where::kTwoContainers, "one file mounted into two folders: "},
        {Where::kHostAndContainer, "the host's file mounted into a container's folder: "},
    };
    for (const auto& [where, what] : places) {
        for (const Script& script : scripts) {
            SCOPED_TRACE(what + std::string(script.why));
            const bool mounted = where != Where::kOneFolder;
            TempDir first;
            TempDir second;
            TempDir shared;
            std::string sharedFile;
            if (mounted) {
                // Each container has a file of its own under the mount.
                sharedFile = shared.path() + "/" + kBookmarkFileName;
                shared.write(kBookmarkFileName, script.file != nullptr ? script.file : "");
                first.write(kBookmarkFileName, "Dict:<>:under-the-mount\n");
                fs::create_directories(second.path() + "/" + kBlankFolder);
                second.write(std::string(kBlankFolder) + "/" + kBookmarkFileName, "Dict:<>:under-the-mount\n");
            } else if (script.file != nullptr) {
                first.write(kBookmarkFileName, script.file);
            }
            const bool host = where == Where::kHostAndContainer;
            Program a(host ? shared.path() : first.path(), host ? "" : sharedFile);
            // The second container's folder has a blank in its name, as the mount tables
            // write it escaped.
            Program b(mounted ? second.path() + "/" + kBlankFolder : first.path(), sharedFile);
            // Both have read the file before either changes it.
            for (Program* program : {&a, &b})
                if (program->Do("look").rfind("<the program ended: ", 0) == 0) {
                    const int status = program->Stop();
                    SKIP_WITHOUT_MOUNTS(status);
                    FAIL() << "a program ended: " << status;
                }
            for (const Step& step : script.steps) {
                const std::string tree = (step.program == 'A' ? a : b).Do(step.action);
                EXPECT_EQ(tree.find("not done"), std::string::npos) << step.program << ": " << step.action;
            }
            EXPECT_EQ(a.Stop(), 0);
            EXPECT_EQ(b.Stop(), 0);
            BookmarkStore file;
            ASSERT_EQ(file.Load(mounted ? shared.path() : first.path()), 1);
            EXPECT_EQ(Places(file), script.places);
            if (mounted) {
                EXPECT_EQ(first.read(kBookmarkFileName), "Dict:<>:under-the-mount\n");
                EXPECT_EQ(second.read(std::string(kBlankFolder) + "/" + kBookmarkFileName),
                          "Dict:<>:under-the-mount\n");
            }
        }
    }
}

TEST(BookmarkShared, ASaveOfAnUnchangedTreeChangesNothingWhateverTheFileHeld)
{
    std::string deep;
    std::string path;
    for (int depth = 1; depth <= BookmarkStore::kDeepestFolder + 2; ++depth) {
        path += (path.empty() ? "" : "/") + std::string("f") + std::to_string(depth);
        deep += "<>:" + path + ":<>\n";
    }
    deep += "Dict:" + path + ":deepest\nDict:<>:top\n";
    const struct {
        const char* why;
        std::string file;
    } cases[] = {
        {"a stale path inside a moved folder", "<>:A:<>\n<>:A/B:<>\nDict:Old/B:word\n"},
        {"a line whose folder comes after it", "Dict:Later:word\n<>:Later:<>\n"},
        {"lines that name no entry", "Dict:<>:\nnot a line of entries\n\x01\x02\nDict:<>:word\n"},
        {"the same bookmark twice, a comment, blank lines", "Dict:<>:word\n; a comment\n\nDict:<>:word\n"},
        {"a byte-order mark and CR LF line ends", "\xEF\xBB\xBF<>:A:<>\r\nDict:A:word\r\n"},
        {"folders nested deeper than the store keeps", deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write(kBookmarkFileName, c.file);
        BookmarkStore a;
        BookmarkStore b;
        ASSERT_EQ(a.Load(dir.path()), 1);
        ASSERT_EQ(b.Load(dir.path()), 1);
        ASSERT_EQ(a.Save(), 1) << a.SaveProblem();
        const std::string saved = dir.read(kBookmarkFileName);
        ASSERT_EQ(b.Save(), 1) << b.SaveProblem();
        EXPECT_EQ(dir.read(kBookmarkFileName), saved);
        EXPECT_EQ(Places(b), Places(a));
        EXPECT_EQ(b.UnreadLines().size(), a.UnreadLines().size());
    }
}

TEST(BookmarkShared, ASaveTakesWhatAnotherProgramWroteIntoTheTreeShownAndKeepsTheRest)
{
    // Another program rewrote the file since this store read it. The next save here takes its
    // changes in: its bookmarks are in the tree shown here, each as often as it wrote it, a
    // bookmark it deleted once of two goes once here, and its lines that are no entries (one
    // naming no word, one too deep for the tree) stay in the file.
    std::string tooDeep = "Dict:";
    for (int depth = 1; depth <= BookmarkStore::kDeepestFolder + 1; ++depth)
        tooDeep += (depth == 1 ? "f" : "/f") + std::to_string(depth);
    tooDeep += ":word";
    struct Case {
        const char* why;
        std::string read;    // the file when this store read it
        std::string written; // the file as the other program left it
        const char* tree;    // here, once "zed" is added and saved
        std::string kept;    // a line the file still holds
    };
    const Case cases[] = {
        {"a bookmark added there", "", "Dict:<>:bee\n", "bee zed", "Dict:<>:bee"},
        {"a bookmark added twice there", "", "Dict:<>:bee\nDict:<>:bee\n", "bee bee zed",
         "Dict:<>:bee"},
        {"one of two same bookmarks deleted there", "Dict:<>:cat\nDict:<>:cat\n", "Dict:<>:cat\n",
         "cat zed", "Dict:<>:cat"},
        {"a line naming no word written there", "Dict:<>:cat\n",
         "Dict:<>:cat\nnot a line of entries\n", "cat zed", "not a line of entries"},
        {"a line too deep for the tree written there", "", tooDeep + "\n", "zed", tooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write(kBookmarkFileName, c.read);
        BookmarkStore here;
        ASSERT_EQ(here.Load(dir.path()), 1);
        dir.write(kBookmarkFileName, c.written);
        ASSERT_NE(here.AddBookmark(nullptr, "zed", kRef), nullptr);
        EXPECT_FALSE(here.HasUnsavedChanges()) << here.SaveProblem();
        EXPECT_EQ(Places(here), c.tree);
        const std::string file = "\n" + dir.read(kBookmarkFileName);
        EXPECT_NE(file.find("\n" + c.kept + "\n"), std::string::npos) << file;
        BookmarkStore reread;
        ASSERT_EQ(reread.Load(dir.path()), 1);
        EXPECT_EQ(Places(reread), c.tree);
    }
}

TEST(BookmarkShared, AnEntryTheOtherProgramDeletedStaysAliveForWhoeverPointsToIt)
{
    TempDir dir;
    dir.write(kBookmarkFileName, "<>:Animals:<>\nDict:Animals:cat\nDict:<>:dog\n");
    BookmarkStore here;
    BookmarkStore there;
    ASSERT_EQ(here.Load(dir.path()), 1);
    ASSERT_EQ(there.Load(dir.path()), 1);
    // The organiser here shows Animals and cat; the other program deletes the folder.
    BMItem* animals = Find(here, "Animals");
    BMItem* cat = Find(here, "cat");
    BMItem* dog = Find(here, "dog");
    ASSERT_NE(cat, nullptr);
    there.DeleteItem(Find(there, "Animals"));
    ASSERT_FALSE(there.HasUnsavedChanges());
    ASSERT_NE(here.AddBookmark(nullptr, "emu", kRef), nullptr);
    EXPECT_EQ(Places(here), "dog emu");
    // What the organiser may still do with them changes nothing, and touches no freed entry.
    EXPECT_EQ(here.FindByNumber(cat->number), nullptr);
    EXPECT_EQ(here.AddBookmark(animals, "ant", kRef), nullptr);
    EXPECT_EQ(here.AddFolder(animals, "Birds"), nullptr);
    EXPECT_FALSE(here.MoveItem(nullptr, animals, dog));
    EXPECT_FALSE(here.MoveItem(animals, nullptr, cat));
    here.DeleteItem(cat);
    here.DeleteItem(animals);
    EXPECT_EQ(cat->name, "cat");
    EXPECT_EQ(Places(here), "dog emu");
    BookmarkStore file;
    ASSERT_EQ(file.Load(dir.path()), 1);
    EXPECT_EQ(Places(file), "dog emu");
}

TEST(BookmarkShared, WhatASaveTookInBeforeItsWriteFailedIsTakenInOnce)
{
    // The other program's bookmark is taken into the tree by a save that then cannot write
    // (the disk is full); the next save writes it once, beside the one added here.
    TempDir dir;
    dir.write(kBookmarkFileName, "Dict:<>:alpha\n");
    const std::string added(300, 'g');
    const int status = test_support::WithFileSizeLimit(100, [&] {
        BookmarkStore store;
        if (store.Load(dir.path()) != 1)
            return 10;
        dir.write(kBookmarkFileName, "Dict:<>:alpha\nDict:<>:beta\n");
        if (store.AddBookmark(nullptr, added, kRef) == nullptr)
            return 11;
        if (store.Save() != 0)
            return 12;
        if (!test_support::LiftFileSizeLimit() || store.Save() != 1)
            return 13;
        return 0;
    });
    ASSERT_EQ(status, 0);
    BookmarkStore saved;
    ASSERT_EQ(saved.Load(dir.path()), 1);
    EXPECT_EQ(Places(saved), "alpha beta " + added) << dir.read(kBookmarkFileName);
}

} // namespace
