/*
 * Draws display objects in software with pixman, onto an SDL surface or onto a layer of the same
 * size and format. setOutput has to come first; draw then sends each item to target_, which is the
 * output except between beginLayer and endLayer. Loaded pictures are kept, and from them come
 * scaled and turned copies, held in a cache with a byte budget, so that a repeated draw is a plain
 * composite. Separately, a damage region gathers the boxes that changed, and can clip the output
 * or be listed as rectangles.
 */
#include "engine/internal/soft_painter.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/internal/stroke_quads.h"
#include "engine/sprite.h"

namespace engine {

namespace {
// Copies beyond this many bytes are dropped, those used longest ago first,
// and made again when they are needed: a picture tweened through many
// sizes or turned through every degree does not pile up. A level's wheels
// turned at twice the stage's size take about a quarter of it.
constexpr size_t kCopyBudget = 64u << 20;
// Solid colours and discs kept: a few dozen are in use at a time.
constexpr size_t kKeptShapes = 256;
// A circle wider than this is filled as a polygon rather than from a disc
// made for it.
constexpr double kLargestDisc = 128;
// The polygon lies slightly inside the true circle: at a radius of 400 pixels its sides stray by
// at most about half a pixel.
constexpr int kCircleSegments = 64;

// Zero means that the format cannot be drawn on, which is what supports tests. Each format listed
// has 32 bits a pixel, and code that steps through pixels by four bytes relies on that.
pixman_format_code_t pixmanFormat(Uint32 sdl) {
  switch (sdl) {
    case SDL_PIXELFORMAT_ARGB8888: return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_RGB888: return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_ABGR8888: return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_BGR888: return PIXMAN_x8b8g8r8;
    default: return static_cast<pixman_format_code_t>(0);
  }
}

// Gives ARGB with each colour channel already multiplied by alpha, as pixman's operators expect.
// White at half strength becomes alpha 128, and each channel (255 * 128 + 127) / 255 = 128. An
// alpha of 0 tells the callers that there is nothing to draw.
Uint32 premultiplied(const Color& c, double alpha) {
  auto u8 = [](double v) { return static_cast<Uint32>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  const Uint32 a = u8(c.a * alpha);
  auto channel = [a](Uint32 v) { return (v * a + 127) / 255; };
  return a << 24 | channel(u8(c.r)) << 16 | channel(u8(c.g)) << 8 | channel(u8(c.b));
}

pixman_color_t pixmanColor(Uint32 argb) {
  // Multiplying by 257 spreads 8 bits evenly over 16, so 0 stays 0 and 255 becomes 65535.
  auto wide = [](Uint32 v) { return static_cast<uint16_t>((v & 255) * 257); };
  return pixman_color_t{wide(argb >> 16), wide(argb >> 8), wide(argb), wide(argb >> 24)};
}

// A picture in memory, premultiplied: without alpha when nothing in it
// shows through.
pixman_image_t* fromSurface(SDL_Surface* argb) {
  // One pixel that is not fully opaque settles the question, so both loops stop there. A picture
  // without alpha also spares visiblePart its scan.
  bool opaque = true;
  for (int y = 0; y < argb->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w && opaque; ++x) opaque = (row[x] >> 24) == 255;
  }
  pixman_image_t* image =
      pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, argb->w, argb->h, nullptr, 0);
  if (!image) return nullptr;
  auto* out = reinterpret_cast<Uint8*>(pixman_image_get_data(image));
  const int stride = pixman_image_get_stride(image);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    auto* o = reinterpret_cast<Uint32*>(out + y * stride);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 p = row[x], a = p >> 24;
      auto channel = [a](Uint32 v) { return (v * a + 127) / 255; };
      o[x] = a == 255 ? p : a << 24 | channel((p >> 16) & 255) << 16 | channel((p >> 8) & 255) << 8 | channel(p & 255);
    }
  }
  return image;
}

