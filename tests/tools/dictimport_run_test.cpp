// Tests of the dictimport program as its callers run it: its status lines and exit status,
// the files it leaves, and a conversion killed half-way, which leaves nothing half-made in
// the folder and is done whole by the next run.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"

#include "../platform/vkobase/test_deadline.h"
#include "../support/file_size_limit.h"
#include "../support/temp_dir.h"
#include "dictimport_program.h"

namespace fs = std::filesystem;

namespace {

using namespace dictimport_program;

bool holds_partial(const std::string& folder)
{
    for (const std::string& name : names_in(folder))
        if (name.find(".partial-") != std::string::npos)
            return true;
    return false;
}

TEST(DictimportProgram, TellsEachDictionaryAndEndsWithItsStatus)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::string into = dir.file("converted");
    const ProgramRun result =
        run({"--into", into, "--status-fd", "3", dir.file("dictd/fixture.index"),
             dir.file("damaged/bad-line/fixture.index")},
            dir.file("out.txt"));
    EXPECT_EQ(result.status, 1) << "one failed, the other converted";
    ASSERT_GE(result.lines.size(), 4u);
    EXPECT_EQ(result.lines.front(), "begin\tfixture\t" + dir.file("dictd/fixture.index"));
    EXPECT_EQ(result.lines.back(), "end");
    const std::string real = fs::canonical(into).string();
    bool done = false, failed = false, progress = false, midway = false;
    std::vector<unsigned long> bar; // the fixture's progress, as told
    for (const std::string& line : result.lines) {
        done = done || line == "done\tfixture\t" + real + "/fixture";
        if (line.rfind("progress\tfixture\t", 0) == 0) {
            progress = true;
            // A stage done in a moment still moves the bar: not only its first and last line.
            const unsigned long value = std::stoul(line.substr(std::strlen("progress\tfixture\t")));
            midway = midway || (value >= 500 && value < 1000);
            bar.push_back(value);
        }
        failed =
            failed || line.rfind("failed\tfixture\t" + dir.file("damaged/bad-line/fixture.index") +
                                     "\t" + dir.file("damaged/bad-line/fixture.index") + " line 2:",
                                 0) == 0;
    }
    EXPECT_TRUE(done && progress && failed) << result.out;
    EXPECT_TRUE(midway) << "the bar stood still from the first step to the end";
    // It never goes back, and the writing moves it too, step by step: no step takes a third
    // of the bar at once.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    for (std::size_t k = 1; k < bar.size(); ++k)
        EXPECT_LT(bar[k] - bar[k - 1], 333u) << "from " << bar[k - 1] << " to " << bar[k];
    EXPECT_NE(result.out.find("Converted: Fixture Dictionary of TavlinCD"), std::string::npos);
    EXPECT_NE(result.out.find("Failed: fixture"), std::string::npos);

    // Its language has a Hunspell dictionary installed (the tests' install puts them in place):
    // the forms of its own words are written beside it.
    EXPECT_EQ(names_in(into + "/fixture"),
              (std::vector<std::string>{"fixture.cmp", "fixture.dct", "fixture.ndx", "forms.aff",
                                        "forms.dic", "left out.txt", "source.txt", "summary.txt"}));
    std::ifstream left_out(into + "/fixture/left out.txt");
    std::stringstream left_out_words;
    left_out_words << left_out.rdbuf();
    EXPECT_EQ(left_out_words.str(),
              "pneumonoultramicroscopicsilicovolcanoconiosis-and-its-even-longer-companion-word "
              "(longer than 79 bytes)\n")
        << "the index word the summary counts";
    std::ifstream dct(into + "/fixture/fixture.dct");
    std::stringstream description;
    description << dct.rdbuf();
    EXPECT_NE(description.str().find("\nbase_dir=./\n"), std::string::npos);
    std::ifstream record_file(into + "/fixture/source.txt");
    std::stringstream record;
    record << record_file.rdbuf();
    const std::vector<std::string> lines = split_lines(record.str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "converter=" + std::to_string(dictimport::kConverterVersion));
    EXPECT_EQ(lines[1], "source=" + dir.file("dictd/fixture.index"));
    const std::string dz = dir.file("dictd/fixture.dict.dz");
    EXPECT_EQ(lines[3].rfind("file=" + dz + ":" + std::to_string(fs::file_size(dz)) + ":", 0), 0u)
        << lines[3];
}

TEST(DictimportProgram, UsageErrorsHelpAndVersion)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* printed;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: dictimport --into DIR"},
        {{"--version"}, 0, "dictimport (TavlinCD)"},
        {{"--into", dir.file("x")}, 2, ""},
        {{dir.path()}, 2, ""},
        {{"--into", dir.file("x"), "--status-fd", "no", dir.path()}, 2, ""},
        {{"--bogus", dir.path()}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramRun result = run(c.args, dir.file("out.txt"));
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.out.find(c.printed), std::string::npos);
    }
}

// Runs body in a child whose folder is a tmpfs of size bytes, in a mount namespace of its own
// that no other process sees: a disk that fills up. The mount goes before the child ends.
// Answers body's answer, or 100 when no such mount may be made here.
int WithSmallDisk(const std::string& folder, std::size_t size, const std::function<int()>& body)
{
    return test_support::InChild(
        [&] {
            const std::string options = "size=" + std::to_string(size);
            return unshare(CLONE_NEWNS) == 0 &&
                   mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        },
        [&] {
            const int answer = body();
            umount2(folder.c_str(), MNT_DETACH);
            return answer;
        });
}

