/*
 * Puts a tree of stage objects on a window or an offscreen surface by one of two routes: the
 * software painter in soft_, or an SDL renderer with cached textures. The route is settled when
 * the object is made, and later calls branch on whether soft_ is set. draw drops outdated
 * pictures, reads the output's size, fits the stage into it and hands over to drawStage, which
 * comes back through drawItem for what it must paint. present shows the result, so it belongs
 * after draw or cover. Steps that spoil the last picture set wholeFrame_, which makes the next
 * drawStage paint everything.
 */
#include "engine/internal/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/internal/stroke_quads.h"
#include "engine/regular_file.h"

namespace engine {

namespace {
// Each segment spans 9 degrees, so the outline falls short of the true circle by at most about
// 0.3% of the radius: a third of a pixel at radius 100.
constexpr int kCircleSegments = 40;

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. Only
// the opacity takes alpha; a product under half a step becomes 0, which drawWithSdl uses to skip
// the object.
SDL_Color color(const Color& c, double alpha) {
  auto u8 = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  return SDL_Color{u8(c.r), u8(c.g), u8(c.b), u8(c.a * alpha)};
}

// The transform is applied here, so SDL receives plain output pixels. u and v are shares of the
// texture from 0 to 1 and do not matter where no texture is drawn.
SDL_Vertex vertex(const Affine& t, double x, double y, SDL_Color c, float u = 0, float v = 0) {
  double px, py;
  t.apply(x, y, px, py);
  return SDL_Vertex{SDL_FPoint{static_cast<float>(px), static_cast<float>(py)}, c, SDL_FPoint{u, v}};
}

// SDL's software renderer, or OpenGL drawn by the processor (Mesa's
// llvmpipe and softpipe where there is no graphics card): drawing all of
// every frame so costs a fifth of a core on the main menu, where the
// painter draws only what changed.
bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  // Six letters also match SDL's "opengles" and "opengles2". Other backends count as hardware, as
  // does one whose details cannot be read.
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time, so the program need not link to OpenGL. It answers for the current
  // context, so this must run while the renderer just created still exists.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string gl(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

SDL_Window* openWindow(const std::string& title, const WindowGeometry& g) {
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (g.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A geometry without a remembered place opens centred, each axis on its own.
  const int x = g.x.value_or(SDL_WINDOWPOS_CENTERED), y = g.y.value_or(SDL_WINDOWPOS_CENTERED);
  return SDL_CreateWindow(title.c_str(), x, y, g.width, g.height, flags);
}
}  // namespace

// Needs no window or SDL renderer: soft_ paints on surface_, which pixels and writePng read back.
// A scale below 1 counts as 1.
std::unique_ptr<Renderer> Renderer::offscreen(int scale) {
  auto r = std::unique_ptr<Renderer>(new Renderer());
  r->outW_ = static_cast<int>(kStageWidth) * std::max(1, scale);
  r->outH_ = static_cast<int>(kStageHeight) * std::max(1, scale);
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, r->outW_, r->outH_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) throw FatalError(std::string("cannot make an offscreen surface: ") + SDL_GetError());
  r->soft_ = std::make_unique<SoftPainter>();
  return r;
}

std::unique_ptr<Renderer> Renderer::window(const std::string& title, const WindowGeometry& g, bool stretch) {
  auto r = std::unique_ptr<Renderer>(new Renderer());
  r->stretch_ = stretch;
  r->window_ = openWindow(title, g);
  r->windowed_ = g;
  if (!r->window_) {
    // A remembered size or place the system will not give must not keep
    // the game from starting: the default window opens instead, and is
    // what the window file remembers next.
    console(std::string("warning: cannot open the remembered window (") + SDL_GetError() +
            "), opening the default one");
    r->windowed_ = WindowGeometry{};
    r->windowed_.fullscreen = g.fullscreen;
    r->window_ = openWindow(title, r->windowed_);
  }
  if (!r->window_) throw FatalError(std::string("cannot open a window: ") + SDL_GetError());
  // windowed_ keeps only the size and place outside full screen; geometry asks the window itself
  // whether it is full screen now.
  r->windowed_.fullscreen = false;
  SDL_SetWindowMinimumSize(r->window_, kMinWindowWidth, kMinWindowHeight);
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r->renderer_ && drawsInSoftware(r->renderer_)) {
    // SDL does not let a window have both a renderer and a window surface, so this one must go
    // before SDL_GetWindowSurface is called below.
    SDL_DestroyRenderer(r->renderer_);
    r->renderer_ = nullptr;
  }
  if (r->renderer_) return r;
  // Without a graphics card the painter draws on the window's own surface,
  // or SDL's software renderer does where the painter knows not its format.
  SDL_Surface* surface = SDL_GetWindowSurface(r->window_);
  if (surface && SoftPainter::supports(surface->format->format)) {
    r->soft_ = std::make_unique<SoftPainter>();
    return r;
  }
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) throw FatalError(std::string("cannot make a renderer: ") + SDL_GetError());
  return r;
}

