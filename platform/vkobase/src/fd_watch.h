// fd_watch.h: the program's own file descriptors that the event loop looks at besides the
// display (vkov_app_watch_fd in vkobase/app_host.h). Internal to vkobase.
#pragma once

#include <poll.h>

#include <vector>

namespace vkobase {

// Posts the event of each watched descriptor that has something to read now, without waiting,
// and ends its watch.
void fd_watch_post_ready() noexcept;
// The watched descriptors, added to an idle wait's poll set, so that the wait ends when one
// has something to read.
void fd_watch_add_to(std::vector<pollfd>* fds) noexcept;

} // namespace vkobase
