// dictionary_sets.cpp: the user's order of the dictionaries, the ones left out of "All
// dictionaries", and the groups.
#include "app/settings/dictionary_sets.h"

#include <algorithm>

#include "vkobase/name_text.h"

namespace {

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& held) { return SameDictionaryName(held, name); });
}

} // namespace

bool SameDictionaryName(const std::string& a, const std::string& b)
{
    return a == b || vkobase::name_text::unmarked(a) == vkobase::name_text::unmarked(b);
}

std::vector<std::string> DictionarySets::Ordered(const std::vector<std::string>& listed) const
{
    std::vector<std::string> ordered;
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
    if (listed.size() < 2)
        return names;
    names.emplace_back(kAllDictionaries);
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
        for (const std::string& name : Ordered(listed))
            if (!IsLeftOut(name))
                members.push_back(name);
        return members;
    }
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

std::string DictionarySets::GroupNameProblem(const std::string& name,
                                             const std::vector<std::string>& listed) const
{
    if (name.find_first_not_of(' ') == std::string::npos)
        return "A group needs a name.";
    if (IsSetName(name))
        return "\"" + name + "\" names a set already.";
    if (Holds(listed, name))
        return "\"" + name + "\" is a dictionary's name.";
    return std::string();
}
