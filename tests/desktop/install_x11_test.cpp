// install_x11_test.cpp: TavlinCD installed as a user gets it. The build's install script runs
// into a folder of the test's own (as DESTDIR), and its manifest must list every file put
// there; the desktop entry must pass desktop-file-validate; the icons are drawn sharp at each
// size. Then the installed launcher runs as a user starts it, from another folder, with HOME
// and XDG_DATA_HOME in the test's folder, on a private Xvfb (or on none), the installation
// mounted read-only (or, where no mount namespace can be had, made read-only): each rule of the
// launcher (a table), a look-up of the word given, Add Bookmark writing the bookmark in the
// user's folder, one program per folder (a later start hands its word over; a killed program
// stops nothing; one that does not answer is told). Last, removing the manifest's files leaves
// nothing of the install.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/demodict/demo_writer.h"
#include "tools/demodict/description.h"

// Last: it includes Xlib, whose macros (None, Bool, Status) would break the headers above.
#include "tests/support/program_as_user.h"

#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using test_support::kUnset;
using test_support::ReadFile;

constexpr char kPrefix[] = "/opt/tavlincd";
constexpr char kWordNet[] = "/usr/share/wordnet";
constexpr double kWait = 180; // seconds, scaled, for each wait on the program
// Seconds, scaled, for a start that has no display to wait for: it ends as soon as it has read
// its environment (well under one on a quiet machine); a start that waits for a display or a
// box would still be seen, where the sanitizer build's own start on a busy machine has taken
// over two.
constexpr double kAtOnce = 20;

// Every regular file and link under root, by path relative to it.
std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (!it->is_directory(error) || it->is_symlink())
            files.insert(fs::relative(it->path(), root).string());
    return files;
}

// What the tree under root holds: each entry's path with its kind, size and change time; a
// write anywhere in it changes the picture.
std::map<std::string, std::string> TreePicture(const fs::path& root)
{
    std::map<std::string, std::string> picture;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        struct stat st{};
        if (lstat(it->path().c_str(), &st) != 0)
            continue;
        picture[it->path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) +
                                       " " + std::to_string(st.st_mtim.tv_sec) + "." +
                                       std::to_string(st.st_mtim.tv_nsec) + " " +
                                       std::to_string(st.st_ctim.tv_sec) + "." +
                                       std::to_string(st.st_ctim.tv_nsec);
    }
    return picture;
}

std::vector<std::string> ManifestLines(const fs::path& manifest)
{
    std::vector<std::string> lines;
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The installation, written once for every case: the build's install into a DESTDIR, and
// then, as a packaged dictionary would lie there, a slice of the demo among its dictionaries.
struct Installed {
    std::string why; // empty when installed
    test_support::ScratchDir scratch{"vko_install_"};
    fs::path destdir, root, manifest;
    std::set<std::string> installedFiles; // what the install put there, relative to destdir
    std::set<std::string> sliceFiles;     // what the test added, likewise

    Installed()
    {
        if (scratch.path().empty()) {
            why = "cannot make the test's folder";
            return;
        }
        destdir = fs::path(scratch.path()) / "destdir";
        root = destdir / fs::path(kPrefix).relative_path();
        manifest = fs::path(scratch.path()) / "install_manifest.txt";
        why = test_support::InstallBuild(TAVLIN_BUILD_DIR, TAVLIN_CMAKE, kPrefix, destdir, manifest,
                                         kWait);
        if (!why.empty())
            return;
        installedFiles = FilesUnder(destdir);
        const fs::path demo = root / TAVLIN_DATADIR / "tavlincd/dictionaries/demo";
        demodict::DemoSlice slice;
        slice.lemmas = {"cat", "dog", "tree"};
        demodict::DemoReport report;
        std::string error;
        if (!fs::exists(demo / "demo.dct") &&
            !demodict::write_demo(kWordNet, demo.string(), &slice, {}, &report, &error)) {
            why = "cannot write the demo slice: " + error;
            return;
        }
        for (const std::string& file : FilesUnder(destdir))
            if (installedFiles.count(file) == 0)
                sliceFiles.insert(file);
    }
};

Installed& TheInstall()
{
    static Installed installed;
    return installed;
}

#define NEED_INSTALL()                                                                         \
    Installed& install = TheInstall();                                                         \
    ASSERT_EQ(install.why, "")

TEST(Install, PutsEveryFileWhereTheProgramFindsItAndListsIt)
{
    NEED_INSTALL();
    const fs::path prefix = fs::path(kPrefix).relative_path();
    const std::string bin = (prefix / TAVLIN_BINDIR).string() + "/";
    const std::string program = (prefix / TAVLIN_LIBEXECDIR / "tavlincd").string() + "/";
    const std::string libraries = (prefix / TAVLIN_LIBDIR / "tavlincd").string() + "/";
    const std::string data = (prefix / TAVLIN_DATADIR).string() + "/";
    std::vector<std::string> expected = {
        bin + "tavlincd", bin + "dictwrite", program + "TavlinCD", program + "TavlinCD.hlp",
        program + "TavlinCD.csa", data + "applications/tavlincd.desktop",
        (prefix / TAVLIN_MANDIR / "man1/tavlincd.1").string()};
    expected.push_back((prefix / TAVLIN_MANDIR / "man1/dictwrite.1").string());
    expected.push_back(program + "dictimport");
    expected.push_back(data + "doc/tavlincd/copyright");
    for (const char* library :
         {"vkochar", "vkocoll", "vkobase", "vkowin32", "vkoframe", "vkotext", "vkohelp"})
        expected.push_back(libraries + "lib" + library + ".so");
    for (int size : {16, 32, 48, 64, 128})
        expected.push_back(data + "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                           "/apps/tavlincd.png");
    for (const std::string& file : expected)
        EXPECT_EQ(install.installedFiles.count(file), 1u) << file << " was not installed";
    for (const char* command : {"tavlincd", "dictwrite"})
        EXPECT_EQ(access((install.destdir / bin / command).c_str(), X_OK), 0) << command << " cannot run";
    // The converter runs from where it was put: it finds its libraries from its own place.
    std::string version;
    EXPECT_EQ(
        test_support::RunCommand({(install.destdir / program / "dictimport").string(), "--version"},
                                 {}, &version, kWait),
        0)
        << version;
    // The package's copyright file, in Debian's machine-readable form, gives TavlinCD's own
    // files their licence.
    const std::string copyright = ReadFile(install.destdir / data / "doc/tavlincd/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u)
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: The TavlinCD developers\n"
                             "License: GPL-3.0-or-later\n"),
              std::string::npos)
        << copyright;
    // The manifest lists each installed file, by its path under the prefix, and nothing else.
    std::set<std::string> listed;
    for (const std::string& line : ManifestLines(install.manifest))
        listed.insert(fs::path(line).relative_path().string());
    EXPECT_EQ(listed, install.installedFiles);
    // The icons: the logo's book, square, at each size, its middle opaque and its corners not.
    for (int size : {16, 32, 48, 64, 128}) {
        const fs::path png = install.root / TAVLIN_DATADIR / "icons/hicolor" /
                             (std::to_string(size) + "x" + std::to_string(size)) / "apps/tavlincd.png";
        cairo_surface_t* icon = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(icon), CAIRO_STATUS_SUCCESS) << png;
        EXPECT_EQ(cairo_image_surface_get_width(icon), size);
        EXPECT_EQ(cairo_image_surface_get_height(icon), size);
        const unsigned char* pixels = cairo_image_surface_get_data(icon);
        const int stride = cairo_image_surface_get_stride(icon);
        auto alpha = [&](int x, int y) { return pixels[y * stride + 4 * x + 3]; };
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size << " px: the book is drawn";
        EXPECT_EQ(alpha(0, 0), 0) << size << " px: the square around it is clear";
        cairo_surface_destroy(icon);
    }
}

