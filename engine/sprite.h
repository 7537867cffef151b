// Sprite-sheet animation: frames cut from one image in cells of a fixed
// size, played as a named sequence on the virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

struct SpriteSequence {
  std::string name;
  int start = 1;       // first frame, counted from 1
  int count = 1;       // frames in the sequence
  double time = 1000;  // ms for the whole sequence
  bool loop = false;
};

class Sprite : public DisplayObject {
 public:
  // Cells are laid out left to right, top to bottom.
  static std::shared_ptr<Sprite> create(const std::string& sheet, int cellW, int cellH, const SpriteSequence& seq);
  const char* typeName() const override { return "sprite"; }
  double width() const override { return cellW_; }
  double height() const override { return cellH_; }

  // The frame in which it starts (or resumes) shows its current frame; time
  // counts from the next one. A sprite that plays is advanced by the
  // running engine's frames while it stands on that engine's stage.
  void play();
  void pause() { playing_ = false; }
  bool playing() const { return playing_; }
  // Current frame within the sheet, counted from 1.
  int frame() const { return seq_.start + index_; }
  const std::string& sheet() const { return sheet_; }
  int cellW() const { return cellW_; }
  int cellH() const { return cellH_; }
  const std::string& sequence() const { return seq_.name; }

  // Called once when a sequence that does not loop has shown its last frame
  // for its full time.
  std::function<void(Sprite&)> onEnded;

  // Advances by one frame of the game clock.
  void tick(double ms);

 private:
  friend class RunningSprites;
  std::string sheet_;
  int cellW_ = 0, cellH_ = 0;
  SpriteSequence seq_;
  double elapsed_ = 0;
  int index_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  bool startPending_ = false;
  bool listed_ = false;  // in the engine's list of running sprites
};

// The sprites that play, kept by the engine so that a frame advances them
// without a walk of the display tree. A sprite leaves the list when it stops
// or is removed, and comes back when it plays again.
class RunningSprites {
 public:
  void add(Sprite& sprite);
  // Advances, by one frame of ms, each sprite listed when the call begins
  // that still plays and stands on the given stage, in the order they
  // started playing.
  void tick(double ms, const DisplayObject& stage);
  size_t size() const { return list_.size(); }

 private:
  std::vector<std::weak_ptr<DisplayObject>> list_;
};

}  // namespace engine
