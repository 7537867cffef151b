// Scenery props: leafy trees, a plunger detonator and a bracket that
// frames a caption. Each fills the box (0, 0, w, h) of its own picture.
#pragma once

#include <string>

#include "canvas.h"

namespace assetgen {

// A leafy tree whose crown fills the top crown_h of the box and whose trunk
// (trunk_w wide) stands on the box's bottom edge.
void draw_leafy_tree(cairo_t* cr, double w, double h, double crown_h, double trunk_w, const std::string& seed);
// A plunger detonator on its box, a wire trailing from it.
void draw_plunger_detonator(cairo_t* cr, double w, double h);
// A bracket that frames a caption from below and from the right, open
// everywhere the caption stands (above open_h and left of open_w).
void draw_caption_bracket(cairo_t* cr, double w, double h, double open_w, double open_h);

}  // namespace assetgen
