// shown_controls.h: the direction controls of a name, made visible. A dictionary's name or a
// file's comes from anywhere; a right-to-left override in it (U+202E) would turn the rest of
// the name round ("evil\u202Egnirts" drawn as "evilstring"), so that a name passes for another.
// Each bidirectional control character of a name (Unicode's Bidi_Control: the embeddings,
// overrides and isolates and the direction marks, as ICU tells them) is shown as its code
// point, "\u202E", and the name reads in the order it is stored.
#pragma once
#include <string>
#include <string_view>

// UTF-8 text with each bidirectional control written as "\uXXXX"; the rest as it is.
std::string WithControlsShown(std::string_view utf8);
