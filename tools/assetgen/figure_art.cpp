/*
 * Paints a turbaned figure, a potato gun and a potato, and queues the picture jobs that render
 * them. The figure comes from one of two point models, which draw_figure centres and stretches to
 * the wanted box before painting leg, body, turban tail, head and turban wrap, so that later
 * layers cover the joins of earlier ones. Details are placed as fractions of a part's bounding box
 * and mostly clipped to its smoothed outline, so one set of drawing code serves both models. Gun
 * and potato use fixed coordinates of their own.
 */
#include "figure_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/picture_sizes.h"
#include "assets.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kInk = hex(0x221a18);

struct Box {
  double x0, y0, x1, y1;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
  double x(double t) const { return x0 + w() * t; }
  double y(double t) const { return y0 + h() * t; }
};

Box bounds(const std::vector<Pt>& pts) {
  // Starts inside out so that the first point replaces all four limits. An empty list would return
  // this inverted box, so a part needs at least one point.
  Box b{1e9, 1e9, -1e9, -1e9};
  for (const Pt& p : pts) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

void part(cairo_t* cr, const std::vector<Pt>& pts, double roundness, Rgb top, Rgb bottom, double line) {
  const Box b = bounds(pts);
  smooth_polygon(cr, pts, roundness);
  fill_vertical(cr, b.y0, b.y1, top, bottom, true);
  stroke(cr, kInk, line);
}

void draw_leg(cairo_t* cr, const FigureModel& m, double line) {
  part(cr, m.leg, 0.45, hex(0x4a4f6a), hex(0x30344a), line);
  const Box b = bounds(m.leg);
  cairo_save(cr);
  smooth_polygon(cr, m.leg, 0.45);
  cairo_clip(cr);
  // The boot begins at 62% of the leg's height and runs 12% past its foot and 1 unit past either
  // side, so that the clip, not this rectangle, shapes the sole.
  rounded_rect(cr, b.x0 - 1, b.y(0.62), b.w() + 2, b.h() * 0.5, b.h() * 0.2);
  set_colour(cr, hex(0x3a2418));
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_body(cairo_t* cr, const FigureModel& m, double line) {
  part(cr, m.body, 0.5, hex(0x7d8a3c), hex(0x56622a), line);
  const Box b = bounds(m.body);
  cairo_save(cr);
  smooth_polygon(cr, m.body, 0.5);
  cairo_clip(cr);
  // An ammunition belt across the chest.
  cairo_move_to(cr, b.x(0.1), b.y(0.05));
  cairo_line_to(cr, b.x(0.95), b.y(0.85));
  stroke(cr, hex(0x6a3a1e), b.h() * 0.22);
  for (int i = 1; i < 5; ++i) {
    // Studs use the belt's own end points, 0.1 to 0.95 across and 0.05 to 0.85 down, so they stay
    // on its centre line; t = 0.4 gives (0.44, 0.37). If the belt moves, these numbers must
    // follow.
    const double t = i / 5.0;
    cairo_arc(cr, b.x(0.1 + 0.85 * t), b.y(0.05 + 0.8 * t), b.h() * 0.05, 0, 2 * kPi);
    set_colour(cr, palette::gold);
    cairo_fill(cr);
  }
  // A fist on the front side.
  cairo_arc(cr, b.x(0.86), b.y(0.5), b.h() * 0.16, 0, 2 * kPi);
  set_colour(cr, hex(0xc98b5a));
  cairo_fill_preserve(cr);
  stroke(cr, kInk, line * 0.8);
  cairo_restore(cr);
}

void draw_head(cairo_t* cr, const FigureModel& m, double line) {
  const Box b = bounds(m.head);
  part(cr, m.head, 0.55, hex(0xe0a878), hex(0xbf8052), line);
  cairo_save(cr);
  smooth_polygon(cr, m.head, 0.55);
  cairo_clip(cr);
  // Black beard over the lower half, open at the cheek.
  cairo_move_to(cr, b.x0 - 2, b.y(0.5));
  cairo_curve_to(cr, b.x(0.35), b.y(0.62), b.x(0.55), b.y(0.5), b.x1 + 2, b.y(0.6));
  cairo_line_to(cr, b.x1 + 2, b.y1 + 2);
  cairo_line_to(cr, b.x0 - 2, b.y1 + 2);
  cairo_close_path(cr);
  set_colour(cr, hex(0x2a1e1a));
  cairo_fill(cr);
  // Mouth: a grim line in the beard.
  cairo_move_to(cr, b.x(0.6), b.y(0.76));
  cairo_line_to(cr, b.x(0.92), b.y(0.72));
  stroke(cr, hex(0x8a3a30), std::max(0.7, line * 0.9));
  cairo_restore(cr);
  // Eye looking right under a cross brow.
  const double er = std::max(1.4, b.h() * 0.13);
  // The eye's radius follows the head's height, 19 * 0.13 = 2.47 on the large model and 1.82 on
  // the small, with 1.4 as the floor; pupil and brow are multiples of it.
  const double ex = b.x(0.66), ey = b.y(0.42);
  cairo_arc(cr, ex, ey, er, 0, 2 * kPi);
  set_colour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  stroke(cr, kInk, line * 0.6);
  cairo_arc(cr, ex + er * 0.35, ey + er * 0.1, er * 0.55, 0, 2 * kPi);
  set_colour(cr, kInk);
  cairo_fill(cr);
  cairo_move_to(cr, ex - er * 1.5, ey - er * 1.7);
  cairo_line_to(cr, ex + er * 1.5, ey - er * 0.9);
  stroke(cr, kInk, std::max(0.9, line * 1.2));
  // Nose.
  cairo_arc(cr, b.x(0.96), b.y(0.5), b.h() * 0.1, -kPi / 2, kPi / 2);
  // An open half circle: the fill closes it on its own, while the stroke leaves the straight side
  // without ink, so the nose joins the face. It is drawn outside the clip because it sticks out
  // past the head.
  set_colour(cr, hex(0xc98b5a));
  cairo_fill_preserve(cr);
  stroke(cr, kInk, line * 0.7);
}

// Andrew's monotone chain: points sorted by x, then y, are walked forwards for one side of the
// hull and backwards for the other. A cross product of zero or less drops the middle point, which
// also removes duplicates and points on an edge: (0,0), (0,2), (1,1), (2,0) leaves (0,0), (2,0),
// (0,2).
std::vector<Pt> convex_hull(std::vector<Pt> pts) {
  std::sort(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Pt> hull(pts.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // t keeps the second pass from popping points of the finished first chain. The pass ends by
  // adding the starting point again, hence the k - 1 below.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

const Rgb kCloth = hex(0xd8412f), kClothDark = hex(0x9c2a20);

// The loose end of the pagri, hanging behind the head and tucked under it.
void draw_turban_tail(cairo_t* cr, const FigureModel& m, double line) {
  const Box head = bounds(m.head);
  std::vector<Pt> pts = m.turban;
  // Two points under the back of the head carry the cloth behind it. The hull then puts all points
  // in outline order, since appended ones would simply follow the last turban point.
  pts.push_back({head.x(0.15), head.y(0.3)});
  pts.push_back({head.x(0.15), head.y(0.75)});
  const std::vector<Pt> tail = convex_hull(pts);
  const Box b = bounds(m.turban);
  part(cr, tail, 0.6, lighter(kCloth, 0.1), kClothDark, line);
  cairo_save(cr);
  smooth_polygon(cr, tail, 0.6);
  cairo_clip(cr);
  for (int i = 1; i <= 2; ++i) {
    const double y = b.y(i / 3.0);
    cairo_move_to(cr, b.x0 - 1, y + b.h() * 0.15);
    cairo_curve_to(cr, b.x(0.3), y - b.h() * 0.1, b.x(0.7), y - b.h() * 0.1, head.x(0.2), y - b.h() * 0.2);
    stroke(cr, kClothDark, std::max(0.6, line * 0.8));
  }
  // Fringe at the end.
  for (int i = 0; i < 3; ++i) {
    const double y = b.y(0.25 + 0.25 * i);
    cairo_move_to(cr, b.x0 - 1, y);
    cairo_line_to(cr, b.x0 + b.w() * 0.12, y);
    stroke(cr, hex(0xf2c040), std::max(0.5, line * 0.7));
  }
  cairo_restore(cr);
}

// The wrap over the crown and the back of the head, with a jewel.
void draw_turban_wrap(cairo_t* cr, const FigureModel& m, double line) {
  const Box head = bounds(m.head);
  cairo_save(cr);
  smooth_polygon(cr, m.head, 0.55);
  cairo_clip(cr);
  cairo_move_to(cr, head.x0 - 2, head.y0 - 2);
  cairo_line_to(cr, head.x1 + 2, head.y0 - 2);
  cairo_line_to(cr, head.x1 + 2, head.y(0.2));
  cairo_curve_to(cr, head.x(0.6), head.y(0.3), head.x(0.35), head.y(0.3), head.x(0.28), head.y(0.45));
  cairo_curve_to(cr, head.x(0.22), head.y(0.6), head.x(0.15), head.y(0.75), head.x0 - 2, head.y(0.8));
  cairo_close_path(cr);
  fill_vertical(cr, head.y0, head.y(0.5), lighter(kCloth, 0.22), kCloth, true);
  stroke(cr, kInk, line);
  for (int i = 0; i < 2; ++i) {
    const double y = head.y(0.08 + 0.1 * i);
    cairo_move_to(cr, head.x0, y + head.h() * 0.1);
    cairo_curve_to(cr, head.x(0.3), y, head.x(0.6), y - head.h() * 0.02, head.x1, y + head.h() * 0.05);
    stroke(cr, kClothDark, std::max(0.6, line * 0.8));
  }
  // The cloth has covered the inner half of the head's ink line, so it is drawn again; the clip
  // lets just that inner half through.
  smooth_polygon(cr, m.head, 0.55);
  stroke(cr, kInk, line);
  cairo_restore(cr);
  const double jr = std::max(1.0, head.h() * 0.08);
  cairo_arc(cr, head.x(0.42), head.y(0.2), jr, 0, 2 * kPi);
  set_colour(cr, palette::gold);
  cairo_fill_preserve(cr);
  stroke(cr, kInk, line * 0.5);
}

std::vector<Pt> flat(std::initializer_list<double> v) {
  std::vector<Pt> pts;
  // Reads x, y pairs, so the list needs an even count; an odd one would step past its end.
  for (auto it = v.begin(); it != v.end(); it += 2) pts.push_back({*it, *(it + 1)});
  return pts;
}

}  // namespace

const FigureModel& large_figure() {
  // The lists fill turban, head, body and leg in that order, followed by width and height. Being
  // static, the model is built on the first call and keeps its address.
  static const FigureModel m{flat({-17, -10, -5, -11, -2, -2, -10, -2, -15, -4}),
                             flat({-5, -11, -1, -19, 13, -20, 17, -18, 16, -3, 0, -1}),
                             flat({0, -1, 11, -3, 17, 5, 15, 12, -3, 12}),
                             flat({4, 12, 10, 12, 16, 20, 0, 20}),
                             35,
                             43};
  return m;
}

const FigureModel& small_figure() {
  static const FigureModel m{flat({-8, -7, -9, -8, -4, -8, -3, -5, -3, -1, -7, 0}),
                             flat({-2, -12, 5, -15, 10, -15, 13, -12, 12, -8, 12, -3, 6, -1, -2, -3}),
                             flat({0, -1, 5, 0, 10, -2, 12, 7, -2, 7}),
                             flat({4, 7, 8, 7, 12, 13, 0, 13}),
                             25,
                             30};
  return m;
}

void draw_figure(cairo_t* cr, const FigureModel& model, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  const double sx = w / model.width, sy = h / model.height;
  cairo_scale(cr, sx, sy);
  // Pen widths are scaled along with the drawing, so dividing by the mean scale keeps the ink
  // equally heavy at any box size. The large model in a 29 x 37 box has a mean scale of 0.844 and
  // a factor of 35 / 30, so line is 1.24 and shows as about 1.05.
  const double line = 0.9 / std::sqrt(sx * sy) * std::clamp(model.width / 30.0, 0.8, 1.2);
  draw_leg(cr, model, line);
  draw_body(cr, model, line);
  draw_turban_tail(cr, model, line);
  draw_head(cr, model, line);
  draw_turban_wrap(cr, model, line);
  cairo_restore(cr);
}

void draw_gun(cairo_t* cr, double cx, double cy, bool mirrored) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Flips about the box's centre because it sits between the two translations: x = 4 is 12 left of
  // centre and lands 12 right of it.
  if (mirrored) cairo_scale(cr, -1, 1);
  cairo_translate(cr, -16, -25);
  // Wooden stand.
  cairo_move_to(cr, 4, 49);
  cairo_line_to(cr, 9, 39);
  cairo_line_to(cr, 21, 39);
  cairo_line_to(cr, 26, 49);
  cairo_close_path(cr);
  fill_vertical(cr, 39, 49, hex(0xb07840), hex(0x7a4a24), true);
  stroke(cr, kInk, 1);
  cairo_rectangle(cr, 13, 28, 4, 12);
  fill_vertical(cr, 28, 40, hex(0x9a6434), hex(0x6e4322), true);
  stroke(cr, kInk, 0.9);
  // The gun along an axis rising to the upper right.
  cairo_translate(cr, 13.5, 32);
  // From here the gun is drawn lying along +x; the negative angle lifts it, as y points down. The
  // muzzle at x 30.5 ends up near (29.7, 6.1) in the box.
  cairo_rotate(cr, -58 * kPi / 180);
  // Chamber.
  rounded_rect(cr, -9, -6, 17, 12, 3);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -6, 0, 6);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.95, 0.97);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.74, 0.78, 0.82);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.54, 0.6);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  stroke(cr, kInk, 1);
  // Barrel.
  rounded_rect(cr, 7, -3, 23, 6, 1.5);
  fill_vertical(cr, -3, 3, hex(0xa8e080), hex(0x4a9a3a), true);
  stroke(cr, kInk, 1);
  // Coupler and muzzle rings.
  rounded_rect(cr, 6, -4.5, 4, 9, 1);
  // Spans 6 to 10 and hides the joint where the barrel starts at 7 and the chamber ends at 8, so
  // it must come after both.
  set_colour(cr, hex(0x3a4050));
  cairo_fill(cr);
  rounded_rect(cr, 27, -4, 3.5, 8, 1);
  set_colour(cr, hex(0x3a4050));
  cairo_fill(cr);
  // Igniter button.
  cairo_arc(cr, -3, 6.5, 2, 0, 2 * kPi);
  set_colour(cr, palette::red);
  cairo_fill_preserve(cr);
  stroke(cr, kInk, 0.7);
  cairo_restore(cr);
}

