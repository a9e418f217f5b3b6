// install_x11_test.cpp: TavlinCD installed as a user gets it. The build's install script runs
// into a folder of the test's own (as DESTDIR), and its manifest must list every file put
// there; the desktop entry must pass desktop-file-validate. Then the installed launcher runs
// as a user starts it, from another folder, with HOME and XDG_DATA_HOME in the test's folder,
// on a private Xvfb, the installation mounted read-only (or, where no mount namespace can be
// had, made read-only): the first start makes the user's folder, a look-up shows its entry,
// Add Bookmark writes the bookmark there, and a later start keeps it. A folder that cannot be
// made is told in a box. Last, removing the manifest's files leaves nothing of the install.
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
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/vkobase/xvfb_test_support.h"
#include "tools/demodict/demo_writer.h"
#include "tools/demodict/description.h"

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "/opt/tavlincd";
constexpr char kWordNet[] = "/usr/share/wordnet";
constexpr double kWait = 180; // seconds, scaled, for each wait on the program

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

// A command's exit status, its standard output and error in *output.
int RunCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        std::string* output)
{
    // The group's watchdog, forked at the first start, must not hold the pipe open.
    vkotest::child_group();
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = vkotest::fork_child();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t got = 0;
    while ((got = read(fds[0], buf, sizeof buf)) > 0)
        output->append(buf, static_cast<std::size_t>(got));
    close(fds[0]);
    return vkotest::wait_for(pid, kWait);
}