TEST(Install, IconsAreDrawnSharpForEachSizeAndFillTheSquaresWidth)
{
    NEED_INSTALL();
    for (int size : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(std::to_string(size) + " px");
        const fs::path png = install.root / TAVLIN_DATADIR / "icons/hicolor" /
                             (std::to_string(size) + "x" + std::to_string(size)) / "apps/tavlincd.png";
        cairo_surface_t* icon = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(icon), CAIRO_STATUS_SUCCESS) << png;
        cairo_surface_flush(icon);
        const unsigned char* pixels = cairo_image_surface_get_data(icon);
        const int stride = cairo_image_surface_get_stride(icon);
        // The ink's bounding box, the pixels only partly covered, the colours.
        int left = size, right = -1, top = size, bottom = -1, partly = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                std::uint32_t argb = 0;
                std::memcpy(&argb, pixels + y * stride + 4 * x, 4);
                const std::uint32_t alpha = argb >> 24;
                if (alpha == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                partly += alpha < 255 ? 1 : 0;
                colours.insert(argb);
            }
        cairo_surface_destroy(icon);
        EXPECT_EQ(left, 0) << "the book is as wide as the square";
        EXPECT_EQ(right, size - 1) << "the book is as wide as the square";
        const int height = bottom - top + 1;
        EXPECT_NEAR(height, size * 2 / 3, 1) << "the book's height is two thirds of its width";
        EXPECT_LE(std::abs(top - (size - 1 - bottom)), 1) << "the book is centred";
        if (size <= 32) {
            // Drawn on the size's own pixels, not scaled down: no edge is blended.
            EXPECT_EQ(partly, 0) << "pixels only partly covered";
            EXPECT_LE(colours.size(), 4u) << "colours blended from the logo's four";
        }
    }
}

TEST(Install, DesktopEntryIsValidAndStartsTheLauncher)
{
    NEED_INSTALL();
    const std::string validate = vkotest::find_on_path("desktop-file-validate");
    if (validate.empty())
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    const fs::path entry = install.root / TAVLIN_DATADIR / "applications/tavlincd.desktop";
    std::string output;
    EXPECT_EQ(test_support::RunCommand({validate, entry.string()}, {}, &output, kWait), 0)
        << output;
    EXPECT_EQ(output, "");
    const std::string text = ReadFile(entry);
    for (const char* line : {"\nExec=tavlincd\n", "\nIcon=tavlincd\n", "\nCategories=Office;Dictionary;\n",
                             "\nName=TavlinCD\n", "\nComment="})
        EXPECT_NE(text.find(line), std::string::npos) << "no line " << line << " in\n" << text;
}

