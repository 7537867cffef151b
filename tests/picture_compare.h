// Comparing two screenshots of the stage inside a box: how much of it one
// picture shows differently from the other.
#pragma once

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace picture_compare {

struct Box {
  int x, y, w, h;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

inline SurfacePtr loadRgba(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return {nullptr, SDL_FreeSurface};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return {rgba, SDL_FreeSurface};
}

// The share of a box's pixels whose colour differs plainly between the two.
inline double differingShare(const SDL_Surface& a, const SDL_Surface& b, const Box& box) {
  int differ = 0, all = 0;
  for (int y = std::max(0, box.y); y < std::min(a.h, box.y + box.h); ++y) {
    for (int x = std::max(0, box.x); x < std::min(a.w, box.x + box.w); ++x) {
      const auto* p = static_cast<const Uint8*>(a.pixels) + y * a.pitch + x * 4;
      const auto* q = static_cast<const Uint8*>(b.pixels) + y * b.pitch + x * 4;
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
      differ += worst > 24;
      ++all;
    }
  }
  return all ? static_cast<double>(differ) / all : 0;
}

}  // namespace picture_compare