Renderer::Renderer() = default;

// Textures belong to the renderer and the renderer to the window, so they go in that order. The
// painter goes first, as it was given the surface to draw on. This also cleans up when window or
// offscreen throws halfway.
Renderer::~Renderer() {
  soft_.reset();
  if (layer_) SDL_DestroyTexture(layer_);
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

SDL_Texture* Renderer::texture(const std::string& file, const std::string& mask, double scale) {
  // Pictures are cached in two sizes: a scale of 1.5 shares the "|1|" entry with 1.0, while 2 and
  // above use "|2|". key_ is a member so that lookups on every draw reuse its memory.
  key_.assign(file).append(scale >= 2 ? "|2|" : "|1|").append(mask);
  auto it = textures_.find(key_);
  if (it != textures_.end()) return it->second;
  const std::string key = key_;
  SDL_Surface* s = loadPicture(file, mask, scale);
  // SDL reads this hint when a texture is created, and redrawLayer sets it to "0" for the layer,
  // so it must be set again before each picture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(s);
  // A null texture is stored too: a failed creation is not tried again on every frame, only after
  // dropStalePictures empties the cache.
  textures_[key] = tex;
  return tex;
}

void Renderer::drawItem(const DrawItem& item, double texScale) {
  if (soft_)
    soft_->draw(item, texScale);
  else
    drawWithSdl(item, texScale);
}

// Items arrive flattened by collect, so no group reaches this. Lines and circles go out as bare
// triangles and return early; rectangles, images and sprites share the four-cornered path at the
// end.
void Renderer::drawWithSdl(const DrawItem& item, double texScale) {
  const DisplayObject& o = *item.object;
  const Affine& world = item.world;
  const double alpha = item.alpha;
  if (const auto* l = dynamic_cast<const Lines*>(&o)) {
    SDL_Color col = color(l->color, alpha);
    if (col.a == 0) return;
    // Leaves x, y pairs in quads_, four corners to a quad, already in output pixels; that is why
    // corner applies no transform.
    strokeQuads(*l, world, quads_);
    circle_.clear();
    auto corner = [&](size_t k) {
      return SDL_Vertex{SDL_FPoint{static_cast<float>(quads_[2 * k]), static_cast<float>(quads_[2 * k + 1])}, col,
                        SDL_FPoint{0, 0}};
    };
    // Two quads are 16 numbers, so 8 corners: q takes 0 and 4, and each quad becomes two
    // triangles, 12 vertices in all. With no quads the loop does not run.
    for (size_t q = 0; q + 3 < quads_.size() / 2; q += 4)
      for (size_t k : {q, q + 1, q + 2, q, q + 2, q + 3}) circle_.push_back(corner(k));
    SDL_RenderGeometry(renderer_, nullptr, circle_.data(), static_cast<int>(circle_.size()), nullptr, 0);
    return;
  }
  Bounds b = o.localBounds();
  if (const auto* c = dynamic_cast<const Circle*>(&o)) {
    SDL_Color col = color(c->fill, alpha);
    if (col.a == 0) return;
    circle_.clear();
    const double r = c->radius();
    // A fan of triangles around the object's own origin, 120 vertices in all. The last one ends at
    // the full turn, which closes the circle.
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
  // Vertex colours multiply the texture, so white leaves a picture's colours alone and only fades
  // it.
  SDL_Color col{255, 255, 255, static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5)};
  if (const auto* r = dynamic_cast<const Rect*>(&o)) {
    col = color(r->fill, alpha);
    if (col.a == 0) return;
  } else if (const auto* img = dynamic_cast<const Image*>(&o)) {
    tex = texture(img->file(), img->mask(), texScale);
  } else if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
    // Sheets are loaded at scale 1 whatever the output's size, because the cells are measured
    // below in the texture's own pixels.
    tex = texture(sp->sheet(), "", 1);
    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const int cols = std::max(1, tw / std::max(1, sp->cellW()));
    // Frames count from 1, row by row. On a sheet 256 by 128 with cells of 64 by 64 there are 4
    // columns: frame 6 gives idx 5, cx 64 and cy 64, so u runs from 0.25 to 0.5 and v from 0.5 to
    // 1.
    const int idx = sp->frame() - 1;
    const int cx = (idx % cols) * sp->cellW(), cy = (idx / cols) * sp->cellH();
    u0 = static_cast<float>(cx) / static_cast<float>(std::max(1, tw));
    v0 = static_cast<float>(cy) / static_cast<float>(std::max(1, th));
    u1 = static_cast<float>(cx + sp->cellW()) / static_cast<float>(std::max(1, tw));
    v1 = static_cast<float>(cy + sp->cellH()) / static_cast<float>(std::max(1, th));
  }
  // A picture without a texture is left out; drawn on, it would show as a plain white box.
  if (!tex && !dynamic_cast<const Rect*>(&o)) return;
  if (tex) SDL_SetTextureAlphaMod(tex, 255);
  SDL_Vertex v[4] = {vertex(world, b.xMin, b.yMin, col, u0, v0), vertex(world, b.xMax, b.yMin, col, u1, v0),
                     vertex(world, b.xMax, b.yMax, col, u1, v1), vertex(world, b.xMin, b.yMax, col, u0, v1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

// The window's surface is asked for on each use, since SDL makes the old one invalid when the
// window is resized. The result may be null, which callers check.
SDL_Surface* Renderer::output() { return surface_ ? surface_ : SDL_GetWindowSurface(window_); }

void Renderer::dropStalePictures() {
  if (pictureGeneration_ == pictureGeneration()) return;
  pictureGeneration_ = pictureGeneration();
  for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
  textures_.clear();
  // A fresh painter starts without the old pictures. It has no output yet, so draw must call
  // setOutput after this.
  if (soft_) soft_ = std::make_unique<SoftPainter>();
  // Without a kept layer and with layered_ empty, chooseLayer builds the layer anew in full
  // instead of patching one that shows old pictures.
  haveLayer_ = false;
  wholeFrame_ = true;
  previous_.clear();
  layered_.clear();
}

void Renderer::draw(const GroupPtr& stage) {
  dropStalePictures();
  if (soft_) {
    SDL_Surface* out = output();
    if (!out) return;
    if (soft_->setOutput(out)) wholeFrame_ = true;
    outW_ = out->w, outH_ = out->h;
  } else if (window_) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  }
  const Viewport v = fitStage(outW_, outH_, stretch_);
  // What lies off the stage (a potato above it) is not drawn on the bars.
  const SDL_Rect clip{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                      static_cast<int>(std::lround(kStageWidth * v.scaleX)),
                      static_cast<int>(std::lround(kStageHeight * v.scaleY))};
  // A moved or resized stage leaves old picture where bars now belong. clip_ is also what
  // redrawLayer and drawStage restore the clip from.
  if (clip_[0] != clip.x || clip_[1] != clip.y || clip_[2] != clip.w || clip_[3] != clip.h) wholeFrame_ = true;
  clip_[0] = clip.x, clip_[1] = clip.y, clip_[2] = clip.w, clip_[3] = clip.h;
  if (soft_ && !wholeFrame_) {
    soft_->clip(&clip);
  } else if (soft_) {
    soft_->clip(nullptr);
    // With an output of 1000 by 600 and a stage of 800 by 600 at x 100, the top and bottom bars
    // have no height, and the side bars cover x 0 to 100 and 900 to 1000. The clip is lifted
    // first, or it would keep the fills off the bars.
    const int right = clip.x + clip.w, bottom = clip.y + clip.h;
    const SDL_Rect bars[4] = {{0, 0, outW_, clip.y},
                              {0, bottom, outW_, outH_ - bottom},
                              {0, clip.y, clip.x, clip.h},
                              {right, clip.y, outW_ - right, clip.h}};
    for (const SDL_Rect& bar : bars) soft_->fill(&bar, kBarColor[0], kBarColor[1], kBarColor[2]);
    soft_->clip(&clip);
  }
  // Through SDL's renderer the bars are filled in drawStage, once it is
  // known that the frame is to be drawn at all.
  Affine toOutput;
  toOutput.a = v.scaleX;
  toOutput.d = v.scaleY;
  toOutput.tx = v.x;
  toOutput.ty = v.y;
  double texScale = std::min(toOutput.a, toOutput.d);
  drawStage(*stage, toOutput, texScale);
}

void Renderer::cover(const std::string& file) {
  if (soft_) {
    SDL_Surface* out = output();
    if (!out) return;
    soft_->setOutput(out);
    soft_->clip(nullptr);
    soft_->cover(file);
    wholeFrame_ = true;
    return;
  }
  SDL_Texture* tex = texture(file, "", outW_ / kStageWidth);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Copied without blending, so nothing of the earlier frame shows through. The texture is shared
  // through the cache, so blending is put back for later draws.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, tex, nullptr, nullptr);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // The stage drawn next is drawn all over this.
  unchanged_ = false;
  wholeFrame_ = true;
}

// Unlike collect, this also walks hidden objects, so one that appears later already has its
// picture. loaded grows only by what was not cached before.
void Renderer::preloadTree(const DisplayObject& o, double texScale, int& loaded) {
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) preloadTree(*c, texScale, loaded);
    return;
  }
  if (soft_) {
    loaded += soft_->preload(o, texScale);
    return;
  }
  const size_t before = textures_.size();
  if (const auto* img = dynamic_cast<const Image*>(&o)) texture(img->file(), img->mask(), texScale);
  if (const auto* sp = dynamic_cast<const Sprite*>(&o)) texture(sp->sheet(), "", 1);
  loaded += static_cast<int>(textures_.size() - before);
}

