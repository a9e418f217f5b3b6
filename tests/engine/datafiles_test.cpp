// Tests of the file pair, the block cache, the descriptor table and packed numbers.
#include "engine/datafiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/resultlist.h"
#include "engine/wordindex.h"
#include "index_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

using index_fixture::entry;
using index_fixture::TempDir;

// Builds a source whose header is "preset text", with one entry per word in the given order;
// DataFiles.FailedOpenLeavesTheOpenPairUsable later checks that header text through
// dictionary_header.
dictwriter::DictionarySource small_source(const std::vector<std::string>& words)
{
    dictwriter::DictionarySource source;
    source.header = "preset text";
    for (const std::string& w : words)
        source.entries.push_back(entry(w));
    return source;
}

// True when find_word, run with the code "va" and kBlockSize on the shared state, reports a
// nonzero result for the word in whichever pair is open at the time.
bool finds(const char* word)
{
    ResultList list;
    return find_word(test_support::asked_state(), &list, word, "va", kBlockSize) != 0;
}

// How many files the process has open.
std::size_t OpenDescriptors()
{
    // The directory iterator holds a descriptor of its own while it runs. Each call counts it the
    // same way, so two counts can be compared, but a count is one more than the test's own files.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Takes the test back to the working folder it found, however the test ends.
class WorkingFolderKept {
public:
    // The folder is taken at construction, so the object must be made before any chdir it is meant
    // to undo.
    WorkingFolderKept() : itsFolder(std::filesystem::current_path()) {}
    ~WorkingFolderKept()
    {
        // The error_code overload keeps the destructor from throwing if the folder has gone, which
        // would end the process during stack unwinding.
        std::error_code code;
        std::filesystem::current_path(itsFolder, code);
    }
    WorkingFolderKept(const WorkingFolderKept&) = delete;
    WorkingFolderKept& operator=(const WorkingFolderKept&) = delete;

private:
    std::filesystem::path itsFolder;
};

// The test's own deadline for an open that waits on a FIFO for a writer: past it, the FIFO
// is opened for writing again and again until the test ends, so the open returns and the
// test fails by itself (Expired()) instead of hanging until the test runner gives up.
class FifoDeadline {
public:
    // Members start in the order they are declared, so the thread in itsWatch starts only after
    // the path, mutex, condition and flags exist.
    FifoDeadline(std::string path, std::chrono::seconds limit)
        : itsPath(std::move(path)), itsWatch([this, limit] { Watch(limit); })
    {
    }
    // The flag is set under the mutex so the watcher cannot check it, miss the notify, and then
    // sleep through its whole wait. Joining here, before any member is destroyed, keeps the thread
    // from touching freed state.
    ~FifoDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock(itsMutex);
            itIsDone = true;
        }
        itsDone.notify_all();
        itsWatch.join();
    }
    FifoDeadline(const FifoDeadline&) = delete;
    FifoDeadline& operator=(const FifoDeadline&) = delete;
    bool Expired() const { return itExpired; }

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(itsMutex);
        // The predicate form returns true as soon as the destructor sets itIsDone, so a test that
        // finishes in time never touches the FIFO.
        if (itsDone.wait_for(lock, limit, [this] { return itIsDone; }))
            return;
        // Set before the first open, so by the time a blocked reader is released the test can
        // already see the deadline passed.
        itExpired = true;
        // A reader blocked in open on the FIFO returns once a writer opens it. The loop repeats
        // every 50 ms because a later open by the code under test can block again. With
        // O_NONBLOCK, a write open fails when no reader waits, which is why a negative fd is
        // simply passed over.
        do {
            // Without O_NONBLOCK this would wait in turn when nobody waits to read.
            const int fd = ::open(itsPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        } while (!itsDone.wait_for(lock, std::chrono::milliseconds(50), [this] { return itIsDone; }));
    }

    std::string itsPath;
    std::mutex itsMutex;
    std::condition_variable itsDone;
    bool itIsDone = false;
    // Atomic because the test thread reads it through Expired() without the mutex while the
    // watcher writes it.
    std::atomic<bool> itExpired{false};
    std::thread itsWatch;  // last: starts once the rest is made
};

