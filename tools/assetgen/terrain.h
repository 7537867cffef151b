// The pieces of a level the background paints: every static, invisible
// body (rect, circle, anchor outlines) with the geometry the physics uses,
// and the art styles they are painted in.
#pragma once

#include "canvas.h"
#include "level_data.h"
#include "theme.h"

#include <string>
#include <vector>

namespace assetgen {

struct Piece {
    std::string art;
    bool circle = false;
    Pt centre;           // circles
    double radius = 0;   // circles
    std::vector<Pt> pts; // polygons, clockwise on screen
};

// rect: topLeft/size turned by rotation about its centre; circle: at/radius;
// outline bodies: each outline around the carrier centre (or anchor point),
// turned by the object's rotation.
std::vector<Piece> painted_pieces(const Level& level, const GameData& data);

// Paints one piece in its art style (earth, rock, wood, plank, metal,
// bush, tree; none paints nothing).
void paint_piece(cairo_t* cr, const Piece& piece, const Theme& t, Rng& rng);

}  // namespace assetgen