// Reads the output's size itself, because it may run before the first draw. The caller uses the
// count to tell whether time went into loading.
int Renderer::preload(const GroupPtr& stage, const std::vector<std::string>& sheets) {
  if (soft_) {
    if (SDL_Surface* out = output()) outW_ = out->w, outH_ = out->h;
  } else if (window_) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  }
  const double texScale = std::min(outW_ / kStageWidth, outH_ / kStageHeight);
  int loaded = 0;
  preloadTree(*stage, texScale, loaded);
  for (const std::string& sheet : sheets) {
    if (soft_) {
      loaded += soft_->preloadSheet(sheet);
    } else {
      const size_t before = textures_.size();
      texture(sheet, "", 1);
      loaded += static_cast<int>(textures_.size() - before);
    }
  }
  return loaded;
}

std::string Renderer::pixels() const {
  if (!surface_) return {};
  std::string out;
  const auto* p = static_cast<const char*>(surface_->pixels);
  // Rows are copied one by one to leave out any padding between them: pitch may exceed the 4 bytes
  // per pixel that a row needs.
  for (int y = 0; y < surface_->h; ++y) out.append(p + y * surface_->pitch, static_cast<size_t>(surface_->w) * 4);
  return out;
}

void Renderer::present() {
  if (!window_) return;
  if (!soft_) {
    // After a present SDL's back buffer is no longer valid, so showing it again without drawing
    // could put anything on the screen.
    if (unchanged_) return;
    SDL_RenderPresent(renderer_);
    return;
  }
  // Only what was drawn again goes to the screen.
  soft_->damageRects(shown_);
  if (!shown_.empty()) SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
}