// A disk that fills up while the converter writes is no fault of the dictionary's: the run
// stops, says so in a status line of its own and by its exit status, so that the dictionary
// is converted again, and leaves nothing half-made. Files cut at a size limit the same.
TEST(DictimportProgram, AFullDiskStopsTheRunAsNoFaultOfTheDictionary)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::string into = dir.file("converted");
    const std::string source = dir.file("dictd/fixture.index");
    const std::string second = dir.file("stardict/fixture-sd/fixture-sd.ifo");
    struct Case {
        const char* name;
        std::function<int(const std::function<int()>&)> in_child;
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk",
         [&](const std::function<int()>& body) { return WithSmallDisk(into, 8192, body); },
         "cannot write"},
        {"a file-size limit",
         [&](const std::function<int()>& body) {
             return test_support::WithFileSizeLimit(4096, body);
         },
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(into);
        fs::create_directories(into);
        // What the child saw is written beside the folder, which may be gone with the child.
        const int status = c.in_child([&] {
            const ProgramRun result =
                run({"--into", into, "--status-fd", "3", source, second}, dir.file("out.txt"));
            std::ofstream seen(dir.file("seen.txt"));
            for (const std::string& line : result.lines)
                seen << line << "\n";
            for (const std::string& name : names_in(into))
                seen << "in the folder: " << name << "\n";
            return result.status;
        });
        if (status == 100)
            GTEST_SKIP() << "no tmpfs may be mounted in a namespace of the test's own here";
        EXPECT_EQ(status, dictimport::kStopped);
        std::ifstream seen_file(dir.file("seen.txt"));
        std::stringstream seen_text;
        seen_text << seen_file.rdbuf();
        const std::vector<std::string> seen = split_lines(seen_text.str());
        ASSERT_GE(seen.size(), 3u) << seen_text.str();
        const std::string stopped = "stopped\tfixture\t" + source + "\t";
        const auto line = std::find_if(seen.begin(), seen.end(), [&](const std::string& l) {
            return l.rfind(stopped, 0) == 0;
        });
        ASSERT_NE(line, seen.end()) << seen_text.str();
        EXPECT_NE(line->find(c.reason), std::string::npos) << *line;
        const auto status_end = std::find_if(line, seen.end(), [](const std::string& l) {
            return l.rfind("in the folder: ", 0) == 0;
        });
        EXPECT_EQ(*(status_end - 1), "end");
        EXPECT_TRUE(std::none_of(line, status_end,
                                 [](const std::string& l) { return l.rfind("begin\t", 0) == 0; }))
            << "nothing more is begun once the disk is full: " << seen_text.str();
        for (const std::string& l : seen)
            EXPECT_NE(l.rfind("failed", 0), 0u) << "told as the dictionary's fault: " << l;
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [](const std::string& l) {
                                    return l.rfind("in the folder: ", 0) == 0 &&
                                           l.find(".partial-") != std::string::npos;
                                }),
                  0)
            << "nothing half-made: " << seen_text.str();
        std::ifstream out_file(dir.file("out.txt"));
        std::stringstream out;
        out << out_file.rdbuf();
        EXPECT_NE(out.str().find("Stopped: fixture"), std::string::npos) << out.str();
    }
}

// Runs the program under strace, which writes the calls named by calls to trace_file: its
// exit status, or -1 when strace could not run it.
int run_traced(const std::vector<std::string>& args, const std::string& calls,
               const std::string& trace_file)
{
    std::vector<std::string> all = {"strace",         "-f", "-y",       "-e",
                                    "trace=" + calls, "-o", trace_file, DICTIMPORT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The leak checker does not work under a tracer.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> env = {"DICTIMPORT_NO_SPEECH=1", std::string("ASAN_OPTIONS=") +
                                                                  (asan != nullptr ? asan : "") +
                                                                  ":detect_leaks=0"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, "strace", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A power cut after the folder took its place must not leave empty files in it: each file and
// the folder reach the disk (fsync) before the rename, and the rename after it.
TEST(DictimportProgram, TheFilesAreOnTheDiskBeforeTheFolderTakesItsPlace)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    fs::create_directories(dir.file("converted"));
    const std::string into = fs::canonical(dir.file("converted")).string();
    const std::string trace = dir.file("trace.txt");
    const int status = run_traced({"--quiet", "--into", into, dir.file("dictd/fixture.index")},
                                  "fsync,fdatasync,rename,renameat,renameat2", trace);
    if (status == -1 || !fs::exists(trace))
        GTEST_SKIP() << "strace cannot run here";
    ASSERT_EQ(status, 0);
    // Each call as "fsync PATH" or "rename FROM TO", in order.
    std::vector<std::string> calls;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::size_t sync = line.find("sync(");
        const std::size_t open = line.find('<');
        if (sync != std::string::npos && open != std::string::npos)
            calls.push_back("fsync " + line.substr(open + 1, line.find(">)") - open - 1));
        if (line.find("rename") != std::string::npos && line.find(") = 0") != std::string::npos) {
            std::vector<std::string> quoted;
            for (std::size_t at = line.find('"'); at != std::string::npos;
                 at = line.find('"', line.find('"', at + 1) + 1))
                quoted.push_back(line.substr(at + 1, line.find('"', at + 1) - at - 1));
            if (quoted.size() == 2)
                calls.push_back("rename " + quoted[0] + " " + quoted[1]);
        }
    }
    const auto rename = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind("rename ", 0) == 0 && call.size() > 8 &&
               call.compare(call.size() - 8, 8, "/fixture") == 0;
    });
    ASSERT_NE(rename, calls.end()) << ::testing::PrintToString(calls);
    const std::string partial = rename->substr(7, rename->find(' ', 7) - 7);
    const std::vector<std::string> before(calls.begin(), rename);
    const auto synced = [&](const std::string& path) {
        return std::find(before.begin(), before.end(), "fsync " + path) != before.end();
    };
    const std::vector<std::string> files = names_in(into + "/fixture");
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files)
        EXPECT_TRUE(synced(partial + "/" + name))
            << name << " is not on the disk before the rename";
    EXPECT_TRUE(synced(partial)) << "the folder's names are not on the disk before the rename";
    EXPECT_NE(std::find(rename, calls.end(), "fsync " + into), calls.end())
        << "the rename itself is not on the disk";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

