// Art styles for the invisible bodies a level background paints.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "terrain.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

struct Bounds {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

Bounds bounds(const Piece& p) {
  Bounds b;
  if (p.circle) return {p.centre.x - p.radius, p.centre.y - p.radius, p.centre.x + p.radius, p.centre.y + p.radius};
  for (const Pt& v : p.pts) {
    b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

void shape(cairo_t* cr, const Piece& p) {
  cairo_new_path(cr);
  if (p.circle) {
    cairo_arc(cr, p.centre.x, p.centre.y, p.radius, 0, 2 * kPi);
    cairo_close_path(cr);
  } else {
    polygon(cr, p.pts);
  }
}

double signed_area(const std::vector<Pt>& pts) {
  double a = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Pt& p = pts[i];
    const Pt& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Edges whose outward side faces up: where grass, snow or sand settles.
std::vector<std::pair<Pt, Pt>> top_edges(const Piece& p) {
  std::vector<std::pair<Pt, Pt>> edges;
  if (p.circle) {
    const int n = 16;
    for (int i = 0; i < n; ++i) {
      const double a0 = kPi * (1.2 + 0.6 * i / n), a1 = kPi * (1.2 + 0.6 * (i + 1) / n);
      edges.push_back({{p.centre.x + p.radius * std::cos(a0), p.centre.y + p.radius * std::sin(a0)},
                       {p.centre.x + p.radius * std::cos(a1), p.centre.y + p.radius * std::sin(a1)}});
    }
    return edges;
  }
  const double flip = signed_area(p.pts) >= 0 ? 1.0 : -1.0;  // positive: clockwise on screen
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < 1e-6) continue;
    const double ny = -dx / len * flip;
    if (ny < -0.4) edges.push_back({a, b});
  }
  return edges;
}

// The main direction of a piece: along its longest edge.
double grain_angle(const Piece& p) {
  if (p.circle) return 0;
  double best = -1, angle = 0;
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len > best) best = len, angle = std::atan2(b.y - a.y, b.x - a.x);
  }
  return angle;
}

void earth(cairo_t* cr, const Piece& p, const Theme& t, Rng& rng, bool outline) {
  const Bounds b = bounds(p);
  shape(cr, p);
  fill_vertical(cr, b.y0, b.y0 + std::max(40.0, b.y1 - b.y0), lighter(t.soil, 0.08), darker(t.soil, 0.12), true);
  cairo_save(cr);
  cairo_clip(cr);
  // Strata at stage heights, so neighbouring pieces line up.
  for (double y = std::floor(b.y0 / 16) * 16 + 12; y < b.y1 + 8; y += 16) {
    const double phase = y * 0.37;
    cairo_move_to(cr, b.x0 - 4, y);
    for (double x = b.x0 - 4; x <= b.x1 + 4; x += 6) cairo_line_to(cr, x, y + 2.2 * std::sin(x * 0.05 + phase));
    stroke(cr, t.soil_dark, 3.2, false, 0.55);
  }
  const int pebbles = static_cast<int>(std::min(400.0, (b.x1 - b.x0) * (b.y1 - b.y0) / 260));
  for (int i = 0; i < pebbles; ++i) {
    const double x = rng.uniform(b.x0, b.x1), y = rng.uniform(b.y0 + 8, b.y1);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.7);
    cairo_arc(cr, 0, 0, rng.uniform(1.0, 2.4), 0, 2 * kPi);
    cairo_restore(cr);
    set_colour(cr, rng.uniform() < 0.5 ? t.soil_dark : lighter(t.soil, 0.25), 0.8);
    cairo_fill(cr);
  }
  // The lip: a dark band under a bright one along each top face.
  for (const auto& [a, c] : top_edges(p)) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, c.x, c.y);
    stroke(cr, t.lip_dark, 13, true);
    stroke(cr, t.lip, 8);
  }
  cairo_restore(cr);
  if (outline) {
    shape(cr, p);
    stroke(cr, darker(t.soil_dark, 0.3), 1.8);
  }
  for (const auto& [a, c] : top_edges(p)) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, c.x, c.y);
    stroke(cr, darker(t.lip_dark, 0.3), 1.8);
  }
  // Tufts standing on the top faces.
  for (const auto& [a, c] : top_edges(p)) {
    const double len = std::hypot(c.x - a.x, c.y - a.y);
    for (double s = 3; s < len - 2; s += rng.uniform(5, 9)) {
      const double u = s / len, x = a.x + (c.x - a.x) * u, y = a.y + (c.y - a.y) * u;
      const double hgt = rng.uniform(2.5, 5.0);
      cairo_move_to(cr, x - 2.4, y + 2);
      cairo_line_to(cr, x + rng.uniform(-1, 1), y - hgt);
      cairo_line_to(cr, x + 2.4, y + 2);
      cairo_close_path(cr);
      set_colour(cr, darker(t.lip_dark, 0.3));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke_preserve(cr);
      set_colour(cr, t.lip);
      cairo_fill(cr);
    }
  }
}

