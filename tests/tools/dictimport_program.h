// dictimport_program.h: the converter's program run as its callers run it, for the tests of
// its runs: started with its status lines on a pipe, its lines and files read back.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

extern char** environ;

namespace dictimport_program {

class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("vko_dictimport_") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines; // the status lines
    std::string out;
};

// Starts the program with its status lines on fd 3 (a pipe whose read end *status_read
// gets), its standard output in out_file and, when err_file is given, its standard error there.
// With no environment given, espeak-ng stays off; variables given replace the test's own of
// their names.
inline pid_t start(const std::vector<std::string>& args, const std::string& out_file, int* status_read,
            const std::vector<std::string>& given = {}, const std::string& err_file = std::string())
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be fd 3 itself.
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!err_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {DICTIMPORT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Pronunciations are not what most of these tests check: espeak-ng stays off.
    std::vector<std::string> env = given;
    if (given.empty())
        env.emplace_back("DICTIMPORT_NO_SPEECH=1");
    const auto named_in = [](const std::vector<std::string>& list, const std::string& e) {
        const std::string name = e.substr(0, e.find('=') + 1);
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& g) { return g.rfind(name, 0) == 0; });
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (!named_in(env, *e) && std::string(*e).rfind("DICTIMPORT_NO_SPEECH=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    *status_read = pipe_fds[0];
    return child;
}

inline std::string read_all(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Reads status lines from fd until one begins with prefix; false when they end first.
inline bool read_until(int fd, const std::string& prefix)
{
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind(prefix, 0) == 0)
            return true;
        line.clear();
    }
    return false;
}

inline std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

inline ProgramRun run(const std::vector<std::string>& args, const std::string& out_file,
               const std::vector<std::string>& env = {})
{
    ProgramRun result;
    int status_fd = -1;
    const pid_t child = start(args, out_file, &status_fd, env);
    if (child < 0)
        return result;
    result.lines = split_lines(read_all(status_fd));
    close(status_fd);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(out_file);
    std::stringstream text;
    text << out.rdbuf();
    result.out = text.str();
    return result;
}

// The program run while this process holds the lock at path, as a converter working on its
// dictionary does; a run whose status is -1 when the lock cannot be taken.
inline ProgramRun run_holding(const std::string& lock, const std::vector<std::string>& args,
                       const std::string& out_file)
{
    const int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) {
        if (fd >= 0)
            close(fd);
        return ProgramRun{};
    }
    ProgramRun result = run(args, out_file);
    close(fd);
    return result;
}

inline std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return split_lines(text.str());
}

inline bool holds(const std::string& path, const std::string& part)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find(part) != std::string::npos;
}

} // namespace dictimport_program