// Runs the program with at most memory_mb of memory: an address-space limit, or under the
// address sanitizer (whose shadow takes terabytes of address space) its limit of resident
// memory, past which it ends the program. Its status lines are in result.lines.
ProgramRun run_in_memory(const std::vector<std::string>& args, const std::string& out_file,
                         std::size_t memory_mb)
{
    ProgramRun result;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return result;
    std::vector<std::string> all = {DICTIMPORT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> env = {"DICTIMPORT_NO_SPEECH=1"};
    if (kUnderAsan)
        env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                      ":hard_rss_limit_mb=" + std::to_string(memory_mb));
    for (char** e = environ; *e != nullptr; ++e)
        if (!kUnderAsan || std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!kUnderAsan) {
            const rlim_t bytes = static_cast<rlim_t>(memory_mb) << 20;
            const rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(120);
        }
        const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0 || dup2(pipe_fds[1], 3) < 0)
            _exit(121);
        execve(argv[0], argv.data(), envp.data());
        _exit(122);
    }
    close(pipe_fds[1]);
    if (child < 0) {
        close(pipe_fds[0]);
        return result;
    }
    result.lines = split_lines(read_all(pipe_fds[0]));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(out_file);
    std::stringstream text;
    text << out.rdbuf();
    result.out = text.str();
    return result;
}

// Writes path as a gzip file of size zero bytes: a few megabytes.
bool write_gzip_of_zeros(const std::string& path, std::uint64_t size)
{
    gzFile file = gzopen(path.c_str(), "wb1");
    if (file == nullptr)
        return false;
    const std::string zeros(1 << 20, '\0');
    bool ok = true;
    for (std::uint64_t written = 0; ok && written < size; written += zeros.size())
        ok = gzwrite(file, zeros.data(), static_cast<unsigned>(zeros.size())) ==
             static_cast<int>(zeros.size());
    return gzclose(file) == Z_OK && ok;
}

// A small index or text that expands to a gibibyte (a decompression bomb) is refused, naming
// the bound its dictionary's own sizes give, while the converter keeps to a small memory.
TEST(DictimportProgram, ADecompressionBombIsRefusedWithinBoundedMemory)
{
    TempDir dir;
    constexpr std::uint64_t kBomb = std::uint64_t{1} << 30;
    constexpr std::size_t kMemoryMb = 512;
    // A StarDict dictionary whose .idx.gz expands far past the idxfilesize of its .ifo, and a
    // dictd database whose text expands far past its one entry's.
    fs::create_directories(dir.file("sd"));
    std::ofstream(dir.file("sd/bomb.ifo"))
        << "StarDict's dict ifo file\nversion=2.4.2\nbookname=Bomb\nwordcount=1\n"
        << "idxfilesize=13\nsametypesequence=m\n";
    ASSERT_TRUE(write_gzip_of_zeros(dir.file("sd/bomb.idx.gz"), kBomb));
    std::ofstream(dir.file("sd/bomb.dict")) << "text\n";
    fs::create_directories(dir.file("dictd"));
    std::ofstream(dir.file("dictd/bomb.index")) << "word\tA\tF\n";
    fs::create_hard_link(dir.file("sd/bomb.idx.gz"), dir.file("dictd/bomb.dict.dz"));
    // One whose .ifo claims the gibibyte too: the file's own size bounds it then.
    fs::create_directories(dir.file("claims"));
    std::ofstream(dir.file("claims/bomb.ifo"))
        << "StarDict's dict ifo file\nversion=2.4.2\nbookname=Bomb\nwordcount=1\n"
        << "idxfilesize=" << kBomb << "\nsametypesequence=m\n";
    fs::create_hard_link(dir.file("sd/bomb.idx.gz"), dir.file("claims/bomb.idx.gz"));
    std::ofstream(dir.file("claims/bomb.dict")) << "text\n";
    const std::uintmax_t compressed_size = fs::file_size(dir.file("sd/bomb.idx.gz"));
    const std::string compressed = std::to_string(compressed_size);
    const std::string most =
        std::to_string(std::max<std::uintmax_t>(compressed_size * 20, std::uintmax_t{64} << 20));
    struct Case {
        std::string source;
        std::string told;
    };
    const Case cases[] = {
        {dir.file("sd/bomb.ifo"), dir.file("sd/bomb.idx.gz") +
                                      ": holds more than the 13 bytes that " +
                                      dir.file("sd/bomb.ifo") + " line 5 gives as idxfilesize"},
        {dir.file("dictd/bomb.index"),
         dir.file("dictd/bomb.dict.dz") + ": holds more than the 1048581 bytes that the texts " +
             dir.file("dictd/bomb.index") + " names allow (the last ends at byte 5)"},
        {dir.file("claims/bomb.ifo"), dir.file("claims/bomb.idx.gz") + ": holds more than the " +
                                          most + " bytes that a compressed file of " + compressed +
                                          " bytes can hold of a dictionary's text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const ProgramRun result =
            run_in_memory({"--into", dir.file("converted"), "--status-fd", "3", c.source},
                          dir.file("out.txt"), kMemoryMb);
        EXPECT_EQ(result.status, dictimport::kSomeFailed)
            << "it did not end by itself within " << kMemoryMb << " MiB: " << result.out;
        const std::string failed = "failed\tbomb\t" + c.source + "\t" + c.told;
        EXPECT_NE(std::find_if(result.lines.begin(), result.lines.end(),
                               [&](const std::string& line) { return line.rfind(failed, 0) == 0; }),
                  result.lines.end())
            << ::testing::PrintToString(result.lines);
    }
}

TEST(DictimportProgram, AConversionKilledHalfWayLeavesNothingHalfMadeAndIsDoneAgain)
{
    TempDir dir;
    // Big enough that its conversion is still going on when the test sees it begin.
    importfixture::DictdDatabase db;
    for (int i = 0; i < 40000; ++i) {
        db.bodies.push_back("word" + std::to_string(i) + "\n   The text of word number " +
                            std::to_string(i) + ", with a few words to index.\n");
        db.lines.emplace_back("word" + std::to_string(i), i);
    }
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "many", db, 4096));
    const std::string into = dir.file("converted");

    // An older conversion is in place: the new one replaces it only when whole.
    ASSERT_EQ(run({"--into", into, dir.file("src/many.index")}, dir.file("out.txt")).status, 0);
    const auto older = fs::last_write_time(into + "/many/source.txt");

    int status_fd = -1;
    const pid_t child =
        start({"--into", into, dir.file("src/many.index")}, dir.file("out2.txt"), &status_fd);
    ASSERT_GT(child, 0);
    // Killed while its folder is half-made.
    ASSERT_TRUE(vkotest::wait_until([&] { return holds_partial(into); }, 60, 1));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(status_fd);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before it was killed";
    EXPECT_TRUE(holds_partial(into));
    EXPECT_EQ(fs::last_write_time(into + "/many/source.txt"), older)
        << "the older conversion stays whole and in place";

    const ProgramRun again =
        run({"--into", into, dir.file("src/many.index")}, dir.file("out3.txt"));
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_FALSE(holds_partial(into)) << "the half-made folder is gone";
    EXPECT_EQ(names_in(into), (std::vector<std::string>{".many.lock", "many"}));
    EXPECT_EQ(names_in(into + "/many"),
              (std::vector<std::string>{"many.cmp", "many.dct", "many.ndx", "source.txt",
                                        "summary.txt"}));
    EXPECT_NE(fs::last_write_time(into + "/many/source.txt"), older) << "converted again";
}

