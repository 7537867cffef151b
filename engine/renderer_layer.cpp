// The renderer's cached layer of what does not move: which objects go into
// it each frame, drawing it again where they change, and the frame drawn
// on top of it (in software, only where it differs from the one before).
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/internal/renderer.h"

namespace engine {

namespace {
// An object joins the layer once it has stood as it is for this many
// frames: whatever a tween moves stays out of it while it moves.
constexpr int kStillFrames = 2;
// How far ahead in the last frame's drawing order an object is looked for:
// objects that came or went in between do not unsettle the others.
constexpr size_t kMatchAhead = 8;
// Where what changed in the layer covers less than this share of the
// output, only that part of it is drawn again.
constexpr double kPartialShare = 0.5;

bool overlap(const Bounds& a, const Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Animations that play change their picture every few frames: they are
// drawn one by one. Anything else may join the layer once it stands still,
// a body too: a figure asleep where it landed is drawn once, and drawn one
// by one again from the frame it moves.
bool fixedKind(const DisplayObject& o) {
  const auto* sprite = dynamic_cast<const Sprite*>(&o);
  return !sprite || !sprite->playing();
}

// Calls changed(box) for where the items of now differ from those of
// before: the items are matched in their order, and what is not in both, as
// it was, has changed.
template <typename Changed>
void forChanges(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now, Changed changed) {
  size_t from = 0;
  for (const DrawItem& item : now) {
    const size_t end = std::min(before.size(), from + kMatchAhead);
    size_t k = from;
    while (k < end && !(before[k] == item)) ++k;
    if (k == end) {
      changed(item.box);
      continue;
    }
    for (; from < k; ++from) changed(before[from].box);
    from = k + 1;
  }
  for (; from < before.size(); ++from) changed(before[from].box);
}
}  // namespace

bool DrawItem::operator==(const DrawItem& o) const {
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
  if (const auto* l = dynamic_cast<const Lines*>(&o)) {
    item.fill = l->color;
    item.picture = static_cast<size_t>(l->version());
  }
  if (const auto* img = dynamic_cast<const Image*>(&o))
    item.picture = std::hash<std::string>{}(img->file()) ^ (std::hash<std::string>{}(img->mask()) << 1);
  if (const auto* sprite = dynamic_cast<const Sprite*>(&o))
    item.picture = std::hash<std::string>{}(sprite->sheet()) ^ (static_cast<size_t>(sprite->frame()) << 1);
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
    const bool kept = haveLayer_ && layerW_ == outW_ && layerH_ == outH_;
    // What settles on top of everything the layer shows is drawn onto it;
    // where little has changed only that part is drawn again.
    SDL_Rect area;
    if (kept && candidates_.size() > layered_.size() &&
        std::equal(layered_.begin(), layered_.end(), candidates_.begin()))
      redrawLayer(texScale, layered_.size());
    else if (kept && changedArea(area))
      redrawLayer(texScale, 0, &area);
    else
      redrawLayer(texScale, 0);
  }
  return haveLayer_;
}

bool Renderer::changedArea(SDL_Rect& area) const {
  Bounds changed;
  forChanges(layered_, candidates_, [&changed](const Bounds& b) {
    changed.add(b.xMin, b.yMin);
    changed.add(b.xMax, b.yMax);
  });
  if (changed.empty) return false;
  const int x0 = std::max(0, static_cast<int>(std::floor(changed.xMin)));
  const int y0 = std::max(0, static_cast<int>(std::floor(changed.yMin)));
  const int x1 = std::min(outW_, static_cast<int>(std::ceil(changed.xMax)));
  const int y1 = std::min(outH_, static_cast<int>(std::ceil(changed.yMax)));
  area = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return static_cast<double>(area.w) * area.h < kPartialShare * outW_ * outH_;
}

void Renderer::redrawLayer(double texScale, size_t from, const SDL_Rect* area) {
  if (soft_) {
    if (!soft_->beginLayer(area, from == 0)) from = 0, area = nullptr;
  } else {
    if (!layer_ || layerW_ != outW_ || layerH_ != outH_) {
      if (layer_) SDL_DestroyTexture(layer_);
      // The output's own pixel format, copied one to one, unfiltered.
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
      layer_ = SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_), SDL_TEXTUREACCESS_TARGET, outW_, outH_);
      if (!layer_) return;
      SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
      from = 0, area = nullptr;
    }
    SDL_SetRenderTarget(renderer_, layer_);
    SDL_RenderSetClipRect(renderer_, area);
    if (from == 0) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer_, area);
    }
  }
  for (size_t i = from; i < candidates_.size(); ++i) {
    const Bounds& b = candidates_[i].box;
    if (area && !(b.xMin < area->x + area->w && area->x < b.xMax && b.yMin < area->y + area->h && area->y < b.yMax))
      continue;
    drawItem(candidates_[i], texScale);
  }
  if (soft_) {
    soft_->endLayer();
  } else {
    SDL_SetRenderTarget(renderer_, nullptr);
    const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  haveLayer_ = true;
  layerW_ = outW_, layerH_ = outH_;
  layered_ = candidates_;
  stats_.layerRedraws++;
}

void Renderer::drawStage(const DisplayObject& stage, const Affine& toOutput, double texScale) {
  previous_.swap(items_);
  stillBefore_.swap(stillFor_);
  items_.clear();
  collect(stage, toOutput, 1.0);
  const bool layer = chooseLayer(texScale);
  const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
  // Through SDL's renderer a frame just like the one before is neither
  // drawn nor shown: the window still shows it, and a page at rest costs
  // next to nothing.
  const bool same = !wholeFrame_ && items_ == previous_;
  if (same) stats_.unchanged++;
  unchanged_ = same && !soft_;
  if (unchanged_) {
    stats_.frames++;
    return;
  }
  if (!soft_) {
    SDL_SetRenderDrawColor(renderer_, kBarColor[0], kBarColor[1], kBarColor[2], 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  // In software the output still shows the frame before, unless it is
  // drawn all over: only where that frame's items and this one's differ is
  // it drawn again.
  if (soft_) {
    soft_->clearDamage();
    if (wholeFrame_)
      soft_->damageAll();
    else
      forChanges(previous_, items_, [this](const Bounds& b) { soft_->damage(b); });
    soft_->clipToDamage(clip);
  }
  // The layer covers the whole output; without it the stage starts black.
  // Both keep to the clip of the stage, so the bars beside it stay as they
  // were filled.
  const bool anything = !soft_ || soft_->damaged();
  if (soft_ && layer && anything) {
    soft_->copyLayer();
  } else if (soft_ && anything) {
    soft_->fill(nullptr, 0, 0, 0);
  } else if (layer) {
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
  } else if (!soft_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, nullptr);
  }
  int64_t layered = 0, drawn = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (layer && inLayer_[i]) {
      ++layered;
      continue;
    }
    if (soft_ && !(anything && soft_->damages(items_[i].box))) continue;
    drawItem(items_[i], texScale);
    ++drawn;
  }
  if (soft_) soft_->clip(&clip);
  wholeFrame_ = !staticLayer_;
  stats_.frames++;
  stats_.layered += layered;
  stats_.drawn += drawn;
}

void Renderer::setStaticLayer(bool on) {
  staticLayer_ = on;
  layered_.clear();
  wholeFrame_ = true;
}

}  // namespace engine
