// dict_server.h: dictd on 127.0.0.1 as the engine's benchmarks' peer: started in the
// foreground as a child of the benchmark with one database, one connection held to it, the
// CPU time of that connection's process read from /proc (so that the protocol and the
// socket are out of the figure), stopped by its process id at the end.
#pragma once
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bench_support {

inline constexpr char kDictd[] = "/usr/sbin/dictd";
inline constexpr int kStartSeconds = 30; // how long the server may take to answer its first line

// CPU time a process has spent, in nanoseconds; -1 when it cannot be read.
inline std::int64_t process_cpu_ns(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    std::int64_t ns = -1;
    if (schedstat >> ns)
        return ns;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    std::int64_t utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return (utime + stime) * (1000000000 / sysconf(_SC_CLK_TCK));
}

// The child of parent (dictd serves each connection in a process of its own); 0 if none.
inline pid_t child_of(pid_t parent)
{
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// A free TCP port on 127.0.0.1, as the kernel hands one out.
inline int free_port()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// dictd on 127.0.0.1 with one database (name, its data and index files), in the
// foreground as a child of this process, and one connection to it. Stopped by its process
// id when destroyed. Its configuration goes in dir.
class DictServer {
public:
    DictServer(const std::string& dir, const std::string& name, const std::string& data,
               const std::string& index, std::string* error)
    {
        const int port = free_port();
        const std::string config = dir + "/dictd.conf";
        // dictd's limits (2,000 matches or queries a connection by default) would cut the
        // benchmark's searches short.
        std::ofstream(config) << "global {\n  listen_to 127.0.0.1\n  limit_matches 0\n"
                              << "  limit_definitions 0\n  limit_queries 0\n  limit_time 0\n}\n"
                              << "access {\n  allow 127.0.0.1\n}\n"
                              << "database " << name << " {\n  data \"" << data << "\"\n  index \""
                              << index << "\"\n}\n";
        const std::string pid_file = dir + "/dictd.pid";
        itsServer = fork();
        if (itsServer == 0) {
            // Its start and stop lines would land among the benchmark's.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string port_text = std::to_string(port);
            execl(kDictd, kDictd, "-c", config.c_str(), "-p", port_text.c_str(), "--listen-to",
                  "127.0.0.1", "-d", "nodetach", "--pid-file", pid_file.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        if (itsServer < 0) {
            *error = "cannot start dictd";
            return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
        while (std::chrono::steady_clock::now() < give_up) {
            itsSocket = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(itsSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const int on = 1;
                setsockopt(itsSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                break;
            }
            close(itsSocket);
            itsSocket = -1;
            if (waitpid(itsServer, nullptr, WNOHANG) == itsServer) {
                itsServer = 0;
                *error = "dictd ended at its start";
                return;
            }
            usleep(20000);
        }
        if (itsSocket < 0 || read_reply().rfind("220", 0) != 0) {
            *error = "dictd did not answer on 127.0.0.1";
            return;
        }
        itsConnection = child_of(itsServer);
        if (itsConnection == 0 || process_cpu_ns(itsConnection) < 0)
            *error = "cannot read the CPU time of dictd's connection process";
    }

    ~DictServer()
    {
        if (itsSocket >= 0) {
            send_line("QUIT");
            close(itsSocket);
        }
        if (itsServer > 0) {
            kill(itsServer, SIGTERM);
            waitpid(itsServer, nullptr, 0);
        }
    }

    DictServer(const DictServer&) = delete;
    DictServer& operator=(const DictServer&) = delete;

    // Sends a command and reads the whole reply; returns the number of the first status
    // line's "n matches found" / "n definitions retrieved" (0 when none).
    long command(const std::string& line)
    {
        send_line(line);
        long count = 0;
        while (true) {
            const std::string status = read_reply();
            if (status.size() < 4 || status[3] != ' ')
                return count;
            if (status.rfind("150", 0) == 0 || status.rfind("152", 0) == 0)
                count = std::atol(status.c_str() + 4);
            if (status[0] != '1')
                return count;
            // A text follows: lines up to a lone "." (a blank line is a line of the text).
            while (true) {
                const std::string text = read_line();
                if (text == "." || itIsClosed)
                    break;
            }
        }
    }

    std::int64_t cpu_ns() const { return process_cpu_ns(itsConnection); }

private:
    void send_line(const std::string& line)
    {
        const std::string out = line + "\r\n";
        if (send(itsSocket, out.data(), out.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(out.size()))
            std::fprintf(stderr, "dictd: cannot send %s\n", line.c_str());
    }

    // One line without its end; empty, and itIsClosed set, when the connection ends.
    std::string read_line()
    {
        while (true) {
            const std::size_t end = itsBuffer.find("\r\n", itsStart);
            if (end != std::string::npos) {
                std::string line = itsBuffer.substr(itsStart, end - itsStart);
                itsStart = end + 2;
                return line;
            }
            itsBuffer.erase(0, itsStart);
            itsStart = 0;
            // Acknowledge at once: the server writes a reply in pieces, and a delayed
            // acknowledgement would hold each next piece back (Nagle's rule) for tens of
            // milliseconds. The setting lasts until the next read, so it is set each time.
            const int on = 1;
            setsockopt(itsSocket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            char chunk[1 << 16];
            const ssize_t n = read(itsSocket, chunk, sizeof chunk);
            if (n <= 0) {
                itIsClosed = true;
                return std::string();
            }
            itsBuffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // A status line (three digits and a space or a dash).
    std::string read_reply() { return read_line(); }

    bool itIsClosed = false;
    pid_t itsServer = 0;
    pid_t itsConnection = 0;
    int itsSocket = -1;
    std::string itsBuffer;
    std::size_t itsStart = 0;
};

} // namespace bench_support
