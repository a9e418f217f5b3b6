// program_as_user.h: the program run as a user runs it, for the end-to-end tests of the
// installed program: the build's install script run into a folder of the test's own (as
// DESTDIR), a command run with its output captured, a start from a working folder with the
// user's environment and the output in a log, a private Xvfb on which the test finds windows
// by name, clicks and presses keys (XTest), and the ink of a picture the program wrote. Every
// process joins the test's child group and every wait is scaled (xvfb_test_support.h).
// Include it last: its Xlib macros (None, Bool, Status) break headers included after it.
#pragma once

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/vkobase/xvfb_test_support.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/platform/vkobase/x_errors.h"

namespace test_support {

// An environment value that means: unset the variable.
inline const std::string kUnset(1, '\0');

// A file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs argv (argv[0] looked up on PATH) with env's values over the test's: its exit status
// (-1 when it did not end by exiting within seconds, scaled), its standard output and error in
// *output.
inline int RunCommand(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env, std::string* output,
                      double seconds)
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
            args.push_back(const_cast<char*>(arg.c_str())); // execvp's signature, never written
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
    return vkotest::wait_for(pid, seconds);
}

// The build's install script (buildDir/cmake_install.cmake) as `cmake --install` runs it, under
// prefix into destdir (as DESTDIR), except that the manifest it writes goes to manifest, in the
// test's folder, instead of the build folder. Empty, or why it failed.
inline std::string InstallBuild(const std::string& buildDir, const std::string& cmake,
                                const std::string& prefix, const std::filesystem::path& destdir,
                                const std::filesystem::path& manifest, double seconds)
{
    std::string script = ReadFile(std::filesystem::path(buildDir) / "cmake_install.cmake");
    const std::string written = "\"" + buildDir + "/${CMAKE_INSTALL_MANIFEST}\"";
    const std::size_t at = script.rfind(written);
    if (at == std::string::npos)
        return "the install script writes its manifest elsewhere";
    script.replace(at, written.size(), "\"" + manifest.string() + "\"");
    const std::filesystem::path copy = manifest.parent_path() / "cmake_install.cmake";
    std::ofstream(copy) << script;
    std::string output;
    const int status = RunCommand({cmake, "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", copy.string()},
                                  {{"DESTDIR", destdir.string()}}, &output, seconds);
    std::filesystem::remove(copy);
    return status == 0 ? std::string() : "the install failed: " + output;
}

// A start of a program as a user starts it.
struct UserStart {
    std::vector<std::string> argv;          // argv[0] is the file run
    std::filesystem::path folder;           // the working folder it starts in
    std::filesystem::path log;              // its standard output and error
    std::map<std::string, std::string> env; // over the test's own; kUnset unsets one
    std::function<void()> prepare;          // in the child before all else, when set
};

// Starts the program as start says; its process id.
inline pid_t StartAsUser(const UserStart& start)
{
    const pid_t pid = vkotest::fork_child();
    if (pid != 0)
        return pid;
    const int out = open(start.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    if (start.prepare)
        start.prepare();
    if (chdir(start.folder.c_str()) != 0)
        _exit(126);
    for (const auto& [name, value] : start.env) {
        if (value == kUnset)
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::string> all = start.argv;
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// The share of a picture's dark pixels (text) in its lower three quarters, between the given
// shares of its width: a main window's entry pane is white until an entry is shown. -1 when
// the picture cannot be read.
inline double DarkShare(const std::filesystem::path& png, double fromColumn, double toColumn)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    double share = -1;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        long dark = 0, all = 0;
        for (int y = height / 4; y < height; ++y)
            for (int x = static_cast<int>(width * fromColumn);
                 x < static_cast<int>(width * toColumn); ++x) {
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

// A private Xvfb and the test's own connection to it, on which the test sees the program's
// windows and acts as the user. The server ends with the object.
class PrivateScreen {
public:
    PrivateScreen() = default;
    PrivateScreen(const PrivateScreen&) = delete;
    PrivateScreen& operator=(const PrivateScreen&) = delete;
    ~PrivateScreen()
    {
        if (itsDisplay != nullptr)
            XCloseDisplay(itsDisplay);
    }

    // Starts the server, its screen of the size given, and connects to it: empty, or why it
    // cannot.
    std::string Open(const std::string& screen = "1024x768x24")
    {
        if (const std::string failed = vkotest::start_xvfb(itsServer, screen); !failed.empty())
            return failed;
        // The test walks the server's windows while the program opens and closes its own: a
        // window gone meanwhile (BadWindow) is recorded, not the end of the test.
        vkotest::record_x_errors();
        itsDisplay = XOpenDisplay(itsServer.display().c_str());
        return itsDisplay != nullptr ? std::string() : "cannot connect to the private X server";
    }

    // Null until Open has connected.
    Display* dpy() const { return itsDisplay; }
    // The DISPLAY value of the server, such as ":3".
    const std::string& name() const { return itsServer.display(); }

    // The viewable top-level windows with their attributes, lowest in the stacking order first.
    std::vector<std::pair<Window, XWindowAttributes>> Viewable() const
    {
        std::vector<std::pair<Window, XWindowAttributes>> viewable;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(itsDisplay, DefaultRootWindow(itsDisplay), &root, &parent, &children,
                       &count) == 0)
            return viewable;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(itsDisplay, children[i], &a) != 0 && a.map_state == IsViewable)
                viewable.emplace_back(children[i], a);
        }
        if (children != nullptr)
            XFree(children);
        return viewable;
    }

    // The window's title; empty when it has none (or is gone).
    std::string TitleOf(Window window) const
    {
        char* name = nullptr;
        if (XFetchName(itsDisplay, window, &name) == 0 || name == nullptr)
            return std::string();
        const std::string title = name;
        XFree(name);
        return title;
    }

    // The process that made the window, as it says (_NET_WM_PID); 0 when it does not say.
    long OwnerPid(Window window) const
    {
        const Atom property = XInternAtom(itsDisplay, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = 0;
        if (XGetWindowProperty(itsDisplay, window, property, 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        if (data != nullptr)
            XFree(data);
        return pid;
    }

    // The viewable top-level windows named title.
    std::vector<Window> AllNamed(const std::string& title) const
    {
        std::vector<Window> found;
        for (const auto& [window, attributes] : Viewable())
            if (TitleOf(window) == title)
                found.push_back(window);
        return found;
    }

    // The viewable top-level window named title, or 0.
    Window Named(const std::string& title) const
    {
        const std::vector<Window> found = AllNamed(title);
        return found.empty() ? 0 : found.front();
    }

    // The key pressed and released, with held held down meanwhile when not 0.
    void Key(KeySym sym, KeySym held = 0) const
    {
        if (held != 0)
            XTestFakeKeyEvent(itsDisplay, XKeysymToKeycode(itsDisplay, held), True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(itsDisplay, sym);
        XTestFakeKeyEvent(itsDisplay, code, True, CurrentTime);
        XTestFakeKeyEvent(itsDisplay, code, False, CurrentTime);
        if (held != 0)
            XTestFakeKeyEvent(itsDisplay, XKeysymToKeycode(itsDisplay, held), False, CurrentTime);
        XFlush(itsDisplay);
    }

    // The first button pressed and released at (x, y) of the screen.
    void ClickAt(int x, int y) const
    {
        XTestFakeMotionEvent(itsDisplay, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(itsDisplay, 1, True, CurrentTime);
        XTestFakeButtonEvent(itsDisplay, 1, False, CurrentTime);
        XFlush(itsDisplay);
    }

private:
    vkotest::Xvfb itsServer;
    Display* itsDisplay = nullptr;
};

} // namespace test_support
