// Draws the stage: into a resizable window (the 480 x 320 stage kept in its
// shape with dark bars beside it, or stretched to fill the window) or into an
// offscreen surface for screenshots.
// Images with "@2x" are used where the output is at least twice the stage.
#pragma once

#include <map>
#include <string>

#include "engine/display.h"
#include "engine/viewport.h"
#include "engine/window_geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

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
  // Offscreen only: writes what was drawn last as a PNG.
  bool savePng(const std::string& path);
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
  Renderer() = default;
  SDL_Texture* texture(const std::string& file, const std::string& mask, double scale);
  void drawObject(const DisplayObject& o, const Affine& parent, double alpha, double texScale);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int outW_ = 480, outH_ = 320;
  bool stretch_ = false;
  WindowGeometry windowed_;
  std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace engine