// The part of a picture where anything shows, or the picture itself when
// that is all of it; null when nothing shows. Takes the picture over.
pixman_image_t* visiblePart(pixman_image_t* full, int& x0, int& y0, int& w, int& h) {
  const int fw = pixman_image_get_width(full), fh = pixman_image_get_height(full);
  const pixman_format_code_t format = pixman_image_get_format(full);
  int x1 = fw - 1, y1 = fh - 1;
  x0 = 0, y0 = 0;
  if (PIXMAN_FORMAT_A(format) > 0) {
    // The bounds start inside out, so the first visible pixel sets all four of them. If none is
    // found x1 stays -1, which is the sign below that nothing shows.
    x0 = fw, y0 = fh, x1 = -1, y1 = -1;
    const auto* bits = reinterpret_cast<const Uint8*>(pixman_image_get_data(full));
    const int stride = pixman_image_get_stride(full);
    for (int y = 0; y < fh; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(bits + y * stride);
      for (int x = 0; x < fw; ++x)
        if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (x1 < 0) {
    pixman_image_unref(full);
    w = h = 0;
    return nullptr;
  }
  if (w == fw && h == fh) return full;
  pixman_image_t* part = pixman_image_create_bits(format, w, h, nullptr, 0);
  if (part) pixman_image_composite32(PIXMAN_OP_SRC, full, nullptr, part, x0, y0, 0, 0, 0, 0, w, h);
  pixman_image_unref(full);
  return part;
}

// The matrix leads from destination pixels to source pixels, the direction in which pixman
// samples. It stays on the image after the call, so callers reset it once they have composited.
void setTransform(pixman_image_t* image, const Affine& toSource) {
  pixman_f_transform_t f{};
  f.m[0][0] = toSource.a, f.m[0][1] = toSource.c, f.m[0][2] = toSource.tx;
  f.m[1][0] = toSource.b, f.m[1][1] = toSource.d, f.m[1][2] = toSource.ty;
  f.m[2][2] = 1;
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(image, &t);
}

// Upright and unflipped, or turned so little that no corner of the
// object's rectangle moves by half a pixel on the output.
bool nearlyUpright(const Affine& t, const Bounds& b) {
  // A flip makes one of these negative, and so does a turn beyond 90 degrees; both are left to the
  // other ways of drawing. Passing this test also means that the lengths divided by below are not
  // zero.
  if (t.a <= 0 || t.d <= 0) return false;
  if (t.b == 0 && t.c == 0) return true;
  // The longer side in output pixels, times the sine of the larger tilt, must stay under half a
  // pixel. For a side of 100 pixels the sine must be below 0.005, a turn of less than about 0.3
  // degrees.
  const double half = std::max(b.width() * std::hypot(t.a, t.b), b.height() * std::hypot(t.c, t.d)) / 2;
  const double turn = std::max(std::abs(t.b) / std::hypot(t.a, t.b), std::abs(t.c) / std::hypot(t.c, t.d));
  return turn * half * 2 < 0.5;
}

// Where an upright object lands, in whole pixels: about its centre, at its
// size on the output.
SDL_Rect uprightRect(const Affine& world, const Bounds& b) {
  double cx = 0, cy = 0;
  world.apply((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, cx, cy);
  // The size is rounded apart from the position, so an object that only moves keeps the same size
  // and finds its scaled copy again. With a width of 10 and a centre at 20.3, the left edge is
  // 15.3, rounded to 15.
  const int w = static_cast<int>(std::lround(std::hypot(world.a, world.b) * b.width()));
  const int h = static_cast<int>(std::lround(std::hypot(world.c, world.d) * b.height()));
  return SDL_Rect{static_cast<int>(std::lround(cx - w / 2.0)), static_cast<int>(std::lround(cy - h / 2.0)), w, h};
}

// Limits what is drawn on the image to the rectangle.
void clipTo(pixman_image_t* image, const SDL_Rect& r) {
  pixman_region32_t region;
  // The sizes are passed as unsigned numbers, so a negative one is raised to 0 first; otherwise it
  // would turn into a huge rectangle.
  pixman_region32_init_rect(&region, r.x, r.y, static_cast<unsigned>(std::max(0, r.w)),
                            static_cast<unsigned>(std::max(0, r.h)));
  // Pixman copies the region into the image, so the local one can be freed straight away.
  pixman_image_set_clip_region32(image, &region);
  pixman_region32_fini(&region);
}

void release(pixman_image_t*& image) {
  if (image) pixman_image_unref(image);
  image = nullptr;
}
}  // namespace

bool SoftPainter::supports(Uint32 sdlFormat) { return pixmanFormat(sdlFormat) != 0; }

// Ties pixman's init and fini calls to the life of an object, so that the damage region is freed
// with its owner.
struct SoftPainter::Region {
  pixman_region32_t r;
  Region() { pixman_region32_init(&r); }
  ~Region() { pixman_region32_fini(&r); }
};

SoftPainter::SoftPainter() : damage_(std::make_unique<Region>()) {}

SoftPainter::~SoftPainter() {
  dropCopies();
  // Views borrow the pixels of the pictures they were cut from, so they are released before those
  // pictures.
  for (auto& [k, v] : views_) release(v);
  for (auto& [k, p] : pictures_) release(p.image);
  for (auto& [k, s] : solids_) release(s);
  for (auto& f : fades_) release(f);
  for (auto& [k, d] : discs_) release(d);
  release(layer_);
  release(output_);
}

// Returns true when a new output was set up, and false when the surface, its pixels and its size
// are as before. The pixel pointer is compared as well, since the same surface can come back with
// other memory.
bool SoftPainter::setOutput(SDL_Surface* surface) {
  if (output_ && surface == surface_ && surface->pixels == pixels_ && surface->w == outW_ && surface->h == outH_)
    return false;
  release(output_);
  surface_ = surface;
  pixels_ = surface->pixels;
  outW_ = surface->w, outH_ = surface->h;
  // The image wraps the surface's own memory, so drawing changes the surface directly and the
  // surface has to outlive its use here.
  output_ = pixman_image_create_bits(pixmanFormat(surface->format->format), outW_, outH_,
                                     static_cast<uint32_t*>(surface->pixels), surface->pitch);
  if (!output_)
    throw FatalError("cannot draw on a surface of " + std::to_string(outW_) + " x " + std::to_string(outH_));
  target_ = output_;
  return true;
}

// Replaces the pixels of the area, or of the whole output when area is null. It writes to the
// output even while a layer is the target, and the output's clip still applies.
void SoftPainter::fill(const SDL_Rect* area, Uint8 r, Uint8 g, Uint8 b) {
  const SDL_Rect all{0, 0, outW_, outH_};
  const SDL_Rect& a = area ? *area : all;
  if (a.w > 0 && a.h > 0)
    pixman_image_composite32(PIXMAN_OP_SRC, solid(0xff000000u | Uint32{r} << 16 | Uint32{g} << 8 | b), nullptr, output_,
                             0, 0, 0, 0, a.x, a.y, a.w, a.h);
}

void SoftPainter::clip(const SDL_Rect* area) {
  if (area)
    clipTo(output_, *area);
  else
    pixman_image_set_clip_region32(output_, nullptr);
}

// Sends later draws to the layer, limited to the area. The result is false when the layer had to
// be made anew, so that the caller knows its earlier contents are gone.
bool SoftPainter::beginLayer(const SDL_Rect* area, bool clear) {
  bool kept = true;
  const pixman_format_code_t format = pixmanFormat(surface_->format->format);
  if (layer_ && (pixman_image_get_width(layer_) != outW_ || pixman_image_get_height(layer_) != outH_ ||
                 pixman_image_get_format(layer_) != format))
    release(layer_);
  if (!layer_) {
    // The output's own format, so that the copy is a plain one.
    layer_ = pixman_image_create_bits(format, outW_, outH_, nullptr, 0);
    if (!layer_) throw FatalError("cannot make the layer of " + std::to_string(outW_) + " x " + std::to_string(outH_));
    // A new layer holds nothing worth keeping, so the whole of it is cleared, whatever area and
    // clear asked for.
    area = nullptr;
    clear = true;
    kept = false;
  }
  const SDL_Rect all{0, 0, outW_, outH_};
  const SDL_Rect& a = area ? *area : all;
  clipTo(layer_, a);
  if (clear)
    pixman_image_composite32(PIXMAN_OP_SRC, solid(0xff000000u), nullptr, layer_, 0, 0, 0, 0, a.x, a.y, a.w, a.h);
  target_ = layer_;
  return kept;
}

void SoftPainter::endLayer() {
  // The clip would otherwise outlast the drawing it was set for.
  pixman_image_set_clip_region32(layer_, nullptr);
  target_ = output_;
}

// Copies the whole layer, but only pixels inside the output's current clip change. Without a layer
// it does nothing.
void SoftPainter::copyLayer() {
  if (layer_) pixman_image_composite32(PIXMAN_OP_SRC, layer_, nullptr, output_, 0, 0, 0, 0, 0, 0, outW_, outH_);
}

void SoftPainter::cover(const std::string& file) {
  // A cell of zero size stands for the whole picture, stretched here to the output's full width
  // and height. Only its visible part is stored, hence the offset when it is composited.
  const Picture& p = scaled(picture(file, "", outW_ / kStageWidth), 0, 0, 0, 0, outW_, outH_);
  if (p.image) pixman_image_composite32(PIXMAN_OP_SRC, p.image, nullptr, output_, 0, 0, 0, 0, p.x, p.y, p.w, p.h);
}

// Finds or loads a picture. Scales count as two classes in the key, 2 and above or below 2, so a
// request at 1.5 gets the picture that was loaded at 1. Entries stay until the painter is
// destroyed, which the keys made from image addresses depend on.
SoftPainter::Picture& SoftPainter::picture(const std::string& file, const std::string& mask, double texScale) {
  key_.assign(file).append(texScale >= 2 ? "|2|" : "|1|").append(mask);
  auto it = pictures_.find(key_);
  if (it != pictures_.end()) return it->second;
  Picture& p = pictures_[key_];
  SDL_Surface* s = loadPicture(file, mask, texScale);
  p.image = fromSurface(s);
  p.w = s->w, p.h = s->h;
  // The pixels were copied by fromSurface, so the surface is no longer needed.
  SDL_FreeSurface(s);
  return p;
}

SoftPainter::Picture& SoftPainter::sheet(const std::string& file) { return picture(file, "", 1); }

bool SoftPainter::CopyKey::operator==(const CopyKey& o) const {
  return from == o.from && x == o.x && y == o.y && w == o.w && h == o.h && outW == o.outW && outH == o.outH &&
         turn == o.turn;
}

// Mixes in the same fields that the comparison tests. A field added to one belongs in the other,
// or different copies would be taken for the same.
size_t SoftPainter::CopyKeyHash::operator()(const CopyKey& k) const {
  size_t h = std::hash<const void*>{}(k.from);
  for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.turn}) h = h * 1000003u ^ std::hash<int>{}(v);
  return h;
}

// Returns the cached copy for the key, or calls make and stores what it gives, an empty result
// included, so that an invisible picture is not worked out again each time. A later call may drop
// entries, so the returned reference is for use straight away.
template <typename Make>
const SoftPainter::Picture& SoftPainter::copy(const CopyKey& key, Make make) {
  auto it = copies_.find(key);
  if (it != copies_.end()) {
    // Splicing moves the list node without copying it, so the iterator kept in the entry stays
    // valid. The front of the list is the copy used last.
    recent_.splice(recent_.begin(), recent_, it->second.use);
    return it->second.picture;
  }
  // Room is made before the new copy exists, so the total can exceed the budget by that one copy
  // until the next miss. The copy just made is therefore never the one dropped.
  while (copiedBytes_ > kCopyBudget && !recent_.empty()) {
    auto last = copies_.find(recent_.back());
    copiedBytes_ -= static_cast<size_t>(last->second.picture.w) * static_cast<size_t>(last->second.picture.h) * 4;
    release(last->second.picture.image);
    copies_.erase(last);
    recent_.pop_back();
  }
  recent_.push_front(key);
  Copy& c = copies_[key];
  c.use = recent_.begin();
  c.picture = make();
  copiedBytes_ += static_cast<size_t>(c.picture.w) * static_cast<size_t>(c.picture.h) * 4;
  return c.picture;
}

