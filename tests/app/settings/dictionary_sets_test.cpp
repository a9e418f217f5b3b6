// Tests of the changes the preferences make to the user's order, choice and groups of the
// dictionaries: a move among the listed ones keeps the places of a dictionary not listed now,
// and a tick given or taken finds a name however it is spelt (marked or not).
#include "app/settings/dictionary_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/settings_files.h"
#include "vkobase/name_text.h"

#include "../../support/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

TEST(DictionarySetsTest, AMoveKeepsThePlacesOfDictionariesNotListed)
{
    const Names listed = {"Alpha", "Beta", "Gamma"};
    const struct {
        Names order;
        const char* moved;
        int by;
        bool moves;
        Names after;
    } cases[] = {
        {{}, "Beta", -1, true, {"Beta", "Alpha", "Gamma"}},
        {{}, "Beta", 1, true, {"Alpha", "Gamma", "Beta"}},
        {{}, "Alpha", -1, false, {}},
        {{}, "Gamma", 1, false, {}},
        {{}, "Delta", 1, false, {}},
        // Gone stays between the listed ones; Gamma, not in the order yet, follows.
        {{"Beta", "Gone", "Alpha"}, "Alpha", -1, true, {"Alpha", "Gone", "Beta", "Gamma"}},
        {{"Beta", "Gone", "Alpha"}, "Gamma", -1, true, {"Beta", "Gone", "Gamma", "Alpha"}},
    };
    for (const auto& c : cases) {
        DictionarySets sets;
        sets.order = c.order;
        EXPECT_EQ(sets.Move(c.moved, c.by, listed), c.moves) << c.moved << " " << c.by;
        EXPECT_EQ(sets.order, c.moves ? c.after : c.order) << c.moved << " " << c.by;
    }
}

TEST(DictionarySetsTest, TicksAndGroupsFindANameHoweverItIsSpelt)
{
    const std::string marked = "\x0E" "B\xC3\xBC" "cher\x0F";
    const std::string plain = "B\xC3\xBC" "cher";
    DictionarySets sets;
    sets.SetLeftOut(marked, true);
    sets.SetLeftOut(plain, true);
    EXPECT_EQ(sets.leftOut, Names{marked}) << "once";
    EXPECT_TRUE(sets.IsLeftOut(plain));
    sets.SetLeftOut(plain, false);
    EXPECT_TRUE(sets.leftOut.empty());

    sets.AddGroup("German");
    sets.AddGroup("Other");
    sets.SetMember("German", marked, true);
    sets.SetMember("German", "Alpha", true);
    EXPECT_TRUE(sets.IsMember("German", plain));
    EXPECT_FALSE(sets.IsMember("Other", plain));
    sets.SetMember("German", plain, false);
    EXPECT_EQ(sets.groups.front().members, Names{"Alpha"});
    sets.RemoveGroup("German");
    ASSERT_EQ(sets.groups.size(), 1u);
    EXPECT_EQ(sets.groups.front().name, "Other");
}

// A group's name comes back from Sets.kq as the preferences made it: as the toolkit shows it,
// marked when it holds a blank or a character past ASCII, so that a window's reference
// names it again after a restart.
TEST(DictionarySetsTest, AGroupsNameComesBackFromTheFileAsItWasMade)
{
    test_support::TempDir dir;
    DictionarySets sets;
    for (const char* name : {"German", "Old Norse", "Fran\xC3\xA7" "ais"})
        sets.AddGroup(vkobase::name_text::marked(name));
    sets.SetMember(sets.groups[1].name, "Alpha", true);
    SettingsFiles files;
    ASSERT_EQ(files.WriteSets(sets, dir.path()), 1);
    EXPECT_EQ(dir.read("Sets.kq").find('\x0E'), std::string::npos) << "the file holds UTF-8";
    DictionarySets read;
    ASSERT_EQ(files.ReadSets(&read, dir.path()), 1);
    EXPECT_TRUE(read == sets) << dir.read("Sets.kq");
    EXPECT_FALSE(read.GroupNameProblem("Old Norse", {}).empty()) << "typed unmarked, the same name";
}

// A group's name written into Sets.kq by hand shows its direction controls as their code
// points, as a dictionary's name does: a right-to-left override in it would turn the rest of
// the name round in every list and title that names the group.
TEST(DictionarySetsTest, AGroupsDirectionControlsFromTheFileAreShownNotObeyed)
{
    struct Case {
        const char* why;
        std::string written, name;
    };
    const Case cases[] = {
        {"a right-to-left override", "evil\xE2\x80\xAEgnirts group",
         vkobase::name_text::marked("evil\\u202Egnirts group")},
        {"an isolate and the Arabic letter mark",
         "\xE2\x81\xA8\xD7\xA9\xD7\x9C\xE2\x81\xA9\xD8\x9C",
         vkobase::name_text::marked("\\u2068\xD7\xA9\xD7\x9C\\u2069\\u061C")},
        {"a name without one is as it was", "Old Norse", vkobase::name_text::marked("Old Norse")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test_support::TempDir dir;
        dir.write("Sets.kq", "group=" + c.written + "\nmember=Alpha\n");
        DictionarySets read;
        ASSERT_EQ(SettingsFiles().ReadSets(&read, dir.path()), 1);
        ASSERT_EQ(read.groups.size(), 1u);
        EXPECT_EQ(read.groups[0].name, c.name);
        EXPECT_EQ(read.groups[0].members, Names{"Alpha"});
    }
}

} // namespace
