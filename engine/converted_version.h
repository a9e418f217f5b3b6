// converted_version.h: the version of the dictionaries that dictimport converts from dictd and
// StarDict databases. Each converted dictionary records it in its source.txt ("converter=N");
// it is raised whenever what the converter writes changes, and the program converts again a
// system dictionary that an older converter wrote.
#pragma once

inline constexpr int kConvertedDictionaryVersion = 5;
