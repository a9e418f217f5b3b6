// screenshot_file.h: where a test writes a picture of what it drew: into the folder
// VKO_SCREENSHOT_DIR names, to look at after the run, else into a temporary folder that is
// removed with the test.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "temp_dir.h"

namespace test_support {

class ScreenshotFile {
public:
    explicit ScreenshotFile(const std::string& name)
    {
        if (const char* keep = std::getenv("VKO_SCREENSHOT_DIR")) {
            itsPath = std::string(keep) + "/" + name;
        } else {
            itsFolder = std::make_unique<TempDir>("vko_screenshot_");
            itsPath = itsFolder->path() + "/" + name;
        }
    }

    const std::string& path() const { return itsPath; }

private:
    std::unique_ptr<TempDir> itsFolder;
    std::string itsPath;
};

} // namespace test_support
