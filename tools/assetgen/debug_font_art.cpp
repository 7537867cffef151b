// The debug view's letters: every printable ASCII character in a monospaced
// face, white with a dark rim so that a label reads over any picture, one
// to a cell of the sheet the engine lays labels out from.
#include "debug_font_art.h"

#include <string>

#include "canvas.h"
#include "engine/debug_font.h"

namespace assetgen {

namespace {

namespace font = engine::debug_font;

void glyph_sheet(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 15);
  cairo_text_extents_t caps;
  cairo_text_extents(cr, "H", &caps);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = 0; i < font::kGlyphs; ++i) {
    const std::string g(1, static_cast<char>(font::kFirst + i));
    const double cellX = (i % font::kColumns) * font::kCellWidth, cellY = (i / font::kColumns) * font::kCellHeight;
    cairo_text_extents_t ext;
    cairo_text_extents(cr, g.c_str(), &ext);
    // Every glyph on one baseline, centred in its cell by its advance.
    const double left = cellX + (font::kCellWidth - ext.x_advance) / 2;
    const double baseline = cellY + font::kCellHeight / 2.0 - caps.y_bearing / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, g.c_str());
    stroke(cr, hex(0x10131c), 3, true);
    set_colour(cr, {1, 1, 1});
    cairo_fill(cr);
  }
}

}  // namespace

void add_debug_font_art(std::vector<ImageJob>& jobs) {
  jobs.push_back({font::kSheet, font::kCellWidth * font::kColumns, font::kCellHeight * font::kRows,
                  [](cairo_t* cr, double) { glyph_sheet(cr); }, false});
}

}  // namespace assetgen