// The high bit of each byte marks that another byte follows, and the most significant 7-bit group
// comes first. For example, 128 is 1×128 + 0, giving 0x81 0x00, and 0xFFFFFFFF leaves 0xF for the
// top group, giving 0x8F first.
TEST(PackedNumbers, EveryLengthBoundary)
{
    struct Case {
        const char* why;
        std::uint32_t value;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"zero takes one byte", 0, {0x00}},
        {"127 is the largest one-byte value", 127, {0x7F}},
        {"128 takes two bytes", 128, {0x81, 0x00}},
        {"16,383 is the largest two-byte value", 16383, {0xFF, 0x7F}},
        {"16,384 takes three bytes", 16384, {0x81, 0x80, 0x00}},
        {"0x1FFFFF is the largest three-byte value", 0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {"0x200000 takes four bytes", 0x200000, {0x81, 0x80, 0x80, 0x00}},
        {"0xFFFFFFF is the largest four-byte value", 0xFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"0x10000000 takes five bytes", 0x10000000, {0x81, 0x80, 0x80, 0x80, 0x00}},
        {"all ones", 0xFFFFFFFF, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::uint8_t buffer[8] = {};
        const std::uint8_t* end = pack_number(buffer, c.value);
        const std::uint8_t* begin = buffer;
        EXPECT_EQ(std::vector<std::uint8_t>(begin, end), c.bytes);
        EXPECT_EQ(packed_size(c.value), c.bytes.size());
        // Starting at 1 rather than 0 catches a decoder that writes nothing when it reads the zero
        // case.
        std::uint32_t back = 1;
        EXPECT_EQ(unpack_number(buffer, &back), end);
        EXPECT_EQ(back, c.value);
        // The bound is exactly the end of the encoding, so a number that fits its block to the
        // last byte must still be accepted.
        EXPECT_EQ(unpack_number_bounded(test_support::asked_state(), buffer, end, &back), end);
        EXPECT_EQ(back, c.value);
    }
    // Three numbers: 5 in one byte, 128 in two bytes (0x81 0x00) and 127 in one byte, so skipping
    // three ends four bytes in.
    const std::uint8_t three[] = {0x05, 0x81, 0x00, 0x7F};
    EXPECT_EQ(skip_numbers(three, 3), three + 4);
}

TEST(PackedNumbers, FixedWidthWritersAndTheirLimits)
{
    std::uint8_t buffer[3] = {};
    // The fixed-width writers store the most significant byte first, return the pointer past what
    // they wrote, and return nullptr when the value needs more bytes.
    EXPECT_EQ(store_in_two(buffer, 65535), buffer + 2);
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_EQ(store_in_three(buffer, 0x123456), buffer + 3);
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[2], 0x56);
    EXPECT_EQ(store_in_two(buffer, 65536), nullptr) << "too large: nothing written";
    EXPECT_EQ(store_in_three(buffer, 0x1000000), nullptr);
    // buffer[0] still holds 0x12 from store_in_three, so neither rejected store wrote a byte.
    EXPECT_EQ(buffer[0], 0x12);
    // A number whose last byte would lie past the block is damaged data.
    const std::uint8_t open_ended[] = {0x81, 0x82};
    std::uint32_t value = 0;
    EXPECT_THAT(test_support::fault_of([&] {
                    unpack_number_bounded(test_support::asked_state(), open_ended, open_ended + 2,
                                          &value);
                }),
                ::testing::HasSubstr("a packed number runs past its block"));
}

TEST(DataFiles, PairInTheWorkingDirectoryWins)
{
    TempDir here;
    TempDir there;
    index_fixture::write(small_source({"local"}), here, "dict");
    index_fixture::write(small_source({"remote"}), there, "dict");
    {
        const WorkingFolderKept kept;
        // The chdir happens inside the block so `kept` restores the folder at the block's end,
        // before the second open looks for a local pair.
        ASSERT_EQ(chdir(here.path().c_str()), 0);
        EXPECT_EQ(probe_data_files((there.path() + "/").c_str(), "dict"), 0);
        EXPECT_EQ(
            DataFilesPresent(test_support::asked_state(), (there.path() + "/").c_str(), "dict"), 0);
        EXPECT_TRUE(finds("local"));
        EXPECT_FALSE(finds("remote"));
    }
    // Away from the local pair, the directory is used.
    EXPECT_EQ(DataFilesPresent(test_support::asked_state(), (there.path() + "/").c_str(), "dict"),
              0);
    // Nothing in the restored folder is called dict, so the second open takes the pair named by
    // the folder argument.
    EXPECT_TRUE(finds("remote"));
    // The state from asked_state() outlives the test, so the pair is closed to keep it from
    // reaching the next test.
    close_data_files(test_support::asked_state());
}

