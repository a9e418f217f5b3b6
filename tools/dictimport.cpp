// dictimport.cpp: converts dictd databases and StarDict dictionaries for TavlinCD.
//   dictimport --into DIR [--status-fd N] [--quiet] SOURCE...
// Each dictionary NAME goes to DIR/NAME (its description NAME.dct, its files, summary.txt,
// "left out.txt" when head words were left out, and source.txt); see
// tools/dictimport/import_run.h for the status lines.
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/dictimport/import_run.h"

namespace {

constexpr char kUsage[] =
    "Usage: dictimport --into DIR [--status-fd N] [--quiet] SOURCE...\n"
    "Converts dictd databases and StarDict dictionaries into dictionaries TavlinCD reads.\n"
    "\n"
    "SOURCE is a dictd database (NAME.index, NAME.dict, NAME.dict.dz or the base path NAME),\n"
    "a StarDict dictionary (its .ifo or any of its files), or a folder: every database in\n"
    "it, and every StarDict dictionary in it or in the folders directly in it (hidden\n"
    "folders aside), is converted. Up to four are converted at once, in the order given.\n"
    "\n"
    "  --into DIR       each dictionary NAME is written to DIR/NAME, replacing an older one\n"
    "                   only once the new one is whole\n"
    "  --status-fd N    write one line per event to file descriptor N (begin, progress,\n"
    "                   done, failed, stopped, end; fields separated by tabs)\n"
    "  --quiet          no progress bar and no summary\n"
    "  --help           print this text\n"
    "  --version        print the version\n"
    "\n"
    "At the end a summary tells, for every dictionary, how many entries it has and what was\n"
    "left out and why (words longer than 79 characters, searches the format cannot hold);\n"
    "a dictionary whose text Windows-1252 cannot hold is kept whole in UTF-8.\n"
    "DIR/NAME/summary.txt keeps the summary, and DIR/NAME/left out.txt lists the head words\n"
    "left out.\n"
    "Pronunciations come from the dictionary's IPA, else from espeak-ng in its language;\n"
    "DICTIMPORT_NO_SPEECH=1 turns espeak-ng off.\n"
    "\n"
    "Exit status: 0 all converted, 1 one or more failed for a defect of their files (the\n"
    "others are converted), 2 usage, 3 stopped for a fault not of a dictionary (DIR cannot\n"
    "be written, the disk is full, espeak-ng cannot run): run it again.\n";

int usage_error(const std::string& why)
{
    std::cerr << "dictimport: " << why << "\n" << kUsage;
    return 2;
}

// Large pages for the heap, where the kernel gives them on request (transparent huge pages
// in "madvise" mode). A big dictionary's conversion touches half a gigabyte, and the faults
// on its 4 KiB pages cost seconds of the system's time: freedict-deu-eng took 450,000 of
// them, 90,000 with large pages. glibc asks for them when GLIBC_TUNABLES says so, which it
// reads only as a program starts: the converter starts itself again with it, once. The same
// process goes on, its descriptors open; where it cannot start again it runs on as it is.
void start_again_with_large_pages(char** argv)
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    if (!std::getline(mode, line) || line.find("[madvise]") == std::string::npos)
        return;
    const char* given = std::getenv("GLIBC_TUNABLES");
    const std::string tunables = given != nullptr ? given : "";
    if (tunables.find("glibc.malloc.hugetlb") != std::string::npos)
        return;
    const std::string wanted = (tunables.empty() ? "" : tunables + ":") + "glibc.malloc.hugetlb=1";
    if (setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: the environment stays as it was given.
    if (given != nullptr)
        setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

} // namespace

int main(int argc, char** argv)
{
    start_again_with_large_pages(argv);
    // Blocks of 256 KiB and more get pages of their own, given back when freed: between its
    // steps a conversion frees tens of megabytes, which the heap would otherwise keep
    // resident among the small blocks still in use.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The free room at the heap's top is kept up to 32 MiB: given back at every free, it was
    // taken again at the next allocation, tens of thousands of times a conversion.
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    dictimport::ImportOptions options;
    std::vector<std::string> sources;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "dictimport (TavlinCD), conversion " << dictimport::kConverterVersion
                      << "\n";
            return 0;
        }
        if (arg == "--into" || arg == "--status-fd") {
            if (i + 1 >= argc)
                return usage_error(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--into") {
                options.into = value;
                continue;
            }
            char* end = nullptr;
            const long fd = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != 0 || fd < 0 || fd > 1 << 20)
                return usage_error("--status-fd needs a file descriptor number");
            options.status_fd = static_cast<int>(fd);
            continue;
        }
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        if (arg == "--") {
            for (++i; i < argc; ++i)
                sources.emplace_back(argv[i]);
            break;
        }
        if (arg.size() > 1 && arg[0] == '-')
            return usage_error("unknown option " + arg);
        sources.push_back(arg);
    }
    if (options.into.empty())
        return usage_error("--into DIR is missing");
    if (sources.empty())
        return usage_error("no SOURCE given");
    const char* no_speech = std::getenv("DICTIMPORT_NO_SPEECH");
    options.speech = no_speech == nullptr || std::strcmp(no_speech, "1") != 0;
    options.progress_bar = !quiet && isatty(STDERR_FILENO) != 0;
    options.summary = !quiet;
    return dictimport::run_import(sources, options, std::cout);
}