// In a process of its own: a private mount namespace in which the folder is mounted read-only,
// even for root. False when the system allows none.
bool MountReadOnly(const fs::path& folder)
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// In a process of its own: every file system read-only, for a start that must write nothing:
// were the launcher wrong (a HOME unset taken as "/"), it could not write outside the test's
// folder either. False when the system allows no mount namespace.
bool MountEverythingReadOnly()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("/", "/", nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           mount(nullptr, "/", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// The installation read-only for the launcher's runs: where no read-only mount can be had, its
// files and folders lose their write permissions until the object dies.
class InstallationReadOnly {
public:
    explicit InstallationReadOnly(const fs::path& root) : itsRoot(root)
    {
        const pid_t probe = vkotest::fork_child();
        if (probe == 0)
            _exit(MountReadOnly(root) ? 0 : 1);
        if (vkotest::wait_for(probe, kWait) == 0)
            return;
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            itsModes.emplace_back(it->path(), it->symlink_status().permissions());
        for (const auto& [path, modes] : itsModes)
            if (!fs::is_symlink(path))
                fs::permissions(path, modes & ~fs::perms(0222), error);
    }
    ~InstallationReadOnly()
    {
        std::error_code error;
        for (const auto& [path, modes] : itsModes)
            if (!fs::is_symlink(path))
                fs::permissions(path, modes, error);
    }

private:
    fs::path itsRoot;
    std::vector<std::pair<fs::path, fs::perms>> itsModes;
};

// --- the launcher ---------------------------------------------------------------------------

// How the installation is kept from being written while the launcher runs.
enum class ReadOnly { kMount, kModes };

// The reference name of the user's own description of the installed demo data.
constexpr char kMine[] = "My WordNet";

// The user's own description of the installed demo dictionary under another name, its folders
// named by their full paths: a user's description as the manual page shows one.
std::string UserDescription(const fs::path& dictionary)
{
    std::istringstream lines(ReadFile(dictionary / "demo.dct"));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        if (key == "ref_name")
            line = std::string("ref_name=") + kMine;
        else if (equals != std::string::npos && key.size() > 4 &&
                 key.compare(key.size() - 4, 4, "_dir") == 0 && line[equals + 1] != '/')
            line = key + "=" + dictionary.string() + "/" + line.substr(equals + 1);
        out += line + "\n";
    }
    return out;
}

// A display number no server answers on.
std::string DisplayWithoutServer()
{
    for (int n = 90; n < 200; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
    return ":199";
}

// A user of the installed program: a home of their own in the test's folder, a private Xvfb
// (when the test asks for one), and the launcher started from another folder.
struct User {
    std::string why;
    bool missing = false;
    test_support::ScratchDir scratch{"vko_user_"};
    fs::path home, dataHome, elsewhere, folder, launcher, installation;
    test_support::PrivateScreen screen; // not opened for a user without a display

    explicit User(const Installed& install, bool withDisplay = true)
    {
        if (withDisplay &&
            (vkotest::find_xvfb().empty() || !fs::exists(std::string(kWordNet) + "/index.noun"))) {
            missing = true;
            why = "Xvfb or WordNet (wordnet-base) is not installed";
            return;
        }
        installation = install.destdir;
        launcher = install.root / TAVLIN_BINDIR / "tavlincd";
        home = fs::path(scratch.path()) / "home";
        dataHome = fs::path(scratch.path()) / "data";
        elsewhere = fs::path(scratch.path()) / "elsewhere";
        folder = dataHome / "tavlincd";
        fs::create_directories(home);
        fs::create_directories(elsewhere);
        if (withDisplay)
            why = screen.Open();
    }

    // The working folder with the user's own description of the installed demo in it, and
    // preferences that choose it: the installed demo itself is offered too, and would be the
    // dictionary a first start opens.
    void DescribeTheDemo(const Installed& install) const
    {
        fs::create_directories(folder);
        const fs::path demo =
            fs::canonical(install.root / TAVLIN_DATADIR / "tavlincd/dictionaries/demo");
        std::ofstream(folder / "mine.dct") << UserDescription(demo);
        std::ofstream(folder / "Pref.kq") << "reference=" << kMine << "\n";
    }

    // Starts the installed launcher with args, its output in log, the installation read-only;
    // env's values go over the user's (kUnset unsets one). Run through strace when trace names
    // the file of its execve calls.
    pid_t Start(const fs::path& log, const std::map<std::string, std::string>& env,
                const std::vector<std::string>& args = {}, const fs::path& trace = {},
                bool writesNothing = false) const
    {
        test_support::UserStart start;
        if (!trace.empty())
            start.argv = {vkotest::find_on_path("strace"),
                          "-f",
                          "-qq",
                          "-v",
                          "-s",
                          "4096",
                          "-e",
                          "trace=execve",
                          "-e",
                          "signal=none",
                          "-o",
                          trace.string()};
        start.argv.push_back(launcher.string());
        start.argv.insert(start.argv.end(), args.begin(), args.end());
        start.folder = elsewhere;
        start.log = log;
        start.env = {{"DISPLAY", screen.dpy() != nullptr ? screen.name() : kUnset},
                     {"HOME", home.string()},
                     {"XDG_DATA_HOME", dataHome.string()},
                     // The system's dictd and StarDict folders of this test are empty ones of
                     // its own: the machine's dictionaries are not converted at its starts.
                     {"XDG_DATA_DIRS", (home / "system").string()}};
        for (const auto& [name, value] : env)
            start.env[name] = value;
        // A private mount namespace where the installation is read-only (or everything, for
        // a start that must write nothing); without one (not root), the installation's write
        // permissions are taken away while the test runs.
        const fs::path readOnly = installation;
        start.prepare = [readOnly, writesNothing] {
            if (!writesNothing || !MountEverythingReadOnly())
                MountReadOnly(readOnly);
        };
        return test_support::StartAsUser(start);
    }

    // The viewable top-level window highest in the stacking order, or 0.
    Window Topmost() const
    {
        Window top = 0;
        for (const auto& [window, attributes] : screen.Viewable())
            if (attributes.override_redirect == False)
                top = window;
        return top;
    }

    // Unnamed viewable top-level windows (the title window at start).
    std::vector<Window> Unnamed() const
    {
        std::vector<Window> unnamed;
        for (const auto& [window, attributes] : screen.Viewable())
            if (attributes.width >= 20 && screen.TitleOf(window).empty())
                unnamed.push_back(window);
        return unnamed;
    }

    // Waits for the main window of a start, and clicks the title window over it away.
    bool MainWindowShows(const std::string& title, std::size_t count = 1) const
    {
        if (!vkotest::wait_until([&] { return screen.AllNamed(title).size() == count; }, kWait))
            return false;
        return vkotest::wait_until(
            [&] {
                const std::vector<Window> open = Unnamed();
                for (Window w : open) {
                    XWindowAttributes a{};
                    XGetWindowAttributes(screen.dpy(), w, &a);
                    screen.ClickAt(a.x + a.width / 2, a.y + a.height / 2);
                }
                return open.empty();
            },
            kWait, 200);
    }

    // Bookmarks > Add Bookmark > Main Level in the window that has the keys, until the
    // bookmark file holds word.
    bool Bookmark(const std::string& word) const
    {
        const fs::path bookmarks = folder / "BookMark.kq";
        return vkotest::wait_until(
            [&] {
                screen.Key(XK_b, XK_Alt_L);
                screen.Key(XK_a);
                screen.Key(XK_Return);
                return vkotest::wait_until(
                    [&] { return ReadFile(bookmarks).find(word) != std::string::npos; }, 5);
            },
            kWait, 0);
    }

    // Return answers a box once it has the keys; true when the process then ended, with its
    // status in *status.
    bool AnswerAndEnd(pid_t pid, int* status) const
    {
        return vkotest::wait_until(
            [&] {
                screen.Key(XK_Return);
                return waitpid(pid, status, WNOHANG) == pid;
            },
            kWait, 200);
    }
};

#define NEED_USER(user)                                                                            \
    if ((user).missing)                                                                            \
        GTEST_SKIP() << (user).why;                                                                \
    ASSERT_EQ((user).why, "")

// Whether env leaves the user without a home: such a start runs on a read-only system (a
// launcher that took "/" for HOME must not write there), so that what a case checks (nothing
// written) holds whatever it tried; the other cases would show any write.
bool WithoutHome(const std::map<std::string, std::string>& env)
{
    const auto home = env.find("HOME");
    return home != env.end() && (home->second == kUnset || home->second.empty());
}

// What a start of the launcher that ends by itself did: its status (-1 when it had to be
// stopped), its output, and how long it took.
struct Ended {
    int status;
    std::string told;
    double seconds;
};

Ended RunToEnd(const User& user, const std::map<std::string, std::string>& env,
               const std::vector<std::string>& args, double patience, const fs::path& trace = {},
               bool writesNothing = false)
{
    const fs::path log = fs::path(user.scratch.path()) / "run.log";
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = user.Start(log, env, args, trace, writesNothing);
    const int status = vkotest::wait_for(pid, patience);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Ended ended{status, ReadFile(log), seconds};
    fs::remove(log);
    return ended;
}

TEST(LauncherRules, WithoutADisplayEachStartEndsAndSaysWhy)
{
    NEED_INSTALL();
    const User user(install, false);
    const std::string noServer = DisplayWithoutServer();
    const struct {
        const char* what;
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> told; // each on the terminal
        double within;                 // seconds (scaled)
    } cases[] = {
        {"help", {}, {"--help"}, 0, {"Usage: tavlincd [WORD]", "--import PATH..."}, kWait},
        {"help without a home",
         {{"HOME", kUnset}, {"XDG_DATA_HOME", kUnset}},
         {"--help"},
         0,
         {"Usage: tavlincd"},
         kWait},
        {"version", {}, {"--version"}, 0, {"TavlinCD "}, kWait},
        {"unknown option",
         {},
         {"--bogus"},
         2,
         {"unknown option '--bogus'", "tavlincd --help"},
         kWait},
        {"two words", {}, {"cat", "dog"}, 2, {"one word at a time"}, kWait},
        {"no DISPLAY", {}, {"cat"}, 1, {"DISPLAY is not set"}, kAtOnce},
        {"DISPLAY naming no server",
         {{"DISPLAY", noServer}},
         {},
         1,
         {"cannot open the display \"" + noServer + "\" that DISPLAY names"},
         kAtOnce},
        {"no DISPLAY, HOME unset",
         {{"HOME", kUnset}, {"XDG_DATA_HOME", kUnset}},
         {},
         1,
         {"DISPLAY is not set"},
         kAtOnce},
        {"import without a path", {}, {"--import"}, 2, {"--import converts"}, kWait},
        {"import without a home",
         {{"HOME", kUnset}, {"XDG_DATA_HOME", kUnset}},
         {"--import", "x"},
         1,
         {"cannot find its working folder: HOME is not set."},
         kWait},
    };
    const auto before = TreePicture(user.scratch.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The program's own, not the launcher's, so that the display run is told at once.
        std::map<std::string, std::string> env = c.env;
        if (env.count("DISPLAY") == 0)
            env["DISPLAY"] = kUnset;
        const Ended ended = RunToEnd(user, env, c.args, c.within, {}, WithoutHome(env));
        EXPECT_EQ(ended.status, c.status) << ended.told << "(" << ended.seconds << " s)";
        for (const std::string& said : c.told)
            EXPECT_NE(ended.told.find(said), std::string::npos) << said << " is not in\n"
                                                                << ended.told;
        EXPECT_EQ(TreePicture(user.scratch.path()), before)
            << "the start wrote in the user's folders";
        EXPECT_FALSE(fs::exists(user.dataHome)) << "the start made the data folder";
    }
}

// The programs a start ran, in order (by file name), each with its process and environment.
struct Exec {
    std::string process, program, environment;
};

std::vector<Exec> ExecsOf(const fs::path& trace)
{
    std::vector<Exec> execs;
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t call = line.find(" execve(\"");
        if (call == std::string::npos || line.find(" = 0") == std::string::npos)
            continue;
        const std::size_t begin = call + 9;
        const std::string path = line.substr(begin, line.find('"', begin) - begin);
        const std::size_t environment = line.rfind("], [");
        execs.push_back({line.substr(0, call), fs::path(path).filename().string(),
                         environment != std::string::npos ? line.substr(environment) : ""});
    }
    return execs;
}

TEST(LauncherRules, AStartRunsOneCommandBeforeTheProgram)
{
    NEED_INSTALL();
    const User user(install, false);
    if (vkotest::find_on_path("strace").empty())
        GTEST_SKIP() << "strace is not installed";
    const fs::path trace = fs::path(user.scratch.path()) / "execve.trace";
    // LeakSanitizer does not run under a tracer.
    const std::map<std::string, std::string> untraced = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const Ended ended = RunToEnd(user, untraced, {"cat"}, kWait, trace);
    EXPECT_EQ(ended.status, 1) << ended.told;
    std::vector<std::string> programs;
    std::set<std::string> processes;
    for (const Exec& exec : ExecsOf(trace)) {
        programs.push_back(exec.program);
        processes.insert(exec.process);
    }
    EXPECT_EQ(programs, (std::vector<std::string>{"tavlincd", "readlink", "TavlinCD"}))
        << "the launcher, one readlink, and the program in the launcher's process";
    EXPECT_EQ(processes.size(), 2u) << "one child process";

    // A HOME the launcher cannot use goes to the program apart from the text, which draws it
    // as a name.
    std::map<std::string, std::string> relative = untraced;
    relative["HOME"] = "R&D~1";
    relative["XDG_DATA_HOME"] = kUnset;
    RunToEnd(user, relative, {}, kWait, trace);
    const std::vector<Exec> execs = ExecsOf(trace);
    ASSERT_FALSE(execs.empty()) << ReadFile(trace);
    EXPECT_EQ(execs.back().program, "TavlinCD") << ReadFile(trace);
    EXPECT_NE(execs.back().environment.find("\"TAVLINCD_CANNOT_START=TavlinCD cannot find its "
                                            "working folder: HOME is not an absolute path:\""),
              std::string::npos) << execs.back().environment;
    EXPECT_NE(execs.back().environment.find("\"TAVLINCD_CANNOT_START_NAME=R&D~1\""), std::string::npos)
        << execs.back().environment;
    fs::remove(trace);
}

TEST(LauncherRules, TheTestsRunItWithoutADisplayWhenTheyAskTo)
{
    NEED_INSTALL();
    User user(install, false);
    if (!fs::exists(std::string(kWordNet) + "/index.noun"))
        GTEST_SKIP() << "WordNet (wordnet-base) is not installed";
    user.DescribeTheDemo(install);
    const fs::path png = fs::path(user.scratch.path()) / "headless.png";
    const Ended ended =
        RunToEnd(user, {}, {"--without-display", "--snapshot=" + png.string(), "cat"}, kWait);
    EXPECT_EQ(ended.status, 0) << ended.told;
    EXPECT_GT(test_support::DarkShare(png, 0.45, 1.0), 0.01)
        << "the look-up showed no entry: " << ended.told;
    fs::remove(png);
}

// The variables that the launcher, the tests or the run command once used, left in the user's
// environment, change nothing: the start looks its word up as any other, and writes no
// picture the environment names.
TEST(LauncherRules, VariablesInTheUsersEnvironmentChangeNoStart)
{
    NEED_INSTALL();
    User user(install, false);
    if (!fs::exists(std::string(kWordNet) + "/index.noun"))
        GTEST_SKIP() << "WordNet (wordnet-base) is not installed";
    user.DescribeTheDemo(install);
    const fs::path png = fs::path(user.scratch.path()) / "asked.png";
    const fs::path inherited = fs::path(user.scratch.path()) / "inherited.png";
    const Ended ended = RunToEnd(user,
                                 {{"TAVLINCD_CANNOT_START", "Left over from a test:"},
                                  {"TAVLINCD_CANNOT_START_NAME", "R&D~1"},
                                  {"TAVLINCD_SNAPSHOT", inherited.string()},
                                  {"TAVLINCD_LOOKUP", "dog"}},
                                 {"--without-display", "--snapshot=" + png.string(), "cat"}, kWait);
    EXPECT_EQ(ended.status, 0) << ended.told;
    EXPECT_EQ(ended.told.find("Left over"), std::string::npos) << ended.told;
    EXPECT_GT(test_support::DarkShare(png, 0.45, 1.0), 0.01)
        << "the look-up showed no entry: " << ended.told;
    EXPECT_FALSE(fs::exists(inherited)) << "a picture the environment named was written";
    fs::remove(png);
}

TEST(LauncherRules, ImportRunsTheConverterIntoTheWorkingFolder)
{
    NEED_INSTALL();
    const User user(install, false);
    if (vkotest::find_on_path("strace").empty())
        GTEST_SKIP() << "strace is not installed";
    const fs::path trace = fs::path(user.scratch.path()) / "execve.trace";
    RunToEnd(user, {{"ASAN_OPTIONS", "detect_leaks=0"}}, {"--import", "dictd", "R&D~1.index"},
             kWait, trace);
    const std::string calls = ReadFile(trace);
    fs::remove(trace);
    // The converter beside the program, as the launcher found it from its own place (whether
    // or not it could run).
    const std::string run = "/dictimport\", [";
    const std::size_t at = calls.find(run);
    ASSERT_NE(at, std::string::npos) << "the converter was not run:\n" << calls;
    const std::size_t begin = calls.rfind("execve(\"", at) + 8;
    EXPECT_EQ(fs::path(calls.substr(begin, at + 11 - begin)).lexically_normal(),
              install.root / TAVLIN_LIBEXECDIR / "tavlincd/dictimport");
    const std::string arguments =
        "\"--into\", \"" + (user.folder / "converted").string() + "\", \"dictd\", \"R&D~1.index\"]";
    EXPECT_EQ(calls.find(arguments, at), calls.find(']', at) - arguments.size() + 1)
        << "the converter was not run into " << user.folder / "converted"
        << ":\n"
        << calls;
    EXPECT_TRUE(fs::is_directory(user.folder / "converted"));
    EXPECT_EQ(fs::status(user.folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(LauncherRulesX11, EachFolderRuleOnADisplay)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    const fs::path scratch = user.scratch.path();
    fs::create_directories(scratch / "empty/tavlincd");
    // Where the program runs shows by the lock it holds there.
    const std::string lock = "tavlincd/.tavlincd.lock";
    const struct {
        const char* what;
        std::map<std::string, std::string> env;
        std::string runsIn; // under the test's folder; empty: it cannot start
        std::string told;   // on the terminal and in the box
    } cases[] = {
        {"relative XDG_DATA_HOME: ignored",
         {{"XDG_DATA_HOME", "data"}},
         "home/.local/share/" + lock,
         ""},
        {"XDG_DATA_HOME unset", {{"XDG_DATA_HOME", kUnset}}, "home/.local/share/" + lock, ""},
        {"an empty working folder",
         {{"XDG_DATA_HOME", (scratch / "empty").string()}},
         "empty/" + lock,
         ""},
        {"missing folders above it",
         {{"XDG_DATA_HOME", (scratch / "new/deeper").string()}},
         "new/deeper/" + lock,
         ""},
        {"HOME unset",
         {{"HOME", kUnset}, {"XDG_DATA_HOME", kUnset}},
         "",
         "TavlinCD cannot find its working folder: HOME is not set."},
        {"HOME empty",
         {{"HOME", ""}, {"XDG_DATA_HOME", "relative"}},
         "",
         "TavlinCD cannot find its working folder: HOME is not set."},
        {"HOME relative",
         {{"HOME", "R&D~1"}, {"XDG_DATA_HOME", kUnset}},
         "",
         "TavlinCD cannot find its working folder: HOME is not an absolute path: R&D~1"},
        {"HOME no folder",
         {{"HOME", (scratch / "R&D~1").string()}, {"XDG_DATA_HOME", kUnset}},
         "",
         "TavlinCD cannot find its working folder: HOME names no folder: " +
             (scratch / "R&D~1").string()},
    };
    // What the user's folders hold, but for the font layer's record in the user's cache.
    const auto files = [&] {
        std::set<std::string> all;
        for (const std::string& file : FilesUnder(scratch))
            if (file.rfind("home/.cache/", 0) != 0 && file != "rule.log")
                all.insert(file);
        return all;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path log = scratch / "rule.log";
        const bool made = !fs::exists((scratch / c.runsIn).parent_path());
        const std::set<std::string> before = files();
        const pid_t pid = user.Start(log, c.env, {"cat"}, {}, WithoutHome(c.env));
        if (!c.runsIn.empty()) {
            EXPECT_TRUE(vkotest::wait_until([&] { return fs::exists(scratch / c.runsIn); }, kWait))
                << "the program did not run in " << scratch / c.runsIn << ": " << ReadFile(log);
            if (made) {
                EXPECT_EQ(fs::status((scratch / c.runsIn).parent_path()).permissions() &
                              fs::perms::all,
                          fs::perms::owner_all)
                    << "a folder made for the user is theirs alone";
            }
            EXPECT_FALSE(fs::exists(user.elsewhere / "data")) << "a relative folder was taken";
            kill(pid, SIGKILL);
            vkotest::wait_for(pid, kWait);
        } else {
            EXPECT_TRUE(vkotest::wait_until([&] { return user.screen.Named("Error") != 0; }, kWait))
                << "no box was shown: " << ReadFile(log);
            int status = -1;
            EXPECT_TRUE(user.AnswerAndEnd(pid, &status)) << "the program did not end with the box";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
            EXPECT_NE(ReadFile(log).find("tavlincd: " + c.told), std::string::npos)
                << ReadFile(log);
            EXPECT_EQ(files(), before) << "the start made a folder or a file";
        }
        fs::remove(log);
    }
}

TEST(InstalledLauncherX11, RunsInTheUsersFolderAndNeverWritesTheInstallation)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    user.DescribeTheDemo(install);
    const InstallationReadOnly readOnly(install.destdir);
    const auto before = TreePicture(install.destdir);
    const fs::path scratch = user.scratch.path();

    // A scripted look-up shows the entry.
    auto lookUp = [&](const std::string& word, const std::string& name) {
        const fs::path png = scratch / (name + ".png");
        const pid_t pid =
            user.Start(scratch / (name + ".log"), {}, {"--snapshot=" + png.string(), "--", word});
        EXPECT_EQ(vkotest::wait_for(pid, kWait), 0) << ReadFile(scratch / (name + ".log"));
        fs::remove(scratch / (name + ".log"));
        return png;
    };
    const fs::path found = lookUp("cat", "found");
    ASSERT_TRUE(fs::exists(found)) << "the main window was not shown";
    EXPECT_EQ(FilesUnder(user.folder), (std::set<std::string>{"mine.dct", "Pref.kq", ".tavlincd.lock"}))
        << "the start wrote more than its lock in the user's folder";
    EXPECT_EQ(FilesUnder(user.elsewhere), std::set<std::string>{}) << "the start wrote in its own folder";
    // The entry pane (the right of the window) holds the entry's text.
    const double entry = test_support::DarkShare(found, 0.45, 1.0);
    EXPECT_GT(entry, 0.01) << "the look-up showed no entry";

    // Started with a word, as a user: its entry is shown, and Bookmarks > Add Bookmark >
    // Main Level bookmarks it.
    const fs::path log = scratch / "bookmark.log";
    const pid_t program = user.Start(log, {}, {"cat"});
    ASSERT_TRUE(user.MainWindowShows(kMine)) << "the main window was not shown: " << ReadFile(log);
    EXPECT_TRUE(user.Bookmark("cat")) << "Add Bookmark wrote no cat in " << user.folder;
    kill(program, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(program, kWait), 0) << ReadFile(log);
    fs::remove(log);
    const fs::path bookmarks = user.folder / "BookMark.kq";
    const std::string kept = ReadFile(bookmarks);

    // A later start changes nothing in the folder.
    const auto folderBefore = TreePicture(user.folder);
    const fs::path again = lookUp("dog", "again");
    EXPECT_TRUE(fs::exists(again)) << "the later start showed no main window";
    EXPECT_NE(ReadFile(again), ReadFile(found)) << "another word showed the same window";
    fs::remove(again);
    fs::remove(found);
    EXPECT_EQ(ReadFile(bookmarks), kept) << "a later start changed the bookmarks";
    EXPECT_EQ(TreePicture(user.folder), folderBefore) << "a later start wrote in the user's folder";

    EXPECT_EQ(TreePicture(install.destdir), before) << "the run wrote into the installation";
}

TEST(OneProgramX11, ASecondStartHandsItsWordToTheFirstAndBothBookmarksAreKept)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    user.DescribeTheDemo(install);
    const fs::path scratch = user.scratch.path();
    const fs::path log = scratch / "first.log";
    const pid_t first = user.Start(log, {}, {"cat"});
    ASSERT_TRUE(user.MainWindowShows(kMine)) << ReadFile(log);
    ASSERT_TRUE(user.Bookmark("cat")) << "the first start's word was not shown";
    const std::vector<Window> before = user.screen.AllNamed(kMine);

    // The second start ends at once, having handed its word over: a new main window shows it,
    // and has the keys.
    const Ended second = RunToEnd(user, {}, {"dog"}, kWait);
    EXPECT_EQ(second.status, 0) << second.told;
    ASSERT_TRUE(vkotest::wait_until([&] { return user.screen.AllNamed(kMine).size() == 2; }, kWait))
        << "no new main window for the second start's word";
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(user.screen.dpy(), &focus, &revert);
            const std::vector<Window> mine = user.screen.AllNamed(kMine);
            return std::find(mine.begin(), mine.end(), focus) != mine.end() &&
                   std::find(before.begin(), before.end(), focus) == before.end();
        },
        kWait))
        << "the second start's window does not have the keys";
    EXPECT_TRUE(user.Bookmark("dog")) << "the new window does not show the second start's word";
    const std::string both = ReadFile(user.folder / "BookMark.kq");
    EXPECT_NE(both.find("cat"), std::string::npos) << both;

    // Without a word, the program's window comes forward over another program's window.
    Window other = XCreateSimpleWindow(user.screen.dpy(), DefaultRootWindow(user.screen.dpy()), 0,
                                       0, 1024, 768, 0, 0, 0);
    XStoreName(user.screen.dpy(), other, "Another program");
    XMapRaised(user.screen.dpy(), other);
    XSync(user.screen.dpy(), False);
    ASSERT_TRUE(vkotest::wait_until([&] { return user.Topmost() == other; }, kWait));
    const Ended third = RunToEnd(user, {}, {}, kWait);
    EXPECT_EQ(third.status, 0) << third.told;
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            const std::vector<Window> mine = user.screen.AllNamed(kMine);
            return std::find(mine.begin(), mine.end(), user.Topmost()) != mine.end();
        },
        kWait))
        << "the program's window did not come forward";
    EXPECT_EQ(user.screen.AllNamed(kMine).size(), 2u) << "a start without a word opened a window";
    XDestroyWindow(user.screen.dpy(), other);
    XSync(user.screen.dpy(), False);

    // A scripted run, whose picture would be of its own window, says it wrote none.
    const fs::path png = scratch / "scripted.png";
    const Ended scripted = RunToEnd(user, {}, {"--snapshot=" + png.string(), "cat"}, kWait);
    EXPECT_EQ(scripted.status, 1) << scripted.told;
    EXPECT_NE(scripted.told.find("no picture was written to " + png.string()), std::string::npos)
        << scripted.told;
    EXPECT_FALSE(fs::exists(png));

    kill(first, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(first, kWait), 0) << ReadFile(log);
    const std::string kept = ReadFile(user.folder / "BookMark.kq");
    EXPECT_NE(kept.find("cat"), std::string::npos) << kept;
    EXPECT_NE(kept.find("dog"), std::string::npos) << kept;
    fs::remove(log);
}

