// string_list.h: StringList, strings end to end in one block, each found by its number. A
// conversion keeps a short string for each of a dictionary's texts for a step or two; held
// apart, hundreds of thousands of them leave holes among the blocks still in use once they are
// freed, which the heap keeps resident. One block gives all its pages back when it goes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dictimport {

class StringList {
public:
    void reserve(std::size_t strings) { ends.reserve(strings); }
    // Adds string number size() before the call.
    void push_back(std::string_view text)
    {
        bytes += text;
        ends.push_back(bytes.size());
    }
    std::size_t size() const { return ends.size(); }
    // The view holds until the next string is added.
    std::string_view operator[](std::size_t number) const
    {
        const std::size_t start = number == 0 ? 0 : ends[number - 1];
        return std::string_view(bytes).substr(start, ends[number] - start);
    }

private:
    std::string bytes;
    std::vector<std::size_t> ends; // where each string ends in bytes
};

} // namespace dictimport
