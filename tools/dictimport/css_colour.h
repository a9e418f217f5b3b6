// css_colour.h: the colours StarDict markup names, as HTML, CSS, XDXF and Pango markup write
// them: "#rgb", "#rrggbb" (and Pango's nine and twelve digits), "rgb(r, g, b)", CSS's colour
// keywords in any case and with blanks, and X11's grey levels "gray0" to "gray100".
#pragma once
#include <string>

namespace dictimport {

// The colour as 0xRRGGBB, blanks around it aside; -1 for a colour it cannot tell.
long colour_rgb(std::string colour);

} // namespace dictimport
