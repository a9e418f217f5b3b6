// fd_watch.cpp: events for the program's own file descriptors. Each watch names the window
// and the E_USER id its event goes to; a watch ends when its event is posted, so that a
// descriptor the program has not read yet does not fill the queue with the same news.
#include "fd_watch.h"

#include <algorithm>

#include "vkobase/app_host.h"
#include "window_internal.h"

namespace {

struct FdWatch {
    int fd;
    WINDOW win;
    std::int32_t id;
};

std::vector<FdWatch>& watches() noexcept
{
    static std::vector<FdWatch> list;
    return list;
}

void forget(int fd) noexcept
{
    auto& list = watches();
    list.erase(
        std::remove_if(list.begin(), list.end(), [fd](const FdWatch& w) { return w.fd == fd; }),
        list.end());
}

} // namespace

void vkobase_reset_fd_watch() noexcept
{
    watches().clear();
}

namespace vkobase {

void fd_watch_post_ready() noexcept
{
    auto& list = watches();
    if (list.empty())
        return;
    std::vector<pollfd> fds;
    try {
        for (const FdWatch& w : list)
            fds.push_back(pollfd{w.fd, POLLIN, 0});
    } catch (...) {
        return;
    }
    if (::poll(fds.data(), fds.size(), 0) <= 0)
        return;
    for (const pollfd& p : fds) {
        if (p.revents == 0)
            continue;
        const auto found =
            std::find_if(list.begin(), list.end(), [&p](const FdWatch& w) { return w.fd == p.fd; });
        if (found == list.end())
            continue;
        const FdWatch ready = *found;
        list.erase(found);
        if (!win_is_live(ready.win))
            continue;
        EVENT ev{};
        ev.type = E_USER;
        ev.v.user.id = ready.id;
        ev.v.user.data = nullptr;
        win_post_event(ready.win, ev);
    }
}

void fd_watch_add_to(std::vector<pollfd>* fds) noexcept
{
    try {
        for (const FdWatch& w : watches())
            fds->push_back(pollfd{w.fd, POLLIN, 0});
    } catch (...) {
        // The wait then ends at its timeout or other input; the next look finds the news.
    }
}

} // namespace vkobase

extern "C" void vkov_app_watch_fd(int32_t fd, WINDOW win, int32_t id) noexcept
{
    forget(fd);
    if (fd < 0 || win == nullptr || !vkobase::win_is_live(win))
        return;
    try {
        watches().push_back(FdWatch{fd, win, id});
    } catch (...) {
        // Not watched: the caller's descriptor waits unread, as without the watch.
    }
}
