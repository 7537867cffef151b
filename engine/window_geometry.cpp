#include "engine/internal/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "engine/regular_file.h"

namespace engine {

namespace {
std::optional<int> whole(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}
// Anything further out is a screen that has gone, not a place to return to.
constexpr int kFarthestPlace = 100000;
// How much of the window's top edge a screen must show for the window to be
// caught there and dragged back.
constexpr int kGrabbableWidth = 64, kGrabbableHeight = 24;
}  // namespace

WindowGeometry loadWindowGeometry(const std::string& path) {
  WindowGeometry g;
  std::map<std::string, std::string> values;
  std::istringstream in(readRegularFile(path, kMaxWindowFileBytes).text.value_or(""));
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  auto get = [&](const char* key) { return values.count(key) ? whole(values[key]) : std::nullopt; };
  auto x = get("x"), y = get("y");
  if (x && y && std::abs(*x) < kFarthestPlace && std::abs(*y) < kFarthestPlace) {
    g.x = x;
    g.y = y;
  }
  if (auto w = get("width")) g.width = std::clamp(*w, kMinWindowWidth, kMaxWindowSide);
  if (auto h = get("height")) g.height = std::clamp(*h, kMinWindowHeight, kMaxWindowSide);
  if (auto f = get("fullscreen")) g.fullscreen = *f == 1;
  return g;
}

bool saveWindowGeometry(const std::string& path, const WindowGeometry& g) {
  std::string text;
  if (g.x && g.y) text += "x=" + std::to_string(*g.x) + "\ny=" + std::to_string(*g.y) + "\n";
  text += "width=" + std::to_string(g.width) + "\nheight=" + std::to_string(g.height) + "\n";
  text += "fullscreen=" + std::string(g.fullscreen ? "1" : "0") + "\n";
  return !replaceFile(path, text);
}

WindowGeometry placeOnScreens(WindowGeometry g, const std::vector<ScreenArea>& screens) {
  // No larger than the largest screen: a window file from a bigger screen,
  // or one edited by hand, still opens a window that fits.
  if (!screens.empty()) {
    auto widest = std::max_element(screens.begin(), screens.end(), [](auto& a, auto& b) { return a.width < b.width; });
    auto tallest =
        std::max_element(screens.begin(), screens.end(), [](auto& a, auto& b) { return a.height < b.height; });
    g.width = std::max(kMinWindowWidth, std::min(g.width, widest->width));
    g.height = std::max(kMinWindowHeight, std::min(g.height, tallest->height));
  }
  if (!g.x || !g.y) return g;
  const int left = *g.x, top = *g.y, right = left + g.width;
  const bool grabbable = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& s) {
    const int shown = std::min(right, s.x + s.width) - std::max(left, s.x);
    return shown >= kGrabbableWidth && top >= s.y && top + kGrabbableHeight <= s.y + s.height;
  });
  if (!grabbable) g.x = g.y = std::nullopt;
  return g;
}

}  // namespace engine
