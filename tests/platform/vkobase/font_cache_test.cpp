// The fonts of a starting program while another process rebuilds a font cache: fontconfig
// scans a folder whose cache is out of date under a lock on that cache, and the other process
// holds the lock for as long as its own scan takes (fc-cache after fonts were installed, on a
// loaded machine for minutes). The program's fonts must be ready without waiting for it, and
// be the fonts now installed. Everything runs under a private font root in the test's folder
// (FONTCONFIG_SYSROOT), so even a wrong program reads and writes no cache outside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <fontconfig/fontconfig.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vkobase/font.h"

#include "../../support/temp_dir.h"
#include "child_group.h"
#include "test_deadline.h"

namespace {

namespace fs = std::filesystem;

// An installed font file to copy, or "" when there is none.
std::string AnInstalledFont()
{
    std::error_code ignored;
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ignored), end; it != end;
         it.increment(ignored))
        if (it->path().extension() == ".ttf")
            return it->path().string();
    return "";
}

// The private root in the test's folder: its /var/cache/fontconfig holds the shared caches;
// the user's fonts folder (the only fonts) and cache folder are in the test's folder too.
// fontconfig lists a folder under the root but reads the font files in it by their names
// without the root, so the user's data folder is there both ways, under the root by a link.
class FontRoot {
public:
    FontRoot()
    {
        fs::create_directories(SharedCaches());
        fs::create_directories(Root() + path());
        AddDataFolder("data");
    }
    const std::string& path() const { return itsDir.path(); }
    std::string Root() const { return path() + "/root"; }
    std::string Fonts(const std::string& data = "data") const { return path() + "/" + data + "/fonts"; }
    std::string SharedCaches() const { return Root() + "/var/cache/fontconfig"; }
    // Where the start remembers its last check that passed, as the program finds it.
    std::string Record() const { return Root() + path() + "/cache/vkobase/fontconfig-checked"; }
    // Another user's data folder of the test's folder (XDG_DATA_HOME), with its fonts folder.
    void AddDataFolder(const std::string& data) const
    {
        fs::create_directories(Fonts(data));
        fs::create_directory_symlink(path() + "/" + data, Root() + path() + "/" + data);
    }

    // Runs body in a process of the program's environment under the root, with the user's
    // data folder data; the exit status of the process (body's answer is its exit code), or
    // -1 when it did not end in time.
    int Run(const std::function<int()>& body, const std::string& data = "data") const
    {
        const pid_t child = vkotest::fork_child();
        if (child == 0) {
            setenv("FONTCONFIG_SYSROOT", Root().c_str(), 1);
            setenv("HOME", path().c_str(), 1);
            setenv("XDG_DATA_HOME", (path() + "/" + data).c_str(), 1);
            setenv("XDG_CACHE_HOME", (path() + "/cache").c_str(), 1);
            _exit(body());
        }
        int status = -1;
        if (child < 0 || !vkotest::wait_until([&] { return waitpid(child, &status, WNOHANG) == child; }, 60)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    // The cache files of the shared folder, with their times of last change.
    std::map<std::string, fs::file_time_type> SharedCacheFiles() const
    {
        std::map<std::string, fs::file_time_type> files;
        for (const auto& entry : fs::directory_iterator(SharedCaches()))
            files[entry.path().filename().string()] = entry.last_write_time();
        return files;
    }

    // How many caches lie outside the shared folder: the caches of the library's own.
    int OwnCaches() const
    {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(path()))
            count += entry.path().extension().string().rfind(".cache-", 0) == 0 &&
                     entry.path().parent_path() != SharedCaches();
        return count;
    }

private:
    test_support::TempDir itsDir;
};

// Writes the shared caches of the fonts, as another program's fontconfig would.
int WriteCaches()
{
    FcConfig* config = FcConfigCreate();
    const char* xml = "<?xml version=\"1.0\"?><fontconfig><dir prefix=\"xdg\">fonts</dir>"
                      "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>";
    const bool built = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml), FcTrue) &&
                       FcConfigBuildFonts(config);
    FcConfigDestroy(config);
    return built ? 0 : 1;
}

// Removes the shared cache of a font folder.
int RemoveCache(const std::string& folder)
{
    FcConfig* config = FcConfigCreate();
    const char* xml = "<?xml version=\"1.0\"?><fontconfig>"
                      "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>";
    const bool removed = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml), FcTrue) &&
                         FcDirCacheUnlink(reinterpret_cast<const FcChar8*>(folder.c_str()), config);
    FcConfigDestroy(config);
    return removed ? 0 : 1;
}