// The PNG is encoded in memory and reaches path only once complete, so a failed encoding leaves an
// existing file as it was. An error comes back as text.
std::optional<std::string> Renderer::writePng(const std::string& path) {
  if (!surface_) return "nothing was drawn";
  std::string png;
  SDL_RWops* out = SDL_AllocRW();
  if (!out) return std::string(SDL_GetError());
  // SDL takes plain function pointers, so the callbacks can capture nothing and find the string
  // through this field.
  out->hidden.unknown.data1 = &png;
  out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not bytes; a smaller number would mean failure.
    return count;
  };
  out->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    // Only where the end is: the PNG is written from start to end.
    if (offset != 0 || whence == RW_SEEK_SET) return -1;
    return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
  };
  out->close = [](SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  };
  if (IMG_SavePNG_RW(surface_, out, 1) != 0) return std::string(SDL_GetError());
  return replaceFile(path, png);
}

// Events come in window units, which differ from output pixels on high-density screens. In a
// window 800 wide with 1600 output pixels, x 400 is the middle; measured against the output it
// would land at a quarter.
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
  // These states have sizes of their own, and storing them would lose the size and place to go
  // back to.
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
  // Must come before the switch: once the window is full screen, noteWindowChange returns without
  // storing anything.
  if (!full) noteWindowChange();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine
