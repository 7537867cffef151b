/*
 * Keeps the window's size, place and full-screen flag in a small key=value file and checks a
 * remembered place against the screens now present. The functions share no state: a geometry is
 * loaded, passed through the screen check and later saved. The x and y travel as a pair, read,
 * written and dropped together, because one without the other is no place.
 */
#include "engine/window_geometry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>

namespace engine {

namespace {
// The number must fill the whole text, so "12px", an empty value, a leading space or a number too
// large for int gives none.
std::optional<int> whole(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}
// Anything further out is a screen that has gone, not a place to return to.
constexpr int kFarthestPlace = 100000;
constexpr int kLargestSize = 20000;
// How much of the window's top edge a screen must show for the window to be
// caught there and dragged back.
constexpr int kGrabbableWidth = 64, kGrabbableHeight = 24;
}  // namespace

WindowGeometry loadWindowGeometry(const std::string& path) {
  WindowGeometry g;
  std::ifstream in(path);
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    // The split is at the first '=', and a repeated key keeps its last value. A file that can't be
    // opened gives no lines, which leaves the defaults.
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  auto get = [&](const char* key) { return values.count(key) ? whole(values[key]) : std::nullopt; };
  auto x = get("x"), y = get("y");
  if (x && y && std::abs(*x) < kFarthestPlace && std::abs(*y) < kFarthestPlace) {
    g.x = x;
    g.y = y;
  }
  // Out-of-range sizes are pulled to the nearest limit, not refused: 100 becomes 480 and 50000
  // becomes 20000.
  if (auto w = get("width")) g.width = std::clamp(*w, kMinWindowWidth, kLargestSize);
  if (auto h = get("height")) g.height = std::clamp(*h, kMinWindowHeight, kLargestSize);
  if (auto f = get("fullscreen")) g.fullscreen = *f == 1;
  return g;
}

bool saveWindowGeometry(const std::string& path, const WindowGeometry& g) {
  std::string text;
  if (g.x && g.y) text += "x=" + std::to_string(*g.x) + "\ny=" + std::to_string(*g.y) + "\n";
  text += "width=" + std::to_string(g.width) + "\nheight=" + std::to_string(g.height) + "\n";
  text += "fullscreen=" + std::string(g.fullscreen ? "1" : "0") + "\n";
  const std::string saving = path + ".saving";
  std::FILE* f = std::fopen(saving.c_str(), "w");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The call stands before "&& ok" so that it runs even after an earlier failure; in the same way
  // fclose below still releases the file. The sync comes before the rename, so the new content is
  // on disk before it takes the old file's name.
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(saving.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(saving.c_str());
  return ok;
}

WindowGeometry placeOnScreens(WindowGeometry g, const std::vector<ScreenArea>& screens) {
  if (!g.x || !g.y) return g;
  const int left = *g.x, top = *g.y, right = left + g.width;
  const bool grabbable = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& s) {
    // The overlap in x, negative when the two lie apart. A 960 wide window at x 1900 on a screen
    // from 0 to 1920 shows min(2860, 1920) - max(1900, 0) = 20, too little to grab.
    const int shown = std::min(right, s.x + s.width) - std::max(left, s.x);
    return shown >= kGrabbableWidth && top >= s.y && top + kGrabbableHeight <= s.y + s.height;
  });
  if (!grabbable) g.x = g.y = std::nullopt;
  return g;
}

}  // namespace engine