// Writes a PNG of side x side pixels of noise, which no compression makes smaller.
bool write_noise_png(const std::string& path, std::uint32_t side, std::uint32_t seed)
{
    const auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        const auto u32 = [&out](std::uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out += static_cast<char>(v >> shift);
        };
        u32(static_cast<std::uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        u32(static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
        return out;
    };
    std::string header;
    for (const std::uint32_t v : {side, side})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>(v >> shift);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
    std::string rows;
    for (std::uint32_t y = 0; y < side; ++y) {
        rows += '\0';
        for (std::uint32_t x = 0; x < side * 3; ++x) {
            seed = seed * 1103515245u + 12345u;
            rows += static_cast<char>(seed >> 16);
        }
    }
    uLongf size = compressBound(rows.size());
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(rows.data()), rows.size()) != Z_OK)
        return false;
    packed.resize(size);
    std::ofstream(path, std::ios::binary)
        << "\x89PNG\r\n\x1a\n"
        << chunk("IHDR", header) << chunk("IDAT", packed) << chunk("IEND", "");
    return fs::file_size(path) > side * side * 3;
}

// A run cut short in its writer, its build whole: a StarDict dictionary "noise" in dir/src,
// whose 40 pictures of noise make a pictures' file of more than 1 MB, written last, converted
// in a file-size limit of 512 KB.
class CutShortInItsWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir.file("src/res"));
        importfixture::StarDictDictionary sd;
        sd.bookname = "Noise";
        sd.type_sequence = "h";
        for (int i = 0; i < 40; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            ASSERT_TRUE(
                write_noise_png(dir.file("src/res/" + name), 100, static_cast<std::uint32_t>(i)));
            sd.records.push_back(
                {"word" + std::to_string(i),
                 {{'h', "<img src=\"" + name + "\"> the picture of noise " + std::to_string(i)}}});
        }
        ASSERT_TRUE(importfixture::write_stardict(dir.file("src"), "noise", sd));
        const int cut = test_support::WithFileSizeLimit(512 * 1024, [&] {
            return run({"--into", into, source}, dir.file("cut.txt")).status;
        });
        ASSERT_EQ(cut, dictimport::kStopped) << read_text(dir.file("cut.txt"));
    }

    // The lowest point of the dictionary's bar in a run: building fills its first three
    // fifths, so a run that takes the build up starts past them.
    static unsigned long lowest_progress(const ProgramRun& run)
    {
        const std::string told = "progress\tnoise\t";
        unsigned long lowest = 1000;
        for (const std::string& line : run.lines)
            if (line.rfind(told, 0) == 0)
                lowest = std::min(lowest, std::stoul(line.substr(told.size())));
        return lowest;
    }

    TempDir dir;
    const std::string into = dir.file("converted");
    const std::string source = dir.file("src/noise.ifo");
};