// The build's install script as `cmake --install` runs it, except that the manifest it writes
// goes to the test's folder instead of the build folder.
std::string InstallInto(const fs::path& destdir, const fs::path& scratch, fs::path* manifest)
{
    std::string script = ReadFile(fs::path(TAVLIN_BUILD_DIR) / "cmake_install.cmake");
    const std::string written = std::string("\"") + TAVLIN_BUILD_DIR + "/${CMAKE_INSTALL_MANIFEST}\"";
    const std::size_t at = script.rfind(written);
    if (at == std::string::npos)
        return "the install script writes its manifest elsewhere";
    *manifest = scratch / "install_manifest.txt";
    script.replace(at, written.size(), "\"" + manifest->string() + "\"");
    const fs::path copy = scratch / "cmake_install.cmake";
    std::ofstream(copy) << script;
    std::string output;
    const int status = RunCommand({TAVLIN_CMAKE, std::string("-DCMAKE_INSTALL_PREFIX=") + kPrefix, "-P", copy.string()},
                           {{"DESTDIR", destdir.string()}}, &output);
    fs::remove(copy);
    return status == 0 ? std::string() : "the install failed: " + output;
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
        why = InstallInto(destdir, scratch.path(), &manifest);
        if (!why.empty())
            return;
        installedFiles = FilesUnder(destdir);
        const fs::path demo = root / TAVLIN_DATADIR / "tavlincd/dictionaries/demo";
        demodict::DemoSlice slice;
        slice.lemmas = {"cat", "dog"};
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
    for (const char* library : {"vkocoll", "vkobase", "vkowin32", "vkoframe", "vkotext", "vkohelp"})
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
    EXPECT_EQ(RunCommand({(install.destdir / program / "dictimport").string(), "--version"}, {},
                         &version),
              0)
        << version;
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

TEST(Install, DesktopEntryIsValidAndStartsTheLauncher)
{
    NEED_INSTALL();
    const std::string validate = vkotest::find_on_path("desktop-file-validate");
    if (validate.empty())
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    const fs::path entry = install.root / TAVLIN_DATADIR / "applications/tavlincd.desktop";
    std::string output;
    EXPECT_EQ(RunCommand({validate, entry.string()}, {}, &output), 0) << output;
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

// --- the launcher on a display --------------------------------------------------------------

// How the installation is kept from being written while the launcher runs.
enum class ReadOnly { kMount, kModes };

// A user of the installed program: a home of their own in the test's folder, a private Xvfb,
// and the launcher started from another folder.
struct User {
    std::string why;
    bool missing = false;
    test_support::ScratchDir scratch{"vko_user_"};
    fs::path home, dataHome, elsewhere, folder;
    vkotest::Xvfb server;
    Display* dpy = nullptr;

    User()
    {
        if (vkotest::find_xvfb().empty() || !fs::exists(std::string(kWordNet) + "/index.noun")) {
            missing = true;
            why = "Xvfb or WordNet (wordnet-base) is not installed";
            return;
        }
        home = fs::path(scratch.path()) / "home";
        dataHome = fs::path(scratch.path()) / "data";
        elsewhere = fs::path(scratch.path()) / "elsewhere";
        folder = dataHome / "tavlincd";
        fs::create_directories(home);
        fs::create_directories(elsewhere);
        if (const std::string failed = vkotest::start_xvfb(server); !failed.empty()) {
            why = failed;
            return;
        }
        dpy = XOpenDisplay(server.display().c_str());
        if (dpy == nullptr)
            why = "cannot connect to the private X server";
    }
    ~User()
    {
        if (dpy != nullptr)
            XCloseDisplay(dpy);
    }

    // Starts the installed launcher, its output in log, the installation read-only.
    pid_t Start(const fs::path& launcher, const fs::path& installation, const fs::path& log,
                const std::map<std::string, std::string>& env) const
    {
        const pid_t pid = vkotest::fork_child();
        if (pid != 0)
            return pid;
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        // A private mount namespace where the installation is read-only; without one (not
        // root), the installation's write permissions are taken away while the test runs.
        MountReadOnly(installation);
        if (chdir(elsewhere.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        // The system's dictd and StarDict folders of this test are empty ones of its own: the
        // machine's dictionaries are not converted at its starts.
        setenv("XDG_DATA_DIRS", (home / "system").c_str(), 1);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        execl(launcher.c_str(), "tavlincd", static_cast<char*>(nullptr));
        _exit(127);
    }

    // The viewable top-level window named title, or 0.
    Window Named(const std::string& title) const
    {
        Window root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned count = 0;
        if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) == 0)
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes a{};
            char* name = nullptr;
            if (XGetWindowAttributes(dpy, children[i], &a) != 0 && a.map_state == IsViewable &&
                XFetchName(dpy, children[i], &name) != 0 && name != nullptr) {
                if (title == name)
                    found = children[i];
                XFree(name);
            }
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    // Unnamed viewable top-level windows (the title window at start).
    std::vector<Window> Unnamed() const
    {
        std::vector<Window> unnamed;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) == 0)
            return unnamed;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            char* name = nullptr;
            if (XGetWindowAttributes(dpy, children[i], &a) == 0 || a.map_state != IsViewable || a.width < 20)
                continue;
            if (XFetchName(dpy, children[i], &name) == 0 || name == nullptr || *name == '\0')
                unnamed.push_back(children[i]);
            if (name != nullptr)
                XFree(name);
        }
        if (children != nullptr)
            XFree(children);
        return unnamed;
    }

    void Key(KeySym sym, KeySym held = 0) const
    {
        if (held != 0)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, held), True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(dpy, sym);
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        if (held != 0)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, held), False, CurrentTime);
        XFlush(dpy);
    }

    void Type(const std::string& word) const
    {
        for (char c : word)
            Key(XStringToKeysym(std::string(1, c).c_str()));
    }

    void ClickAt(int x, int y) const
    {
        XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
    }
};

// The share of the picture's pixels, in the given columns, that are dark (text).
double DarkShare(const fs::path& png, double fromColumn, double toColumn)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    double share = -1;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        long dark = 0, all = 0;
        for (int y = height / 4; y < height; ++y)
            for (int x = static_cast<int>(width * fromColumn); x < static_cast<int>(width * toColumn); ++x) {
                const std::uint32_t rgb = vkotest::pixel(image, x, y);
                const int luma = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
                dark += luma < 3 * 96 ? 1 : 0;
                ++all;
            }
        share = all > 0 ? static_cast<double>(dark) / static_cast<double>(all) : -1;
    }
    cairo_surface_destroy(image);
    return share;
}

