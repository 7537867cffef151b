#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(const std::string& sheet, int cellW, int cellH, const SpriteSequence& seq) {
  requireAsset(sheet);
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->sheet_ = sheet;
  s->cellW_ = cellW;
  s->cellH_ = cellH;
  s->seq_ = seq;
  s->seq_.count = std::max(1, seq.count);
  return s;
}

void Sprite::tick(double ms) {
  if (!playing_ || ended_) return;
  if (startPending_) {
    startPending_ = false;
    return;
  }
  elapsed_ += ms;
  const double perFrame = seq_.time / seq_.count;
  int idx = perFrame > 0 ? static_cast<int>(std::floor(elapsed_ / perFrame + 1e-9)) : seq_.count;
  if (seq_.loop) {
    index_ = idx % seq_.count;
    return;
  }
  index_ = std::min(idx, seq_.count - 1);
  if (elapsed_ + 1e-9 >= seq_.time) {
    ended_ = true;
    playing_ = false;
    auto cb = onEnded;
    if (cb) cb(*this);
  }
}

}  // namespace engine
