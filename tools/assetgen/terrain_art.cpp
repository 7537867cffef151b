// Art styles for the invisible bodies a level background paints.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "prop_art.h"
#include "terrain.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// The box starts inside out, so the first point sets all four sides. A polygon without points
// leaves it that way.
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

// Shoelace sum, with the last corner joined to the first. As y points down, a positive result
// means clockwise on screen: (0,0), (1,0), (1,1), (0,1) gives 1.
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
      // Angle 1.5 pi is the top of the circle, so the 16 chords cover 54 degrees to either side of
      // it.
      const double a0 = kPi * (1.2 + 0.6 * i / n), a1 = kPi * (1.2 + 0.6 * (i + 1) / n);
      edges.push_back({{p.centre.x + p.radius * std::cos(a0), p.centre.y + p.radius * std::sin(a0)},
                       {p.centre.x + p.radius * std::cos(a1), p.centre.y + p.radius * std::sin(a1)}});
    }
    return edges;
  }
  // Corners may come in either direction; flip makes the normal below point outward in both cases.
  const double flip = signed_area(p.pts) >= 0 ? 1.0 : -1.0;  // positive: clockwise on screen
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < 1e-6) continue;
    // The vertical part of the outward unit normal, negative for up. The limit of -0.4 accepts
    // slopes up to about 66 degrees; a level top, running left to right on a clockwise piece,
    // gives -1.
    const double ny = -dx / len * flip;
    if (ny < -0.4) edges.push_back({a, b});
  }
  return edges;
}

// The main direction of a piece: along its longest edge.
double grain_angle(const Piece& p) {
  if (p.circle) return 0;
  // Only a strictly longer edge replaces the best, so among equal edges the first decides. A 60 by
  // 10 plank gets the angle of a 60 side.
  double best = -1, angle = 0;
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len > best) best = len, angle = std::atan2(b.y - a.y, b.x - a.x);
  }
  return angle;
}

// Every piece of a mass in one path, so that fills and clips have no seams
// where two pieces meet.
void mass_path(cairo_t* cr, const std::vector<const Piece*>& mass) {
  cairo_new_path(cr);
  for (const Piece* p : mass) {
    if (p->circle) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, p->centre.x, p->centre.y, p->radius, 0, 2 * kPi);
      cairo_close_path(cr);
    } else {
      // Reads the first corner without a check, so a polygon in a mass needs at least one.
      cairo_move_to(cr, p->pts[0].x, p->pts[0].y);
      for (std::size_t i = 1; i < p->pts.size(); ++i) cairo_line_to(cr, p->pts[i].x, p->pts[i].y);
      cairo_close_path(cr);
    }
  }
  // The winding rule keeps overlaps filled, where the even-odd rule would punch holes. It relies
  // on the pieces running the same way round, since opposite directions cancel out. The rule stays
  // set until the caller restores its state.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

Bounds mass_bounds(const std::vector<const Piece*>& mass) {
  Bounds all;
  for (const Piece* p : mass) {
    const Bounds b = bounds(*p);
    all.x0 = std::min(all.x0, b.x0), all.y0 = std::min(all.y0, b.y0);
    all.x1 = std::max(all.x1, b.x1), all.y1 = std::max(all.y1, b.y1);
  }
  return all;
}

// The top faces of a mass joined end to end into lines, so that the lip
// bends round a change of slope instead of notching there.
std::vector<std::vector<Pt>> top_lines(const std::vector<const Piece*>& mass) {
  std::vector<std::pair<Pt, Pt>> edges;
  for (const Piece* p : mass)
    for (const auto& e : top_edges(*p)) edges.push_back(e.first.x <= e.second.x ? e : std::pair{e.second, e.first});
  // Lines only grow at their right end, so the edges, already turned to run left to right, must
  // come in order of their left ends.
  std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
  const auto near = [](Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.75; };
  std::vector<std::vector<Pt>> lines;
  for (const auto& [a, b] : edges) {
    auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return near(l.back(), a); });
    if (line == lines.end()) {
      lines.push_back({a, b});
    } else {
      // Only the far end is added, which closes gaps of under 0.75. The edges (0,10)-(20,10) and
      // (20.5,10)-(40,14) become the line (0,10), (20,10), (40,14).
      line->push_back(b);
    }
  }
  return lines;
}