const SoftPainter::Picture& SoftPainter::scaled(const Picture& source, int cellX, int cellY, int cellW, int cellH,
                                                int w, int h) {
  return copy(CopyKey{source.image, cellX, cellY, cellW, cellH, w, h, 0}, [&] {
    Picture p;
    if (!source.image || w <= 0 || h <= 0) return p;
    // Callers pass a cell width of 0 for the whole picture; the key was built before this and
    // keeps the 0.
    if (cellW <= 0) cellW = source.w, cellH = source.h;
    pixman_image_t* full = pixman_image_create_bits(pixman_image_get_format(source.image), w, h, nullptr, 0);
    if (!full) return p;
    // Each output pixel steps cellW / w source pixels: a cell of 32 drawn 64 wide advances by 0.5,
    // starting from the cell's corner.
    setTransform(source.image, Affine{static_cast<double>(cellW) / w, 0, 0, static_cast<double>(cellH) / h,
                                      static_cast<double>(cellX), static_cast<double>(cellY)});
    // Shrunk well below its size a picture averages what it covers.
    const bool shrinks = w * 2 < cellW || h * 2 < cellH;
    // A cell 100 wide is averaged at 49 pixels, while at 50 or more, if its height shrinks no
    // further, it is read with bilinear sampling.
    pixman_image_set_filter(source.image, shrinks ? PIXMAN_FILTER_GOOD : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Sampling past the picture's edge repeats the edge pixel; otherwise the border would blend
    // with transparency.
    pixman_image_set_repeat(source.image, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, full, 0, 0, 0, 0, 0, 0, w, h);
    // The source image is shared with draws that composite it as it is, so its transform and
    // repeat mode are put back.
    pixman_image_set_transform(source.image, nullptr);
    pixman_image_set_repeat(source.image, PIXMAN_REPEAT_NONE);
    p.image = visiblePart(full, p.x, p.y, p.w, p.h);
    return p;
  });
}

const SoftPainter::Picture& SoftPainter::turned(pixman_image_t* view, int cellW, int cellH, int w, int h, int degrees) {
  // The turn is stored as degrees plus one, because scaled copies use 0; a copy turned by 0
  // degrees thus has a key apart from theirs.
  return copy(CopyKey{view, 0, 0, cellW, cellH, w, h, degrees + 1}, [&] {
    Picture p;
    if (w <= 0 || h <= 0) return p;
    // Large enough for the picture turned any way, its centre on a corner
    // of the pixels.
    const int half = static_cast<int>(std::ceil(std::hypot(w, h) / 2)) + 1;
    // The copy has alpha even for an opaque picture, since the corners around a turned picture
    // must show through. For a picture of 30 by 40 the half diagonal is 25, so half is 26 and the
    // copy starts out 52 pixels square.
    pixman_image_t* full = pixman_image_create_bits(PIXMAN_a8r8g8b8, 2 * half, 2 * half, nullptr, 0);
    if (!full) return p;
    const double turn = degrees * M_PI / 180, cs = std::cos(turn), sn = std::sin(turn);
    // The cell is scaled and centred on the origin, turned there, and then moved to the middle of
    // the copy. Turning before centring would swing it round its corner.
    const Affine toCopy =
        Affine{static_cast<double>(w) / cellW, 0, 0, static_cast<double>(h) / cellH, -w / 2.0, -h / 2.0}.then(
            Affine{cs, sn, -sn, cs, static_cast<double>(half), static_cast<double>(half)});
    setTransform(view, toCopy.inverse());
    pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, full, 0, 0, 0, 0, 0, 0, 2 * half, 2 * half);
    pixman_image_set_transform(view, nullptr);
    p.image = visiblePart(full, p.x, p.y, p.w, p.h);
    // From here the offset counts from the picture's centre, so the caller only has to add the
    // point where the centre lands.
    p.x -= half, p.y -= half;
    return p;
  });
}