TEST(OneProgramX11, StartsAtOnceLeaveOneProgramWithAWindowForEachWord)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    user.DescribeTheDemo(install);
    const fs::path scratch = user.scratch.path();
    const std::vector<std::string> words = {"cat", "dog", "tree"};
    std::vector<pid_t> starts;
    for (const std::string& word : words)
        starts.push_back(user.Start(scratch / (word + ".log"), {}, {word}));
    const auto logs = [&] {
        std::string all;
        for (const std::string& word : words)
            all += word + ": " + ReadFile(scratch / (word + ".log")) + "\n";
        return all;
    };
    ASSERT_TRUE(vkotest::wait_until(
        [&] { return user.screen.AllNamed(kMine).size() == words.size(); }, kWait))
        << "not one main window for each start: " << user.screen.AllNamed(kMine).size() << "\n"
        << logs();
    // Each start but one ended, having handed its word over.
    std::vector<pid_t> running;
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            running.clear();
            for (pid_t start : starts)
                if (kill(start, 0) == 0 && waitpid(start, nullptr, WNOHANG) == 0)
                    running.push_back(start);
            return running.size() == 1;
        },
        kWait))
        << running.size() << " programs run in one folder";
    kill(running.front(), SIGTERM);
    EXPECT_EQ(vkotest::wait_for(running.front(), kWait), 0);
    for (const std::string& word : words)
        fs::remove(scratch / (word + ".log"));
}