void draw_potato(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The shape is laid out on a 9 x 10 grid. Line and spots scale with it, unlike the figure's ink.
  cairo_scale(cr, w / 9.0, h / 10.0);
  const std::vector<Pt> shape = {{4.5, 0.6}, {7.6, 1.8}, {8.5, 5.0}, {7.4, 8.6},
                                 {4.2, 9.5}, {1.3, 8.2}, {0.5, 4.6}, {1.6, 1.6}};
  smooth_polygon(cr, shape);
  fill_radial(cr, 3.4, 3.2, 7, hex(0xd8a662), hex(0x8a5a2a), true);
  stroke(cr, hex(0x4a2e14), 0.8);
  const double spots[3][2] = {{5.8, 3.4}, {3.0, 6.2}, {6.0, 7.0}};
  for (const auto& s : spots) {
    cairo_arc(cr, s[0], s[1], 0.6, 0, 2 * kPi);
    set_colour(cr, hex(0x5e3a1a));
    cairo_fill(cr);
  }
  cairo_arc(cr, 3.0, 2.6, 1.0, 0, 2 * kPi);
  set_colour(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
}

void add_figure_art(std::vector<ImageJob>& jobs) {
  struct Figure {
    const char* name;
    int w, h;
    const FigureModel* model;
  };
  const Figure figures[] = {{"target.png", 35, 43, &large_figure()},
                            {"target-Medium.png", 29, 37, &large_figure()},
                            {"target-small.png", 25, 30, &small_figure()},
                            {"target-small-2.png", 22, 23, &small_figure()}};
  for (const Figure& f : figures) {
    // f is copied because the table is gone when the job runs; its model pointer stays valid
    // because the models are static.
    jobs.push_back({f.name, f.w, f.h, [f](cairo_t* cr, double) { draw_figure(cr, *f.model, 0, 0, f.w, f.h); }});
  }
  jobs.push_back(
      {art::kGun.name(), art::kGun.width, art::kGun.height, [](cairo_t* cr, double) { draw_gun(cr, 16, 25, false); }});
  jobs.push_back({art::kPotato.name(), art::kPotato.width, art::kPotato.height,
                  [](cairo_t* cr, double) { draw_potato(cr, 0, 0, art::kPotato.width, art::kPotato.height); }});
}

}  // namespace assetgen
