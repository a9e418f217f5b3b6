// dictionary_sets.h: DictionarySets, the user's choice of the dictionaries a window searches
// together: the order they are listed and searched in, those "All dictionaries" leaves out,
// and the groups the user named ("German": deu-eng and eng-deu), each a set a window may
// search as it searches "All dictionaries". Dictionaries are named by their reference names
// as the toolkit shows them (marked or not, vkobase/name_text.h); names of dictionaries not
// listed now are kept, so that a dictionary that comes back takes its place again. The
// preferences' file of these is "Sets.kq" (settings_files.h, ReadSets and WriteSets).
#pragma once
#include <string>
#include <vector>

// The set of every listed dictionary but those left out; it heads "Select a reference:"
// once two or more dictionaries are listed.
inline constexpr char kAllDictionaries[] = "All dictionaries";

struct DictionaryGroup {
    std::string name;
    std::vector<std::string> members;  // in the user's order
    bool operator==(const DictionaryGroup&) const = default;
};

class DictionarySets {
public:
    std::vector<std::string> order;    // the user's order; the dictionaries not in it follow
    std::vector<std::string> leftOut;  // those "All dictionaries" does not search
    std::vector<DictionaryGroup> groups;

    bool operator==(const DictionarySets&) const = default;

    // The dictionaries of listed (the names in the program's list) in the user's order: those
    // order names first, in its order, then the others in the list's.
    std::vector<std::string> Ordered(const std::vector<std::string>& listed) const;
    // The names of the sets a window may search, "All dictionaries" first, then the groups
    // that hold a listed dictionary; none with fewer than two dictionaries listed.
    std::vector<std::string> SetNames(const std::vector<std::string>& listed) const;
    // The listed dictionaries of the set named set, in the user's order; none for a name
    // that is no set.
    std::vector<std::string> MembersOf(const std::string& set,
                                       const std::vector<std::string>& listed) const;
    // Whether name is a set's (the whole set or a group's), listed or not.
    bool IsSetName(const std::string& name) const;
    bool IsLeftOut(const std::string& dictionary) const;
    // Whether the group named group holds dictionary.
    bool IsMember(const std::string& group, const std::string& dictionary) const;

    // The changes the preferences make. Names of dictionaries not listed now keep their
    // places in the order, the left out and the groups.
    // Moves a listed dictionary one place earlier (by -1) or later (by 1) among the listed
    // ones in the user's order; false at either end, or for a name not listed.
    bool Move(const std::string& dictionary, int by, const std::vector<std::string>& listed);
    void SetLeftOut(const std::string& dictionary, bool left);
    void SetMember(const std::string& group, const std::string& dictionary, bool member);
    // A group of no dictionary yet, after the others; name as GroupNameProblem allows it.
    void AddGroup(const std::string& name);
    void RemoveGroup(const std::string& name);
    // Why name cannot name a new group ("" when it can): empty, a set's already, or one of
    // the listed dictionaries'.
    std::string GroupNameProblem(const std::string& name,
                                 const std::vector<std::string>& listed) const;
};

// Whether two reference names name the same dictionary: equal, or equal once unmarked.
bool SameDictionaryName(const std::string& a, const std::string& b);
