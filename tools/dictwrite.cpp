// dictwrite.cpp: writes a dictionary file pair from a plain text source.
//   dictwrite <source.txt> <output base path>
// writes <output base path>.cmp and .ndx; the source format is described in
// tools/dictwriter/text_source.h and, for users, in the manual page desktop/dictwrite.1.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/dictwriter/dictwriter.h"
#include "tools/dictwriter/text_source.h"

namespace {

constexpr char kUsage[] = "usage: dictwrite <source.txt> <output base path>\n";

constexpr char kHelp[] =
    "Writes <output base path>.cmp and <output base path>.ndx, a dictionary TavlinCD reads,\n"
    "from a plain text source of one directive a line:\n"
    "  entry <head word>      field <hex code> <text>      term <index code> <word>\n"
    "  pron <pronunciation>   nova   header <text>   keytables <code>...   friends <code>...\n"
    "  marker <index code> <word>\n"
    "The source format, every field code and how TavlinCD shows it, and every index code and\n"
    "the search it serves: man dictwrite\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "%sdictwrite --help says more.\n", kUsage);
        return 2;
    }
    dictwriter::DictionarySource source;
    std::string error;
    if (!dictwriter::read_text_source(argv[1], &source, &error)) {
        std::fprintf(stderr, "dictwrite: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    dictwriter::WrittenDictionary written;
    if (!dictwriter::write_dictionary(source, argv[2], &written, &error)) {
        std::fprintf(stderr, "dictwrite: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu entries: %s.cmp (%u bytes), %s.ndx (%u bytes)\n", source.entries.size(),
                argv[2], written.data_bytes, argv[2], written.index_bytes);
    return 0;
}
