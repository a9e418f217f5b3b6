// selection_observer.h: the other program of the selection's tests, as seen
// from the observer's connection of an onscreen session: xclip offering a selection, what
// `xclip -o` reads back, a window of its own that has the keyboard, Ctrl+Alt+L through XTest,
// and the glance the program shows (a viewable override-redirect window) with the ink of the
// entry drawn in it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "onscreen_program.h"

#include <X11/Xatom.h>

namespace selection_observer {

using onscreen::Session;

struct Selection {
    const char* name; // as xclip names it
};
inline constexpr Selection kPrimary{"primary"};
inline constexpr Selection kClipboard{"clipboard"};

// xclip owning a selection with text until it is stopped.
inline pid_t Offer(const std::string& display, const std::string& text, Selection selection)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = vkotest::fork_child();
    if (pid == 0) {
        dup2(fds[0], 0);
        close(fds[0]);
        close(fds[1]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, 1);
        setenv("DISPLAY", display.c_str(), 1);
        execlp("xclip", "xclip", "-quiet", "-i", "-selection", selection.name,
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    [[maybe_unused]] const ssize_t written = write(fds[1], text.data(), text.size());
    close(fds[1]);
    return pid;
}

// What `xclip -o` reads of a selection.
inline std::string Read(const std::string& display, Selection selection)
{
    const std::string command = "DISPLAY=" + display + " xclip -o -selection " +
                                selection.name + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        std::size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// The xclip that owns a selection, stopped with it.
struct Owner {
    pid_t pid = -1;
    ~Owner()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The other program the user reads in: a window of the observer's own that has the keyboard.
inline Window OpenReader(Session& s)
{
    Display* dpy = s.dpy;
    const Window reader = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 600, 500, 300, 150, 0,
                                              0, WhitePixel(dpy, DefaultScreen(dpy)));
    XStoreName(dpy, reader, "reader");
    XMapRaised(dpy, reader);
    XSync(dpy, False);
    vkotest::wait_until([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(dpy, reader, &a) != 0 && a.map_state == IsViewable;
    }, Session::kDeadline);
    s.ManagerCaughtUp();
    XSetInputFocus(dpy, reader, RevertToParent, CurrentTime);
    XSync(dpy, False);
    return reader;
}

// The glance: a viewable override-redirect window of the program's, wider than a menu.
inline Window Glance(Display* dpy)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy, children[i], &a) != 0 && a.override_redirect &&
            a.map_state == IsViewable && a.width >= 400 && a.height >= 200)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// The pixels of the glance's entry (its right part, below the buttons) that are neither the
// entry's white background nor the window's face: the entry's text.
inline int EntryInk(Display* dpy, Window glance)
{
    XWindowAttributes a{};
    if (glance == 0 || XGetWindowAttributes(dpy, glance, &a) == 0)
        return 0;
    const int left = 140, top = 40;
    XImage* image = XGetImage(dpy, glance, left, top, static_cast<unsigned>(a.width - left - 24),
                              static_cast<unsigned>(a.height - top - 8), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    int ink = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
            if (p != 0xFFFFFF && p != 0xF0F0F0)
                ++ink;
        }
    XDestroyImage(image);
    return ink;
}

// Whether every pixel of the glance's outermost rows and columns is dark, the line that sets it
// apart from the window below it.
inline ::testing::AssertionResult EdgeIsDark(Display* dpy, Window glance)
{
    XWindowAttributes a{};
    if (glance == 0 || XGetWindowAttributes(dpy, glance, &a) == 0)
        return ::testing::AssertionFailure() << "no glance";
    XImage* image = XGetImage(dpy, glance, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return ::testing::AssertionFailure() << "the glance's pixels could not be read";
    const auto dark = [&](int x, int y) {
        const unsigned long p = XGetPixel(image, x, y);
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    };
    int light = 0;
    for (int x = 0; x < a.width; ++x)
        light += !dark(x, 0) + !dark(x, a.height - 1);
    for (int y = 0; y < a.height; ++y)
        light += !dark(0, y) + !dark(a.width - 1, y);
    XDestroyImage(image);
    if (light != 0)
        return ::testing::AssertionFailure() << light << " pixels of the glance's edge are light";
    return ::testing::AssertionSuccess();
}

inline void MovePointer(Session& s, int x, int y)
{
    XTestFakeMotionEvent(s.dpy, -1, x, y, CurrentTime);
    XSync(s.dpy, False);
}

inline void PressSelectionKey(Session& s)
{
    Display* dpy = s.dpy;
    const KeyCode control = XKeysymToKeycode(dpy, XK_Control_L);
    const KeyCode alt = XKeysymToKeycode(dpy, XK_Alt_L);
    const KeyCode l = XKeysymToKeycode(dpy, XK_l);
    XTestFakeKeyEvent(dpy, control, True, CurrentTime);
    XTestFakeKeyEvent(dpy, alt, True, CurrentTime);
    XTestFakeKeyEvent(dpy, l, True, CurrentTime);
    XTestFakeKeyEvent(dpy, l, False, CurrentTime);
    XTestFakeKeyEvent(dpy, alt, False, CurrentTime);
    XTestFakeKeyEvent(dpy, control, False, CurrentTime);
    XSync(dpy, False);
}

// Waits for the glance with an entry drawn in it; 0 when none came.
inline Window GlanceWithEntry(Session& s)
{
    Window glance = 0;
    const bool drawn = vkotest::wait_until([&] {
        glance = Glance(s.dpy);
        return glance != 0 && EntryInk(s.dpy, glance) > 200;
    }, Session::kDeadline);
    return drawn ? glance : 0;
}

} // namespace selection_observer
