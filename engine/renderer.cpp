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

std::unique_ptr<Renderer> Renderer::window(const std::string& title, bool fullscreen) {
  auto r = std::unique_ptr<Renderer>(new Renderer());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, flags);
  if (!r->window_) throw FatalError(std::string("cannot open a window: ") + SDL_GetError());
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) throw FatalError(std::string("cannot make a renderer: ") + SDL_GetError());
  return r;
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (layer_) SDL_DestroyTexture(layer_);
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

SDL_Texture* Renderer::texture(const std::string& file, const std::string& mask, double scale) {
  key_.assign(file).append(scale >= 2 ? "|2|" : "|1|").append(mask);
  auto it = textures_.find(key_);
  if (it != textures_.end()) return it->second;
  const std::string key = key_;
  const std::string path = assetPathForScale(file, scale);
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = IMG_Load(path.c_str())) {
    if (!mask.empty()) {
      if (SDL_Surface* m = IMG_Load(assetPath(mask).c_str())) {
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

namespace {
// An object joins the layer once it has stood as it is for this many
// frames: whatever a tween moves stays out of it while it moves.
constexpr int kStillFrames = 2;

// Moving bodies and animations are drawn every frame.
bool fixedKind(const DisplayObject& o) {
  if (dynamic_cast<const Sprite*>(&o)) return false;
  return !o.body() || o.body()->type() == BodyType::Static;
}
}  // namespace

bool Renderer::DrawItem::operator==(const DrawItem& o) const {
  return object == o.object && alpha == o.alpha && fixed == o.fixed && world.a == o.world.a && world.b == o.world.b &&
         world.c == o.world.c && world.d == o.world.d && world.tx == o.world.tx && world.ty == o.world.ty &&
         width == o.width && height == o.height && ref == o.ref && fill.r == o.fill.r && fill.g == o.fill.g &&
         fill.b == o.fill.b && fill.a == o.fill.a && mask == o.mask;
}

void Renderer::collect(const DisplayObject& o, const Affine& parent, double alpha) {
  if (!o.visible() || !o.alive()) return;
  alpha *= o.alpha();
  if (alpha <= 0.0) return;
  Affine world = o.localTransform().then(parent);
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) collect(*c, world, alpha);
    return;
  }
  DrawItem item{&o, world, alpha, fixedKind(o), o.width(), o.height(), o.refPoint()};
  if (const auto* r = dynamic_cast<const Rect*>(&o)) item.fill = r->fill;
  if (const auto* c = dynamic_cast<const Circle*>(&o)) item.fill = c->fill;
  if (const auto* img = dynamic_cast<const Image*>(&o); img && !img->mask().empty())
    item.mask = std::hash<std::string>{}(img->mask());
  items_.push_back(item);
}

void Renderer::drawItem(const DrawItem& item, double texScale) {
  const DisplayObject& o = *item.object;
  const Affine& world = item.world;
  const double alpha = item.alpha;
  Bounds b = o.localBounds();
  if (const auto* c = dynamic_cast<const Circle*>(&o)) {
    SDL_Color col = color(c->fill, alpha);
    if (col.a == 0) return;
    circle_.clear();
    const double r = c->radius();
    for (int i = 0; i < kCircleSegments; ++i) {
      double a0 = 2 * M_PI * i / kCircleSegments, a1 = 2 * M_PI * (i + 1) / kCircleSegments;
      circle_.push_back(vertex(world, 0, 0, col));
      circle_.push_back(vertex(world, r * std::cos(a0), r * std::sin(a0), col));
      circle_.push_back(vertex(world, r * std::cos(a1), r * std::sin(a1), col));
    }
    SDL_RenderGeometry(renderer_, nullptr, circle_.data(), static_cast<int>(circle_.size()), nullptr, 0);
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

size_t Renderer::layerItems(double texScale) {
  // How long each item has stood as it is: items are matched by their place
  // in the drawing order, so anything inserted beneath counts as a change.
  stillFor_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const bool same = i < previous_.size() && items_[i] == previous_[i];
    stillFor_[i] = same ? std::min(stillFor_[i] + 1, kStillFrames) : 0;
  }
  if (!staticLayer_) return 0;
  size_t settled = 0;
  while (settled < items_.size() && items_[settled].fixed && stillFor_[settled] >= kStillFrames) ++settled;
  // The layer as it is serves while its items are still the bottom ones,
  // each as it was; it grows when more have settled on top of it.
  size_t kept = layered_.size() <= items_.size() ? layered_.size() : 0;
  for (size_t i = 0; i < kept; ++i)
    if (!(items_[i] == layered_[i]) || stillFor_[i] == 0) {
      kept = 0;
      break;
    }
  if (kept == 0) layered_.clear();
  if (settled > kept) {
    redrawLayer(settled, texScale);
    return layer_ ? settled : 0;
  }
  return kept;
}

void Renderer::redrawLayer(size_t count, double texScale) {
  if (!layer_ || layerW_ != outW_ || layerH_ != outH_) {
    if (layer_) SDL_DestroyTexture(layer_);
    // The output's own pixel format, so that blending into the layer rounds
    // as blending into the output does; copied one to one, unfiltered.
    const Uint32 format = surface_ ? surface_->format->format : SDL_GetWindowPixelFormat(window_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
    layerW_ = outW_, layerH_ = outH_;
    if (!layer_) return;
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
  }
  SDL_SetRenderTarget(renderer_, layer_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (size_t i = 0; i < count; ++i) drawItem(items_[i], texScale);
  SDL_SetRenderTarget(renderer_, nullptr);
  layered_.assign(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Renderer::draw(const GroupPtr& stage) {
  if (window_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Affine toOutput;
  toOutput.a = outW_ / kStageWidth;
  toOutput.d = outH_ / kStageHeight;
  double texScale = std::min(toOutput.a, toOutput.d);
  drawStage(*stage, toOutput, texScale);
}

void Renderer::drawStage(const DisplayObject& stage, const Affine& toOutput, double texScale) {
  previous_.swap(items_);
  items_.clear();
  collect(stage, toOutput, 1.0);
  const size_t layered = layerItems(texScale);
  if (layered > 0) SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
  for (size_t i = layered; i < items_.size(); ++i) drawItem(items_[i], texScale);
}

void Renderer::setStaticLayer(bool on) {
  staticLayer_ = on;
  layered_.clear();
}

void Renderer::preloadTree(const DisplayObject& o, double texScale, int& loaded) {
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) preloadTree(*c, texScale, loaded);
    return;
  }
  const size_t before = textures_.size();
  if (const auto* img = dynamic_cast<const Image*>(&o)) texture(img->file(), img->mask(), texScale);
  if (const auto* sp = dynamic_cast<const Sprite*>(&o)) texture(sp->sheet(), "", 1);
  loaded += static_cast<int>(textures_.size() - before);
}

int Renderer::preload(const GroupPtr& stage) {
  if (window_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  const double texScale = std::min(outW_ / kStageWidth, outH_ / kStageHeight);
  int loaded = 0;
  preloadTree(*stage, texScale, loaded);
  return loaded;
}

std::string Renderer::pixels() const {
  if (!surface_) return {};
  std::string out;
  const auto* p = static_cast<const char*>(surface_->pixels);
  for (int y = 0; y < surface_->h; ++y) out.append(p + y * surface_->pitch, static_cast<size_t>(surface_->w) * 4);
  return out;
}

void Renderer::present() {
  if (window_) SDL_RenderPresent(renderer_);
}

bool Renderer::savePng(const std::string& path) {
  if (!surface_) return false;
  return IMG_SavePNG(surface_, path.c_str()) == 0;
}

void Renderer::windowToStage(double wx, double wy, double& sx, double& sy) const {
  int w = 1, h = 1;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  sx = wx * kStageWidth / std::max(1, w);
  sy = wy * kStageHeight / std::max(1, h);
}

}  // namespace engine
