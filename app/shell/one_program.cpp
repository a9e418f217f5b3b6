// one_program.cpp: the working folder's lock and the socket on which later starts hand over.
#include "app/shell/one_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "vkobase/app_host.h"
#include "vkobase/unique_fd.h"
#include "vkobase/win_places.h"

namespace one_program {
namespace {

constexpr char kLockName[] = ".tavlincd.lock";
constexpr char kSocketName[] = ".tavlincd.socket";
constexpr char kHello[] = "TavlinCD\n";
constexpr char kShow[] = "show\n";
constexpr char kLook[] = "look\n";
constexpr char kSelection[] = "selection\n";
constexpr char kTaken[] = "ok\n";
// A word longer than any search field takes is cut; a request longer than this is refused.
constexpr std::size_t kLongestWord = 4096;
constexpr std::size_t kLongestRequest = 2 * kLongestWord;
// Later starts whose requests are being read at once; more are refused.
constexpr std::size_t kMostCallers = 16;
constexpr auto kRetry = std::chrono::milliseconds(50);

using Clock = std::chrono::steady_clock;

struct Caller {
    int fd;
    std::string request;
};

// What this process holds of its folder.
struct Owner {
    int dir = -1;      // the folder, for the socket's removal wherever the program goes
    int lock = -1;     // held for the process's life
    int listener = -1; // the socket later starts call
    WINDOW task = nullptr;
    std::vector<Caller> callers;
};

Owner& TheOwner()
{
    static Owner owner;
    return owner;
}

// Closes a descriptor the event loop may watch: its watch ends first, so that a descriptor
// opened later under the same number is not taken for it.
void CloseFd(int* fd)
{
    if (*fd >= 0) {
        vkov_app_watch_fd(*fd, nullptr, 0);
        close(*fd);
    }
    *fd = -1;
}

sockaddr_un SocketAddress()
{
    // By its name in the current folder: the folder's path may be longer than an address holds.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, kSocketName, sizeof kSocketName);
    return address;
}

// Starts listening for later starts; without a socket (a file system that holds none) the
// program runs on, and later starts find nobody to answer.
void StartListening(Owner& owner)
{
    unlinkat(owner.dir, kSocketName, 0); // a killed owner's
    vkobase::UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const sockaddr_un address = SocketAddress();
    if (!fd || bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return;
    fchmodat(owner.dir, kSocketName, 0600, 0);
    if (listen(fd.get(), static_cast<int>(kMostCallers)) != 0) {
        unlinkat(owner.dir, kSocketName, 0);
        return;
    }
    owner.listener = fd.release(); // the owner's, closed by CloseFd with its watch
}

// kBusy: the program has more callers waiting than it takes at once (it does not read them).
enum class Answer { kTaken, kRefused, kNobody, kBusy, kSilent };

// Hands the request to the program listening in the folder, waiting for its answer until
// deadline.
Answer Ask(const std::string& request, Clock::time_point deadline)
{
    // Not waiting to be let in: a program that takes no callers must not hold this one.
    const vkobase::UniqueFd socketFd(
        socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socketFd)
        return Answer::kNobody;
    const int fd = socketFd.get();
    const sockaddr_un address = SocketAddress();
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == EAGAIN ? Answer::kBusy : Answer::kNobody;
    // The request is far smaller than the socket's buffer: it is written whole at once.
    const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(request.size());
    shutdown(fd, SHUT_WR);
    std::string answer;
    Answer result = sent ? Answer::kSilent : Answer::kRefused;
    while (sent) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // silent until the deadline
        char bytes[8];
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            result = answer == kTaken ? Answer::kTaken : Answer::kRefused;
            break;
        }
        answer.append(bytes, static_cast<std::size_t>(got));
        if (answer == kTaken) {
            result = Answer::kTaken;
            break;
        }
    }
    return result;
}

std::string Request(const LaterStart& start)
{
    if (start.selection)
        return std::string(kHello) + kSelection;
    if (start.word.empty())
        return std::string(kHello) + kShow;
    return std::string(kHello) + kLook + start.word.substr(0, kLongestWord);
}

// The later start a whole request asks for; false for anything else.
bool ReadRequest(const std::string& request, LaterStart* start)
{
    const std::string hello = kHello;
    if (request.compare(0, hello.size(), hello) != 0)
        return false;
    const std::string what = request.substr(hello.size());
    if (what == kShow || what == kSelection) {
        start->word.clear();
        start->selection = what == kSelection;
        return true;
    }
    const std::string look = kLook;
    if (what.compare(0, look.size(), look) != 0 || what.size() == look.size())
        return false;
    start->word = what.substr(look.size());
    return true;
}

bool SameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

void AcceptCallers(Owner& owner)
{
    for (;;) {
        vkobase::UniqueFd fd(
            accept4(owner.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!SameUser(fd.get()) || owner.callers.size() >= kMostCallers)
            continue;
        owner.callers.push_back(Caller{fd.release(), {}}); // closed by CloseFd with its watch
    }
}

// Reads what the caller sent; true once its request is whole (the caller closed its side) or
// it is gone, when the caller is done with.
bool ReadCaller(Caller& caller, bool* whole)
{
    *whole = false;
    char bytes[1024];
    for (;;) {
        const ssize_t got = read(caller.fd, bytes, sizeof bytes);
        if (got > 0) {
            caller.request.append(bytes, static_cast<std::size_t>(got));
            if (caller.request.size() > kLongestRequest)
                return true;
            continue;
        }
        if (got == 0) {
            *whole = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

} // namespace

Claim ClaimFolder(const LaterStart& asked, const Patience& patience, std::string* why)
{
    Owner& owner = TheOwner();
    vkobase::UniqueFd dir(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    vkobase::UniqueFd lock(
        !dir ? -1 : openat(dir.get(), kLockName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) {
        *why =
            std::string("its lock file ") + kLockName + " cannot be made: " + std::strerror(errno);
        return Claim::kUnguarded;
    }
    const std::string request = Request(asked);
    const Clock::time_point began = Clock::now();
    Clock::time_point busySince{};
    const auto saidNothing = [&](int ms) {
        const int seconds = (ms + 999) / 1000;
        *why = "did not answer within " + std::to_string(seconds) +
               (seconds == 1 ? " second" : " seconds");
        return Claim::kNoAnswer;
    };
    for (;;) {
        if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            // The owner's for the program's life.
            owner.dir = dir.release();
            owner.lock = lock.release();
            return Claim::kOwner;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            *why = std::string("its lock file ") + kLockName +
                   " cannot be locked: " + std::strerror(errno);
            return Claim::kUnguarded;
        }
        switch (Ask(request, Clock::now() + std::chrono::milliseconds(patience.answerMs))) {
        case Answer::kTaken:
            return Claim::kHandedOver;
        case Answer::kSilent:
            return saidNothing(patience.answerMs);
        case Answer::kBusy:
            if (busySince == Clock::time_point{})
                busySince = Clock::now();
            else if (Clock::now() >= busySince + std::chrono::milliseconds(patience.answerMs))
                return saidNothing(patience.answerMs);
            break;
        case Answer::kRefused:
        case Answer::kNobody:
            // Not listening yet (starting), or no more (ending): it listens soon, or the
            // folder comes free.
            break;
        }
        if (Clock::now() + kRetry >= began + std::chrono::milliseconds(patience.listenMs))
            return saidNothing(patience.listenMs);
        std::this_thread::sleep_for(kRetry);
    }
}

void Listen(WINDOW task)
{
    Owner& owner = TheOwner();
    owner.task = task;
    if (owner.lock >= 0 && owner.listener < 0)
        StartListening(owner);
    if (owner.listener >= 0)
        vkov_app_watch_fd(owner.listener, task, kLaterStartEvent);
}

std::vector<LaterStart> TakeLaterStarts(bool accepting)
{
    Owner& owner = TheOwner();
    std::vector<LaterStart> taken;
    if (owner.listener < 0)
        return taken;
    AcceptCallers(owner);
    for (auto caller = owner.callers.begin(); caller != owner.callers.end();) {
        bool whole = false;
        if (!ReadCaller(*caller, &whole)) {
            ++caller;
            continue;
        }
        LaterStart start;
        if (whole && accepting && ReadRequest(caller->request, &start)) {
            // The caller waits for this, so it fits its socket's buffer at once.
            if (send(caller->fd, kTaken, sizeof kTaken - 1, MSG_NOSIGNAL | MSG_DONTWAIT) ==
                static_cast<ssize_t>(sizeof kTaken - 1))
                taken.push_back(start);
        }
        CloseFd(&caller->fd);
        caller = owner.callers.erase(caller);
    }
    vkov_app_watch_fd(owner.listener, owner.task, kLaterStartEvent);
    for (const Caller& caller : owner.callers)
        vkov_app_watch_fd(caller.fd, owner.task, kLaterStartEvent);
    return taken;
}

void StopListening()
{
    Owner& owner = TheOwner();
    for (Caller& caller : owner.callers)
        CloseFd(&caller.fd); // unanswered: each waits for the lock instead
    owner.callers.clear();
    if (owner.listener < 0)
        return;
    CloseFd(&owner.listener);
    unlinkat(owner.dir, kSocketName, 0);
}

bool DialogWaits()
{
    return vkov_app_innermost_modal() != nullptr;
}

void BringForward(WINDOW window)
{
    vkov_display_bring_forward(window);
}

void ReleaseForTests()
{
    StopListening();
    Owner& owner = TheOwner();
    CloseFd(&owner.lock);
    CloseFd(&owner.dir);
    owner.task = nullptr;
}

} // namespace one_program