// The next run writes what was built without building it again, into the very files a run
// never cut short writes.
TEST_F(CutShortInItsWriter, TheNextRunTakesUpWhatItBuilt)
{
    EXPECT_EQ(names_in(into), (std::vector<std::string>{".noise.built", ".noise.lock"}))
        << "what was built is kept, and nothing half-written";
    const ProgramRun again =
        run({"--into", into, "--status-fd", "3", source}, dir.file("out2.txt"));
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_GE(lowest_progress(again), 600u) << "the dictionary was built again";
    EXPECT_EQ(names_in(into), (std::vector<std::string>{".noise.lock", "noise"}))
        << "the kept build goes once it is written";

    const std::string whole = dir.file("never cut");
    ASSERT_EQ(run({"--into", whole, source}, dir.file("out3.txt")).status, 0);
    const std::vector<std::string> files = names_in(whole + "/noise");
    EXPECT_EQ(names_in(into + "/noise"), files);
    for (const std::string& name : files) {
        if (name == "source.txt")
            continue;
        EXPECT_TRUE(read_text(into + "/noise/" + name) == read_text(whole + "/noise/" + name))
            << name << " differs from the one a run never cut short wrote";
    }
    EXPECT_GT(fs::file_size(whole + "/noise/pictures.cmp"), 512u * 1024);
}

// A picture gone since the build was kept: the dictionary is built again, the entry showing
// its text in the picture's place, rather than written with a picture that is not there.
TEST_F(CutShortInItsWriter, APictureGoneSinceHasItBuiltAgain)
{
    fs::remove(dir.file("src/res/p3.png"));
    const ProgramRun again = run({"--into", into, "--status-fd", "3", source}, dir.file("out.txt"));
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_LT(lowest_progress(again), 600u) << "the kept build was taken up";
    EXPECT_FALSE(fs::exists(into + "/.noise.built"));
}

// A build kept of a dictionary whose files are gone since (its package removed) can never be
// taken up: the next run, of any dictionary, removes it, but while a converter works on it.
TEST_F(CutShortInItsWriter, ABuildOfADictionaryGoneIsRemoved)
{
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::vector<std::string> other = {"--into", into, dir.file("dictd/fixture.index")};
    ASSERT_EQ(run(other, dir.file("out1.txt")).status, 0);
    EXPECT_TRUE(fs::exists(into + "/.noise.built")) << "its dictionary is still there";

    fs::remove_all(dir.file("src"));
    ASSERT_EQ(run_holding(into + "/.noise.lock", other, dir.file("out2.txt")).status, 0);
    EXPECT_TRUE(fs::exists(into + "/.noise.built")) << "a converter held it";
    ASSERT_EQ(run(other, dir.file("out3.txt")).status, 0);
    EXPECT_FALSE(fs::exists(into + "/.noise.built"));
    EXPECT_TRUE(fs::exists(into + "/fixture/fixture.dct"));
}

// What is kept for the next run of a dictionary whose files are gone since (its package
// removed) can never be taken up, and neither can any half-made folder a pass cut short
// leaves. The next run, of any dictionary, removes them, but while a converter works on the
// dictionary. espeak-ng's results for a dictionary still there, or for one no kept file or
// folder in place names the source of, stay.
TEST(DictimportProgram, WhatIsKeptForADictionaryGoneIsRemoved)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::string into = dir.file("converted");
    for (const char* name : {"gone", "still", "placed"}) {
        const std::string folder = dir.file(name);
        fs::create_directories(folder);
        fs::copy_file(dir.file("dictd/fixture.index"), folder + "/" + name + ".index");
        fs::copy_file(dir.file("dictd/fixture.dict.dz"), folder + "/" + name + ".dict.dz");
        ASSERT_EQ(run({"--into", into, folder + "/" + name + ".index"}, dir.file("out.txt")).status,
                  0);
    }
    // As a run cut short writes them: the source's record, then the words' IPA.
    for (const char* name : {"gone", "still"}) {
        const std::string index = dir.file(std::string(name) + "/" + name + ".index");
        dir.write(std::string("converted/.") + name + ".pronunciations",
                  "converter=1\nsource=" + index + "\nfile=" + index + ":1:1\nen\tword\tw\n");
    }
    // As an older converter wrote them: the words' IPA alone.
    dir.write("converted/.never.pronunciations", "en\tword\tw\n");
    dir.write("converted/.placed.pronunciations", "en\tword\tw\n");
    // "placed" has only its folder in place to name its source.
    for (const std::string name : {"gone", "still", "placed", "never"}) {
        fs::create_directories(into + "/." + name + ".partial-AbC123");
        dir.write("converted/." + name + ".partial-AbC123/" + name + ".cmp", "half");
    }
    // A link at a half-made folder's name is the user's: it stays, and so does what it, or a
    // link inside a half-made folder, leads to.
    fs::create_directories(dir.file("elsewhere"));
    dir.write("elsewhere/file", "the user's own\n");
    fs::create_directory_symlink(dir.file("elsewhere"), into + "/.link.partial-AbC123");
    fs::create_directory_symlink(dir.file("elsewhere"), into + "/.never.partial-AbC123/inner");
    fs::remove_all(dir.file("gone"));
    fs::remove_all(dir.file("placed"));
    const std::vector<std::string> other = {"--into", into, dir.file("dictd/fixture.index")};
    ASSERT_EQ(run_holding(into + "/.gone.lock", other, dir.file("out1.txt")).status, 0);
    EXPECT_TRUE(fs::exists(into + "/.gone.pronunciations")) << "a converter held it";
    EXPECT_TRUE(fs::exists(into + "/.gone.partial-AbC123")) << "a converter held it";
    EXPECT_FALSE(fs::exists(into + "/.placed.partial-AbC123"));
    EXPECT_FALSE(fs::exists(into + "/.placed.pronunciations")) << "its folder names a source gone";
    ASSERT_EQ(run(other, dir.file("out2.txt")).status, 0);
    EXPECT_FALSE(fs::exists(into + "/.gone.pronunciations"));
    EXPECT_FALSE(fs::exists(into + "/.gone.partial-AbC123"));
    EXPECT_TRUE(fs::exists(into + "/gone/gone.dct")) << "the dictionary in place stays";
    EXPECT_TRUE(fs::exists(into + "/placed/placed.dct")) << "the dictionary in place stays";
    EXPECT_TRUE(fs::exists(into + "/.still.pronunciations")) << "its dictionary is there";
    EXPECT_TRUE(fs::exists(into + "/.never.pronunciations")) << "it names no source";
    for (const char* name : {"still", "never"})
        EXPECT_FALSE(fs::exists(into + "/." + name + ".partial-AbC123")) << name;
    EXPECT_TRUE(fs::is_symlink(into + "/.link.partial-AbC123"));
    EXPECT_EQ(dir.read("elsewhere/file"), "the user's own\n");
}