TEST(DataFiles, ANameInTheWorkingDirectoryThatIsNoFileIsPassedOver)
{
    TempDir here;
    TempDir there;
    index_fixture::write(small_source({"remote"}), there, "dict");
    // A folder named like the data file and a FIFO named like the index file must both be passed
    // over. Opening the FIFO to read would block with no writer, which `deadline` limits to 30
    // seconds.
    ASSERT_TRUE(std::filesystem::create_directory(here.file("dict.cmp")));
    ASSERT_EQ(mkfifo(here.file("dict.ndx").c_str(), 0600), 0);  // an open would wait for a writer
    const FifoDeadline deadline(here.file("dict.ndx"), std::chrono::seconds(30));
    const WorkingFolderKept kept;
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    const std::string folder = there.path() + "/";
    EXPECT_EQ(probe_data_files(folder.c_str(), "dict"), 0);
    // "nowhere/" does not exist and the working folder holds no usable dict files, so neither
    // place gives a pair.
    EXPECT_EQ(probe_data_files("nowhere/", "dict"), 1);
    for (const char* name : {"folders.cmp", "folders.ndx"})
        ASSERT_TRUE(std::filesystem::create_directory(here.file(name)));
    EXPECT_EQ(probe_data_files("nowhere/", "folders"), 1) << "folders are no files";
    std::string problem;
    EXPECT_EQ(DataFilesPresent(test_support::asked_state(), folder.c_str(), "dict", &problem), 0)
        << problem;
    EXPECT_EQ(data_file_path(test_support::asked_state()), folder + "dict.cmp");
    EXPECT_EQ(index_file_path(test_support::asked_state()), folder + "dict.ndx");
    EXPECT_TRUE(finds("remote"));
    // The problem text reports both candidates: the local name that is a folder and the failed
    // open in the given directory.
    EXPECT_EQ(DataFilesPresent(test_support::asked_state(), "nowhere/", "dict", &problem), 1);
    EXPECT_EQ(problem, "dict.cmp: a folder, not a data file; cannot open \"nowhere/dict.cmp\" "
                                    "(No such file or directory)");
    // Checked after every open has run, so a block anywhere above would show here.
    EXPECT_FALSE(deadline.Expired()) << "an open waited on the FIFO for a writer";
    close_data_files(test_support::asked_state());
}

TEST(DataFiles, FailedOpenLeavesTheOpenPairUsable)
{
    TempDir dir;
    index_fixture::open(small_source({"alpha", "beta"}), dir, "good");
    index_fixture::write(small_source({"gamma"}), dir, "nondx");
    ASSERT_EQ(unlink(dir.file("nondx.ndx").c_str()), 0);
    // A header of 16,384 bytes would overflow the decoder window.
    std::FILE* big = std::fopen(dir.file("bighdr.cmp").c_str(), "wb");
    // The two bytes are read as 0x4000, which is 16,384, the header length that overflows the
    // decoder.
    const std::uint8_t length[2] = {0x40, 0x00};
    std::fwrite(length, 1, 2, big);
    std::fwrite(std::string(16384, 'h').data(), 1, 16384, big);
    std::fclose(big);
    // The hard links give the broken data files a valid index file, so only the data file's header
    // decides their failure.
    ASSERT_EQ(link(dir.file("good.ndx").c_str(), dir.file("bighdr.ndx").c_str()), 0);
    std::FILE* empty = std::fopen(dir.file("short.cmp").c_str(), "wb");
    std::fclose(empty);
    // short.cmp is empty, so even the header length cannot be read from it.
    ASSERT_EQ(link(dir.file("good.ndx").c_str(), dir.file("short.ndx").c_str()), 0);

    struct Case {
        const char* why;
        const char* base;
    };
    const Case cases[] = {
        {"no such pair", "missing"},
        {"data file without its index file", "nondx"},
        {"header of 16,384 bytes", "bighdr"},
        {"data file too short for its header length", "short"},
    };
    const std::string folder = dir.path() + "/";
    // Counted with the good pair already open, so any descriptor a failed attempt leaves behind
    // raises the later counts.
    const std::size_t descriptors = OpenDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Tried again and again, as a user picking the damaged dictionary does.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_EQ(DataFilesPresent(test_support::asked_state(), folder.c_str(), c.base), 1);
        EXPECT_TRUE(data_files_open(test_support::asked_state()));
        EXPECT_TRUE(finds("beta")) << "the pair opened before still answers";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(
                      dictionary_header(test_support::asked_state()))),
                  "preset text");
        EXPECT_EQ(OpenDescriptors(), descriptors) << "a failed open leaves no file open";
    }
    // probe_data_files rejects these two as well, so a pair with no index file, or an empty data
    // file, is not reported as present.
    EXPECT_EQ(probe_data_files(folder.c_str(), "nondx"), 1);
    EXPECT_EQ(probe_data_files(folder.c_str(), "short"), 1);
    close_data_files(test_support::asked_state());
}