// The program's start: 0 when its fonts are ready and are the font files named, 1 when the
// fonts could not be set up, 2 when they are other files.
int Start(const std::set<std::string>& files)
{
    if (vkov_font_create() == nullptr)
        return 1;
    FcPattern* any = FcPatternCreate();
    FcObjectSet* file = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(FcConfigGetCurrent(), any, file);
    std::set<std::string> found;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &name) == FcResultMatch)
            found.insert(fs::path(reinterpret_cast<const char*>(name)).filename().string());
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(file);
    FcPatternDestroy(any);
    return found == files ? 0 : 2;
}

// What happened to the folder's fonts since its cache was written.
enum class Change { None, FontAdded, FontRemoved, CacheRemoved };

// Where the folder is: the fonts folder itself, or a folder in it (where fonts are usually
// installed), whose cache is another than the top folder's; the change; and whether the
// program started once before the change, when every cache was current, so that the start
// after it has that earlier check to go by.
using Case = std::tuple<const char*, Change, bool>;
class FontCache : public testing::TestWithParam<Case> {};

TEST_P(FontCache, FontsAreReadyWhileAnotherProcessHoldsTheCaches)
{
    const auto [where, change, startedBefore] = GetParam();
    const std::string font = AnInstalledFont();
    if (font.empty())
        GTEST_SKIP() << "no font installed";
    FontRoot root;
    const std::string folder = root.Fonts() + where;
    fs::create_directories(folder);
    fs::copy_file(font, folder + "/face.ttf");
    fs::copy_file(font, folder + "/other.ttf");
    std::set<std::string> files{"face.ttf", "other.ttf"};
    ASSERT_EQ(root.Run(WriteCaches), 0);
    if (startedBefore) {
        ASSERT_EQ(root.Run([&] { return Start(files); }), 0);
        ASSERT_EQ(root.OwnCaches(), 0) << "every cache was current, yet the start made its own";
    }

    switch (change) {
    case Change::None:
        break;
    case Change::FontAdded:
        fs::copy_file(font, folder + "/added.ttf");
        files.insert("added.ttf");
        break;
    case Change::FontRemoved:
        fs::remove(folder + "/other.ttf");
        files.erase("other.ttf");
        break;
    case Change::CacheRemoved: {
        const std::size_t caches = root.SharedCacheFiles().size();
        ASSERT_EQ(root.Run([&] { return RemoveCache(folder); }), 0);
        ASSERT_EQ(root.SharedCacheFiles().size(), caches - 1);
        break;
    }
    }
    if (change == Change::FontAdded || change == Change::FontRemoved) {
        // A change within the same second as the cache was written must show too.
        const fs::path changed = folder;
        fs::last_write_time(changed, fs::last_write_time(changed) + std::chrono::hours(1));
    }
    // Another process is rebuilding the caches: it holds every one (whichever is the folder's).
    const auto shared = root.SharedCacheFiles();
    std::vector<int> held;
    for (const auto& [name, time] : shared) {
        held.push_back(open((root.SharedCaches() + "/" + name).c_str(), O_RDWR));
        ASSERT_GE(held.back(), 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(held.back(), F_SETLK, &lock), 0);
    }

    const int started = root.Run([&] { return Start(files); });
    for (const int fd : held)
        close(fd);
    ASSERT_NE(started, -1) << "the fonts waited for the other process's lock";
    EXPECT_EQ(started, 0) << "1: no fonts; 2: not the fonts installed";
    EXPECT_EQ(root.SharedCacheFiles(), shared) << "the start wrote into the shared caches";
    if (change == Change::None)
        EXPECT_EQ(root.OwnCaches(), 0) << "every cache was current, yet the start made its own";
    else
        EXPECT_GT(root.OwnCaches(), 0) << "a cache was stale, yet the start made none of its own";
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    const auto [where, change, startedBefore] = info.param;
    static const char* const kChanges[] = {"NothingChanged", "FontAdded", "FontRemoved",
                                           "CacheRemoved"};
    return std::string(where[0] == '\0' ? "InTheFontsFolder_" : "InASubfolder_") +
           kChanges[static_cast<int>(change)] + (startedBefore ? "_AfterAStart" : "_AtFirstStart");
}

