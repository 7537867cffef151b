// The developer's debug view over the stage (F3 turns it on and off):
// every body's outline coloured by its kind, sensors dashed, with the tag
// of the object that owns it; the joints, a line between their anchors
// and a dot at each; and the points the game marks (a cross and a label).
// It is display objects in a group above everything else on the stage,
// made from the world after each frame's step; it changes nothing the
// game plays with, and the state dump leaves it out.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

class Physics;

// The key that turns the view on and off, on every screen.
inline constexpr const char* kDebugViewKey = "F3";

struct DebugMark {
  std::string label;
  double x = 0, y = 0;  // stage pixels
};

class DebugView {
 public:
  DebugView();
  ~DebugView();
  DebugView(const DebugView&) = delete;
  DebugView& operator=(const DebugView&) = delete;

  bool on() const { return on_; }
  void setOn(bool on);
  void toggle() { setOn(!on_); }
  // The points the scene on stage marks (a level's spawn point and the
  // arrow's pivot, say); a scene switch clears them.
  void setMarks(std::vector<DebugMark> marks);
  const std::vector<DebugMark>& marks() const { return marks_; }
  void clearMarks() { setMarks({}); }

  // Brings the view up to date with the world and keeps it on top of the
  // stage; off, it takes it away.
  void update(const Physics& physics, Group& stage);
  // The view's group while it is shown, else null.
  const DisplayObject* overlay() const { return overlay_.get(); }

  // A line of text in the debug letters, its top left at the group's
  // origin, in stage pixels.
  static GroupPtr label(const std::string& text);
  static double labelWidth(const std::string& text);

 private:
  struct Outline;
  void updateBodies(const Physics& physics);
  void updateJoints(const Physics& physics);
  void updateMarks();

  bool on_ = false;
  GroupPtr overlay_;
  std::map<uint64_t, std::unique_ptr<Outline>> outlines_;  // by body serial
  std::shared_ptr<Lines> jointLines_;
  std::vector<std::shared_ptr<Circle>> jointDots_;
  std::vector<double> jointsDrawn_;  // the anchors the lines show
  std::vector<DebugMark> marks_;
  bool marksChanged_ = true;
  GroupPtr markGroup_;
  std::vector<Bounds> markLabels_;  // where the marks' labels stand
};

}  // namespace engine
