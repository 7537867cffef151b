// Small HUD lettering: a line of digits and signs ("-", ".", "/", "%", a
// degree sign, a space) set from one glyph picture each ("txt0.png" ...), for the
// level number, the last shot's reading and the star totals.
#pragma once

#include <string>

#include "engine/display.h"

namespace hud {

// The glyphs stand 16 px high at scale 1.
inline constexpr double kTextHeight = 16.0;
inline const std::string kDegree = "\u00b0";

// A group named `tag` holding the line, its left end at the group's origin,
// its glyphs centred on y 0. Characters without a glyph are left out.
engine::GroupPtr textLine(const std::string& text, const char* tag);
// The width the line takes.
double textWidth(const std::string& text);

}  // namespace hud
