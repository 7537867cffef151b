// The pieces of a level the background paints: every static, invisible
// body (rect, circle, anchor outlines) with the geometry the physics uses,
// and the art styles they are painted in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "level_data.h"
#include "theme.h"

namespace assetgen {

struct Piece {
  std::string art;
  bool circle = false;
  Pt centre;            // circles
  double radius = 0;    // circles
  std::vector<Pt> pts;  // polygons, clockwise on screen
};

// rect: topLeft/size turned by rotation about its centre; circle: at/radius;
// outline bodies: each outline around the carrier centre (or anchor point),
// turned by the object's rotation.
std::vector<Piece> painted_pieces(const Level& level, const GameData& data);

// Ground pieces (any art but none, wood, plank, metal, bush and tree) that
// reach down under the button bar have their lowest corners moved to below
// the stage's bottom.
void reach_down_under_bar(std::vector<Piece>& pieces);

// Paints pieces in order, each in its art style (earth, rock, wood, plank,
// metal, bush, tree; none paints nothing, anything else is earth); runs of neighbouring earth (or rock) pieces share
// one outline, so a ground made of several outlines reads as one mass.
// The top of a piece at stage column x, if the column crosses it.
std::optional<double> piece_top(const Piece& p, double x);
// Where the ground is at column x: the top of the highest earth piece there.
// Posts, planks, trees and rocks stand on the ground; grass grows in front
// of their feet.
std::optional<double> ground_at(const std::vector<Piece>& pieces, double x);

void paint_pieces(cairo_t* cr, const std::vector<Piece>& pieces, const Theme& t, const std::string& seed);

// One blade of grass standing at (x, base).
void draw_blade(cairo_t* cr, Rng& rng, double x, double base, double height, Rgb colour, Rgb ink);
// A level's grass picture for the box (origin, size) in stage coordinates:
// blades up to tallest along the ground's top inside the box, with flowers.
void draw_fitted_grass(cairo_t* cr, const std::vector<Piece>& pieces, Pt origin, Pt size, double tallest,
                       const Theme& t, const std::string& seed);

}  // namespace assetgen
