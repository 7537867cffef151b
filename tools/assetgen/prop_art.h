// Pictures that level objects name: the known cast (figures, grass, potato,
// gun) and generic stand-ins chosen by words in the file name, so that any
// image a level names exists.
#pragma once

#include <string>

#include "canvas.h"
#include "theme.h"

namespace assetgen {

// A strip of grass tufts whose ground line is at y + seam; below it a band
// of dark green hides the join with the ground.
// A small five-petal flower centred at (x, y).
void draw_flower(cairo_t* cr, double x, double y, Rgb petal);
void draw_grass_strip(cairo_t* cr, double x, double y, double w, double h, double seam, const Theme& t,
                      const std::string& seed);

// Draws the picture for file into the box (x, y, w, h).
void draw_prop(cairo_t* cr, const std::string& file, double x, double y, double w, double h, const Theme& t);

}  // namespace assetgen
