// The renderer's cached layer of what does not move: which objects go into
// it each frame, drawing it again when they change, and the frame drawn on
// top of it.
#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {

namespace {
// An object joins the layer once it has stood as it is for this many
// frames: whatever a tween moves stays out of it while it moves.
constexpr int kStillFrames = 2;
// How far ahead in the last frame's drawing order an object is looked for:
// objects that came or went in between do not unsettle the others.
constexpr size_t kMatchAhead = 8;

bool overlap(const Bounds& a, const Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Animations change their picture in place: they are drawn every frame.
// Anything else may join the layer once it stands still, a body too: a
// figure asleep where it landed is drawn once, and drawn one by one again
// from the frame it moves.
bool fixedKind(const DisplayObject& o) { return dynamic_cast<const Sprite*>(&o) == nullptr; }
}  // namespace

bool Renderer::DrawItem::operator==(const DrawItem& o) const {
  return object == o.object && alpha == o.alpha && fixed == o.fixed && world.a == o.world.a && world.b == o.world.b &&
         world.c == o.world.c && world.d == o.world.d && world.tx == o.world.tx && world.ty == o.world.ty &&
         width == o.width && height == o.height && ref == o.ref && fill.r == o.fill.r && fill.g == o.fill.g &&
         fill.b == o.fill.b && fill.a == o.fill.a && picture == o.picture;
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
  // Where it lands on the output, a pixel wider all round for the edges.
  const Bounds local = o.localBounds();
  for (double x : {local.xMin, local.xMax})
    for (double y : {local.yMin, local.yMax}) {
      double px = 0, py = 0;
      world.apply(x, y, px, py);
      item.box.add(px, py);
    }
  item.box.xMin -= 1, item.box.yMin -= 1, item.box.xMax += 1, item.box.yMax += 1;
  if (const auto* r = dynamic_cast<const Rect*>(&o)) item.fill = r->fill;
  if (const auto* c = dynamic_cast<const Circle*>(&o)) item.fill = c->fill;
  if (const auto* img = dynamic_cast<const Image*>(&o))
    item.picture = std::hash<std::string>{}(img->file()) ^ (std::hash<std::string>{}(img->mask()) << 1);
  items_.push_back(item);
}

bool Renderer::chooseLayer(double texScale) {
  // How long each item has stood as it is, found by the object in the last
  // frame's items from where the one before it was found.
  stillFor_.assign(items_.size(), 0);
  for (size_t i = 0, from = 0; i < items_.size(); ++i) {
    const size_t end = std::min(previous_.size(), from + kMatchAhead);
    size_t k = from;
    while (k < end && previous_[k].object != items_[i].object) ++k;
    if (k == end) continue;
    if (items_[i] == previous_[k]) stillFor_[i] = std::min(stillBefore_[k] + 1, kStillFrames);
    from = k + 1;
  }
  // An item that has settled goes into the layer unless it overlaps
  // something drawn before it one by one: drawn earlier, it still covers
  // everything it covered, and is covered by everything that covered it.
  inLayer_.assign(items_.size(), 0);
  candidates_.clear();
  ahead_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    bool layered = staticLayer_ && item.fixed && stillFor_[i] >= kStillFrames;
    for (size_t k = 0; layered && k < ahead_.size(); ++k) layered = !overlap(ahead_[k], item.box);
    if (layered) {
      inLayer_[i] = 1;
      candidates_.push_back(item);
    } else {
      ahead_.push_back(item.box);
    }
  }
  if (candidates_.empty()) {
    layered_.clear();
    return false;
  }
  if (!(candidates_ == layered_)) {
    // What settles on top of everything the layer shows is drawn onto it.
    const bool grows = layer_ && layerW_ == outW_ && layerH_ == outH_ && candidates_.size() > layered_.size() &&
                       std::equal(layered_.begin(), layered_.end(), candidates_.begin());
    redrawLayer(texScale, grows ? layered_.size() : 0);
  }
  return layer_ != nullptr;
}

void Renderer::redrawLayer(double texScale, size_t from) {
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
    from = 0;
  }
  SDL_SetRenderTarget(renderer_, layer_);
  if (from == 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  for (size_t i = from; i < candidates_.size(); ++i) drawItem(candidates_[i], texScale);
  SDL_SetRenderTarget(renderer_, nullptr);
  layered_ = candidates_;
  stats_.layerRedraws++;
}

void Renderer::drawStage(const DisplayObject& stage, const Affine& toOutput, double texScale) {
  previous_.swap(items_);
  stillBefore_.swap(stillFor_);
  items_.clear();
  collect(stage, toOutput, 1.0);
  const bool layer = chooseLayer(texScale);
  // The layer covers the whole output; without it the stage starts black.
  // Both keep to the clip of the stage, so the bars beside it stay as they
  // were cleared.
  if (layer) {
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, nullptr);
  }
  int64_t layered = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (layer && inLayer_[i]) {
      ++layered;
      continue;
    }
    drawItem(items_[i], texScale);
  }
  stats_.frames++;
  stats_.layered += layered;
  stats_.drawn += static_cast<int64_t>(items_.size()) - layered;
}

void Renderer::setStaticLayer(bool on) {
  staticLayer_ = on;
  layered_.clear();
}

}  // namespace engine
