// dictionary_sets.cpp: the user's order of the dictionaries, the ones left out of "All
// dictionaries", and the groups.
#include "app/settings/dictionary_sets.h"

#include <algorithm>

#include "vkobase/name_text.h"

namespace {

// Matches under SameDictionaryName, so a marked and an unmarked spelling of one name both count as
// held.
bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& held) { return SameDictionaryName(held, name); });
}

// Puts name in names, or takes every spelling of it out.
void Keep(std::vector<std::string>& names, const std::string& name, bool kept)
{
    // Taking out erases every matching entry, spelled either way; putting in adds name as given
    // only when no spelling of it is there, so Keep adds no duplicate.
    if (!kept)
        std::erase_if(names,
                      [&](const std::string& held) { return SameDictionaryName(held, name); });
    else if (!Holds(names, name))
        names.push_back(name);
}

} // namespace

bool SameDictionaryName(const std::string& a, const std::string& b)
{
    // Exact equality is tried first, so the unmarking runs only for strings that differ.
    return a == b || vkobase::name_text::unmarked(a) == vkobase::name_text::unmarked(b);
}

std::vector<std::string> DictionarySets::Ordered(const std::vector<std::string>& listed) const
{
    std::vector<std::string> ordered;
    // For each remembered name, the listed spellings that match it go next, once each: order {b,
    // a} with listed {a, c, b} gives b, a, then c.
    for (const std::string& name : order)
        for (const std::string& one : listed)
            if (SameDictionaryName(one, name) && !Holds(ordered, one))
                ordered.push_back(one);
    for (const std::string& one : listed)
        if (!Holds(ordered, one))
            ordered.push_back(one);
    return ordered;
}

std::vector<std::string> DictionarySets::SetNames(const std::vector<std::string>& listed) const
{
    std::vector<std::string> names;
    // With fewer than two dictionaries listed there is nothing to choose between, so no set names
    // at all.
    if (listed.size() < 2)
        return names;
    names.emplace_back(kAllDictionaries);
    // A group none of whose members is listed now is left out of the names but kept in groups.
    for (const DictionaryGroup& group : groups)
        if (!MembersOf(group.name, listed).empty())
            names.push_back(group.name);
    return names;
}

std::vector<std::string> DictionarySets::MembersOf(const std::string& set,
                                                   const std::vector<std::string>& listed) const
{
    std::vector<std::string> members;
    if (set == kAllDictionaries) {
        // Left-out dictionaries are dropped after ordering, so the whole set keeps the user's
        // order.
        for (const std::string& name : Ordered(listed))
            if (!IsLeftOut(name))
                members.push_back(name);
        return members;
    }
    // Group names match exactly, unlike dictionary names; the first group with that name answers,
    // and the break stops there.
    for (const DictionaryGroup& group : groups) {
        if (group.name != set)
            continue;
        // A group's dictionaries in the order the user gave the whole list.
        for (const std::string& name : Ordered(listed))
            if (Holds(group.members, name))
                members.push_back(name);
        break;
    }
    return members;
}

bool DictionarySets::IsSetName(const std::string& name) const
{
    return name == kAllDictionaries ||
           std::any_of(groups.begin(), groups.end(),
                       [&](const DictionaryGroup& group) { return group.name == name; });
}

bool DictionarySets::IsLeftOut(const std::string& dictionary) const
{
    return Holds(leftOut, dictionary);
}

bool DictionarySets::IsMember(const std::string& group, const std::string& dictionary) const
{
    return std::any_of(groups.begin(), groups.end(), [&](const DictionaryGroup& one) {
        return one.name == group && Holds(one.members, dictionary);
    });
}

bool DictionarySets::Move(const std::string& dictionary, int by,
                          const std::vector<std::string>& listed)
{
    // Places are counted among the ordered listed names only, so a move steps over unlisted names
    // kept in order.
    std::vector<std::string> shown = Ordered(listed);
    const auto at = std::find_if(shown.begin(), shown.end(), [&](const std::string& one) {
        return SameDictionaryName(one, dictionary);
    });
    const std::ptrdiff_t from = at - shown.begin();
    const std::ptrdiff_t to = from + by;
    // With shown {a, b, c}, moving c by -1 goes from 2 to 1, while moving it by 1 reaches 3, past
    // the end, and answers false.
    if (at == shown.end() || to < 0 || to >= static_cast<std::ptrdiff_t>(shown.size()))
        return false;
    std::swap(shown[static_cast<std::size_t>(from)], shown[static_cast<std::size_t>(to)]);
    // The listed dictionaries fill the places the order gave listed ones, in their new order;
    // a name not listed now stays where it was, and the listed ones the order lacked follow.
    std::vector<std::string> reordered;
    std::size_t next = 0;
    // With order {x, c, a} and listed {a, b, c}, shown is c, a, b; moving b by -1 makes it c, b,
    // a, and this loop gives x, c, b, after which a is appended.
    for (const std::string& name : order) {
        if (!Holds(listed, name))
            reordered.push_back(name);
        else if (next < shown.size())
            reordered.push_back(shown[next++]);
    }
    reordered.insert(reordered.end(), shown.begin() + static_cast<std::ptrdiff_t>(next),
                     shown.end());
    order = std::move(reordered);
    return true;
}

void DictionarySets::SetLeftOut(const std::string& dictionary, bool left)
{
    Keep(leftOut, dictionary, left);
}

void DictionarySets::SetMember(const std::string& group, const std::string& dictionary, bool member)
{
    // Every group with exactly that name is changed; an unknown group name changes nothing.
    for (DictionaryGroup& one : groups)
        if (one.name == group)
            Keep(one.members, dictionary, member);
}

void DictionarySets::AddGroup(const std::string& name)
{
    // Adds without any check; GroupNameProblem is where an empty or clashing name is caught.
    groups.push_back({name, {}});
}

void DictionarySets::RemoveGroup(const std::string& name)
{
    // Removes every group of exactly that name, members included.
    std::erase_if(groups, [&](const DictionaryGroup& one) { return one.name == name; });
}

std::string DictionarySets::GroupNameProblem(const std::string& name,
                                             const std::vector<std::string>& listed) const
{
    // Marked or not, a name is the same name ("All dictionaries" typed is marked for its blank).
    const std::string plain = vkobase::name_text::unmarked(name);
    // A name that is empty or only blanks once unmarked is refused.
    if (plain.find_first_not_of(' ') == std::string::npos)
        return "A group needs a name.";
    if (plain == kAllDictionaries ||
        std::any_of(groups.begin(), groups.end(), [&](const DictionaryGroup& group) {
            return SameDictionaryName(group.name, name);
        }))
        return "\"" + name + "\" names a set already.";
    // Only the listed dictionaries block a name; one not listed now does not.
    if (Holds(listed, name))
        return "\"" + name + "\" is a dictionary's name.";
    return std::string();
}
