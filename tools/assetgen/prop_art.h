// Painters for the pieces that level pictures are made of: grass strips and
// flowers, crates, timber, dynamite, barrels, stones, metal bars and brick
// walls.
#pragma once

#include <string>

#include "canvas.h"
#include "theme.h"

namespace assetgen {

// A small five-petal flower centred at (x, y).
void draw_flower(cairo_t* cr, double x, double y, Rgb petal);
// A strip of grass tufts whose ground line is at y + seam; below it a band
// of dark green hides the join with the ground.
void draw_grass_strip(cairo_t* cr, double x, double y, double w, double h, double seam, const Theme& t,
                      const std::string& seed);

// Props drawn into the box (x, y, w, h), for the level pictures to call by
// name: a wooden crate; a timber beam or board (pointed: a fence stake's
// end); a bundle of dynamite; a barrel seen from the side; a stone; a metal
// pipe or bar along its longer side; a brick wall.
void draw_crate(cairo_t* cr, double x, double y, double w, double h);
void draw_timber(cairo_t* cr, double x, double y, double w, double h, bool pointed);
void draw_dynamite_bundle(cairo_t* cr, double x, double y, double w, double h);
void draw_side_barrel(cairo_t* cr, double x, double y, double w, double h);
void draw_stone(cairo_t* cr, double x, double y, double w, double h);
void draw_metal_bar(cairo_t* cr, double x, double y, double w, double h);
void draw_brick_wall(cairo_t* cr, double x, double y, double w, double h);

}  // namespace assetgen