void rock(cairo_t* cr, const Piece& p, Rng& rng, bool outline) {
  const Bounds b = bounds(p);
  shape(cr, p);
  fill_vertical(cr, b.y0, b.y1, hex(0xa6a6ae), hex(0x6a6a74), true);
  cairo_save(cr);
  cairo_clip(cr);
  const int cracks = 2 + static_cast<int>((b.x1 - b.x0 + b.y1 - b.y0) / 60);
  for (int i = 0; i < cracks; ++i) {
    double x = rng.uniform(b.x0, b.x1), y = rng.uniform(b.y0, b.y1);
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 3; ++k) cairo_line_to(cr, x += rng.uniform(-9, 9), y += rng.uniform(2, 9));
    stroke(cr, hex(0x4a4a52), 1.3, false, 0.8);
  }
  for (const auto& [a, c] : top_edges(p)) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, c.x, c.y);
    stroke(cr, hex(0xd0d0d8), 5);
  }
  cairo_restore(cr);
  if (outline) {
    shape(cr, p);
    stroke(cr, hex(0x34343c), 1.8);
  }
}

void timber(cairo_t* cr, const Piece& p, Rng& rng, Rgb base, bool planks) {
  const Bounds b = bounds(p);
  const double angle = grain_angle(p);
  const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  const double reach = std::hypot(b.x1 - b.x0, b.y1 - b.y0) / 2 + 2;
  shape(cr, p);
  fill_vertical(cr, b.y0, b.y1, lighter(base, 0.12), darker(base, 0.1), true);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  for (double v = -reach; v < reach; v += rng.uniform(3, 6)) {
    cairo_move_to(cr, -reach, v);
    cairo_curve_to(cr, -reach / 3, v + rng.uniform(-1.5, 1.5), reach / 3, v + rng.uniform(-1.5, 1.5), reach, v);
    stroke(cr, darker(base, 0.3), 0.8, false, 0.6);
  }
  if (planks) {
    for (double v = -reach + 11; v < reach; v += 11) {
      cairo_move_to(cr, -reach, v);
      cairo_line_to(cr, reach, v);
      stroke(cr, darker(base, 0.5), 1.4);
    }
  }
  cairo_restore(cr);
  if (!p.circle && p.pts.size() == 4) {
    for (const Pt& v : p.pts) {
      const Pt n{v.x + (cx - v.x) * 0.2, v.y + (cy - v.y) * 0.2};
      const double d = std::hypot(v.x - n.x, v.y - n.y);
      const Pt k = d > 6 ? Pt{v.x + (n.x - v.x) * 4 / d, v.y + (n.y - v.y) * 4 / d} : n;
      cairo_arc(cr, k.x, k.y, 1.2, 0, 2 * kPi);
      set_colour(cr, hex(0x3a3a40));
      cairo_fill(cr);
    }
  }
  shape(cr, p);
  stroke(cr, darker(base, 0.6), 1.8);
}

void metal(cairo_t* cr, const Piece& p) {
  const Bounds b = bounds(p);
  shape(cr, p);
  cairo_pattern_t* g = cairo_pattern_create_linear(b.x0, b.y0, b.x1, b.y1);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.78, 0.82, 0.86);
  cairo_pattern_add_color_stop_rgb(g, 0.45, 0.55, 0.6, 0.66);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.7, 0.74, 0.8);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.46, 0.52);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  stroke(cr, hex(0x2a2e36), 1.8);
  if (!p.circle) {
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    for (const Pt& v : p.pts) {
      const double d = std::hypot(cx - v.x, cy - v.y);
      if (d < 8) continue;
      cairo_arc(cr, v.x + (cx - v.x) * 5 / d, v.y + (cy - v.y) * 5 / d, 1.6, 0, 2 * kPi);
      fill_radial(cr, v.x + (cx - v.x) * 5 / d - 0.5, v.y + (cy - v.y) * 5 / d - 0.5, 2, {0.95, 0.95, 1},
                  hex(0x50545c));
    }
  }
}

