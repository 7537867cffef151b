#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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
  // The layout SDL's software blitters blend fastest.
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, r->outW_, r->outH_, 32, SDL_PIXELFORMAT_ARGB8888);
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

Renderer::Renderer() = default;

Renderer::~Renderer() {
  for (auto& [k, c] : cells_) {
    if (c.texture) SDL_DestroyTexture(c.texture);
    if (c.faded) SDL_DestroyTexture(c.faded);
  }
  for (auto& [k, sheet] : sheets_) SDL_FreeSurface(sheet);
  if (layer_) SDL_DestroyTexture(layer_);
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

unsigned Renderer::pictureFormat() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return 0;
  const Uint32 output = surface_ ? surface_->format->format : SDL_GetWindowPixelFormat(window_);
  if (SDL_ISPIXELFORMAT_ALPHA(output) && SDL_BITSPERPIXEL(output) == 32) return output;
  if (output == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_ARGB8888;
  if (output == SDL_PIXELFORMAT_BGR888) return SDL_PIXELFORMAT_ABGR8888;
  return 0;
}

SDL_Texture* Renderer::createTexture(SDL_Surface* image) {
  // In software the pictures are kept in the output's own pixel layout,
  // with alpha: blending one layout into the same is the blitters' fast path.
  if (const Uint32 format = pictureFormat()) {
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, format, 0)) {
      SDL_Texture* tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
      if (tex) SDL_UpdateTexture(tex, nullptr, converted->pixels, converted->pitch);
      SDL_FreeSurface(converted);
      if (tex) return tex;
    }
  }
  return SDL_CreateTextureFromSurface(renderer_, image);
}

SDL_Surface* Renderer::sheetPixels(const std::string& sheet) {
  auto it = sheets_.find(sheet);
  if (it != sheets_.end()) return it->second;
  SDL_Surface* pixels = nullptr;
  if (SDL_Surface* loaded = loadImage(assetPath(sheet))) {
    pixels = SDL_ConvertSurfaceFormat(loaded, pictureFormat(), 0);
    SDL_FreeSurface(loaded);
  }
  sheets_[sheet] = pixels;
  return pixels;
}

Renderer::Cell& Renderer::scaledCell(const std::string& sheet, int cellX, int cellY, int cellW, int cellH, int w,
                                     int h) {
  key_.assign(sheet);
  for (int v : {cellX, cellY, cellW, cellH, w, h}) key_.append("|").append(std::to_string(v));
  auto it = cells_.find(key_);
  if (it != cells_.end()) return it->second;
  Cell& cell = cells_[key_];
  const Uint32 format = pictureFormat();
  SDL_Surface* source = sheetPixels(sheet);
  if (!source || w <= 0 || h <= 0) return cell;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  if (!scaled) return cell;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect from{cellX, cellY, cellW, cellH};
  SDL_BlitScaled(source, &from, scaled, nullptr);
  // The visible part: the rows and columns with any alpha.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  const SDL_PixelFormat* pf = scaled->format;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(scaled->pixels) + y * scaled->pitch);
    for (int x = 0; x < w; ++x)
      if (row[x] & pf->Amask) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x1 >= 0) {
    cell = Cell{SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, x1 - x0 + 1, y1 - y0 + 1), x0, y0,
                x1 - x0 + 1, y1 - y0 + 1};
    if (cell.texture) {
      const auto* first = static_cast<const Uint8*>(scaled->pixels) + y0 * scaled->pitch + x0 * 4;
      SDL_UpdateTexture(cell.texture, nullptr, first, scaled->pitch);
      SDL_SetTextureBlendMode(cell.texture, SDL_BLENDMODE_BLEND);
      cell.pixels.resize(static_cast<size_t>(cell.w) * static_cast<size_t>(cell.h));
      for (int y = 0; y < cell.h; ++y)
        std::memcpy(&cell.pixels[static_cast<size_t>(y) * static_cast<size_t>(cell.w)], first + y * scaled->pitch,
                    static_cast<size_t>(cell.w) * 4);
    }
  }
  SDL_FreeSurface(scaled);
  return cell;
}

SDL_Texture* Renderer::fadedCell(Cell& cell, int alpha) {
  if (!cell.faded) {
    cell.faded = SDL_CreateTexture(renderer_, pictureFormat(), SDL_TEXTUREACCESS_STATIC, cell.w, cell.h);
    if (!cell.faded) return nullptr;
    SDL_SetTextureBlendMode(cell.faded, SDL_BLENDMODE_BLEND);
  }
  if (cell.fadedTo != alpha) {
    int bpp = 0;
    Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
    SDL_PixelFormatEnumToMasks(pictureFormat(), &bpp, &rmask, &gmask, &bmask, &amask);
    if (amask == 0) return nullptr;
    int shift = 0;
    while (!((amask >> shift) & 1u)) ++shift;
    fading_.resize(cell.pixels.size());
    for (size_t i = 0; i < cell.pixels.size(); ++i) {
      const Uint32 p = cell.pixels[i];
      const Uint32 a = ((p & amask) >> shift) * static_cast<Uint32>(alpha) / 255;
      fading_[i] = (p & ~amask) | (a << shift);
    }
    SDL_UpdateTexture(cell.faded, nullptr, fading_.data(), cell.w * 4);
    cell.fadedTo = alpha;
  }
  return cell.faded;
}

