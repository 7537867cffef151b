// Engine internals: the game does not include this header.
// The window's size, place and full-screen state, remembered between runs
// in the file "window" in the data folder (key=value lines, like the
// settings, and replaced as safely: a new file renamed over the old one).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The smallest window the stage is shown in.
inline constexpr int kMinWindowWidth = 480;
inline constexpr int kMinWindowHeight = 320;
// The largest side SDL makes a window with; a larger one it refuses.
inline constexpr int kMaxWindowSide = 16384;
// The window file is read only up to this size.
inline constexpr size_t kMaxWindowFileBytes = 4096;

struct WindowGeometry {
  std::optional<int> x, y;  // none: centred on the screen
  int width = 960, height = 640;
  bool fullscreen = false;
  bool operator==(const WindowGeometry&) const = default;
};

// The geometry in the file; the defaults for what is missing or unreadable,
// and never a size below the minimum or above kMaxWindowSide.
WindowGeometry loadWindowGeometry(const std::string& path);
// False when the file could not be written; the old one then stays.
bool saveWindowGeometry(const std::string& path, const WindowGeometry& geometry);

// A screen's area in desktop coordinates.
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The geometry to open the window with on these screens: no larger than the
// largest of them (nor below the minimum), and a remembered place
// from which the window's top edge could not be grabbed on any of them (a
// screen unplugged, or made smaller since) gives way to a centred window.
WindowGeometry placeOnScreens(WindowGeometry geometry, const std::vector<ScreenArea>& screens);

}  // namespace engine
