// What a level's machinery adds to the potato's collision rules: a reaction
// to the potato touching a prop of one tag. The shared rules judge their own
// tags (ground, fences, dynamite, the walls); a touch on any other tag goes
// to the reactions the level playing now has registered for it, at the same
// point of the judgement, so the potato's own checks (a figure hit, a potato
// come to rest) still follow.
#pragma once

#include <string>

#include "engine/display.h"

namespace rules {

class LevelContext;

class PotatoHit {
 public:
  virtual ~PotatoHit() = default;
  // The potato has touched a prop carrying the tag; true when the potato
  // explodes there and its judgement ends.
  virtual bool hit(engine::DisplayObject& prop) = 0;
};

// True for the tags the shared rules judge themselves: no reaction may take them.
bool isSharedTag(const std::string& tag);

// The reaction counts while its level is the one played, until it is taken away.
void addPotatoHit(const LevelContext& level, const std::string& tag, PotatoHit* reaction);
void removePotatoHit(const PotatoHit* reaction);

}  // namespace rules
