// keyboard_layout.h: the keys of a user's layout put on the test server's keyboard before
// xdotool types them.
#pragma once
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace vkotest {

// Maps each keysym the user types that the keyboard lacks on a key that has none, as the
// user's layout has them. The connection that made the layout is kept open in *kept: the
// server resets its keyboard once its last client leaves, and xdotool would then put each
// letter on a scratch key in turn, which a program reading its keys late reads as the next.
inline void map_layout(const std::string& display, const std::vector<std::string>& keysyms,
                       Display** kept)
{
    Display* dpy = XOpenDisplay(display.c_str());
    ASSERT_NE(dpy, nullptr);
    *kept = dpy;
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(dpy, &low, &high);
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(low), high - low + 1, &per);
    int free_code = high;
    for (const std::string& name : keysyms) {
        const KeySym sym = XStringToKeysym(name.c_str());
        ASSERT_NE(sym, static_cast<KeySym>(NoSymbol)) << name;
        if (XKeysymToKeycode(dpy, sym) != 0)
            continue;
        auto empty = [&](int code) {
            for (int i = 0; i < per; ++i)
                if (map[(code - low) * per + i] != NoSymbol)
                    return false;
            return true;
        };
        while (free_code >= low && !empty(free_code))
            --free_code;
        ASSERT_GE(free_code, low) << "no free key for " << name;
        KeySym one[1] = {sym};
        XChangeKeyboardMapping(dpy, free_code, 1, one, 1);
        map[(free_code - low) * per] = sym;
        XSync(dpy, False);
    }
    XFree(map);
}

} // namespace vkotest
