// The debug view's letters: one picture holding the printable ASCII
// characters in cells of one size, left to right and top to bottom from
// the space. The asset generator draws it and the engine lays labels out
// from it, both by these numbers.
#pragma once

namespace engine::debug_font {

constexpr const char* kSheet = "debug-font.png";
constexpr int kCellWidth = 12, kCellHeight = 20;  // pixels of the picture
constexpr int kColumns = 16;
constexpr char kFirst = ' ', kLast = '~';
constexpr int kGlyphs = kLast - kFirst + 1;
constexpr int kRows = (kGlyphs + kColumns - 1) / kColumns;
// Drawn at half size on the stage (6 x 10 stage pixels a letter), so that
// the letters stay sharp on a window twice the stage's size.
constexpr double kStageScale = 0.5;

}  // namespace engine::debug_font
