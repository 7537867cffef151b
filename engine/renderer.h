// Draws the stage: into a resizable window (the 480 x 320 stage kept in its
// shape with dark bars beside it, or stretched to fill the window) or into an
// offscreen surface for screenshots.
// Images with "@2x" are used where the output is at least twice the stage.
//
// What does not move is drawn once: the objects that are no animation and
// have stood still for a few frames (the background, the fixed world's
// pictures, props no tween moves, figures asleep where they landed) are
// drawn into a cached layer, unless something drawn before them overlaps
// them; each frame copies the layer in one go and draws the rest on top.
// The layer is drawn again only when what it should show changes.
#pragma once

#include <SDL_stdinc.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "engine/viewport.h"
#include "engine/window_geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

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
  // Loads the textures of every image and sprite in the tree, shown or
  // not, so that no frame waits for them; returns how many were new.
  int preload(const GroupPtr& stage);
  // The cached layer of what does not move (on by default). Off, every
  // object is drawn every frame; the pictures are the same.
  void setStaticLayer(bool on);
  // What the frames drawn so far cost: objects drawn from the layer and
  // one by one, and how often the layer itself was drawn.
  struct Stats {
    int64_t frames = 0, layered = 0, drawn = 0, layerRedraws = 0;
  };
  const Stats& stats() const { return stats_; }
  // Offscreen only: the pixels drawn last, row after row (ARGB words).
  std::string pixels() const;
  // Offscreen only: writes what was drawn last as a PNG.
  bool savePng(const std::string& path);
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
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
  // One object to draw, with where it stands on the output and its alpha.
  struct DrawItem {
    const DisplayObject* object = nullptr;
    Affine world;
    double alpha = 1;
    bool fixed = false;  // no animation: may go into the layer once still
    // What it looks like, to notice a change: its size and place of its
    // reference point, its fill, its picture and mask.
    double width = 0, height = 0;
    RefPoint ref = RefPoint::Center;
    Color fill;
    size_t picture = 0;
    Bounds box;  // where it lands on the output (follows from the above)
    bool operator==(const DrawItem& o) const;
  };
  Renderer();
  SDL_Texture* texture(const std::string& file, const std::string& mask, double scale);
  SDL_Texture* createTexture(SDL_Surface* image);
  // The pixel format pictures are kept in for the software renderer (0:
  // as SDL chooses).
  unsigned pictureFormat() const;
  // A sprite's cell as drawn at w x h, cut to its visible part: scaling and
  // blending it afresh each frame is what costs most in software.
  struct Cell {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the visible part within w x h
    std::vector<Uint32> pixels;      // of the visible part, row after row
    // The cell faded to an alpha, made once per alpha: blending a faded
    // picture costs SDL's blitters several times what blending it does.
    SDL_Texture* faded = nullptr;
    int fadedTo = -1;
  };
  SDL_Texture* fadedCell(Cell& cell, int alpha);
  // A sheet's pixels in the pictures' format, decoded once (null if missing).
  SDL_Surface* sheetPixels(const std::string& sheet);
  Cell& scaledCell(const std::string& sheet, int cellX, int cellY, int cellW, int cellH, int w, int h);
  void collect(const DisplayObject& o, const Affine& parent, double alpha);
  void drawItem(const DrawItem& item, double texScale);
  // Draws the stage through the given transform onto the output.
  void drawStage(const DisplayObject& stage, const Affine& toOutput, double texScale);
  // Picks the items the layer shows this frame, drawing it again if they
  // are not those it shows; false when there is no layer this frame.
  bool chooseLayer(double texScale);
  // Draws the chosen items into the layer, from the given one on (0: the
  // layer afresh).
  void redrawLayer(double texScale, size_t from);
  void preloadTree(const DisplayObject& o, double texScale, int& loaded);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int outW_ = 480, outH_ = 320;
  bool stretch_ = false;
  WindowGeometry windowed_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  std::string key_;  // texture lookups build their key here, without allocating

  bool staticLayer_ = true;
  std::vector<DrawItem> items_, previous_;
  std::vector<int> stillFor_, stillBefore_;  // frames each item (this frame, the last) has stood as it is
  std::vector<DrawItem> layered_;            // what the layer shows
  std::vector<DrawItem> candidates_;         // what it should show this frame
  std::vector<char> inLayer_;                // per item of this frame
  std::vector<Bounds> ahead_;                // items drawn one by one so far
  SDL_Texture* layer_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  std::vector<SDL_Vertex> circle_;
  std::unordered_map<std::string, SDL_Surface*> sheets_;  // decoded, for cutting cells
  std::unordered_map<std::string, Cell> cells_;
  std::vector<Uint32> fading_;  // a faded cell's pixels on their way to its texture
  Stats stats_;
};

}  // namespace engine
