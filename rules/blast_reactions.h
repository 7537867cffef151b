// What a level's machinery adds to a blast's area effects. The shared blast
// sets off dynamite, takes the figures in reach, pushes the boxes and pays
// the bonuses; a reaction is asked at fixed points of that, in the order the
// reactions were registered, and changes nothing else.
#pragma once

#include "engine/display.h"

namespace rules {

class LevelContext;

class BlastReaction {
 public:
  virtual ~BlastReaction() = default;
  // A blast begins at (x, y), before any of its area effects.
  virtual void blastBegins(double /*x*/, double /*y*/) {}
  // A dynamite stick in reach goes off, just after it has turned loose.
  virtual void dynamiteGoesOff(engine::DisplayObject& /*stick*/) {}
  // A figure beyond the blast's reach: true when this blast takes it all the same.
  virtual bool takesFigure(const engine::DisplayObject& /*figure*/) const { return false; }
  // The figures the blast takes are counted (their removal is on its way).
  virtual void figuresTaken(double /*x*/, double /*y*/) {}
  // A box within the blast's radius, in its group's order: true when the
  // reaction has dealt with the box and the blast pushes no box after it.
  virtual bool stopsPushes(engine::DisplayObject& /*box*/) { return false; }
};

// The reaction counts while its level is the one played, until it is taken away.
void addBlastReaction(const LevelContext& level, BlastReaction* reaction);
void removeBlastReaction(const BlastReaction* reaction);

}  // namespace rules