// The start's record of its last check holds only under the same fontconfig, root and font and
// cache folders. A start whose user has another data folder (another font folder) checks its
// folders again, though none of the folders the record lists has changed: the fonts of the
// new folder have no cache yet, and a start that trusted the record would scan them under the
// shared caches' lock, as another process may be doing. The new folder's name is as long as
// the old one's, or longer: a record read without its header would otherwise still fail to
// match by the length alone.
TEST(FontRecord, AStartWithOtherFontFoldersDoesNotTrustTheLastCheck)
{
    const std::string font = AnInstalledFont();
    if (font.empty())
        GTEST_SKIP() << "no font installed";
    for (const std::string data : {"moved", "mine"}) {
        SCOPED_TRACE(data);
        FontRoot root;
        fs::copy_file(font, root.Fonts() + "/face.ttf");
        ASSERT_EQ(root.Run(WriteCaches), 0);
        ASSERT_EQ(root.Run([] { return Start({"face.ttf"}); }), 0);
        ASSERT_TRUE(fs::is_regular_file(root.Record()))
            << "the check that passed was not remembered";
        ASSERT_EQ(root.OwnCaches(), 0);

        root.AddDataFolder(data);
        fs::copy_file(font, root.Fonts(data) + "/moved.ttf");
        const auto shared = root.SharedCacheFiles();
        EXPECT_EQ(root.Run([] { return Start({"moved.ttf"}); }, data), 0)
            << "-1: the start did not end; 1: no fonts; 2: not the fonts installed";
        EXPECT_EQ(root.SharedCacheFiles(), shared)
            << "the start scanned the new folder into the shared caches: it trusted the last check";
        EXPECT_GT(root.OwnCaches(), 0) << "the new folder had no cache, yet the start made none";
    }
}

