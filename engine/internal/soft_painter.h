// Engine internals: the game does not include this header.
// Drawing without a graphics card: pixman composites the pictures onto a
// surface in memory, the offscreen pictures' own or a window's. It blends,
// fades, scales and turns pictures several times faster than SDL's
// software renderer does, so a frame costs little more than the copy of the
// cached layer and what moves on top of it.
//
// Pictures are kept premultiplied, those without transparency in a format
// without alpha (copied, never blended). An upright picture drawn at a size
// other than its own is scaled once and kept at that size; a turned one is
// turned once per whole degree and size and kept so (sampling it through
// its transform costs ten times a plain blend). The copies kept are those
// used last, up to a budget.
//
// The painter also keeps what has changed on the output since the frame
// before (the damage), so that a frame touches only that part of it.
#pragma once

#include <SDL_stdinc.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/internal/draw_item.h"

struct SDL_Surface;
struct SDL_Rect;
union pixman_image;

namespace engine {

class SoftPainter {
 public:
  // Whether surfaces in this SDL pixel format can be drawn on.
  static bool supports(Uint32 sdlFormat);
  SoftPainter();
  ~SoftPainter();
  SoftPainter(const SoftPainter&) = delete;
  SoftPainter& operator=(const SoftPainter&) = delete;

  // The surface drawn on from now on; cheap when it is the one of before.
  // True when it is another (or its pixels moved): nothing of the frames
  // before is on it.
  bool setOutput(SDL_Surface* surface);
  // Fills part of the output (all of it when null) with an opaque colour,
  // within the clip.
  void fill(const SDL_Rect* area, Uint8 r, Uint8 g, Uint8 b);
  // What is drawn on the output from now on stays within the area
  // (anywhere when null).
  void clip(const SDL_Rect* area);
  void draw(const DrawItem& item, double texScale);

  // The cached layer, as large as the output. From begin to end, what is
  // drawn goes into it: into all of it (area null) or only into the area,
  // cleared first or drawn onto what it shows. A layer made anew (or of a
  // new size) is cleared all over, and then false is returned: everything
  // must be drawn into it.
  bool beginLayer(const SDL_Rect* area, bool clear);
  void endLayer();
  // Copies the layer onto the output, within the output's clip.
  void copyLayer();
  // Covers the output with one opaque picture, scaled to it.
  void cover(const std::string& file);

  // Loads the pictures the object needs; how many were new.
  int preload(const DisplayObject& o, double texScale);
  int preloadSheet(const std::string& sheet);

  // The damage: nothing yet, part of the output (whole pixels around the
  // bounds), or all of it.
  void clearDamage();
  void damage(const Bounds& b);
  void damageAll();
  bool damaged() const;
  bool damages(const Bounds& b) const;
  // What is drawn on the output from now on stays within the damage inside
  // the area.
  void clipToDamage(const SDL_Rect& area);
  // The damage as rectangles, into the vector (kept by the caller, so that
  // showing a frame allocates nothing).
  void damageRects(std::vector<SDL_Rect>& rects) const;

 private:
  // A premultiplied picture; (x, y) is where its visible part, all it
  // keeps, stands within the w x h it was scaled to.
  struct Picture {
    pixman_image* image = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
  };
  Picture& picture(const std::string& file, const std::string& mask, double texScale);
  Picture& sheet(const std::string& file);
  // A picture (or a cell of a sheet) scaled to w x h and cut to its
  // visible part.
  const Picture& scaled(const Picture& source, int cellX, int cellY, int cellW, int cellH, int w, int h);
  // A picture (or a cell's view) drawn at w x h, turned clockwise by the
  // degrees about its centre and cut to its visible part; (x, y) are from
  // the centre.
  const Picture& turned(pixman_image* view, int cellW, int cellH, int w, int h, int degrees);
  // The copies kept, most recently used first.
  struct CopyKey {
    const void* from = nullptr;
    int x = 0, y = 0, w = 0, h = 0, outW = 0, outH = 0, turn = 0;
    bool operator==(const CopyKey& o) const;
  };
  struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
  };
  struct Copy {
    Picture picture;
    std::list<CopyKey>::iterator use;
  };
  // The copy under the key, made by the function when it is not kept.
  template <typename Make>
  const Picture& copy(const CopyKey& key, Make make);
  // A cell of a sheet, sharing its pixels, for drawing it turned.
  pixman_image* cellView(const Picture& sheet, int cellX, int cellY, int cellW, int cellH);
  pixman_image* solid(Uint32 premultipliedArgb);
  // Null for fully opaque.
  pixman_image* fade(int alpha);
  pixman_image* disc(double radius, int quarterX, int quarterY, int& size);

  void drawPicture(const Picture& source, pixman_image* view, int cellX, int cellY, int cellW, int cellH,
                   const DrawItem& item, int alpha);
  void drawRect(const DrawItem& item, const Color& fill);
  void drawCircle(const DrawItem& item, double radius, const Color& fill);
  void drawLines(const DrawItem& item, const Lines& lines);
  void dropCopies();

  SDL_Surface* surface_ = nullptr;
  void* pixels_ = nullptr;
  int outW_ = 0, outH_ = 0;
  pixman_image* output_ = nullptr;
  pixman_image* layer_ = nullptr;
  pixman_image* target_ = nullptr;  // the output or the layer
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<CopyKey, Copy, CopyKeyHash> copies_;
  std::list<CopyKey> recent_;
  size_t copiedBytes_ = 0;
  struct Region;
  std::unique_ptr<Region> damage_;
  std::unordered_map<std::string, pixman_image*> views_;
  std::unordered_map<Uint32, pixman_image*> solids_;
  std::array<pixman_image*, 256> fades_{};
  std::unordered_map<int, pixman_image*> discs_;
  std::string key_;            // lookups build their key here, without allocating
  std::vector<double> quads_;  // the strokes of the Lines drawn last
};

}  // namespace engine