// The kept build's name holds something of the user's (a folder, a FIFO, a link): it is
// neither read, waited on, replaced nor removed, and the dictionary is converted all the same.
TEST(DictimportProgram, WhatStandsAtTheKeptBuildsNameIsLeftAsItIs)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    fs::create_directories(dir.file("elsewhere"));
    dir.write("elsewhere/file", "the user's own\n");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> put;
        fs::file_type type;
    };
    const Case cases[] = {
        {"a folder",
         [&](const std::string& at) {
             fs::create_directory(at);
             std::ofstream(at + "/inside") << "kept\n";
         },
         fs::file_type::directory},
        {"a FIFO", [](const std::string& at) { mkfifo(at.c_str(), 0644); }, fs::file_type::fifo},
        {"a link to another folder",
         [&](const std::string& at) { fs::create_directory_symlink(dir.file("elsewhere"), at); },
         fs::file_type::symlink},
        {"a dangling link",
         [&](const std::string& at) { fs::create_symlink(dir.file("nothing"), at); },
         fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string into = dir.file("converted");
        fs::remove_all(into);
        fs::create_directories(into);
        const std::string at = into + "/.fixture.built";
        c.put(at);
        const ProgramRun result =
            run({"--into", into, dir.file("dictd/fixture.index")}, dir.file("out.txt"));
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_TRUE(fs::exists(into + "/fixture/fixture.dct"));
        EXPECT_EQ(fs::symlink_status(at).type(), c.type) << "replaced or removed";
        if (c.type == fs::file_type::directory) {
            EXPECT_EQ(read_text(at + "/inside"), "kept\n");
        }
    }
    EXPECT_EQ(dir.read("elsewhere/file"), "the user's own\n");
    EXPECT_EQ(names_in(dir.file("elsewhere")), (std::vector<std::string>{"file"}))
        << "nothing written through the link";
}

TEST(DictimportProgram, WhatCannotBeDoneIsToldAndFailsTheRun)
{
    // A defect of the source fails its dictionary (status 1, a "failed" line); a fault of the
    // folder written into stops the run (status 3, a "stopped" line), so that the program
    // converts again later instead of taking the dictionary for damaged.
    struct Case {
        const char* why;
        std::string into;                        // under the test's folder
        std::function<void(const TempDir&)> put; // what stands there first
        std::string source;                      // under the test's folder
        int status;                              // of the run
        std::string kind;                        // the status line telling it
        std::string name;                        // that line's
        std::string told;                        // in it
        std::string summary;                     // the summary's word for it
        std::vector<std::string> left;           // in the folder, after
    };
    const std::vector<Case> cases = {
        {"the folder's place holds a file of the dictionary's name",
         "converted",
         [](const TempDir& d) {
             fs::create_directories(d.file("converted"));
             d.write("converted/fixture", "the user's own file\n");
         },
         "dictd/fixture.index",
         3,
         "stopped",
         "fixture",
         "/converted/fixture: cannot be put in place",
         "Stopped: ",
         {".fixture.built", ".fixture.lock", "fixture"}},
        {"the source is not there, in a folder whose name holds a line end",
         "converted",
         [](const TempDir&) {},
         "new\nline/nothing.index",
         1,
         "failed",
         "nothing",
         "is missing",
         "Failed: ",
         {}},
        {"the folder cannot be made",
         "file/converted",
         [](const TempDir& d) { d.write("file", "a file\n"); },
         "dictd/fixture.index",
         3,
         "stopped",
         "",
         "cannot be made a folder",
         "Stopped: ",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        std::string error;
        ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
        c.put(dir);
        const ProgramRun result =
            run({"--into", dir.file(c.into), "--status-fd", "3", dir.file(c.source)},
                dir.file("out.txt"));
        EXPECT_EQ(result.status, c.status) << result.out;
        bool told = false;
        for (const std::string& line : result.lines) {
            told = told || (line.rfind(c.kind + "\t" + c.name, 0) == 0 &&
                            line.find(c.told) != std::string::npos);
            const std::string kind = line.substr(0, line.find('\t'));
            EXPECT_TRUE(kind == "begin" || kind == "progress" || kind == "done" ||
                        kind == "failed" || kind == "stopped" || kind == "end")
                << "a status line of no kind: " << line;
        }
        EXPECT_TRUE(told) << ::testing::PrintToString(result.lines);
        EXPECT_NE(result.out.find(c.summary), std::string::npos) << result.out;
        EXPECT_EQ(names_in(dir.file(c.into)), c.left);
    }
}

// The description names its data beside it, so a '=' or ',' in the folder's path is no
// matter: the dictionary is converted and opens from there.
TEST(DictimportProgram, AFolderWhosePathHoldsEqualsOrCommaTakesTheDictionary)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const ProgramRun result =
        run({"--into", dir.file("a=b,c"), "--status-fd", "3", dir.file("dictd/fixture.index")},
            dir.file("out.txt"));
    EXPECT_EQ(result.status, 0) << result.out;
    std::ifstream in(dir.file("a=b,c/fixture/fixture.dct"));
    std::stringstream description;
    description << in.rdbuf();
    EXPECT_NE(description.str().find("\nbase_dir=./\n"), std::string::npos) << description.str();
}

// The exit codes of a child that could not set itself up.
constexpr int kNoNamespace = 120;
constexpr int kNoMount = 121;

// Converts the fixture into a folder in memory that holds at most inodes files and folders,
// in a child with mounts of its own: its status, and in *said the status lines and what the
// folder holds after, one a line.
int ConvertIntoFullFolder(const TempDir& dir, int inodes, std::string* said)
{
    const std::string into = dir.file("converted");
    fs::create_directories(into);
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kNoNamespace);
        const std::string options = "nr_inodes=" + std::to_string(inodes);
        if (mount("tmpfs", into.c_str(), "tmpfs", 0, options.c_str()) != 0)
            _exit(kNoMount);
        const ProgramRun result =
            run({"--into", into, "--status-fd", "3", dir.file("dictd/fixture.index")},
                dir.file("out.txt"));
        std::string text;
        for (const std::string& line : result.lines)
            text += line + "\n";
        text += "folder:";
        for (const std::string& name : names_in(into))
            text += " " + name;
        text += "\nout:" + result.out;
        dir.write("said.txt", text);
        _exit(result.status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    *said = dir.read("said.txt");
    return WEXITSTATUS(status);
}

TEST(DictimportProgram, AFileThatCannotBeWrittenIsToldAndLeavesNothingHalfMade)
{
    // The folder holds one more file each round: every file of the dictionary is in turn
    // the one that cannot be made, until the conversion has room for all.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    std::set<std::string> told;
    int status = 1;
    for (int inodes = 3; inodes < 30 && status != 0; ++inodes) {
        SCOPED_TRACE(inodes);
        std::string said;
        status = ConvertIntoFullFolder(dir, inodes, &said);
        if (status == kNoNamespace || status == kNoMount)
            GTEST_SKIP() << "no folder in memory may be mounted here";
        if (status == 0) {
            EXPECT_NE(said.find("\ndone\tfixture\t"), std::string::npos) << said;
            break;
        }
        // A folder with no room is no fault of the dictionary's: the run stops, to be tried
        // again, rather than failing it.
        EXPECT_EQ(status, 3) << said;
        // What was built may be kept for the next run; nothing is half-made.
        EXPECT_TRUE(said.find("folder: .fixture.lock\n") != std::string::npos ||
                    said.find("folder: .fixture.built .fixture.lock\n") != std::string::npos)
            << "nothing half-made: " << said;
        EXPECT_NE(said.find("Stopped: fixture"), std::string::npos) << said;
        const std::size_t failed = said.find("\nstopped\tfixture\t");
        ASSERT_NE(failed, std::string::npos) << said;
        const std::string line = said.substr(failed + 1, said.find('\n', failed + 1) - failed - 1);
        for (const char* file :
             {"fixture.cmp", "fixture.ndx", "fixture.dct", "summary.txt", "source.txt"})
            if (line.find(std::string("/") + file) != std::string::npos)
                told.insert(file);
    }
    EXPECT_EQ(status, 0) << "converted once there was room";
    EXPECT_EQ(told, (std::set<std::string>{"fixture.cmp", "fixture.ndx", "fixture.dct",
                                           "summary.txt", "source.txt"}));
}

TEST(DictimportProgram, TwoConversionsIntoOneFolderAtOnceBothEndWhole)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    // Big enough that its conversion is still going on when the second one starts.
    importfixture::DictdDatabase db;
    for (int i = 0; i < 40000; ++i) {
        db.bodies.push_back("word" + std::to_string(i) + "\n   The text of word number " +
                            std::to_string(i) + ", with a few words to index.\n");
        db.lines.emplace_back("word" + std::to_string(i), i);
    }
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "many", db, 4096));
    const std::string into = dir.file("converted");
    int status_fd = -1;
    const pid_t first =
        start({"--into", into, dir.file("src/many.index")}, dir.file("out1.txt"), &status_fd);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(vkotest::wait_until([&] { return holds_partial(into); }, 60, 1));
    const ProgramRun second =
        run({"--into", into, dir.file("dictd/fixture.index")}, dir.file("out2.txt"));
    read_all(status_fd);
    close(status_fd);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    std::ifstream out_file(dir.file("out1.txt"));
    std::stringstream out;
    out << out_file.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(names_in(into),
              (std::vector<std::string>{".fixture.lock", ".many.lock", "fixture", "many"}));
    EXPECT_EQ(names_in(into + "/many"),
              (std::vector<std::string>{"many.cmp", "many.dct", "many.ndx", "source.txt",
                                        "summary.txt"}));
}