TEST(InstalledLauncherX11, RunsInTheUsersFolderAndNeverWritesTheInstallation)
{
    NEED_INSTALL();
    User user;
    if (user.missing)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    const fs::path launcher = install.root / TAVLIN_BINDIR / "tavlincd";
    const fs::path dictionary = fs::canonical(install.root / TAVLIN_DATADIR / "tavlincd/dictionaries/demo");
    const InstallationReadOnly readOnly(install.destdir);
    const auto before = TreePicture(install.destdir);
    const fs::path scratch = user.scratch.path();

    // First start: the folder is made, and a look-up shows the entry.
    auto lookUp = [&](const std::string& word, const std::string& name) {
        const fs::path png = scratch / (name + ".png");
        const pid_t pid = user.Start(launcher, install.destdir, scratch / (name + ".log"),
                                     {{"TAVLINCD_SNAPSHOT", png.string()}, {"TAVLINCD_LOOKUP", word}});
        EXPECT_EQ(vkotest::wait_for(pid, kWait), 0) << ReadFile(scratch / (name + ".log"));
        fs::remove(scratch / (name + ".log"));
        return png;
    };
    const fs::path found = lookUp("cat", "found");
    ASSERT_TRUE(fs::exists(found)) << "the main window was not shown";
    const std::string description = ReadFile(user.folder / "demo.dct");
    EXPECT_NE(description.find("\nbase_dir=" + (dictionary / "data/").string() + "\n"), std::string::npos)
        << "the user's description does not name the installed data:\n" << description;
    EXPECT_EQ(FilesUnder(user.folder), (std::set<std::string>{"demo.dct"}))
        << "the first start made more than the descriptions";
    EXPECT_EQ(FilesUnder(user.elsewhere), std::set<std::string>{}) << "the start wrote in its own folder";
    // The entry pane (the right of the window) holds the entry's text.
    const double entry = DarkShare(found, 0.45, 1.0);
    EXPECT_GT(entry, 0.01) << "the look-up showed no entry";

    // Second start, as a user: look the word up, then Bookmarks > Add Bookmark > Main Level.
    const fs::path log = scratch / "bookmark.log";
    const pid_t program = user.Start(launcher, install.destdir, log, {});
    ASSERT_TRUE(vkotest::wait_until([&] { return user.Named(demodict::kDemoReferenceName) != 0; }, kWait))
        << "the main window was not shown: " << ReadFile(log);
    // The title window over it goes at a click.
    EXPECT_TRUE(vkotest::wait_until([&] {
        const std::vector<Window> open = user.Unnamed();
        for (Window w : open) {
            XWindowAttributes a{};
            XGetWindowAttributes(user.dpy, w, &a);
            user.ClickAt(a.x + a.width / 2, a.y + a.height / 2);
        }
        return open.empty();
    }, kWait, 200));
    const fs::path bookmarks = user.folder / "BookMark.kq";
    const bool written = vkotest::wait_until([&] {
        user.Type("cat");
        user.Key(XK_Return);
        user.Key(XK_b, XK_Alt_L);
        user.Key(XK_a);
        user.Key(XK_Return);
        return vkotest::wait_until([&] { return ReadFile(bookmarks).find("cat") != std::string::npos; }, 5);
    }, kWait, 0);
    EXPECT_TRUE(written) << "Add Bookmark wrote no BookMark.kq in " << user.folder;
    kill(program, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(program, kWait), 0) << ReadFile(log);
    fs::remove(log);
    const std::string kept = ReadFile(bookmarks);

    // A later start changes nothing in the folder.
    const auto folderBefore = TreePicture(user.folder);
    std::map<std::string, std::string> contents;
    for (const std::string& file : FilesUnder(user.folder))
        contents[file] = ReadFile(user.folder / file);
    const fs::path again = lookUp("dog", "again");
    EXPECT_TRUE(fs::exists(again)) << "the later start showed no main window";
    EXPECT_NE(ReadFile(again), ReadFile(found)) << "another word showed the same window";
    fs::remove(again);
    fs::remove(found);
    EXPECT_EQ(ReadFile(bookmarks), kept) << "a later start changed the bookmarks";
    EXPECT_EQ(ReadFile(user.folder / "demo.dct"), description) << "a later start changed the description";
    for (const auto& [file, text] : contents)
        EXPECT_EQ(ReadFile(user.folder / file), text) << file << " changed at a later start";
    EXPECT_EQ(TreePicture(user.folder), folderBefore) << "a later start wrote in the user's folder";

    EXPECT_EQ(TreePicture(install.destdir), before) << "the run wrote into the installation";
}