void leaves(cairo_t* cr, const Piece& p, Rng& rng, Rgb base) {
  const Bounds b = bounds(p);
  shape(cr, p);
  fill_vertical(cr, b.y0, b.y1, lighter(base, 0.1), darker(base, 0.2), true);
  stroke(cr, darker(base, 0.55), 2.0);
  cairo_save(cr);
  shape(cr, p);
  cairo_clip(cr);
  const int n = static_cast<int>(std::clamp((b.x1 - b.x0) * (b.y1 - b.y0) / 90, 4.0, 300.0));
  for (int i = 0; i < n; ++i) {
    const double x = rng.uniform(b.x0, b.x1), y = rng.uniform(b.y0, b.y1), r = rng.uniform(3, 7);
    cairo_arc(cr, x, y, r, kPi, 2 * kPi);
    stroke(cr, darker(base, 0.35), 1.2, false, 0.7);
    cairo_arc(cr, x - r * 0.3, y - r * 0.4, r * 0.4, 0, 2 * kPi);
    set_colour(cr, lighter(base, 0.35), 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A tree's round pieces are its crown; long ones its trunk, boughs and roots.
bool crown_like(const Piece& p) {
  if (p.circle) return true;
  double perimeter = 0;
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    perimeter += std::hypot(b.x - a.x, b.y - a.y);
  }
  return perimeter > 0 && 4 * kPi * std::abs(signed_area(p.pts)) / (perimeter * perimeter) > 0.8;
}

void paint_one(cairo_t* cr, const Piece& piece, const Theme& t, Rng& rng, bool outline) {
  cairo_save(cr);
  const std::string& art = piece.art;
  if (art == "none") {
  } else if (art == "rock") {
    rock(cr, piece, rng, outline);
  } else if (art == "wood") {
    timber(cr, piece, rng, hex(0x9a6234), false);
  } else if (art == "plank") {
    timber(cr, piece, rng, hex(0xc89256), true);
  } else if (art == "metal") {
    metal(cr, piece);
  } else if (art == "bush") {
    leaves(cr, piece, rng, hex(0x3f9a34));
  } else if (art == "tree") {
    if (crown_like(piece)) {
      leaves(cr, piece, rng, hex(0x2f8a3a));
    } else {
      timber(cr, piece, rng, hex(0x6e4628), false);
    }
  } else {
    earth(cr, piece, t, rng, outline);
  }
  cairo_restore(cr);
}

// Ground-like styles (earth, and unknown ones painted as earth, and rock)
// whose neighbouring pieces read as one mass.
bool merges(const std::string& art) {
  for (const char* separate : {"none", "wood", "plank", "metal", "bush", "tree"}) {
    if (art == separate) return false;
  }
  return true;
}

}  // namespace

void paint_pieces(cairo_t* cr, const std::vector<Piece>& pieces, const Theme& t, const std::string& seed) {
  for (std::size_t i = 0; i < pieces.size();) {
    std::size_t end = i + 1;
    if (merges(pieces[i].art)) {
      while (end < pieces.size() && pieces[end].art == pieces[i].art) ++end;
    }
    const bool merged = end - i > 1;
    if (merged) {
      // One outline round the whole run: stroked under every fill, so
      // only its outer half shows and inner seams disappear.
      const Rgb ink = pieces[i].art == "rock" ? hex(0x34343c) : darker(t.soil_dark, 0.3);
      for (std::size_t k = i; k < end; ++k) {
        shape(cr, pieces[k]);
        stroke(cr, ink, 3.6);
      }
    }
    for (std::size_t k = i; k < end; ++k) {
      Rng rng(seed + "piece" + std::to_string(k));
      paint_one(cr, pieces[k], t, rng, !merged);
    }
    i = end;
  }
}

}  // namespace assetgen
