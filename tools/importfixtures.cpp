// importfixtures.cpp: writes the converter's fixtures into a folder.
//   importfixtures <folder>
// writes <folder>/dictd/fixture.{index,dict.dz} (a dictd database), <folder>/stardict/
// fixture-sd/ (a StarDict dictionary) and <folder>/damaged/<case>/ (one damaged dictionary
// per fault the converter refuses).
#include <cstdio>
#include <string>

#include "tools/importfixture/fixture_writer.h"

int main(int argc, char** argv)
{
    // An option ("--help") is never taken for a folder to write into.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: importfixtures <folder>\n");
        return 2;
    }
    std::string error;
    if (!importfixture::write_all(argv[1], &error)) {
        std::fprintf(stderr, "importfixtures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