TEST(InstalledLauncherX11, TwoStartsAtOnceShareOneWholeFolder)
{
    NEED_INSTALL();
    User user;
    if (user.missing)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    const fs::path launcher = install.root / TAVLIN_BINDIR / "tavlincd";
    const fs::path scratch = user.scratch.path();
    std::vector<pid_t> starts;
    for (int i = 0; i < 4; ++i)
        starts.push_back(user.Start(launcher, install.destdir, scratch / ("start" + std::to_string(i) + ".log"),
                                    {{"TAVLINCD_SNAPSHOT", (scratch / ("start" + std::to_string(i) + ".png")).string()},
                                     {"TAVLINCD_LOOKUP", "cat"}}));
    for (int i = 0; i < 4; ++i) {
        const std::string name = "start" + std::to_string(i);
        EXPECT_EQ(vkotest::wait_for(starts[static_cast<std::size_t>(i)], kWait), 0) << ReadFile(scratch / (name + ".log"));
        const std::string log = ReadFile(scratch / (name + ".log"));
        EXPECT_TRUE(fs::exists(scratch / (name + ".png"))) << name << " showed no main window: " << log;
        fs::remove(scratch / (name + ".log"));
        fs::remove(scratch / (name + ".png"));
    }
    EXPECT_EQ(FilesUnder(user.dataHome), (std::set<std::string>{"tavlincd/demo.dct"}))
        << "the starts left more than one whole folder";
}

TEST(InstalledLauncherX11, AFolderThatCannotBeMadeIsToldInABox)
{
    NEED_INSTALL();
    User user;
    if (user.missing)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    const fs::path launcher = install.root / TAVLIN_BINDIR / "tavlincd";
    const fs::path scratch = user.scratch.path();
    // The data folder's place is taken by a file.
    std::ofstream(user.dataHome) << "not a folder\n";
    const fs::path log = scratch / "cannot.log";
    const pid_t pid = user.Start(launcher, install.destdir, log,
                                 {{"XDG_DATA_HOME", (user.dataHome / "more").string()}});
    EXPECT_TRUE(vkotest::wait_until([&] { return user.Named("Error") != 0; }, kWait))
        << "no box was shown: " << ReadFile(log);
    const std::string told = ReadFile(log);
    EXPECT_NE(told.find("cannot make its working folder " + (user.dataHome / "more/tavlincd").string()),
              std::string::npos) << told;
    EXPECT_NE(told.find("Not a directory"), std::string::npos) << "the reason is not told: " << told;
    // Return answers the box once it has the keys; the program then ends.
    int status = -1;
    const bool ended = vkotest::wait_until([&] {
        user.Key(XK_Return);
        return waitpid(pid, &status, WNOHANG) == pid;
    }, kWait, 200);
    EXPECT_TRUE(ended) << "the program did not end with the box";
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    fs::remove(log);
    fs::remove(user.dataHome);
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