void SoftPainter::dropCopies() {
  for (auto& [k, c] : copies_) release(c.picture.image);
  copies_.clear();
  recent_.clear();
  copiedBytes_ = 0;
}

// Gives an image of one cell that shares the sheet's pixels instead of copying them, and so needs
// the sheet to stay alive. Views are kept by the sheet's address and the cell.
pixman_image_t* SoftPainter::cellView(const Picture& sheet, int cellX, int cellY, int cellW, int cellH) {
  key_.assign(std::to_string(reinterpret_cast<uintptr_t>(sheet.image)));
  for (int v : {cellX, cellY, cellW, cellH}) key_.append("|").append(std::to_string(v));
  auto it = views_.find(key_);
  if (it != views_.end()) return it->second;
  pixman_image_t*& view = views_[key_];
  // A cell reaching over the sheet's edge is cut to what is there: 32 wide at x = 96 on a sheet of
  // 100 leaves 4. With nothing left the stored view stays null, and the caller draws nothing.
  cellW = std::min(cellW, sheet.w - cellX), cellH = std::min(cellH, sheet.h - cellY);
  if (!sheet.image || cellW <= 0 || cellH <= 0 || cellX < 0 || cellY < 0) return view;
  const int stride = pixman_image_get_stride(sheet.image);
  // Keeping the sheet's stride lets each row of the view step over the rest of the sheet.
  auto* first = reinterpret_cast<Uint8*>(pixman_image_get_data(sheet.image)) + cellY * stride + cellX * 4;
  view = pixman_image_create_bits(pixman_image_get_format(sheet.image), cellW, cellH,
                                  reinterpret_cast<uint32_t*>(first), stride);
  return view;
}

pixman_image_t* SoftPainter::solid(Uint32 argb) {
  // A colour tweened through many shades does not pile them up.
  if (solids_.size() > kKeptShapes && !solids_.count(argb)) {
    for (auto& [k, v] : solids_) release(v);
    solids_.clear();
  }
  pixman_image_t*& s = solids_[argb];
  if (!s) {
    const pixman_color_t c = pixmanColor(argb);
    s = pixman_image_create_solid_fill(&c);
  }
  return s;
}

// Returns a mask that weakens a picture to the given alpha, or null at full strength, which pixman
// takes as no mask.
pixman_image_t* SoftPainter::fade(int alpha) {
  if (alpha >= 255) return nullptr;
  pixman_image_t*& f = fades_[static_cast<size_t>(std::max(0, alpha))];
  if (!f) {
    const pixman_color_t c = pixmanColor(static_cast<Uint32>(alpha) << 24);
    f = pixman_image_create_solid_fill(&c);
  }
  return f;
}

