// converted_version.h: the version of the dictionaries that dictimport converts from dictd and
// StarDict databases. Each converted dictionary records it in its source.txt ("converter=N");
// it is raised whenever what the converter writes changes, and the program converts again a
// system dictionary that an older converter wrote.
#pragma once

inline constexpr int kConvertedDictionaryVersion = 8;

// The line of a source.txt whose dictionary is in place without the pronunciations espeak-ng
// is still to make: it can be searched by its words, and is converted again (taking up
// espeak-ng's kept results) until a whole conversion replaces it.
inline constexpr char kConversionUnfinished[] = "unfinished=pronunciations";
