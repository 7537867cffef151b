/*
 * Turns a level's objects into flat shapes in stage coordinates and answers where their upper
 * edges lie. painted_pieces picks the objects that belong on the backdrop and resolves each into
 * circles or polygons, already rotated and placed. reach_down_under_bar may then alter that list
 * in place, and ground_at asks piece_top about each earth piece in whatever list it is given. No
 * state is kept between calls, and y grows downwards throughout, so the highest point is the
 * smallest y.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "terrain.h"

namespace assetgen {

namespace {

// With y down a positive angle turns clockwise on screen: (1, 0) by 90 degrees becomes (0, 1),
// straight below.
Pt turn(Pt p, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

bool painted(const LevelObject& o) {
  if (o.type != "rect" && o.type != "circle" && o.type != "anchor") return false;
  if (o.art == "none") return false;
  // A picture on the backdrop cannot follow a moving body.
  if (o.body) return o.body->type == "static";
  return o.art_given;
}

}  // namespace

std::vector<Piece> painted_pieces(const Level& level, const GameData& data) {
  std::vector<Piece> pieces;
  for (const LevelObject& o : level.objects) {
    if (!painted(o)) continue;
    const Pt c = o.centre();
    // Tested before the anchor skip below, since an anchor can still carry a body with outlines.
    const bool outlines = o.body && !o.body->outlines.empty() && (o.body->shape.empty() || o.body->shape == "outlines");
    if (outlines) {
      for (const auto& name : o.body->outlines) {
        Piece p{o.art};
        for (const Pt& v : data.outline(name)) {
          const Pt r = turn(v, o.rotation);
          p.pts.push_back({c.x + r.x, c.y + r.y});
        }
        pieces.push_back(std::move(p));
      }
      continue;
    }
    if (o.type == "anchor") continue;  // a bare point has nothing to paint
    const bool round = o.type == "circle" || (o.body && o.body->shape == "circle");
    if (round) {
      Piece p{o.art, true, c};
      // The body's radius wins over the object's; a rect with neither uses half its shorter side,
      // so 60 x 40 gives 20. A circle still without a radius is dropped.
      p.radius = o.body && o.body->radius > 0 ? o.body->radius : o.radius;
      if (p.radius <= 0 && o.type == "rect") p.radius = std::min(o.size.x, o.size.y) / 2;
      if (p.radius > 0) pieces.push_back(std::move(p));
      continue;
    }
    Piece p{o.art};
    const double hw = o.size.x / 2, hh = o.size.y / 2;
    for (const Pt corner : {Pt{-hw, -hh}, Pt{hw, -hh}, Pt{hw, hh}, Pt{-hw, hh}}) {
      const Pt r = turn(corner, o.rotation);
      p.pts.push_back({c.x + r.x, c.y + r.y});
    }
    pieces.push_back(std::move(p));
  }
  return pieces;
}

void reach_down_under_bar(std::vector<Piece>& pieces) {
  constexpr double kBarTop = 291, kBelowStage = 324;
  for (Piece& p : pieces) {
    if (p.circle || p.pts.size() < 3) continue;
    bool ground = true;
    for (const char* separate : {"none", "wood", "plank", "metal", "bush", "tree"})
      ground = ground && p.art != separate;
    Pt middle;
    double lowest = -1e9, area = 0;
    for (std::size_t i = 0; i < p.pts.size(); ++i) {
      const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
      middle.x += a.x / p.pts.size(), middle.y += a.y / p.pts.size();
      lowest = std::max(lowest, a.y);
      // Sums to twice the signed area, whose sign tells the winding and so which side of an edge
      // is outside.
      area += a.x * b.y - b.x * a.y;
    }
    if (!ground || lowest < kBarTop || lowest >= kBelowStage) continue;
    // The corners of faces turned upwards stay: that is the ground's top.
    std::vector<bool> top(p.pts.size(), false);
    for (std::size_t i = 0; i < p.pts.size(); ++i) {
      const std::size_t j = (i + 1) % p.pts.size();
      const double dx = p.pts[j].x - p.pts[i].x, dy = p.pts[j].y - p.pts[i].y, len = std::hypot(dx, dy);
      // The left side is the y part of the edge's outward unit normal; below -0.4 means it points
      // within about 66 degrees of straight up.
      if (len > 1e-6 && -dx / len * (area >= 0 ? 1 : -1) < -0.4) top[i] = top[j] = true;
    }
    // A box from y 280 to 300 has its middle at 290: the corners at 280 stay and those at 300 drop
    // to 324.
    for (std::size_t i = 0; i < p.pts.size(); ++i)
      if (!top[i] && p.pts[i].y > middle.y) p.pts[i].y = kBelowStage;
  }
}

std::optional<double> piece_top(const Piece& p, double x) {
  if (p.circle) {
    const double dx = x - p.centre.x;
    if (std::abs(dx) >= p.radius) return std::nullopt;
    return p.centre.y - std::sqrt(p.radius * p.radius - dx * dx);
  }
  std::optional<double> top;
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    // Vertical edges would divide by zero; their end points are covered by the neighbouring edges.
    if (a.x == b.x || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    top = top ? std::min(*top, y) : y;
  }
  return top;
}

// Returns nothing where no earth lies at x, which draw_tufts relies on to leave gaps bare.
std::optional<double> ground_at(const std::vector<Piece>& pieces, double x) {
  std::optional<double> best;
  for (const Piece& p : pieces) {
    if (p.art != "earth") continue;
    const auto y = piece_top(p, x);
    if (y && (!best || *y < *best)) best = y;
  }
  return best;
}

}  // namespace assetgen
