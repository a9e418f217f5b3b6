// font_config.h: the process's font configuration, which the font sources look faces up in.
// Internal to the font family.
#pragma once

#include <fontconfig/fontconfig.h>

namespace vkobase::font {

// The configuration of the usual font folders, made on first use and kept for the life of the
// process; it is also the process's current one. Null: fontconfig's default configuration.
FcConfig* font_config();

} // namespace vkobase::font
