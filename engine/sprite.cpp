/*
 * Advances sprite animations by frame time and tracks which are running. play() enters a sprite in
 * the current engine's list; RunningSprites::tick passes time to the listed sprites on the stage,
 * then drops those that stopped. The list holds weak pointers, so it keeps no sprite alive.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/engine.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(const std::string& sheet, int cellW, int cellH, const SpriteSequence& seq) {
  requireAsset(sheet);
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->sheet_ = sheet;
  s->cellW_ = cellW;
  s->cellH_ = cellH;
  s->seq_ = seq;
  // At least one, since tick() divides by the count.
  s->seq_.count = std::max(1, seq.count);
  return s;
}

void Sprite::play() {
  if (!playing_) startPending_ = true;
  playing_ = true;
  if (Engine* e = Engine::currentOrNull()) e->sprites().add(*this);
}

void Sprite::tick(double ms) {
  if (!playing_ || ended_) return;
  if (startPending_) {
    startPending_ = false;
    return;
  }
  elapsed_ += ms;
  const double perFrame = seq_.time / seq_.count;
  // With 4 frames in 1000 ms, 750 ms gives index 3; the tiny addend absorbs rounding in the sum.
  int idx = perFrame > 0 ? static_cast<int>(std::floor(elapsed_ / perFrame + 1e-9)) : seq_.count;
  if (seq_.loop) {
    index_ = idx % seq_.count;
    return;
  }
  index_ = std::min(idx, seq_.count - 1);
  if (elapsed_ + 1e-9 >= seq_.time) {
    ended_ = true;
    playing_ = false;
    // Called through a copy, so the handler may replace or clear onEnded while it runs.
    auto cb = onEnded;
    if (cb) cb(*this);
  }
}

void RunningSprites::add(Sprite& sprite) {
  if (sprite.listed_) return;
  sprite.listed_ = true;
  list_.push_back(sprite.weak_from_this());
}

namespace {
bool standsOn(const DisplayObject& o, const DisplayObject& stage) {
  const DisplayObject* root = &o;
  while (root->parent()) root = root->parent();
  return root == &stage;
}
}  // namespace

void RunningSprites::tick(double ms, const DisplayObject& stage) {
  // An end-of-sequence handler may start other sprites (they wait for the
  // next frame) or remove any object; each entry is looked up afresh.
  const size_t listed = list_.size();
  // By index, because play() in a handler may grow the vector and invalidate iterators.
  for (size_t i = 0; i < listed; ++i) {
    auto object = list_[i].lock();
    auto* sprite = static_cast<Sprite*>(object.get());
    if (sprite && sprite->alive() && sprite->playing() && standsOn(*sprite, stage)) sprite->tick(ms);
  }
  // Clearing listed_ lets a later play() add the sprite again; one playing off the stage stays
  // listed.
  std::erase_if(list_, [](const std::weak_ptr<DisplayObject>& entry) {
    auto object = entry.lock();
    auto* sprite = static_cast<Sprite*>(object.get());
    if (sprite && sprite->alive() && sprite->playing()) return false;
    if (sprite) sprite->listed_ = false;
    return true;
  });
}

}  // namespace engine
