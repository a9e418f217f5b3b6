// description.h: the description file (".dct") of the demo dictionary: its reference
// name (the one the program opens by default), where its four data sets lie (relative
// to the description's own folder, each directory with its trailing '/': installed, the
// program takes them from there; in the run command's folder, the working folder), the
// search types it offers and its entry-part lines with their labels and layout tokens.
#pragma once
#include <string>

namespace demodict {

inline constexpr char kDemoReferenceName[] = "Dorvane-Kestle's Orlesse Dictionary";
inline constexpr char kDataDirectory[] = "data/";
inline constexpr char kMainName[] = "demo";
inline constexpr char kArtName[] = "art";
inline constexpr char kTableName[] = "tables";
inline constexpr char kSoundName[] = "sound";  // the one name the program looks for
inline constexpr char kDescriptionFile[] = "demo.dct";

std::string demo_description();

} // namespace demodict