// Makes a coverage mask for a disc, with radius and position rounded to quarter pixels so that
// similar circles share one. A radius of 5 is 20 quarters, and its size is 10 + 2 = 12, leaving
// room for the offset and the soft edge.
pixman_image_t* SoftPainter::disc(double radius, int quarterX, int quarterY, int& size) {
  const int quarters = static_cast<int>(std::lround(radius * 4));
  size = static_cast<int>(std::ceil(quarters / 2.0)) + 2;
  // Both offsets lie between 0 and 3, so each combination has its own key: 20 quarters with
  // offsets 1 and 2 give (80 + 1) * 4 + 2 = 326.
  const int key = (quarters * 4 + quarterX) * 4 + quarterY;
  if (discs_.size() > kKeptShapes && !discs_.count(key)) {
    for (auto& [k, v] : discs_) release(v);
    discs_.clear();
  }
  pixman_image_t*& d = discs_[key];
  if (d) return d;
  d = pixman_image_create_bits(PIXMAN_a8, size, size, nullptr, 0);
  if (!d) return d;
  // How much of each pixel the disc covers, its edge a pixel wide.
  const double r = quarters / 4.0, cx = r + quarterX / 4.0, cy = r + quarterY / 4.0;
  auto* bits = reinterpret_cast<Uint8*>(pixman_image_get_data(d));
  const int stride = pixman_image_get_stride(d);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Coverage is 1 from half a pixel inside the edge, 0.5 on the edge and 0 from half a pixel
      // outside it, measured at the pixel's centre.
      const double cover = std::clamp(r - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5, 0.0, 1.0);
      bits[y * stride + x] = static_cast<Uint8>(cover * 255 + 0.5);
    }
  return d;
}

void SoftPainter::draw(const DrawItem& item, double texScale) {
  const DisplayObject& o = *item.object;
  // Shapes return early because they work alpha into their fill colour; the alpha computed below
  // is for pictures.
  if (const auto* r = dynamic_cast<const Rect*>(&o)) return drawRect(item, r->fill);
  if (const auto* c = dynamic_cast<const Circle*>(&o)) return drawCircle(item, c->radius(), c->fill);
  if (const auto* l = dynamic_cast<const Lines*>(&o)) return drawLines(item, *l);
  const int alpha = static_cast<int>(std::clamp(item.alpha, 0.0, 1.0) * 255.0 + 0.5);
  if (alpha == 0) return;
  if (const auto* img = dynamic_cast<const Image*>(&o)) {
    const Picture& p = picture(img->file(), img->mask(), texScale);
    return drawPicture(p, p.image, 0, 0, p.w, p.h, item, alpha);
  }
  if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
    const Picture& s = sheet(sp->sheet());
    if (!s.image) return;
    // Frames count from 1, along each row and then down. On a sheet 128 wide with cells of 32
    // there are 4 columns, so frame 6 has index 5 and lies in column 1 of row 1, both counted from
    // 0.
    const int cols = std::max(1, s.w / std::max(1, sp->cellW()));
    const int idx = sp->frame() - 1;
    const int cx = (idx % cols) * sp->cellW(), cy = (idx / cols) * sp->cellH();
    // The view is left null because an upright sprite does not need one; drawPicture makes it only
    // for a sprite that is turned, flipped or sheared.
    return drawPicture(s, nullptr, cx, cy, sp->cellW(), sp->cellH(), item, alpha);
  }
}

