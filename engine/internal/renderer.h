// Engine internals: the game does not include this header.
// Draws the stage: into a resizable window (the 480 x 320 stage kept in its
// shape with dark bars beside it, or stretched to fill the window) or into an
// offscreen surface for screenshots.
// Images with "@2x" are used where the output is at least twice the stage.
//
// What does not move is drawn once: the objects that are no playing
// animation and have stood still for a few frames (the background, the
// fixed world's pictures, props no tween moves, figures asleep where they
// landed) are drawn into a cached layer, unless something drawn before them
// overlaps them; each frame copies the layer in one go and draws the rest on
// top. The layer is drawn again only where what it should show changes.
//
// With a graphics card SDL's renderer draws. Without one (the offscreen
// pictures, or a window SDL can give only a software renderer) the
// SoftPainter draws on a surface in memory, and a frame is drawn, and shown,
// only where it differs from the frame before. Through SDL's renderer a
// frame that does not differ at all is neither drawn nor shown.
#pragma once

#include <SDL_rect.h>
#include <SDL_stdinc.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "engine/internal/draw_item.h"
#include "engine/internal/soft_painter.h"
#include "engine/internal/viewport.h"
#include "engine/internal/window_geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

// The bars beside a stage kept in shape.
inline constexpr Uint8 kBarColor[3] = {14, 16, 22};

class Renderer {
 public:
  // An offscreen renderer of (480 * scale) x (320 * scale) pixels.
  static std::unique_ptr<Renderer> offscreen(int scale);
  // A window renderer at the given size and place; throws FatalError when
  // no window can be opened.
  static std::unique_ptr<Renderer> window(const std::string& title, const WindowGeometry& geometry, bool stretch);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void draw(const GroupPtr& stage);
  void present();
  // Covers the output with one opaque picture, scaled to it: the cheapest
  // whole frame there is, what drawing is measured against.
  void cover(const std::string& file);
  // Loads the textures of every image and sprite in the tree, shown or
  // not, and of the sprite sheets named, so that no frame waits for them;
  // returns how many were new.
  int preload(const GroupPtr& stage, const std::vector<std::string>& sheets = {});
  // The cached layer of what does not move, and in software the drawing of
  // only what changed since the frame before (on by default). Off, every
  // object is drawn every frame all over; the pictures are the same.
  void setStaticLayer(bool on);
  // The next frame is drawn and shown all over (the window was uncovered).
  void invalidate() { wholeFrame_ = true; }
  // What the frames drawn so far cost: objects drawn from the layer and
  // one by one, how often the layer itself was drawn, and how many frames
  // were just like the one before (through SDL's renderer, not drawn).
  struct Stats {
    int64_t frames = 0, layered = 0, drawn = 0, layerRedraws = 0, unchanged = 0;
  };
  const Stats& stats() const { return stats_; }
  // Offscreen only: the pixels drawn last, row after row (ARGB words).
  std::string pixels() const;
  // Offscreen only: writes what was drawn last as a PNG.
  bool savePng(const std::string& path) { return !writePng(path); }
  // Writes what was drawn last as a PNG file through a temporary renamed
  // over it, so a full disk leaves no empty or cut file; the cause of a
  // failure, or nothing.
  std::optional<std::string> writePng(const std::string& path);
  SDL_Window* sdlWindow() const { return window_; }
  // Maps a window point (in the window's own units, as mouse events give
  // them) to stage coordinates, through the same fit as the drawing.
  void windowToStage(double wx, double wy, double& sx, double& sy) const;
  // The window's size, place and full-screen state now; the size and place
  // are those of the window before it went full screen.
  WindowGeometry geometry() const;
  // Notes the window's size and place after the player moved or resized it.
  void noteWindowChange();
  void switchFullscreen();

 private:
  Renderer();
  SDL_Texture* texture(const std::string& file, const std::string& mask, double scale);
  void collect(const DisplayObject& o, const Affine& parent, double alpha);
  void drawItem(const DrawItem& item, double texScale);
  void drawWithSdl(const DrawItem& item, double texScale);
  // Draws the stage through the given transform onto the output.
  void drawStage(const DisplayObject& stage, const Affine& toOutput, double texScale);
  // Picks the items the layer shows this frame, drawing it again where they
  // are not those it shows; false when there is no layer this frame.
  bool chooseLayer(double texScale);
  // Draws the chosen items into the layer: from the given one on, onto what
  // it shows (0: afresh), or only those within the area.
  void redrawLayer(double texScale, size_t from, const SDL_Rect* area = nullptr);
  // Where the layer shows other items than are chosen now, when that is
  // worth drawing on its own.
  bool changedArea(SDL_Rect& area) const;
  void preloadTree(const DisplayObject& o, double texScale, int& loaded);
  // The surface software drawing goes to (made anew when a window resizes).
  SDL_Surface* output();
  // Forgets every picture it has loaded when the asset folders have been
  // painted anew (a level file saved while it plays), so that they load again.
  void dropStalePictures();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int outW_ = 480, outH_ = 320;
  bool stretch_ = false;
  WindowGeometry windowed_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  uint64_t pictureGeneration_ = 0;  // of the asset folders the textures came from
  std::string key_;                 // texture lookups build their key here, without allocating

  bool staticLayer_ = true;
  bool wholeFrame_ = true;  // the next frame is drawn all over
  bool unchanged_ = false;  // the frame drawn last is the one before: nothing to show
  std::vector<DrawItem> items_, previous_;
  std::vector<int> stillFor_, stillBefore_;  // frames each item (this frame, the last) has stood as it is
  std::vector<DrawItem> layered_;            // what the layer shows
  std::vector<DrawItem> candidates_;         // what it should show this frame
  std::vector<char> inLayer_;                // per item of this frame
  std::vector<Bounds> ahead_;                // items drawn one by one so far
  SDL_Texture* layer_ = nullptr;             // through SDL's renderer
  bool haveLayer_ = false;
  int layerW_ = 0, layerH_ = 0;
  int clip_[4] = {0, 0, 0, 0};      // the stage's part of the output
  std::vector<SDL_Vertex> circle_;  // the triangles of a circle or of strokes
  std::vector<double> quads_;       // the strokes of the Lines drawn last
  // Draws instead of SDL's renderer where there is no graphics card.
  std::unique_ptr<SoftPainter> soft_;
  std::vector<SDL_Rect> shown_;  // what the window is sent of the frame drawn last
  Stats stats_;
};

}  // namespace engine
