// The cast: the turbaned target figure, the potato gun and the potato.
#pragma once

#include <vector>

#include "canvas.h"

namespace assetgen {

// A figure's four parts as convex outlines around its centre (y down).
struct FigureModel {
  std::vector<Pt> turban, head, body, leg;
  double width = 0, height = 0;  // the image the outlines were made for
};

// The large figure (35 x 43) and the small one (25 x 30), matching the
// physics outlines the game gives them.
const FigureModel& large_figure();
const FigureModel& small_figure();

// Draws the figure filling the box (x, y, w, h), the model stretched to fit.
void draw_figure(cairo_t* cr, const FigureModel& model, double x, double y, double w, double h);
// The potato gun on its stand in a 32 x 50 box centred at (cx, cy);
// mirrored points the barrel left-up.
void draw_gun(cairo_t* cr, double cx, double cy, bool mirrored);
void draw_potato(cairo_t* cr, double x, double y, double w, double h);

}  // namespace assetgen