void line_path(cairo_t* cr, const std::vector<Pt>& line) {
  cairo_new_path(cr);
  cairo_move_to(cr, line[0].x, line[0].y);
  for (std::size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
}

// Ground: soil with strata at stage heights and pebbles, a grassy lip along
// every top face with blades standing on it. A mass of several pieces is
// painted as one: one gradient, strata and lip running across the joins.
void earth(cairo_t* cr, const std::vector<const Piece*>& mass, const Theme& t, Rng& rng, bool outline) {
  const Bounds b = mass_bounds(mass);
  mass_path(cr, mass);
  // The gradient is at least 40 high, so a thin slab shows only its lighter part instead of
  // squeezing the full range into a few units. The path is kept for the clip.
  fill_vertical(cr, b.y0, b.y0 + std::max(40.0, b.y1 - b.y0), lighter(t.soil, 0.08), darker(t.soil, 0.12), true);
  cairo_save(cr);
  cairo_clip(cr);
  // Strata sit at multiples of 16 plus 12 in stage height, not measured from the piece, so
  // separate masses at one height line up. A top at 100 gives the first line at 108, then 124. The
  // phase depends on y alone for the same reason.
  for (double y = std::floor(b.y0 / 16) * 16 + 12; y < b.y1 + 8; y += 16) {
    const double phase = y * 0.37;
    cairo_move_to(cr, b.x0 - 4, y);
    for (double x = b.x0 - 4; x <= b.x1 + 4; x += 6) cairo_line_to(cr, x, y + 2.2 * std::sin(x * 0.05 + phase));
    stroke(cr, t.soil_dark, 3.2, false, 0.55);
  }
  for (const Piece* p : mass) {
    const Bounds pb = bounds(*p);
    // One pebble for every 260 square units of the box, at most 400: a box of 100 by 52 tries 20.
    const int pebbles = static_cast<int>(std::min(400.0, (pb.x1 - pb.x0) * (pb.y1 - pb.y0) / 260));
    for (int i = 0; i < pebbles; ++i) {
      const double x = rng.uniform(pb.x0, pb.x1), y = rng.uniform(pb.y0 + 8, pb.y1);
      // The box can be larger than the piece, so a column may miss it. That test has to come
      // first, because the second reads the value.
      if (!piece_top(*p, x) || y < *piece_top(*p, x) + 6) continue;  // not in the lip
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, 1.0, 0.7);
      cairo_arc(cr, 0, 0, rng.uniform(1.0, 2.4), 0, 2 * kPi);
      cairo_restore(cr);
      set_colour(cr, rng.uniform() < 0.5 ? t.soil_dark : lighter(t.soil, 0.25), 0.8);
      cairo_fill(cr);
    }
  }
  const auto lines = top_lines(mass);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& line : lines) {
    // Each line lies on the edge itself and the clip hides its outer half, which leaves a dark lip
    // 6.5 deep with a brighter band of 4 at the top.
    line_path(cr, line);
    stroke(cr, t.lip_dark, 13, true);
    stroke(cr, t.lip, 8);
  }
  cairo_restore(cr);
  // The clip is gone by now, so the outline shows at full width and blades may rise above the
  // ground. A merged run passes false, as paint_pieces has already inked its outer edge.
  if (outline) {
    mass_path(cr, mass);
    stroke(cr, darker(t.soil_dark, 0.3), 1.8);
  }
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto& line : lines) {
    line_path(cr, line);
    stroke(cr, darker(t.lip_dark, 0.3), 1.8);
  }
  cairo_restore(cr);
  // Blades standing on the top faces, a back row and a brighter front row.
  const Rgb ink = darker(t.lip_dark, 0.35);
  // The taller back row is finished along all lines before the shorter, brighter front row starts,
  // so front blades cover back ones everywhere.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& line : lines) {
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Pt a = line[i], c = line[i + 1];
        const double len = std::hypot(c.x - a.x, c.y - a.y);
        // Blades stand 2.2 to 3.8 apart along the slope, not along x, so steep ground is as dense
        // as level ground. The random start avoids a blade at every corner.
        for (double s = rng.uniform(0, 2); s < len; s += rng.uniform(2.2, 3.8)) {
          const double u = s / len, x = a.x + (c.x - a.x) * u, y = a.y + (c.y - a.y) * u;
          const double h = pass == 0 ? rng.uniform(4.0, 8.0) : rng.uniform(2.5, 5.0);
          const Rgb colour = pass == 0 ? mix(t.lip_dark, t.lip, rng.uniform(0.2, 0.6))
                                       : mix(t.lip, lighter(t.lip, 0.3), rng.uniform(0, 1));
          // The foot is sunk 1.5 into the ground, so no gap shows below it.
          draw_blade(cr, rng, x, y + 1.5, h, colour, ink);
        }
      }
    }
  }
}