// A dictionary that another run (an import beside the program's) puts in place while this
// run waits for the folder is not made a second time: it is told done as it is. One that was
// whole when the run began is converted again, as asked.
TEST(DictimportProgram, ADictionaryConvertedMeanwhileByAnotherRunIsNotMadeAgain)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    importfixture::DictdDatabase db;
    db.bodies.push_back("other\n   Another word.\n");
    db.lines.emplace_back("other", 0);
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "other", db, 4096));
    const std::string other = dir.file("src/other.index");
    const std::string into = dir.file("converted");
    const ProgramRun elsewhere =
        run({"--into", dir.file("elsewhere"), other}, dir.file("out0.txt"));
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.out;
    const auto inode = [](const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };

    // The run waits for "other", held by another one, which puts it in place.
    fs::create_directories(into);
    const int lock = open((into + "/.other.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_TRUE(lock >= 0 && flock(lock, LOCK_EX) == 0);
    int status_fd = -1;
    const pid_t waiting =
        start({"--into", into, "--status-fd", "3", dir.file("dictd/fixture.index"), other},
              dir.file("out1.txt"), &status_fd, {}, dir.file("err1.txt"));
    ASSERT_GT(waiting, 0);
    const bool waited = vkotest::wait_until(
        [&] {
            return read_text(dir.file("err1.txt")).find("other waits while another") !=
                   std::string::npos;
        },
        60);
    fs::rename(dir.file("elsewhere/other"), into + "/other");
    const auto placed = inode(into + "/other/other.ndx");
    flock(lock, LOCK_UN);
    close(lock);
    const std::vector<std::string> told = split_lines(read_all(status_fd));
    close(status_fd);
    int status = -1;
    ASSERT_EQ(waitpid(waiting, &status, 0), waiting);
    EXPECT_TRUE(waited) << read_text(dir.file("err1.txt"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir.file("out1.txt"));
    EXPECT_EQ(inode(into + "/other/other.ndx"), placed) << "made a second time";
    EXPECT_EQ(std::count(told.begin(), told.end(),
                         "done\tother\t" + fs::canonical(into).string() + "/other"),
              1)
        << ::testing::PrintToString(told);
    EXPECT_NE(read_text(dir.file("out1.txt")).find("Converted meanwhile by another run: other"),
              std::string::npos)
        << read_text(dir.file("out1.txt"));
    EXPECT_TRUE(fs::exists(into + "/fixture/fixture.dct"));

    const ProgramRun again = run({"--into", into, other}, dir.file("out2.txt"));
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(inode(into + "/other/other.ndx"), placed) << "not converted again when asked";
}

// Sends sig to a converter and to the processes it started (each converting a dictionary).
void signal_with_passes(pid_t converter, int sig)
{
    kill(converter, sig);
    std::ifstream children("/proc/" + std::to_string(converter) + "/task/" +
                           std::to_string(converter) + "/children");
    for (pid_t child = 0; children >> child;)
        kill(child, sig);
}

// Two converters into one folder (the program's and an import) convert different dictionaries
// at once, and take turns on one: the one that waits says so, and the other lets the
// dictionary go as soon as it is in place.
TEST(DictimportProgram, ConvertersIntoOneFolderShareItAndTakeTurnsOnADictionary)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    importfixture::DictdDatabase db;
    db.bodies.push_back("other\n   Another word.\n");
    db.lines.emplace_back("other", 0);
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "other", db, 4096));
    const std::string into = dir.file("converted");
    const std::string fixture = dir.file("dictd/fixture.index");
    int first_fd = -1;
    const pid_t first =
        start({"--into", into, "--status-fd", "3", fixture}, dir.file("out1.txt"), &first_fd);
    ASSERT_GT(first, 0);
    // Held while it converts, fixture's lock in hand.
    ASSERT_TRUE(read_until(first_fd, "progress\tfixture\t"));
    signal_with_passes(first, SIGSTOP);

    int other_fd = -1;
    const pid_t other =
        start({"--into", into, dir.file("src/other.index")}, dir.file("o.txt"), &other_fd);
    ASSERT_GT(other, 0);
    int status = -1;
    EXPECT_TRUE(vkotest::wait_until([&] { return waitpid(other, &status, WNOHANG) == other; }, 60))
        << "another dictionary waited";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir.file("o.txt"));
    close(other_fd);

    int second_fd = -1;
    const pid_t second = start({"--into", into, "--status-fd", "3", fixture}, dir.file("out2.txt"),
                               &second_fd, {}, dir.file("err2.txt"));
    ASSERT_GT(second, 0);
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            return read_text(dir.file("err2.txt"))
                       .find("fixture waits while another conversion into " + into) !=
                   std::string::npos;
        },
        60))
        << read_text(dir.file("err2.txt"));
    EXPECT_FALSE(fs::exists(into + "/fixture"));

    // Let go, the first puts fixture in place; then the second converts it again.
    signal_with_passes(first, SIGCONT);
    EXPECT_TRUE(read_until(first_fd, "done\tfixture\t"));
    status = -1;
    EXPECT_TRUE(
        vkotest::wait_until([&] { return waitpid(second, &status, WNOHANG) == second; }, 60));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir.file("out2.txt"));
    for (const pid_t late : {other, second}) {
        if (kill(late, SIGKILL) == 0)
            waitpid(late, nullptr, 0);
    }
    read_all(first_fd);
    close(first_fd);
    close(second_fd);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir.file("out1.txt"));
    EXPECT_EQ(names_in(into),
              (std::vector<std::string>{".fixture.lock", ".other.lock", "fixture", "other"}));
}

} // namespace
