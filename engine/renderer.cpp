#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"

namespace engine {

namespace {
constexpr int kCircleSegments = 40;

SDL_Color color(const Color& c, double alpha) {
  auto u8 = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  return SDL_Color{u8(c.r), u8(c.g), u8(c.b), u8(c.a * alpha)};
}

SDL_Vertex vertex(const Affine& t, double x, double y, SDL_Color c, float u = 0, float v = 0) {
  double px, py;
  t.apply(x, y, px, py);
  return SDL_Vertex{SDL_FPoint{static_cast<float>(px), static_cast<float>(py)}, c, SDL_FPoint{u, v}};
}

// Multiplies the image's alpha by the mask's luminance, the mask stretched
// over the image.
SDL_Surface* applyMask(SDL_Surface* image, SDL_Surface* mask) {
  SDL_Surface* img = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, img->w, img->h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* src = SDL_ConvertSurfaceFormat(mask, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_BlitScaled(src, nullptr, m, nullptr);
  SDL_FreeSurface(src);
  for (int y = 0; y < img->h; ++y) {
    auto* ip = static_cast<Uint8*>(img->pixels) + y * img->pitch;
    auto* mp = static_cast<Uint8*>(m->pixels) + y * m->pitch;
    for (int x = 0; x < img->w; ++x) {
      int lum = (mp[4 * x] * 30 + mp[4 * x + 1] * 59 + mp[4 * x + 2] * 11) / 100;
      ip[4 * x + 3] = static_cast<Uint8>(ip[4 * x + 3] * lum / 255);
    }
  }
  SDL_FreeSurface(m);
  return img;
}
}  // namespace

std::unique_ptr<Renderer> Renderer::offscreen(int scale) {
  auto r = std::unique_ptr<Renderer>(new Renderer());
  r->outW_ = static_cast<int>(kStageWidth) * std::max(1, scale);
  r->outH_ = static_cast<int>(kStageHeight) * std::max(1, scale);
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, r->outW_, r->outH_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!r->surface_) throw FatalError(std::string("cannot make an offscreen surface: ") + SDL_GetError());
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) throw FatalError(std::string("cannot make a software renderer: ") + SDL_GetError());
  return r;
}

std::unique_ptr<Renderer> Renderer::window(const std::string& title, const WindowGeometry& g, bool stretch) {
  auto r = std::unique_ptr<Renderer>(new Renderer());
  r->stretch_ = stretch;
  r->windowed_ = g;
  r->windowed_.fullscreen = false;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (g.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const int x = g.x.value_or(SDL_WINDOWPOS_CENTERED), y = g.y.value_or(SDL_WINDOWPOS_CENTERED);
  r->window_ = SDL_CreateWindow(title.c_str(), x, y, g.width, g.height, flags);
  if (!r->window_) throw FatalError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(r->window_, kMinWindowWidth, kMinWindowHeight);
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) throw FatalError(std::string("cannot make a renderer: ") + SDL_GetError());
  return r;
}

Renderer::~Renderer() {
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

SDL_Texture* Renderer::texture(const std::string& file, const std::string& mask, double scale) {
  std::string path = assetPathForScale(file, scale);
  std::string key = path + "|" + mask;
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = loadImage(path)) {
    if (!mask.empty()) {
      if (SDL_Surface* m = loadImage(assetPath(mask))) {
        SDL_Surface* masked = applyMask(s, m);
        SDL_FreeSurface(m);
        SDL_FreeSurface(s);
        s = masked;
      }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    tex = SDL_CreateTextureFromSurface(renderer_, s);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  textures_[key] = tex;
  return tex;
}

void Renderer::drawObject(const DisplayObject& o, const Affine& parent, double alpha, double texScale) {
  if (!o.visible() || !o.alive()) return;
  alpha *= o.alpha();
  if (alpha <= 0.0) return;
  Affine world = o.localTransform().then(parent);
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) drawObject(*c, world, alpha, texScale);
    return;
  }
  Bounds b = o.localBounds();
  if (const auto* c = dynamic_cast<const Circle*>(&o)) {
    SDL_Color col = color(c->fill, alpha);
    if (col.a == 0) return;
    std::vector<SDL_Vertex> v;
    const double r = c->radius();
    for (int i = 0; i < kCircleSegments; ++i) {
      double a0 = 2 * M_PI * i / kCircleSegments, a1 = 2 * M_PI * (i + 1) / kCircleSegments;
      v.push_back(vertex(world, 0, 0, col));
      v.push_back(vertex(world, r * std::cos(a0), r * std::sin(a0), col));
      v.push_back(vertex(world, r * std::cos(a1), r * std::sin(a1), col));
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    return;
  }
  SDL_Texture* tex = nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  SDL_Color col{255, 255, 255, static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5)};
  if (const auto* r = dynamic_cast<const Rect*>(&o)) {
    col = color(r->fill, alpha);
    if (col.a == 0) return;
  } else if (const auto* img = dynamic_cast<const Image*>(&o)) {
    tex = texture(img->file(), img->mask(), texScale);
    if (!tex) return;
  } else if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
    tex = texture(sp->sheet(), "", 1);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    int cols = std::max(1, tw / std::max(1, sp->cellW()));
    int idx = sp->frame() - 1;
    int cx = (idx % cols) * sp->cellW(), cy = (idx / cols) * sp->cellH();
    u0 = static_cast<float>(cx) / static_cast<float>(tw);
    v0 = static_cast<float>(cy) / static_cast<float>(th);
    u1 = static_cast<float>(cx + sp->cellW()) / static_cast<float>(tw);
    v1 = static_cast<float>(cy + sp->cellH()) / static_cast<float>(th);
  } else {
    return;
  }
  SDL_Vertex v[4] = {vertex(world, b.xMin, b.yMin, col, u0, v0), vertex(world, b.xMax, b.yMin, col, u1, v0),
                     vertex(world, b.xMax, b.yMax, col, u1, v1), vertex(world, b.xMin, b.yMax, col, u0, v1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

void Renderer::draw(const GroupPtr& stage) {
  if (window_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  // The bars beside a stage kept in shape.
  SDL_SetRenderDrawColor(renderer_, 14, 16, 22, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  const Viewport v = fitStage(outW_, outH_, stretch_);
  // What lies off the stage (a potato above it) is not drawn on the bars.
  SDL_Rect clip{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                static_cast<int>(std::lround(kStageWidth * v.scaleX)),
                static_cast<int>(std::lround(kStageHeight * v.scaleY))};
  SDL_RenderSetClipRect(renderer_, &clip);
  Affine toOutput;
  toOutput.a = v.scaleX;
  toOutput.d = v.scaleY;
  toOutput.tx = v.x;
  toOutput.ty = v.y;
  double texScale = std::min(toOutput.a, toOutput.d);
  drawObject(*stage, toOutput, 1.0, texScale);
}

void Renderer::present() {
  if (window_) SDL_RenderPresent(renderer_);
}

bool Renderer::savePng(const std::string& path) {
  if (!surface_) return false;
  return IMG_SavePNG(surface_, path.c_str()) == 0;
}

void Renderer::windowToStage(double wx, double wy, double& sx, double& sy) const {
  int w = outW_, h = outH_;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  fitStage(w, h, stretch_).toStage(wx, wy, sx, sy);
}

WindowGeometry Renderer::geometry() const {
  WindowGeometry g = windowed_;
  if (window_) g.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return g;
}

void Renderer::noteWindowChange() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  windowed_.x = x;
  windowed_.y = y;
}

void Renderer::switchFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) noteWindowChange();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine
