// display_x11_selection.cpp: the PRIMARY selection, as every X program keeps it. The program
// owns it with the text last selected in one of its fields or entry panes, through a window of
// its own that is never shown, and gives that text to whoever asks (UTF8_STRING, TEXT, and the
// list of both under TARGETS) until the server tells that another program took it. Reading
// PRIMARY asks its owner for UTF8_STRING and waits, a second at most, for that answer alone:
// the other events stay queued in their order. The CLIPBOARD is read through GTK, which holds
// what the program put there (cb.cpp).
#include "display_x11_internal.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "gtk_bridge.h"
#include "vkobase/cb.h"

namespace vkobase::x11 {

namespace {

// An owner that has not answered by then is taken to offer nothing.
constexpr auto kAnswerWait = std::chrono::milliseconds(1000);

struct SelectionState {
    Window holder = 0; // owns PRIMARY for the program and takes the answers it asks for
    Atom targets = 0, text = 0, incr = 0, answer = 0;
    bool owned = false;
    std::string utf8; // the text offered while owned
};

SelectionState &sel() noexcept {
    static SelectionState s;
    return s;
}

// The holder, made on first use at the open connection; 0 without one.
Window holder() noexcept {
    SelectionState &ss = sel();
    DisplayState &st = state();
    if (ss.holder != 0 || st.dpy == nullptr)
        return ss.holder;
    ss.holder = XCreateSimpleWindow(st.dpy, DefaultRootWindow(st.dpy), -10, -10, 1, 1, 0, 0, 0);
    ss.targets = XInternAtom(st.dpy, "TARGETS", False);
    ss.text = XInternAtom(st.dpy, "TEXT", False);
    ss.incr = XInternAtom(st.dpy, "INCR", False);
    ss.answer = XInternAtom(st.dpy, "_VKO_SELECTION", False);
    return ss.holder;
}

// The most bytes one property change may carry on this connection; a longer text would need
// the incremental transfer, which the program does not offer.
std::size_t longest_reply(Display *dpy) noexcept {
    long words = XExtendedMaxRequestSize(dpy);
    if (words == 0)
        words = XMaxRequestSize(dpy);
    return static_cast<std::size_t>(std::max(0L, words - 64)) * 4;
}

// Answers another program's request for PRIMARY (the holder owns it): the text under its
// target, into the property it named, or a refusal.
void answer_request(const XSelectionRequestEvent &rq) noexcept {
    SelectionState &ss = sel();
    DisplayState &st = state();
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = rq.display;
    reply.requestor = rq.requestor;
    reply.selection = rq.selection;
    reply.target = rq.target;
    reply.time = rq.time;
    reply.property = None;
    // A requestor of the oldest convention names no property: the target's is used.
    const Atom property = rq.property != None ? rq.property : rq.target;
    if (ss.owned && rq.selection == XA_PRIMARY) {
        if (rq.target == ss.targets) {
            const Atom offered[] = {ss.targets, st.utf8_string, ss.text};
            XChangeProperty(st.dpy, rq.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(offered),
                            static_cast<int>(sizeof offered / sizeof offered[0]));
            reply.property = property;
        } else if ((rq.target == st.utf8_string || rq.target == ss.text) &&
                   ss.utf8.size() <= longest_reply(st.dpy)) {
            XChangeProperty(st.dpy, rq.requestor, property, st.utf8_string, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(ss.utf8.data()),
                            static_cast<int>(ss.utf8.size()));
            reply.property = property;
        }
    }
    XSendEvent(st.dpy, rq.requestor, False, 0, reinterpret_cast<XEvent *>(&reply));
    XFlush(st.dpy);
}

Bool answer_predicate(Display *, XEvent *xe, XPointer) {
    return xe->type == SelectionNotify && xe->xselection.requestor == sel().holder ? True : False;
}

// Waits for the owner's answer to the holder's request; false when none came in time.
bool wait_for_answer(XEvent *answer) noexcept {
    Display *dpy = state().dpy;
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        if (XCheckIfEvent(dpy, answer, answer_predicate, nullptr))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        (void)poll(&fd, 1, static_cast<int>(left.count()));
        XEventsQueued(dpy, QueuedAfterReading);
    }
}

// PRIMARY's text as its owner gives it, into *utf8 (its first capacity bytes); answers its
// whole length, 0 for none.
std::int64_t read_primary(std::string *utf8, std::size_t capacity) noexcept {
    SelectionState &ss = sel();
    Display *dpy = state().dpy;
    if (ss.owned) {
        utf8->assign(ss.utf8, 0, std::min(capacity, ss.utf8.size()));
        return static_cast<std::int64_t>(ss.utf8.size());
    }
    if (holder() == 0 || XGetSelectionOwner(dpy, XA_PRIMARY) == None)
        return 0;
    XDeleteProperty(dpy, ss.holder, ss.answer);
    XConvertSelection(dpy, XA_PRIMARY, state().utf8_string, ss.answer, ss.holder, CurrentTime);
    XFlush(dpy);
    XEvent answer;
    if (!wait_for_answer(&answer) || answer.xselection.property == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Read whole, up to one byte past the capacity, so that a longer text shows as longer.
    const long words = static_cast<long>(capacity / 4 + 1);
    if (XGetWindowProperty(dpy, ss.holder, ss.answer, 0, words, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return 0;
    std::int64_t length = 0;
    if (type == ss.incr) {
        // Sent in parts: far longer than a word the user selected.
        length = static_cast<std::int64_t>(capacity) + 1;
        XDeleteProperty(dpy, ss.holder, ss.answer);
    } else if (data != nullptr && format == 8) {
        length = static_cast<std::int64_t>(count + after);
        try {
            utf8->assign(reinterpret_cast<const char*>(data),
                         std::min<std::size_t>(count, capacity));
        } catch (...) {
            length = 0;
        }
    }
    if (data != nullptr)
        XFree(data);
    return length;
}

} // namespace

bool selection_event(XEvent &xe) noexcept {
    SelectionState &ss = sel();
    if (ss.holder == 0)
        return false;
    if (xe.type == SelectionRequest && xe.xselectionrequest.owner == ss.holder) {
        answer_request(xe.xselectionrequest);
        return true;
    }
    if (xe.type == SelectionClear && xe.xselectionclear.window == ss.holder) {
        if (xe.xselectionclear.selection == XA_PRIMARY) {
            ss.owned = false;
            ss.utf8.clear();
        }
        return true;
    }
    // An answer that came after its wait was given up.
    return xe.type == SelectionNotify && xe.xselection.requestor == ss.holder;
}

void close_selection() noexcept {
    SelectionState &ss = sel();
    DisplayState &st = state();
    if (ss.holder != 0 && st.dpy != nullptr)
        XDestroyWindow(st.dpy, ss.holder);
    ss = SelectionState{};
}

} // namespace vkobase::x11

using namespace vkobase::x11;

extern "C" {

BOOLEAN vkov_cb_put_primary_utf8(const char *utf8, std::uint32_t size) noexcept {
    Display *dpy = state().dpy;
    if (dpy == nullptr || utf8 == nullptr || holder() == 0)
        return FALSE;
    SelectionState &ss = sel();
    try {
        ss.utf8.assign(utf8, size);
    } catch (...) {
        return FALSE;
    }
    XSetSelectionOwner(dpy, XA_PRIMARY, ss.holder, CurrentTime);
    ss.owned = XGetSelectionOwner(dpy, XA_PRIMARY) == ss.holder;
    return ss.owned ? TRUE : FALSE;
}

std::int32_t vkov_cb_get_selection_utf8(BOOLEAN primary, char *buffer,
                                        std::uint32_t capacity) noexcept {
    if (state().dpy == nullptr)
        return -1;
    if (buffer == nullptr)
        capacity = 0;
    std::string text;
    std::int64_t length = 0;
    try {
        if (primary) {
            length = read_primary(&text, capacity);
        } else if (vkobase::gtk::get_text(&text)) {
            length = static_cast<std::int64_t>(text.size());
            text.resize(std::min<std::size_t>(text.size(), capacity));
        }
    } catch (...) {
        return 0;
    }
    if (!text.empty())
        std::memcpy(buffer, text.data(), text.size());
    return static_cast<std::int32_t>(std::min<std::int64_t>(length, INT32_MAX));
}

} // extern "C"