TEST(OneProgramX11, ALaterStartIsTakenAtOnceAndWaitsForTheBoxTheFirstShows)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    user.DescribeTheDemo(install);
    const fs::path scratch = user.scratch.path();
    const fs::path log = scratch / "first.log";
    // A word the dictionary does not hold: the first start's box waits for the user.
    const pid_t first = user.Start(log, {}, {"xyzzy"});
    ASSERT_TRUE(vkotest::wait_until([&] { return user.screen.Named("Note") != 0; }, kWait))
        << ReadFile(log);
    const Ended later = RunToEnd(user, {}, {"dog"}, kWait);
    EXPECT_EQ(later.status, 0) << later.told;
    EXPECT_EQ(user.screen.AllNamed(kMine).size(), 1u) << "a window opened while the box waits";
    // Answered, the box goes, and the later start's window comes.
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            if (user.screen.Named("Note") != 0)
                user.screen.Key(XK_Return);
            return user.screen.AllNamed(kMine).size() == 2;
        },
        kWait, 200))
        << "no window for the later start's word";
    kill(first, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(first, kWait), 0) << ReadFile(log);
    fs::remove(log);
}

TEST(OneProgramX11, AKilledProgramStopsNoLaterStart)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    user.DescribeTheDemo(install);
    const fs::path scratch = user.scratch.path();
    const pid_t first = user.Start(scratch / "first.log", {}, {});
    ASSERT_TRUE(vkotest::wait_until([&] { return user.screen.Named(kMine) != 0; }, kWait));
    kill(first, SIGKILL);
    vkotest::wait_for(first, kWait);
    const fs::path png = scratch / "later.png";
    const Ended later = RunToEnd(
        user, {}, {"--snapshot=" + png.string(), "dog"}, kWait);
    EXPECT_EQ(later.status, 0) << later.told;
    EXPECT_TRUE(fs::exists(png)) << "the later start showed no main window: " << later.told;
    fs::remove(png);
    fs::remove(scratch / "first.log");
}