TEST(DataFiles, BlockCacheIsKeyedByNumberAndSizeAndResetByOpen)
{
    TempDir dir;
    index_fixture::open(small_source({"one"}), dir, "first");
    index_fixture::write(small_source({"two", "three"}), dir, "second");

    const std::uint64_t reads = block_read_count(test_support::asked_state());
    read_block(test_support::asked_state(), 0, kDescriptorSize);
    // The open read the descriptor-sized block 0, so the same request is served from the cache
    // with no new read.
    EXPECT_EQ(block_read_count(test_support::asked_state()), reads)
        << "the open has read the descriptor";
    // Block 0 as 512 bytes is another block: its last bytes must be read, not left over.
    const std::uint8_t* whole = read_block(test_support::asked_state(), 0, kBlockSize);
    // The first 512-byte request reads once; the second is served from the cache, which gives only
    // one more read in all.
    read_block(test_support::asked_state(), 0, kBlockSize);
    EXPECT_EQ(block_read_count(test_support::asked_state()), reads + 1);
    EXPECT_EQ(whole[0], 'h') << "descriptor entry 0 is hw";
    EXPECT_EQ(whole[kBlockSize - 1], 0);
    read_block(test_support::asked_state(), 0, kDescriptorSize);
    // The descriptor-sized request is read again, so the 512-byte entry replaced it in the cache.
    EXPECT_EQ(block_read_count(test_support::asked_state()), reads + 2);

    // Block 0 of the previous pair is cached; the new pair's is read again.
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "second"),
              0);
    // Opening the second pair adds exactly one read for its descriptor, although a block 0 was
    // cached, so the open discards the old pair's blocks.
    EXPECT_EQ(block_read_count(test_support::asked_state()), reads + 3);
    EXPECT_TRUE(finds("three"));
    EXPECT_FALSE(finds("one"));
    close_data_files(test_support::asked_state());
}

TEST(DataFiles, DescriptorLookups)
{
    TempDir dir;
    dictwriter::DictionarySource source = small_source({"a1", "b2"});
    // Only the first entry gets the "df" term, so its index range stays small.
    source.entries[0].terms.push_back({"df", "defining"});
    index_fixture::open(source, dir, "desc");

    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t key_length = 0;
    ASSERT_TRUE(find_descriptor(test_support::asked_state(), "hw", &start, &end, &key_length));
    EXPECT_EQ(start, kBlockSize) << "the head words follow the descriptor block";
    EXPECT_EQ(end, 2 * kBlockSize);
    EXPECT_EQ(key_length, 4u);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "df", kBlockSize, &first, &last));
    // Equal ends show the "df" entries fit in one block.
    EXPECT_EQ(first, last);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(find_descriptor(test_support::asked_state(), "zz", &start, &end));
    EXPECT_FALSE(index_block_range(test_support::asked_state(), "zz", kBlockSize, &first, &last));
    // "h" is a prefix of "hw" and still fails, so codes are not matched by prefix.
    EXPECT_FALSE(find_descriptor(test_support::asked_state(), "h", &start, &end))
        << "codes match exactly";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unable to find descriptor table entry for: zz\n"), std::string::npos);
    // These held 512 and 1024 from the lookup of "hw", so the zeros show that a failed lookup
    // resets the outputs.
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_GT(first, last) << "an unknown code gives an empty range";

    testing::internal::CaptureStdout();
    dump_descriptor(test_support::asked_state(), "hw");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "hw: start = 512, end = 1024, bytes used = 512, total key length = 4\n");
    close_data_files(test_support::asked_state());
}

TEST(DataFiles, ReadPastTheIndexFileIsAFaultOfTheIndex)
{
    TempDir dir;
    index_fixture::open(small_source({"one"}), dir, "tiny");
    EXPECT_EQ(
        test_support::fault_of([] { read_block(test_support::asked_state(), 1000, kBlockSize); }),
        dir.file("tiny.ndx") + ", byte 512000: the block cannot be read (the file ends before it)");
    close_data_files(test_support::asked_state());
}

TEST(DataFiles, AnIndexFileCutWhileOpenGivesAFaultNotACrash)
{
    // Many pages, so that the cut leaves whole mapped pages past the file's new end.
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i)
        words.push_back("word" + std::to_string(10000 + i));
    TempDir dir;
    index_fixture::open(small_source(words), dir, "cut");
    // More than four 4096-byte pages before the cut, so several whole pages past the new end were
    // mapped while the file was longer.
    ASSERT_GT(std::filesystem::file_size(dir.file("cut.ndx")), 4u * 4096);
    std::filesystem::resize_file(dir.file("cut.ndx"), 1024);
    EXPECT_EQ(
        test_support::fault_of([] { read_block(test_support::asked_state(), 20, kBlockSize); }),
        dir.file("cut.ndx") + ", byte 10240: the block cannot be read (the file ends before it)");
    close_data_files(test_support::asked_state());
}

} // namespace