void rock(cairo_t* cr, const Piece& p, Rng& rng, bool outline) {
  const Bounds b = bounds(p);
  shape(cr, p);
  fill_vertical(cr, b.y0, b.y1, hex(0xa6a6ae), hex(0x6a6a74), true);
  cairo_save(cr);
  cairo_clip(cr);
  // Larger rocks get more cracks: 100 by 80 gives 2 + 180 / 60 = 5.
  const int cracks = 2 + static_cast<int>((b.x1 - b.x0 + b.y1 - b.y0) / 60);
  for (int i = 0; i < cracks; ++i) {
    double x = rng.uniform(b.x0, b.x1), y = rng.uniform(b.y0, b.y1);
    cairo_move_to(cr, x, y);
    // A crack wanders sideways but always moves down, by 2 to 9 at each of its three steps.
    for (int k = 0; k < 3; ++k) cairo_line_to(cr, x += rng.uniform(-9, 9), y += rng.uniform(2, 9));
    stroke(cr, hex(0x4a4a52), 1.3, false, 0.8);
  }
  // The clip is still on, so only the inner 2.5 of this light edge is seen.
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
  // Half the diagonal plus a margin, so that lines turned to any angle about the centre still
  // cover the whole piece: 60 by 10 gives about 32.4.
  const double reach = std::hypot(b.x1 - b.x0, b.y1 - b.y0) / 2 + 2;
  shape(cr, p);
  fill_vertical(cr, b.y0, b.y1, lighter(base, 0.12), darker(base, 0.1), true);
  cairo_save(cr);
  cairo_clip(cr);
  // The clip was set in stage coordinates and stays put; only what is drawn from here on turns
  // with the grain.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  for (double v = -reach; v < reach; v += rng.uniform(3, 6)) {
    cairo_move_to(cr, -reach, v);
    cairo_curve_to(cr, -reach / 3, v + rng.uniform(-1.5, 1.5), reach / 3, v + rng.uniform(-1.5, 1.5), reach, v);
    stroke(cr, darker(base, 0.3), 0.8, false, 0.6);
  }
  if (planks) {
    // Board seams are 11 apart, counted from the edge of the turned area and not from the piece's
    // own edge.
    for (double v = -reach + 11; v < reach; v += 11) {
      cairo_move_to(cr, -reach, v);
      cairo_line_to(cr, reach, v);
      stroke(cr, darker(base, 0.5), 1.4);
    }
  }
  cairo_restore(cr);
  if (!p.circle && p.pts.size() == 4) {
    for (const Pt& v : p.pts) {
      // A nail goes a fifth of the way to the centre, but no more than 4 from its corner once that
      // fifth exceeds 6. A corner 50 from the centre has a fifth of 10, so its nail sits 4 in; at
      // 20 the fifth is 4 and is used as it is.
      const Pt n{v.x + (cx - v.x) * 0.2, v.y + (cy - v.y) * 0.2};
      const double d = std::hypot(v.x - n.x, v.y - n.y);
      const Pt k = d > 6 ? Pt{v.x + (n.x - v.x) * 4 / d, v.y + (n.y - v.y) * 4 / d} : n;
      cairo_arc(cr, k.x, k.y, 1.2, 0, 2 * kPi);
      set_colour(cr, hex(0x3a3a40));
      cairo_fill(cr);
    }
  }
  // Drawn last and without the clip, so the ink covers the ends of the grain at full width. Timber
  // pieces never merge, hence no outline switch.
  shape(cr, p);
  stroke(cr, darker(base, 0.6), 1.8);
}