TEST(OneProgramX11, AProgramThatDoesNotAnswerIsToldAndNoSecondOneStarts)
{
    NEED_INSTALL();
    User user(install);
    NEED_USER(user);
    user.DescribeTheDemo(install);
    const fs::path scratch = user.scratch.path();
    const fs::path firstLog = scratch / "first.log";
    const pid_t first = user.Start(firstLog, {}, {});
    ASSERT_TRUE(user.MainWindowShows(kMine)) << ReadFile(firstLog);
    kill(first, SIGSTOP); // hung
    const auto folderBefore = TreePicture(user.folder);
    const fs::path log = scratch / "second.log";
    const pid_t second = user.Start(log, {}, {"dog"});
    EXPECT_TRUE(vkotest::wait_until([&] { return user.screen.Named("Error") != 0; }, kWait))
        << "no box was shown: " << ReadFile(log);
    int status = -1;
    EXPECT_TRUE(user.AnswerAndEnd(second, &status)) << "the second start did not end with its box";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    const std::string told = ReadFile(log);
    EXPECT_NE(told.find("TavlinCD already runs in its working folder " + user.folder.string() +
                        " but did not answer within 5 seconds"),
              std::string::npos)
        << told;
    EXPECT_EQ(TreePicture(user.folder), folderBefore) << "the second start wrote in the folder";
    EXPECT_EQ(user.screen.AllNamed(kMine).size(), 1u) << "a second program started";
    kill(first, SIGCONT);
    kill(first, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(first, kWait), 0) << ReadFile(firstLog);
    fs::remove(log);
    fs::remove(firstLog);
}

// Last (its suite is the last one): every file the manifest lists removed, nothing of the installation is left.
TEST(InstallRemoved, ByTheManifestLeavesNothing)
{
    NEED_INSTALL();
    std::vector<std::string> lines = ManifestLines(install.manifest);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_TRUE(fs::remove(install.destdir / fs::path(line).relative_path())) << line;
    for (const std::string& file : install.sliceFiles)
        fs::remove(install.destdir / file);
    EXPECT_EQ(FilesUnder(install.destdir), std::set<std::string>{});
}

} // namespace
