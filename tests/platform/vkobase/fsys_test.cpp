// Tests of the file-system family in a scratch directory: listing by pattern, attributes of
// file specifications, directory changes and path names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../support/scratch_dir.h"
#include "vkobase/fsys.h"
#include "vkobase/slist.h"
#include "vkobase/testing.h"

namespace {

// Each test starts from a reset library state inside a fresh scratch directory, made current,
// holding five one-byte files and one subdirectory; TearDown resets again and removes the
// directory.
class FsysTest : public ::testing::Test {
protected:
    void SetUp() override {
        vkov_test_reset_all();
        dir_ = test_support::make_scratch_dir("vko_fsys_");
        ASSERT_FALSE(dir_.empty());
        // The names give *.dct a lowercase match, an uppercase match, a name starting with a dot
        // and a near miss (main.dctx), plus one file of another type.
        for (const char *name : {"b.dct", "A.DCT", "c.txt", "main.dctx", ".hidden.dct"})
            write(dir_ + "/" + name);
        // A directory whose name also matches *.dct, so the listings show whether directories are
        // included.
        ASSERT_EQ(mkdir((dir_ + "/d.dct").c_str(), 0755), 0);
        // The listings and the relative conversions below work on the current directory, so the
        // scratch directory has to be current before any test body runs.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        vkov_test_reset_all(); // back to the start-up directory
        test_support::remove_scratch_dir(dir_);
    }
    // Writes a one-byte file; a failed ASSERT here ends only this helper, so SetUp carries on
    // after a failed open.
    static void write(const std::string &path) {
        FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("x", f);
        std::fclose(f);
    }
    // A specification naming a file in the scratch directory by that directory's path, so
    // attribute lookups do not depend on the current directory.
    s_file_spec spec(const char *name) const {
        s_file_spec s{};
        std::strcpy(s.dir.path, dir_.c_str());
        std::strcpy(s.name, name);
        return s;
    }
    // Copies the element texts in list order and then destroys the list, so the caller hands over
    // ownership; the live-count check after the listings relies on this.
    static std::vector<std::string> names(SLIST list) {
        std::vector<std::string> out;
        for (SLIST_ELT e = vkov_slist_get_first(list); e != nullptr;
             e = vkov_slist_get_next(list, e))
            out.push_back(vkov_slist_get(list, e, nullptr));
        vkov_slist_destroy(list);
        return out;
    }
    std::string dir_;
};

// Expectations are in byte order, not folded case: '.' (0x2E) sorts before 'A' (0x41), which sorts
// before 'b' (0x62).
TEST_F(FsysTest, ListFiles_MatchesPatternIgnoringCaseSortedByName) {
    struct Case {
        const char *why;
        const char *type;
        const char *pattern;
        BOOLEAN dirs;
        std::vector<std::string> expect;
    };
    // In the ?.* case the ? takes one character and a dot must follow: .hidden.dct fails because
    // its second character is 'h', main.dctx fails too, and d.dct matches but is a directory and
    // is left out.
    const Case cases[] = {
        {"pattern ignores case; directories left out",
         "",
         "*.dct",
         FALSE,
         {".hidden.dct", "A.DCT", "b.dct"}},
        {"directories when asked", "", "*.dct", TRUE, {".hidden.dct", "A.DCT", "b.dct", "d.dct"}},
        {"type filters by extension", "txt", "*", FALSE, {"c.txt"}},
        {"question mark is one character", "", "?.*", FALSE, {"A.DCT", "b.dct", "c.txt"}},
        {"nothing matches", "", "*.none", FALSE, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        SLIST list = vkok_fsys_list_files(c.type, c.pattern, c.dirs);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(names(list), c.expect);
    }
    // A null type gives no list at all, whereas an empty type, as in the cases, means no filtering
    // by extension.
    EXPECT_EQ(vkok_fsys_list_files(nullptr, "*", FALSE), nullptr);
    // Each list was destroyed inside names, so none should remain alive.
    EXPECT_EQ(vkov_test_live_count(VKO_LIVE_SLIST), 0);
}

// An empty name addresses the directory itself: the DIR_ selectors answer for it, while file
// selectors answer 0, as does an unknown selector.
TEST_F(FsysTest, FileAttributes_AnswerAndChangeThroughSpecifications) {
    const s_file_spec file = spec("b.dct");
    const s_file_spec missing = spec("nope.dct");
    const s_file_spec subdir = spec("d.dct");
    const s_file_spec unnamed = spec("");
    struct Case {
        const char *why;
        const s_file_spec *spec;
        int32_t selector;
        int32_t expect;
    };
    const Case cases[] = {
        {"file exists", &file, VKO_FATTR_EXISTS, 1},
        {"file readable", &file, VKO_FATTR_READABLE, 1},
        {"file is not a directory", &file, VKO_FATTR_DIRECTORY, 0},
        {"directory", &subdir, VKO_FATTR_DIRECTORY, 1},
        {"missing file", &missing, VKO_FATTR_EXISTS, 0},
        {"no name, directory exists", &unnamed, VKO_FATTR_DIR_EXISTS, 1},
        {"no name, directory writable", &unnamed, VKO_FATTR_DIR_WRITABLE, 1},
        {"no name, file selector", &unnamed, VKO_FATTR_EXISTS, 0},
        {"unknown selector", &file, 99, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(vkov_fsys_get_file_attr(c.spec, c.selector), c.expect);
    }
    // Setting and then clearing the executable bit shows that each change is read back through the
    // same specification.
    EXPECT_TRUE(vkov_fsys_set_file_attr(&file, VKO_FATTR_EXECUTABLE, 1));
    EXPECT_EQ(vkov_fsys_get_file_attr(&file, VKO_FATTR_EXECUTABLE), 1);
    EXPECT_TRUE(vkov_fsys_set_file_attr(&file, VKO_FATTR_EXECUTABLE, 0));
    EXPECT_EQ(vkov_fsys_get_file_attr(&file, VKO_FATTR_EXECUTABLE), 0);
    // Setting fails for a file that does not exist, and the directory attribute cannot be set at
    // all.
    EXPECT_FALSE(vkov_fsys_set_file_attr(&missing, VKO_FATTR_WRITABLE, 1));
    EXPECT_FALSE(vkov_fsys_set_file_attr(&file, VKO_FATTR_DIRECTORY, 1));

    char path[VKO_FSYS_PATH_SIZE];
    // The path is the directory text, a slash and the name; with no name, no path is made.
    EXPECT_TRUE(vkok_fsys_file_makepath(&file, path));
    EXPECT_EQ(std::string(path), dir_ + "/b.dct");
    EXPECT_TRUE(vkok_fsys_file_exists(path));
    EXPECT_FALSE(vkok_fsys_file_makepath(&unnamed, path));
    // Removal works once; the second attempt fails because the file is already gone.
    EXPECT_TRUE(vkov_fsys_rem_file(&file));
    EXPECT_FALSE(vkok_fsys_file_exists(path));
    EXPECT_FALSE(vkov_fsys_rem_file(&file));
}

TEST_F(FsysTest, Directories_SaveRestoreAndConvert) {
    s_dir here{};
    // SetUp made the scratch directory current, so that is the directory the library reports.
    ASSERT_TRUE(vkok_fsys_get_dir(&here));
    EXPECT_EQ(std::string(here.path), dir_);
    s_dir sub{};
    ASSERT_TRUE(vkok_fsys_convert_str_to_dir("d.dct", &sub)) << "relative to the current dir";
    EXPECT_EQ(std::string(sub.path), dir_ + "/d.dct");

    // The directory saved is the one current now, so saving has to come before set_dir for restore
    // to return here.
    vkok_fsys_save_dir();
    ASSERT_TRUE(vkok_fsys_set_dir(&sub));
    s_dir now{};
    vkok_fsys_get_default_dir(&now);
    EXPECT_STREQ(now.path, sub.path);
    vkok_fsys_restore_dir();
    vkok_fsys_get_default_dir(&now);
    EXPECT_STREQ(now.path, here.path);

    // Eight bytes cannot hold the scratch path followed by /d.dct, so the conversion reports
    // failure.
    char small[8];
    EXPECT_FALSE(vkok_fsys_convert_dir_to_str(&sub, small, sizeof small)) << "does not fit";
    char text[VKO_SZ_DIR];
    EXPECT_TRUE(vkok_fsys_convert_dir_to_str(&sub, text, sizeof text));
    EXPECT_STREQ(text, sub.path);
    // A slash followed by 300 characters is too long for a directory record, so the conversion
    // below fails.
    std::string long_text(300, 'x');
    s_dir kept = sub;
    EXPECT_FALSE(vkok_fsys_convert_str_to_dir(("/" + long_text).c_str(), &sub));
    EXPECT_STREQ(sub.path, kept.path) << "a refused conversion leaves the record";
    s_dir gone{};
    std::strcpy(gone.path, "/no/such/dir");
    // Changing to a directory that does not exist fails.
    EXPECT_FALSE(vkok_fsys_set_dir(&gone));
}

// Parsing keeps the directory's trailing slash and the extension's dot, splits at the last dot
// only, and treats a leading dot as part of the name; joining the parts with an empty volume
// rebuilds the original path.
TEST_F(FsysTest, PathNames_SplitAndJoin) {
    struct Case {
        const char *why;
        const char *path;
        const char *dir;
        const char *name;
        const char *ext;
        const char *leaf;
    };
    const Case cases[] = {
        {"full path", "/a/b/main.dct", "/a/b/", "main", ".dct", "main.dct"},
        {"bare name", "main", "", "main", "", "main"},
        {"last dot only", "x/a.b.c", "x/", "a.b", ".c", "a.b.c"},
        {"leading dot is a name", "/a/.profile", "/a/", ".profile", "", ".profile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // volume starts as "#" so the check below proves that parsing writes an empty volume.
        char volume[VKO_SZ_DIR] = "#", dir[VKO_SZ_DIR], name[VKO_SZ_DIR], ext[VKO_SZ_DIR],
             leaf[VKO_SZ_DIR];
        ASSERT_TRUE(vkok_fsys_parse_pathname(c.path, volume, dir, name, ext, leaf));
        EXPECT_STREQ(volume, "");
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
        EXPECT_STREQ(leaf, c.leaf);
        char joined[VKO_SZ_DIR];
        ASSERT_TRUE(vkok_fsys_build_pathname(joined, sizeof joined, "", dir, name, ext));
        EXPECT_STREQ(joined, c.path) << "joining the parts gives the path back";
    }
    char path[16];
    // A null volume counts as none; the join adds a slash after a directory that lacks one and a
    // dot before an extension that lacks one.
    EXPECT_TRUE(vkok_fsys_build_pathname(path, sizeof path, nullptr, "d", "n", "e"));
    EXPECT_STREQ(path, "d/n.e");
    // "dir/name" needs 9 bytes with its terminator, more than 4, so the join fails.
    EXPECT_FALSE(vkok_fsys_build_pathname(path, 4, nullptr, "dir", "name", nullptr));
    // A non-empty volume is refused.
    EXPECT_FALSE(vkok_fsys_build_pathname(path, sizeof path, "C:", "d", "n", nullptr));
}

} // namespace