SDL_Texture* Renderer::texture(const std::string& file, const std::string& mask, double scale) {
  key_.assign(file).append(scale >= 2 ? "|2|" : "|1|").append(mask);
  auto it = textures_.find(key_);
  if (it != textures_.end()) return it->second;
  const std::string key = key_;
  const std::string path = assetPathForScale(file, scale);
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
    tex = createTexture(s);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  textures_[key] = tex;
  return tex;
}

namespace {
// Upright and unflipped, or turned so little that no corner of the
// object's rectangle moves by half a pixel on the output.
bool nearlyUpright(const Affine& t, const Bounds& b) {
  if (t.a <= 0 || t.d <= 0) return false;
  if (t.b == 0 && t.c == 0) return true;
  const double half = std::max(b.width() * std::hypot(t.a, t.b), b.height() * std::hypot(t.c, t.d)) / 2;
  const double turn = std::max(std::abs(t.b) / std::hypot(t.a, t.b), std::abs(t.c) / std::hypot(t.c, t.d));
  return turn * half * 2 < 0.5;
}
}  // namespace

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
  SDL_Surface* sheet = nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  SDL_Color col{255, 255, 255, static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5)};
  if (const auto* r = dynamic_cast<const Rect*>(&o)) {
    col = color(r->fill, alpha);
    if (col.a == 0) return;
  } else if (const auto* img = dynamic_cast<const Image*>(&o)) {
    tex = texture(img->file(), img->mask(), texScale);
    if (!tex) return;
  } else if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
    // In software a sprite is drawn from its sheet's pixels, cut into cells.
    sheet = pictureFormat() != 0 ? sheetPixels(sp->sheet()) : nullptr;
    if (!sheet) tex = texture(sp->sheet(), "", 1);
    if (!sheet && !tex) return;
    int tw = 0, th = 0;
    if (sheet)
      tw = sheet->w, th = sheet->h;
    else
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
  // Upright and unflipped, a rectangle or picture is a plain blit, which
  // the software renderer does many times faster than two triangles. So is
  // one turned so little that none of its corners moves by half a pixel
  // (a figure at rest on uneven ground): it is drawn about its centre.
  if (nearlyUpright(world, b)) {
    double cx = 0, cy = 0;
    world.apply((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, cx, cy);
    const double sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
    const SDL_FRect dst{static_cast<float>(cx - sx * b.width() / 2), static_cast<float>(cy - sy * b.height() / 2),
                        static_cast<float>(sx * b.width()), static_cast<float>(sy * b.height())};
    if (!tex && !sheet) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    if (sheet) {
      const auto& sp = static_cast<const Sprite&>(o);
      Cell& cell = scaledCell(sp.sheet(), static_cast<int>(std::lround(u0 * sheet->w)),
                              static_cast<int>(std::lround(v0 * sheet->h)), sp.cellW(), sp.cellH(),
                              static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)));
      if (!cell.texture) return;
      const SDL_FRect part{dst.x + static_cast<float>(cell.x), dst.y + static_cast<float>(cell.y),
                           static_cast<float>(cell.w), static_cast<float>(cell.h)};
      SDL_Texture* shown = col.a == 255 ? cell.texture : fadedCell(cell, col.a);
      if (shown) SDL_RenderCopyF(renderer_, shown, nullptr, &part);
      return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
    return;
  }
  if (sheet) tex = texture(static_cast<const Sprite&>(o).sheet(), "", 1);
  if (tex) SDL_SetTextureAlphaMod(tex, 255);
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
  drawStage(*stage, toOutput, texScale);
}

void Renderer::preloadTree(const DisplayObject& o, double texScale, int& loaded) {
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) preloadTree(*c, texScale, loaded);
    return;
  }
  const size_t before = textures_.size();
  if (const auto* img = dynamic_cast<const Image*>(&o)) texture(img->file(), img->mask(), texScale);
  const size_t sheetsBefore = sheets_.size();
  if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
    if (pictureFormat() != 0)
      sheetPixels(sp->sheet());
    else
      texture(sp->sheet(), "", 1);
  }
  loaded += static_cast<int>(textures_.size() - before + sheets_.size() - sheetsBefore);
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