void SoftPainter::drawPicture(const Picture& source, pixman_image_t* view, int cellX, int cellY, int cellW, int cellH,
                              const DrawItem& item, int alpha) {
  if (!source.image) return;
  const Bounds b = item.object->localBounds();
  if (nearlyUpright(item.world, b)) {
    const SDL_Rect at = uprightRect(item.world, b);
    // A view that is the picture's own image marks a draw of the whole picture. At its own size it
    // is composited directly, without a copy being made.
    const bool whole = view == source.image;
    const Picture& p =
        whole && at.w == source.w && at.h == source.h
            ? source
            : scaled(source, whole ? 0 : cellX, whole ? 0 : cellY, whole ? 0 : cellW, whole ? 0 : cellH, at.w, at.h);
    if (p.image)
      pixman_image_composite32(PIXMAN_OP_OVER, p.image, fade(alpha), target_, 0, 0, 0, 0, at.x + p.x, at.y + p.y, p.w,
                               p.h);
    return;
  }
  if (!view) view = cellView(source, cellX, cellY, cellW, cellH);
  if (!view) return;
  // Turned and scaled, neither flipped nor sheared: from its copy turned
  // to the nearest degree.
  const Affine& m = item.world;
  const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  // A positive determinant rules out flips, and axes at right angles rule out shear. The tolerance
  // grows with the scales, so large and small objects are judged alike.
  if (m.a * m.d - m.b * m.c > 0 && std::abs(m.a * m.c + m.b * m.d) < 1e-9 * sx * sy) {
    // Adding 360 before the remainder brings negative angles into 0 to 359: -90 becomes 270, and
    // 360 becomes 0.
    const int degrees = (static_cast<int>(std::lround(std::atan2(m.b, m.a) * 180 / M_PI)) + 360) % 360;
    const Picture& p = turned(view, cellW, cellH, static_cast<int>(std::lround(sx * b.width())),
                              static_cast<int>(std::lround(sy * b.height())), degrees);
    double cx = 0, cy = 0;
    m.apply((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, cx, cy);
    if (p.image)
      pixman_image_composite32(PIXMAN_OP_OVER, p.image, fade(alpha), target_, 0, 0, 0, 0,
                               static_cast<int>(std::lround(cx)) + p.x, static_cast<int>(std::lround(cy)) + p.y, p.w,
                               p.h);
    return;
  }
  // Otherwise each pixel of the output samples the picture where it falls.
  const Affine toOutput = Affine{b.width() / cellW, 0, 0, b.height() / cellH, b.xMin, b.yMin}.then(item.world);
  setTransform(view, toOutput.inverse());
  pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // The box is rounded outwards, so that partly covered pixels are drawn, and then cut to the
  // output.
  const int x0 = std::max(0, static_cast<int>(std::floor(item.box.xMin)));
  const int y0 = std::max(0, static_cast<int>(std::floor(item.box.yMin)));
  const int x1 = std::min(outW_, static_cast<int>(std::ceil(item.box.xMax)));
  const int y1 = std::min(outH_, static_cast<int>(std::ceil(item.box.yMax)));
  // The source origin equals the destination's, so the transform receives true output coordinates.
  if (x1 > x0 && y1 > y0)
    pixman_image_composite32(PIXMAN_OP_OVER, view, fade(alpha), target_, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
  pixman_image_set_transform(view, nullptr);
}

void SoftPainter::drawRect(const DrawItem& item, const Color& fill) {
  const Uint32 color = premultiplied(fill, item.alpha);
  if ((color >> 24) == 0) return;
  const Bounds b = item.object->localBounds();
  if (nearlyUpright(item.world, b)) {
    const SDL_Rect at = uprightRect(item.world, b);
    if (at.w > 0 && at.h > 0)
      pixman_image_composite32(PIXMAN_OP_OVER, solid(color), nullptr, target_, 0, 0, 0, 0, at.x, at.y, at.w, at.h);
    return;
  }
  pixman_point_fixed_t corner[4];
  const double xs[4] = {b.xMin, b.xMax, b.xMax, b.xMin}, ys[4] = {b.yMin, b.yMin, b.yMax, b.yMax};
  for (int i = 0; i < 4; ++i) {
    double x = 0, y = 0;
    item.world.apply(xs[i], ys[i], x, y);
    corner[i] = pixman_point_fixed_t{pixman_double_to_fixed(x), pixman_double_to_fixed(y)};
  }
  // The corners go round the rectangle, so these two triangles share the diagonal from corner 0 to
  // corner 2 and together cover it exactly.
  const pixman_triangle_t halves[2] = {{corner[0], corner[1], corner[2]}, {corner[0], corner[2], corner[3]}};
  pixman_composite_triangles(PIXMAN_OP_OVER, solid(color), target_, PIXMAN_a8, 0, 0, 0, 0, 2, halves);
}

void SoftPainter::drawLines(const DrawItem& item, const Lines& lines) {
  const Uint32 color = premultiplied(lines.color, item.alpha);
  if ((color >> 24) == 0 || lines.segments().empty()) return;
  strokeQuads(lines, item.world, quads_);
  std::vector<pixman_triangle_t> triangles;
  // A quad is 8 numbers, four x and y pairs, and becomes two triangles, which is a quarter of the
  // count.
  triangles.reserve(quads_.size() / 4);
  auto at = [this](size_t k) {
    return pixman_point_fixed_t{pixman_double_to_fixed(quads_[2 * k]), pixman_double_to_fixed(quads_[2 * k + 1])};
  };
  for (size_t q = 0; q + 3 < quads_.size() / 2; q += 4) {
    triangles.push_back({at(q), at(q + 1), at(q + 2)});
    triangles.push_back({at(q), at(q + 2), at(q + 3)});
  }
  // One call gathers the coverage of all triangles before the colour is applied, so translucent
  // strokes do not darken where they overlap.
  pixman_composite_triangles(PIXMAN_OP_OVER, solid(color), target_, PIXMAN_a8, 0, 0, 0, 0,
                             static_cast<int>(triangles.size()), triangles.data());
}

void SoftPainter::drawCircle(const DrawItem& item, double radius, const Color& fill) {
  const Uint32 color = premultiplied(fill, item.alpha);
  if ((color >> 24) == 0) return;
  double cx = 0, cy = 0;
  item.world.apply(0, 0, cx, cy);
  // The square root of the determinant is the scale that keeps the area, so a circle stays round
  // under uneven scaling: 2 across and 0.5 down gives a factor of 1.
  const double r = radius * std::sqrt(std::abs(item.world.a * item.world.d - item.world.b * item.world.c));
  if (r <= 0) return;
  if (r > kLargestDisc) {
    std::array<pixman_triangle_t, kCircleSegments> fan;
    auto at = [&](int i) {
      const double a = 2 * M_PI * i / kCircleSegments;
      return pixman_point_fixed_t{pixman_double_to_fixed(cx + r * std::cos(a)),
                                  pixman_double_to_fixed(cy + r * std::sin(a))};
    };
    const pixman_point_fixed_t centre{pixman_double_to_fixed(cx), pixman_double_to_fixed(cy)};
    // The last triangle ends at a full turn, back at the first point, which closes the fan.
    for (int i = 0; i < kCircleSegments; ++i) fan[static_cast<size_t>(i)] = {centre, at(i), at(i + 1)};
    pixman_composite_triangles(PIXMAN_OP_OVER, solid(color), target_, PIXMAN_a8, 0, 0, 0, 0, kCircleSegments,
                               fan.data());
    return;
  }
  // The disc is made for the quarter pixel its edge starts at.
  const double left = cx - r, top = cy - r;
  const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
  // A left edge at 10.6 gives x0 = 10 and offset 2. The limit of 3 matters when a tiny negative
  // edge is floored to -1 and the difference rounds up to 1, which would give 4.
  const int qx = std::min(3, static_cast<int>((left - x0) * 4)), qy = std::min(3, static_cast<int>((top - y0) * 4));
  int size = 0;
  if (pixman_image_t* d = disc(r, qx, qy, size))
    pixman_image_composite32(PIXMAN_OP_OVER, solid(color), d, target_, 0, 0, 0, 0, x0, y0, size, size);
}

void SoftPainter::clearDamage() { pixman_region32_clear(&damage_->r); }

// Adds a box to the damage, rounded outwards to whole pixels and cut to the output. Boxes that are
// empty or lie outside add nothing.
void SoftPainter::damage(const Bounds& b) {
  if (b.empty) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(b.xMin)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.yMin)));
  const int x1 = std::min(outW_, static_cast<int>(std::ceil(b.xMax)));
  const int y1 = std::min(outH_, static_cast<int>(std::ceil(b.yMax)));
  if (x1 > x0 && y1 > y0)
    pixman_region32_union_rect(&damage_->r, &damage_->r, x0, y0, static_cast<unsigned>(x1 - x0),
                               static_cast<unsigned>(y1 - y0));
}