// The record of a check made under another fontconfig (another cache format) is not trusted:
// the start checks its folders again, and a check that passes writes the record anew (a new
// file put in its place), while a start that trusts the record leaves it as it was.
TEST(FontRecord, ARecordOfAnotherFontconfigIsCheckedAgain)
{
    const std::string font = AnInstalledFont();
    if (font.empty())
        GTEST_SKIP() << "no font installed";
    struct Case {
        const char* why;
        bool other_version;
        bool checked_again;
    };
    const Case cases[] = {
        {"nothing changed: the record is trusted", false, false},
        {"another fontconfig wrote it: checked again", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FontRoot root;
        fs::copy_file(font, root.Fonts() + "/face.ttf");
        ASSERT_EQ(root.Run(WriteCaches), 0);
        ASSERT_EQ(root.Run([] { return Start({"face.ttf"}); }), 0);
        std::string text;
        {
            std::ifstream in(root.Record());
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The record names the fontconfig that wrote it, by its version.
        const std::string version = "fontconfig " + std::to_string(FcGetVersion()) + " ";
        ASSERT_EQ(text.rfind(version, 0), 0u) << text;
        if (c.other_version) {
            // The version's last digit changed: a header as long as the true one.
            const std::size_t end = version.size() - 1;
            text[end - 1] = text[end - 1] == '9' ? '8' : static_cast<char>(text[end - 1] + 1);
            std::ofstream(root.Record(), std::ios::trunc) << text;
        }
        struct stat before {};
        ASSERT_EQ(stat(root.Record().c_str(), &before), 0);
        EXPECT_EQ(root.Run([] { return Start({"face.ttf"}); }), 0);
        EXPECT_EQ(root.OwnCaches(), 0) << "every cache was current, yet the start made its own";
        struct stat after {};
        ASSERT_EQ(stat(root.Record().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.checked_again)
            << (c.checked_again ? "the start trusted a record of another fontconfig"
                                : "the start checked its folders though nothing changed");
    }
}

// A FIFO in the record's place (anyone who may write the user's cache folder can put one
// there) holds no start: the record is opened without waiting for a writer, and the start
// checks the folders instead.
TEST(FontRecord, AFifoInTheRecordsPlaceHoldsNoStart)
{
    const std::string font = AnInstalledFont();
    if (font.empty())
        GTEST_SKIP() << "no font installed";
    FontRoot root;
    fs::copy_file(font, root.Fonts() + "/face.ttf");
    ASSERT_EQ(root.Run(WriteCaches), 0);
    fs::create_directories(fs::path(root.Record()).parent_path());
    ASSERT_EQ(mkfifo(root.Record().c_str(), 0600), 0);
    const int started = root.Run([] { return Start({"face.ttf"}); });
    ASSERT_NE(started, -1) << "the start waited on the FIFO for a writer";
    EXPECT_EQ(started, 0) << "1: no fonts; 2: not the fonts installed";
    EXPECT_EQ(root.OwnCaches(), 0) << "every cache was current, yet the start made its own";
}

// The library's own cache and the record of its last check lie in the user's cache folder:
// XDG_CACHE_HOME when it is an absolute path, else HOME's .cache, as the XDG rules say (a
// relative value is ignored); never in a folder relative to where the program was started.
TEST(FontRecord, ARelativeOrEmptyCacheHomeIsIgnored)
{
    const std::string font = AnInstalledFont();
    if (font.empty())
        GTEST_SKIP() << "no font installed";
    struct Case {
        const char* why;
        std::string cache_home; // in the test's folder when it begins with '/'
        std::string folder;     // the cache folder taken, in the test's folder
    };
    const Case cases[] = {
        {"an absolute path", "/cache", "/cache"},
        {"a relative path", "cache", "/.cache"},
        {"empty", "", "/.cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FontRoot root;
        fs::copy_file(font, root.Fonts() + "/face.ttf");
        // Started in a folder of the test's own, so that a wrong start writes there.
        const std::string started = root.path() + "/started";
        fs::create_directories(started);
        const std::string cache_home =
            c.cache_home.rfind('/', 0) == 0 ? root.path() + c.cache_home : c.cache_home;
        const auto start = [&] {
            setenv("XDG_CACHE_HOME", cache_home.c_str(), 1);
            return chdir(started.c_str()) == 0 ? Start({"face.ttf"}) : 3;
        };
        const char* told = "-1: no end; 1: no fonts; 2: other fonts; 3: no folder";
        // Without the shared caches the start makes its own; with them it remembers its check.
        ASSERT_EQ(root.Run(start), 0) << told;
        ASSERT_EQ(root.Run(WriteCaches), 0);
        ASSERT_EQ(root.Run(start), 0) << told;
        std::set<std::string> folders; // of the record and of the own cache files
        for (const auto& entry : fs::recursive_directory_iterator(root.path()))
            if (entry.path().filename() == "fontconfig-checked" ||
                (entry.path().extension().string().rfind(".cache-", 0) == 0 &&
                 entry.path().parent_path() != root.SharedCaches()))
                folders.insert(entry.path().parent_path().string());
        const std::string taken = root.Root() + root.path() + c.folder;
        EXPECT_EQ(folders,
                  (std::set<std::string>{taken + "/vkobase", taken + "/vkobase/fontconfig"}));
    }
}

// Makes folder read-only for this process alone: in a mount namespace of its own, private, so
// the mount goes when the process ends whatever happens. False when it cannot be done.
bool ReadOnlyHere(const std::string& folder)
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// A home that cannot be written (its cache folder with it), and caches out of date: the start
// makes its caches where it can write, sets its fonts up, and fontconfig says nothing on the
// terminal, with the user's runtime folder or without.
TEST(FontRecord, AReadOnlyHomeGivesFontsWithoutComplaints)
{
    const std::string font = AnInstalledFont();
    if (font.empty())
        GTEST_SKIP() << "no font installed";
    for (const bool runtime : {true, false}) {
        SCOPED_TRACE(runtime ? "with a runtime folder" : "without one");
        FontRoot root;
        fs::copy_file(font, root.Fonts() + "/face.ttf");
        fs::create_directories(root.Root() + root.path() + "/cache");
        fs::create_directories(root.Root() + root.path() + "/runtime");
        fs::create_directories(root.Root() + root.path() + "/tmp");
        const std::string told = root.path() + "/stderr.txt";
        const int started = root.Run([&] {
            if (!ReadOnlyHere(root.Root() + root.path() + "/cache"))
                return 4;
            if (runtime)
                setenv("XDG_RUNTIME_DIR", (root.path() + "/runtime").c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            setenv("TMPDIR", (root.path() + "/tmp").c_str(), 1);
            if (std::freopen(told.c_str(), "w", stderr) == nullptr)
                return 3;
            const int answer = Start({"face.ttf"});
            std::fflush(stderr); // the process ends with _exit
            return answer;
        });
        ASSERT_EQ(started, 0) << "1: no fonts; 2: other fonts; 3: no output file; 4: no mount";
        std::ifstream in(told);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(output.find("Fontconfig error"), std::string::npos) << output;
        EXPECT_GT(root.OwnCaches(), 0) << "no cache was written";
        for (const auto& e : fs::recursive_directory_iterator(root.path())) std::printf("DBG %s\n", e.path().c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, FontCache,
                         testing::Combine(testing::Values("", "/truetype/added"),
                                          testing::Values(Change::None, Change::FontAdded,
                                                          Change::FontRemoved,
                                                          Change::CacheRemoved),
                                          testing::Bool()),
                         CaseName);

} // namespace
