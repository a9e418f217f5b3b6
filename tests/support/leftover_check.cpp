// leftover_check.cpp: linked into every test and benchmark program. CTest gives each test a
// temporary folder of its own (TMPDIR) and sets VKO_LEFTOVER_CHECK: whatever the program made
// there and had not removed when it ended is then named on a line that fails the test (the
// test's FAIL_REGULAR_EXPRESSION). Being a private folder, nothing else writes there, so the
// check cannot be fooled by other tests running at the same time. A fixture that keeps its
// folder for the whole program removes it in a destructor of a function-local static: those
// run before this check, which is made before main.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

std::set<std::string> names_in(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* listing = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(listing);
    }
    return names;
}

class LeftoverCheck {
public:
    LeftoverCheck()
    {
        const char* dir = std::getenv("TMPDIR");
        if (std::getenv("VKO_LEFTOVER_CHECK") == nullptr || dir == nullptr || *dir == '\0')
            return;
        itsDir = dir;
        itsProcess = getpid();
        itsBefore = names_in(itsDir);
    }
    ~LeftoverCheck()
    {
        // A child process forked by a test ends while its parent still uses its folders.
        if (itsDir.empty() || getpid() != itsProcess)
            return;
        for (const std::string& name : names_in(itsDir)) {
            if (itsBefore.count(name) == 0)
                std::fprintf(stderr, "LEFT IN THE TEMPORARY FOLDER: %s/%s\n", itsDir.c_str(),
                             name.c_str());
        }
    }

private:
    std::string itsDir;
    pid_t itsProcess = 0;
    std::set<std::string> itsBefore;
};

const LeftoverCheck check;

} // namespace
