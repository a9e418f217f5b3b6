// shell.cpp: "open" through the system's browser opener, started detached without a shell.
#include "win32/shell.h"

#include <cstring>
#include <string>
#include <vector>

#include "vkobase/testing.h"
#include "win32/child_process.h"
#include "win32/testing.h"
#include "win32_internal.h"

namespace {

// How long the opener may take to give up before the browser is taken as started.
constexpr int kOpenerGraceMs = 2000;

struct ShellState {
    bool live = false;              // test mode: start for real anyway
    std::vector<std::string> files; // requests recorded in test mode
    int grace_ms = kOpenerGraceMs;  // a test may wait longer on a busy machine
};
ShellState &state() {
    static ShellState s;
    return s;
}

HINSTANCE result(ULONG_PTR code) noexcept {
    return reinterpret_cast<HINSTANCE>(code);
}

// Starts opener with file as its one argument, in dir when given, detached: the opener is
// nobody's zombie. True when the exec worked and the opener did not end in failure within
// the grace period (xdg-open with no browser set up exits non-zero within moments); one
// still running after it has handed the address to a browser that stays in the foreground.
bool start(const std::string &opener, const char *file, const char *dir) {
    win32::ChildSetup setup;
    setup.argv = {opener, file};
    setup.dir = dir != nullptr ? dir : "";
    setup.detach_watch_ms = state().grace_ms;
    return win32::start_child(setup).error == 0;
}

} // namespace

void win32::reset_shell() noexcept {
    state() = ShellState{};
}

extern "C" {

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR dir, INT) noexcept {
    if (verb != nullptr && std::strcmp(verb, "open") != 0)
        return result(SE_ERR_NOASSOC);
    if (file == nullptr)
        return result(SE_ERR_FNF);
    try {
        if (vkov_test_is_active() && !state().live) {
            state().files.push_back(file);
            return result(42);
        }
        const std::string opener = win32::find_opener();
        if (opener.empty())
            return result(SE_ERR_NOASSOC);
        return result(start(opener, file, dir) ? 42 : SE_ERR_FNF);
    } catch (...) {
        return result(SE_ERR_FNF);
    }
}

int32_t win32_test_shell_count(void) noexcept {
    return static_cast<int32_t>(state().files.size());
}

LPCSTR win32_test_shell_file(int32_t index) noexcept {
    if (index < 0 || static_cast<size_t>(index) >= state().files.size())
        return nullptr;
    return state().files[static_cast<size_t>(index)].c_str();
}

void win32_test_set_live_shell(BOOL live) noexcept {
    state().live = live != FALSE;
}

void win32_test_set_opener_grace(int32_t ms) noexcept {
    state().grace_ms = ms > 0 ? ms : kOpenerGraceMs;
}

} // extern "C"