void metal(cairo_t* cr, const Piece& p) {
  const Bounds b = bounds(p);
  shape(cr, p);
  // The gradient runs from corner to corner of the box, with a second light band just past the
  // middle that reads as a reflection.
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
      // Corners close to the centre get no rivet, as 5 units inward would crowd them together. The
      // test also keeps d from being zero in the divisions below.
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
  // The outline is stroked before the clip, so its outer half survives. Stroking uses up the path,
  // which is why the shape is built again for the clip.
  stroke(cr, darker(base, 0.55), 2.0);
  cairo_save(cr);
  shape(cr, p);
  cairo_clip(cr);
  // One tuft for every 90 square units, held between 4 and 300: a bush of 60 by 30 gets 20.
  const int n = static_cast<int>(std::clamp((b.x1 - b.x0) * (b.y1 - b.y0) / 90, 4.0, 300.0));
  for (int i = 0; i < n; ++i) {
    const double x = rng.uniform(b.x0, b.x1), y = rng.uniform(b.y0, b.y1), r = rng.uniform(3, 7);
    // The arc from pi to 2 pi is the upper half of a circle. A small light spot up and left of its
    // centre suggests a lit leaf.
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
  // Area against squared perimeter is 1 for a circle and less for longer or more angular shapes. A
  // regular hexagon has about 0.91 and counts as crown; a square with 0.785 and a 60 by 10 bough
  // with about 0.38 count as wood.
  return perimeter > 0 && 4 * kPi * std::abs(signed_area(p.pts)) / (perimeter * perimeter) > 0.8;
}

// How far from c the outline of a convex piece lies in direction (dx, dy).
double reach_along(const Piece& p, Pt c, double dx, double dy) {
  // For a circle the answer holds only when c is its centre, which is how crown_clumps calls it.
  if (p.circle) return p.radius;
  double best = 0;
  for (std::size_t i = 0; i < p.pts.size(); ++i) {
    const Pt a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
    // Solves c + t * (dx, dy) = a + u * (b - a). The direction has length 1, so t is the distance.
    // A det near zero means the edge runs parallel to the ray and cannot give a crossing.
    const double ex = b.x - a.x, ey = b.y - a.y, det = ex * dy - ey * dx;
    if (std::abs(det) < 1e-9) continue;
    const double t = (ex * (a.y - c.y) - ey * (a.x - c.x)) / det;
    const double u = (dx * (a.y - c.y) - dy * (a.x - c.x)) / det;
    // Crossings behind c are dropped. The small tolerance on u keeps a ray through a corner from
    // slipping between two edges.
    if (t > 0 && u >= -1e-6 && u <= 1 + 1e-6) best = std::max(best, t);
  }
  return best;
}

struct Clump {
  Pt c;
  double r;
};

// A crown piece as leaf clumps: a ring of round clumps whose outer sides
// touch the piece's outline, scalloping it, round a core that fills the
// middle. Nothing reaches past the outline.
void crown_clumps(const Piece& p, Rng& rng, std::vector<Clump>& ring, std::vector<Clump>& cores) {
  Pt c = p.centre;
  double size = p.radius;
  // A polygon has no centre or radius of its own, so the mean of its corners and their mean
  // distance from it stand in for them.
  if (!p.circle) {
    c = {0, 0};
    for (const Pt& v : p.pts) c.x += v.x / p.pts.size(), c.y += v.y / p.pts.size();
    size = 0;
    for (const Pt& v : p.pts) size += std::hypot(v.x - c.x, v.y - c.y) / p.pts.size();
  }
  // Clumps are about a third of the crown's size, and their spacing of 1.3 k is less than their
  // diameter, so neighbours overlap. A size of 30 gives k = 10.2 and 14 clumps.
  const double k = std::clamp(size * 0.34, 4.0, 12.0);
  const int n = std::max(6, static_cast<int>(std::lround(2 * kPi * size / (1.3 * k))));
  const double turn = rng.uniform(0, 2 * kPi);
  for (int i = 0; i < n; ++i) {
    const double a = turn + 2 * kPi * (i + rng.uniform(-0.15, 0.15)) / n;
    const double dx = std::cos(a), dy = std::sin(a), r = k * rng.uniform(0.85, 1.0);
    // Pulling the centre in by the clump's own radius makes its rim touch the outline. Where the
    // piece is narrower than the clump, the centre stays at c.
    const double d = std::max(0.0, reach_along(p, c, dx, dy) - r);
    ring.push_back({{c.x + dx * d, c.y + dy * d}, r});
  }
  // The core reaches in under the ring so that no gap opens between them; at size 30 its radius is
  // about 20.8.
  cores.push_back({c, std::max(size - k * 0.9, size * 0.4)});
}

void clumps_path(cairo_t* cr, const std::vector<Clump>& clumps) {
  cairo_new_path(cr);
  for (const Clump& k : clumps) {
    // Without a new sub-path cairo would draw a straight line from the end of one circle to the
    // start of the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, k.c.x, k.c.y, k.r, 0, 2 * kPi);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A tree painted whole: trunk, boughs and roots as one piece of bark, the
// crown pieces as one leafy mass with a scalloped edge, boughs reaching up
// into it and leaf clusters lit from the upper left.
void tree(cairo_t* cr, const std::vector<const Piece*>& parts, Rng& rng) {
  std::vector<const Piece*> wood, crowns;
  for (const Piece* p : parts) (crown_like(*p) ? crowns : wood).push_back(p);
  const Rgb bark = hex(0x6e4628), bark_ink = hex(0x2e1c10), leaf = hex(0x2f8a3a), leaf_ink = hex(0x14421c);
  if (!wood.empty()) {
    // All wood is inked before any is filled. The fill then covers the inner half of each line,
    // leaving 1.7 round the whole and no seam where a bough meets the trunk.
    for (const Piece* p : wood) {
      shape(cr, *p);
      stroke(cr, bark_ink, 3.4);
    }
    const Bounds b = mass_bounds(wood);
    mass_path(cr, wood);
    // The shading runs across the full width of the wood, so trunk and boughs share one light,
    // brightest at 40 per cent from the left.
    cairo_pattern_t* g = cairo_pattern_create_linear(b.x0, 0, b.x1, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, bark.r, bark.g, bark.b);
    const Rgb lit = lighter(bark, 0.25), dark = darker(bark, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0.4, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_clip(cr);
    for (const Piece* p : wood) {
      const Bounds pb = bounds(*p);
      const double angle = grain_angle(*p), reach = std::hypot(pb.x1 - pb.x0, pb.y1 - pb.y0) / 2 + 2;
      // Saved for each piece, so the shifts and turns do not add up; the clip to all the wood
      // stays in force.
      cairo_save(cr);
      cairo_translate(cr, (pb.x0 + pb.x1) / 2, (pb.y0 + pb.y1) / 2);
      cairo_rotate(cr, angle);
      for (double v = -reach; v < reach; v += rng.uniform(1.6, 2.8)) {
        // Each streak covers a random part of the length, which makes bark look rougher than the
        // end to end grain of timber.
        const double from = rng.uniform(-reach, reach * 0.2), to = from + rng.uniform(reach * 0.3, reach);
        cairo_move_to(cr, from, v);
        cairo_curve_to(cr, from + (to - from) / 3, v + rng.uniform(-0.6, 0.6), from + (to - from) * 2 / 3,
                       v + rng.uniform(-0.6, 0.6), to, v);
        stroke(cr, darker(bark, 0.45), 0.6, false, 0.6);
      }
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  // A bare tree ends here; below this point there is at least one crown, so its box is a real one.
  if (crowns.empty()) return;
  std::vector<Clump> ring, cores;
  // The ring is also kept apart from the full list, because only ring clumps get the light rim
  // near the end.
  for (const Piece* p : crowns) crown_clumps(*p, rng, ring, cores);
  std::vector<Clump> all = cores;
  all.insert(all.end(), ring.begin(), ring.end());
  Bounds cb = mass_bounds(crowns);
  // The outline of the whole crown: each clump's ink under every fill.
  for (const Clump& k : all) {
    cairo_new_path(cr);
    cairo_arc(cr, k.c.x, k.c.y, k.r, 0, 2 * kPi);
    // As with the wood, every clump is inked before the common fill, so just the scalloped outer
    // edge keeps its line.
    stroke(cr, leaf_ink, 3.2);
  }
  clumps_path(cr, all);
  fill_vertical(cr, cb.y0, cb.y1, lighter(leaf, 0.12), darker(leaf, 0.25), true);
  cairo_save(cr);
  // Everything from here to the end of the function, boughs included, is cut to the crown.
  cairo_clip(cr);
  // Leaf clusters, each a clump with a dark lower rim and a lit upper left,
  // some behind the boughs and some in front of them, so that the boughs
  // show between clusters.
  const double unit = std::clamp((cb.x1 - cb.x0) / 9, 4.0, 11.0);
  // The count follows from area and cluster size: a crown of 90 by 70 has a unit of 10 and gets
  // 6300 / 140 = 45 clusters.
  const int count = static_cast<int>(std::clamp((cb.x1 - cb.x0) * (cb.y1 - cb.y0) / (unit * unit * 1.4), 6.0, 160.0));
  std::vector<Clump> behind, before;
  for (int i = 0; i < count; ++i) {
    const Clump k{{rng.uniform(cb.x0, cb.x1), rng.uniform(cb.y0, cb.y1)}, unit * rng.uniform(0.6, 1.0)};
    (rng.uniform() < 0.6 ? behind : before).push_back(k);
  }
  const auto clusters = [&](std::vector<Clump>& set) {
    // Sorted from top to bottom, so each cluster overlaps the ones above it like shingles.
    std::sort(set.begin(), set.end(), [](const Clump& a, const Clump& b) { return a.c.y < b.c.y; });
    for (const Clump& k : set) {
      // Runs from 1 at the top of the crown to 0 at its bottom. The lower limit of 1 avoids
      // dividing by a zero height.
      const double light = 1 - (k.c.y - cb.y0) / std::max(1.0, cb.y1 - cb.y0);
      cairo_new_path(cr);
      cairo_arc(cr, k.c.x, k.c.y, k.r, 0, 2 * kPi);
      set_colour(cr, mix(darker(leaf, 0.15), lighter(leaf, 0.2), light));
      cairo_fill(cr);
      cairo_arc(cr, k.c.x, k.c.y, k.r, kPi * 0.1, kPi * 0.9);
      stroke(cr, darker(leaf, 0.45), 1.1, false, 0.7);
      cairo_arc(cr, k.c.x - k.r * 0.35, k.c.y - k.r * 0.35, k.r * 0.38, 0, 2 * kPi);
      set_colour(cr, lighter(leaf, 0.45), 0.45);
      cairo_fill(cr);
    }
  };
  clusters(behind);
  // Boughs forking from the top of the trunk up into the crown.
  if (!wood.empty()) {
    // Looks for the highest wood corner that still lies below the crown's top. Reading corners
    // alone is enough, since crown_like sends every circle to the crowns.
    Pt top{0, 1e9};
    for (const Piece* p : wood)
      for (const Pt& v : p->pts)
        if (v.y < top.y && v.y > cb.y0) top = v;
    // The boughs fork from the crown's middle, not from the trunk's x; only the height comes from
    // the trunk. With a half width of 45 they end 24.75 out and 24.75 up.
    const double span = (cb.x1 - cb.x0) / 2, mid = (cb.x0 + cb.x1) / 2, lw = std::clamp(span / 12, 1.6, 3.2);
    for (const double side : {-1.0, 1.0}) {
      const Pt end{mid + side * span * 0.55, top.y - span * 0.55};
      cairo_move_to(cr, mid, top.y + 4);
      cairo_curve_to(cr, mid + side * span * 0.1, top.y - span * 0.15, end.x - side * span * 0.2, end.y + span * 0.2,
                     end.x, end.y);
      // A second, short twig in the same path, so that one pair of strokes inks and colours both
      // and their joint has no line across it.
      cairo_move_to(cr, mid + side * span * 0.25, top.y - span * 0.22);
      cairo_line_to(cr, mid + side * span * 0.2, top.y - span * 0.6);
      stroke(cr, bark_ink, lw + 1.6, true);
      stroke(cr, bark, lw);
    }
  }
  clusters(before);
  // The lit side of the ring and the shade under the crown.
  for (const Clump& k : ring) {
    // The sweep from 1.05 pi to 1.6 pi goes from the left to just past the top, the side turned to
    // the light.
    cairo_arc(cr, k.c.x - k.r * 0.2, k.c.y - k.r * 0.25, k.r * 0.75, kPi * 1.05, kPi * 1.6);
    stroke(cr, lighter(leaf, 0.5), 1.2, false, 0.55);
  }
  cairo_rectangle(cr, cb.x0 - 2, cb.y0, cb.x1 - cb.x0 + 4, cb.y1 - cb.y0 + 2);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, cb.y0, 0, cb.y1);
  // The shade is clear down to 55 per cent of the height, then deepens to 0.3 opacity at the
  // bottom.
  cairo_pattern_add_color_stop_rgba(shade, 0.55, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0.05, 0, 0.3);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
}

// Saving here undoes the clip, line style and fill rule that a style leaves behind. A name that
// matches none of the tests becomes earth, as a mass of one piece. Trees do not come this way,
// because paint_pieces gathers them first.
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
  } else {
    earth(cr, {&piece}, t, rng, outline);
  }
  cairo_restore(cr);
}

// Ground-like styles (earth, and unknown ones painted as earth, and rock)
// whose neighbouring pieces read as one mass.
bool merges(const std::string& art) {
  // Lists the styles that stand alone, so that an unknown name merges just as the earth it is
  // painted as.
  for (const char* separate : {"none", "wood", "plank", "metal", "bush", "tree"}) {
    if (art == separate) return false;
  }
  return true;
}

}  // namespace

// Walks the list in order and paints a tree, a run of equal ground pieces or a single piece at
// each stop. Every stop seeds its own generator from the seed and the piece's index, so extra
// random draws in one piece leave the others as they were, while inserting a piece changes the
// look of those after it.
void paint_pieces(cairo_t* cr, const std::vector<Piece>& pieces, const Theme& t, const std::string& seed) {
  std::vector<bool> done(pieces.size(), false);
  for (std::size_t i = 0; i < pieces.size();) {
    if (done[i]) {
      ++i;
      continue;
    }
    if (pieces[i].art == "tree") {
      // One tree: every tree piece touching this one, or touching one that does.
      std::vector<const Piece*> parts{&pieces[i]};
      done[i] = true;
      // parts grows while it is walked, so pieces that touch the first one only through others are
      // found too. The search can start after i, as earlier tree pieces are already taken.
      for (std::size_t grown = 0; grown < parts.size(); ++grown) {
        const Bounds b = bounds(*parts[grown]);
        for (std::size_t k = i + 1; k < pieces.size(); ++k) {
          if (done[k] || pieces[k].art != "tree") continue;
          const Bounds o = bounds(pieces[k]);
          // Touching means that the boxes come within 2 units: a box ending at x = 100 meets one
          // starting at 102 but not one at 103.
          if (o.x0 > b.x1 + 2 || o.x1 < b.x0 - 2 || o.y0 > b.y1 + 2 || o.y1 < b.y0 - 2) continue;
          parts.push_back(&pieces[k]);
          done[k] = true;
        }
      }
      // The whole tree is painted at the place of its first piece, so anything listed between its
      // parts goes over it.
      Rng rng(seed + "piece" + std::to_string(i));
      cairo_save(cr);
      tree(cr, parts, rng);
      cairo_restore(cr);
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    // A run needs the very same art name; two different names that are both painted as earth do
    // not join.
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
        // A width of 3.6 leaves 1.8 outside the fill, as wide as the outline stroked round a
        // single piece.
        stroke(cr, ink, 3.6);
      }
    }
    // Earth is painted as one mass. Rocks in a run share only the ink below them and are shaded
    // one by one, each without its own outline.
    if (merged && pieces[i].art != "rock") {
      std::vector<const Piece*> mass;
      for (std::size_t k = i; k < end; ++k) mass.push_back(&pieces[k]);
      Rng rng(seed + "piece" + std::to_string(i));
      cairo_save(cr);
      earth(cr, mass, t, rng, false);
      cairo_restore(cr);
    } else {
      for (std::size_t k = i; k < end; ++k) {
        Rng rng(seed + "piece" + std::to_string(k));
        paint_one(cr, pieces[k], t, rng, !merged);
      }
    }
    i = end;
  }
}

void draw_blade(cairo_t* cr, Rng& rng, double x, double base, double height, Rgb colour, Rgb ink) {
  // Blades under 8 tall lean less in proportion: at height 4 the tip moves at most 1.75 to either
  // side.
  const double lean = rng.uniform(-3.5, 3.5) * std::min(1.0, height / 8), half = rng.uniform(1.1, 2.0);
  cairo_new_path(cr);
  cairo_move_to(cr, x - half, base);
  // The left side curves up to the tip and the next curve comes back down to the right foot, which
  // gives a broad base and a sharp point.
  cairo_curve_to(cr, x - half * 0.4, base - height * 0.5, x + lean * 0.6, base - height * 0.8, x + lean, base - height);
  cairo_curve_to(cr, x + lean * 0.5, base - height * 0.7, x + half * 0.5, base - height * 0.4, x + half, base);
  cairo_close_path(cr);
  fill_vertical(cr, base - height, base, lighter(colour, 0.15), darker(colour, 0.2), true);
  stroke(cr, ink, 0.5, false, 0.6);
}

// Blades are placed in stage coordinates and shifted to the picture, whose own corner is origin.
// The ground line is looked up for each column, which keeps the grass on the painted ground.
void draw_fitted_grass(cairo_t* cr, const std::vector<Piece>& pieces, Pt origin, Pt size, double tallest,
                       const Theme& t, const std::string& seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  cairo_rectangle(cr, origin.x, origin.y, size.x, size.y);
  cairo_clip(cr);
  const double bottom = origin.y + size.y;
  // The blades a column can have: none where its ground is outside the
  // box, shorter towards the box's top (no blade is cut there) and towards
  // its bottom (where the ground's own short blades take over).
  const auto room = [&](double ground) {
    if (ground < origin.y + 2 || ground > bottom - 1) return 0.0;
    // With tallest 20 and a box from 100 to 150, ground at 130 allows the full 20, ground at 105
    // only 4, and ground at 146 gives 20 * 3 / 6 = 10.
    return std::clamp(std::min(ground - origin.y - 1, tallest * (bottom - 1 - ground) / 6), 0.0, tallest);
  };
  const Rgb ink = darker(t.lip_dark, 0.35);
  for (int pass = 0; pass < 2; ++pass) {
    // Starts and ends 2 outside the box, so blades rooted just beyond a side can lean into it.
    for (double x = origin.x - 2; x < origin.x + size.x + 2; x += rng.uniform(1.8, 3.2)) {
      const auto line = ground_at(pieces, x);
      const double h = rng.uniform(pass == 0 ? 0.5 : 0.25, pass == 0 ? 1.0 : 0.65);
      const Rgb c = pass == 0 ? mix(t.lip_dark, t.lip, rng.uniform(0.2, 0.6))
                              : mix(t.lip, lighter(t.lip, 0.3), rng.uniform(0, 1));
      // The foot goes 1 to 2.5 below the ground line. As a blade is no taller than its room, the
      // tip stays under the top of the box.
      const double base = line ? *line + rng.uniform(1.0, 2.5) : 0;
      if (!line || room(*line) < 2) continue;
      draw_blade(cr, rng, x, base, std::max(2.0, room(*line) * h), c, ink);
    }
  }
  // Flowers come after both rows of grass, 40 to 90 apart.
  for (double x = origin.x + rng.uniform(10, 40); x < origin.x + size.x - 4; x += rng.uniform(40, 90)) {
    const auto line = ground_at(pieces, x);
    // A flower needs at least 60 per cent of the full blade height, which keeps it away from the
    // ends where the grass runs low. Its height above the ground is 0.3 to 0.6 of the room there.
    if (!line || room(*line) < tallest * 0.6) continue;
    draw_flower(cr, x, *line - room(*line) * rng.uniform(0.3, 0.6), rng.uniform() < 0.5 ? Rgb{1, 1, 1} : hex(0xffd84a));
  }
  cairo_restore(cr);
}

}  // namespace assetgen