void SoftPainter::damageAll() {
  pixman_box32_t all{0, 0, outW_, outH_};
  pixman_region32_reset(&damage_->r, &all);
}

bool SoftPainter::damaged() const { return pixman_region32_not_empty(&damage_->r); }

bool SoftPainter::damages(const Bounds& b) const {
  const pixman_box32_t box{static_cast<int>(std::floor(b.xMin)), static_cast<int>(std::floor(b.yMin)),
                           static_cast<int>(std::ceil(b.xMax)), static_cast<int>(std::ceil(b.yMax))};
  // Partial overlap counts as well as full cover, so an object is reported as soon as one pixel of
  // its rounded box is damaged.
  return pixman_region32_contains_rectangle(&damage_->r, &box) != PIXMAN_REGION_OUT;
}

// Limits drawing on the output to the damaged pixels within the area, replacing any clip set
// before. The damage itself is left unchanged.
void SoftPainter::clipToDamage(const SDL_Rect& area) {
  pixman_region32_t clip;
  pixman_region32_init_rect(&clip, area.x, area.y, static_cast<unsigned>(std::max(0, area.w)),
                            static_cast<unsigned>(std::max(0, area.h)));
  pixman_region32_intersect(&clip, &clip, &damage_->r);
  pixman_image_set_clip_region32(output_, &clip);
  pixman_region32_fini(&clip);
}

void SoftPainter::damageRects(std::vector<SDL_Rect>& rects) const {
  int n = 0;
  // The boxes belong to the region, so they are copied out, and their far corners turned into
  // widths and heights.
  const pixman_box32_t* boxes = pixman_region32_rectangles(&damage_->r, &n);
  rects.clear();
  for (int i = 0; i < n; ++i)
    rects.push_back(SDL_Rect{boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
}

// Returns how many pictures this call loaded, seen from the growth of the store: 1 the first time
// and 0 once the sheet is known.
int SoftPainter::preloadSheet(const std::string& file) {
  const size_t before = pictures_.size();
  sheet(file);
  return static_cast<int>(pictures_.size() - before);
}

int SoftPainter::preload(const DisplayObject& o, double texScale) {
  const size_t before = pictures_.size();
  // The scale has to fall in the same class as the one later given to draw, or the picture is
  // loaded again under another key.
  if (const auto* img = dynamic_cast<const Image*>(&o)) picture(img->file(), img->mask(), texScale);
  if (const auto* sp = dynamic_cast<const Sprite*>(&o)) sheet(sp->sheet());
  return static_cast<int>(pictures_.size() - before);
}

}  // namespace engine
