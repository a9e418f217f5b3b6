// temp_dir.h: a fresh folder in the temporary folder (scratch_dir.h) for one test, removed
// with everything in it when the test ends, with helpers to write and read its files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace test_support {

class TempDir {
public:
    TempDir() : TempDir("vko_test_") {}
    // prefix begins the folder's name, which tells who left it should it stay.
    explicit TempDir(const std::string& prefix) : itsMade(prefix)
    {
        EXPECT_FALSE(itsMade.path().empty()) << "cannot make a temporary folder";
        // A folder that does not exist when none was made: the test's files fail to write
        // rather than land in the temporary folder itself.
        itsPath = itsMade.path().empty() ? "/nonexistent" : itsMade.path();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return itsPath; }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(itsPath + "/" + name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(itsPath + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(itsPath))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    ScratchDir itsMade;
    std::string itsPath;
};

} // namespace test_support
