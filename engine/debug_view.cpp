#include "engine/debug_view.h"

#include <algorithm>
#include <cmath>

#include "engine/debug_font.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite.h"

namespace engine {

namespace {
namespace font = debug_font;

constexpr double kLineWidth = 1;
constexpr double kDash = 4;       // a sensor's outline: dashes and gaps this long
constexpr int kCircleSides = 24;  // a round part's outline
constexpr double kJointDot = 2;   // the radius of a joint's anchor dot
constexpr double kMarkArm = 5;    // half a mark's cross
constexpr double kLetterWidth = font::kCellWidth * font::kStageScale;
constexpr double kLetterHeight = font::kCellHeight * font::kStageScale;

const Color kStatic{0.45, 0.95, 0.45, 1};
const Color kDynamic{1.0, 0.8, 0.2, 1};
const Color kKinematic{0.35, 0.75, 1.0, 1};
const Color kSensor{1.0, 0.45, 0.9, 0.8};
const Color kJoint{1.0, 0.3, 0.25, 1};
const Color kMark{0.3, 1.0, 1.0, 1};

Color colourOf(BodyType type, bool sensor) {
  if (sensor) return kSensor;
  switch (type) {
    case BodyType::Dynamic: return kDynamic;
    case BodyType::Kinematic: return kKinematic;
    case BodyType::Static: break;
  }
  return kStatic;
}

// The outline of each part about the body's origin; a round part also
// gets a radius, so that its turn shows.
void drawShapes(Lines& lines, const std::vector<BodyShape>& shapes, bool dashed) {
  lines.clear();
  const double dash = dashed ? kDash : 0;
  for (const BodyShape& s : shapes) {
    if (s.kind == BodyShape::Kind::Polygon) {
      lines.addOutline(s.points, dash);
      continue;
    }
    std::vector<double> ring;
    for (int i = 0; i < kCircleSides; ++i) {
      const double a = 2 * M_PI * i / kCircleSides;
      ring.push_back(s.centreX + s.radius * std::cos(a));
      ring.push_back(s.centreY + s.radius * std::sin(a));
    }
    lines.addOutline(ring, dash);
    lines.add(s.centreX, s.centreY, s.centreX + s.radius, s.centreY);
  }
}

std::string tagOf(const Body& body) {
  const DisplayObject* o = body.owner();
  if (!o) return "";
  return o->id.empty() ? o->name : o->id;
}

bool overlap(const Bounds& a, const Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Where a label of the given width goes, wanted at (left, top): kept on the
// stage, and clear of the labels placed so far one line down or up, the
// line it took last time first; with no line clear, where it was wanted.
// Its line is kept in slot.
Bounds placeLabel(std::vector<Bounds>& placed, double left, double top, double width, int& slot) {
  constexpr int kLines = 3;  // how far up and down a label may move
  left = std::clamp(left, 0.0, kStageWidth - width);
  auto at = [&](int line) {
    const double y = std::clamp(top + line * kLetterHeight, 0.0, kStageHeight - kLetterHeight);
    return Bounds{left, y, left + width, y + kLetterHeight, false};
  };
  auto clear = [&](const Bounds& box) {
    return std::none_of(placed.begin(), placed.end(), [&box](const Bounds& p) { return overlap(box, p); });
  };
  Bounds box = at(slot);
  if (!clear(box)) {
    slot = 0;
    box = at(0);
    for (int step = 1; step <= kLines && !clear(box); ++step) {
      for (int line : {step, -step}) {
        box = at(line);
        slot = line;
        if (clear(box)) break;
      }
    }
    if (!clear(box)) slot = 0, box = at(0);
  }
  placed.push_back(box);
  return box;
}

GroupPtr layer(Group& parent, const std::string& name) {
  auto g = Group::create();
  g->name = name;
  parent.insert(g);
  return g;
}
}  // namespace

// One body as the view shows it.
struct DebugView::Outline {
  std::shared_ptr<Lines> lines;
  GroupPtr label;
  std::string text;
  int slot = 0;  // the line its label took, up or down from the body
  bool sensor = false;
  bool seen = false;
};

DebugView::DebugView() = default;
DebugView::~DebugView() = default;

void DebugView::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on) return;
  if (overlay_) overlay_->removeSelf();
  overlay_.reset();
  outlines_.clear();
  jointLines_.reset();
  jointDots_.clear();
  jointsDrawn_.clear();
  markGroup_.reset();
  marksChanged_ = true;
}

void DebugView::setMarks(std::vector<DebugMark> marks) {
  marks_ = std::move(marks);
  marksChanged_ = true;
}

double DebugView::labelWidth(const std::string& text) { return kLetterWidth * static_cast<double>(text.size()); }

GroupPtr DebugView::label(const std::string& text) {
  auto g = Group::create();
  g->name = "debugLabel";
  double x = 0;
  for (char c : text) {
    const int glyph = (c >= font::kFirst && c <= font::kLast ? c : '?') - font::kFirst;
    auto letter = Sprite::create(font::kSheet, font::kCellWidth, font::kCellHeight, SpriteSequence{"", glyph + 1});
    letter->setRefPoint(RefPoint::TopLeft);
    letter->setScale(font::kStageScale, font::kStageScale);
    letter->setPosition(x, 0);
    g->insert(letter);
    x += kLetterWidth;
  }
  return g;
}

void DebugView::update(const Physics& physics, Group& stage) {
  if (!on_) return;
  if (!overlay_) {
    overlay_ = Group::create();
    overlay_->name = "debugView";
    // Outlines, joints and marks beneath every label.
    layer(*overlay_, "outlines");
    layer(*overlay_, "joints");
    markGroup_ = layer(*overlay_, "marks");
    layer(*overlay_, "labels");
  }
  if (overlay_->parent() != &stage)
    stage.insert(overlay_);
  else if (stage.children().back() != overlay_)
    stage.toFront(overlay_.get());
  updateMarks();
  updateBodies(physics);
  updateJoints(physics);
}

void DebugView::updateBodies(const Physics& physics) {
  auto* outlines = static_cast<Group*>(overlay_->child(0).get());
  auto* labels = static_cast<Group*>(overlay_->child(3).get());
  for (auto& [serial, o] : outlines_) o->seen = false;
  std::vector<Bounds> placed = markLabels_;
  physics.forEachBody([&](const Body& body) {
    std::unique_ptr<Outline>& o = outlines_[body.serial()];
    if (!o) {
      o = std::make_unique<Outline>();
      o->lines = Lines::create();
      o->lines->setLineWidth(kLineWidth);
      o->sensor = body.isSensor();
      drawShapes(*o->lines, body.shapes(), o->sensor);
      outlines->insert(o->lines);
    } else if (o->sensor != body.isSensor()) {
      o->sensor = body.isSensor();
      drawShapes(*o->lines, body.shapes(), o->sensor);
    }
    o->seen = true;
    o->lines->color = colourOf(body.type(), o->sensor);
    double x = 0, y = 0, turn = 0;
    body.pose(x, y, turn);
    o->lines->setPosition(x, y);
    o->lines->setRotation(turn);
    const std::string text = tagOf(body);
    if (text != o->text || !o->label) {
      if (o->label) o->label->removeSelf();
      o->text = text;
      o->label = label(text);
      labels->insert(o->label);
    }
    // Centred on the body's origin, upright whatever its turn, unless
    // another label is there.
    if (text.empty()) return;
    const Bounds box = placeLabel(placed, std::round(x - labelWidth(text) / 2), std::round(y - kLetterHeight / 2),
                                  labelWidth(text), o->slot);
    o->label->setPosition(box.xMin, box.yMin);
  });
  for (auto it = outlines_.begin(); it != outlines_.end();) {
    if (it->second->seen) {
      ++it;
      continue;
    }
    it->second->lines->removeSelf();
    if (it->second->label) it->second->label->removeSelf();
    it = outlines_.erase(it);
  }
}

void DebugView::updateJoints(const Physics& physics) {
  std::vector<double> anchors;
  for (const JointView& j : physics.joints()) anchors.insert(anchors.end(), {j.ax, j.ay, j.bx, j.by});
  if (jointLines_ && anchors == jointsDrawn_) return;
  jointsDrawn_ = anchors;
  auto* group = static_cast<Group*>(overlay_->child(1).get());
  if (!jointLines_) {
    jointLines_ = Lines::create();
    jointLines_->setLineWidth(kLineWidth);
    jointLines_->color = kJoint;
    group->insert(jointLines_);
  }
  jointLines_->clear();
  const size_t dots = anchors.size() / 2;
  while (jointDots_.size() > dots) {
    jointDots_.back()->removeSelf();
    jointDots_.pop_back();
  }
  while (jointDots_.size() < dots) {
    auto dot = Circle::create(0, 0, kJointDot);
    dot->fill = kJoint;
    group->insert(dot);
    jointDots_.push_back(dot);
  }
  for (size_t i = 0; i + 3 < anchors.size(); i += 4) {
    jointLines_->add(anchors[i], anchors[i + 1], anchors[i + 2], anchors[i + 3]);
    jointDots_[i / 2]->setPosition(anchors[i], anchors[i + 1]);
    jointDots_[i / 2 + 1]->setPosition(anchors[i + 2], anchors[i + 3]);
  }
}

void DebugView::updateMarks() {
  if (!marksChanged_) return;
  marksChanged_ = false;
  while (markGroup_->numChildren() > 0) markGroup_->child(markGroup_->numChildren() - 1)->removeSelf();
  auto crosses = Lines::create();
  crosses->setLineWidth(kLineWidth);
  crosses->color = kMark;
  markGroup_->insert(crosses);
  // Marks close together (a spawn point at the gun's pivot) have their
  // labels one above the other; the bodies' labels keep clear of them.
  markLabels_.clear();
  for (const DebugMark& m : marks_) {
    crosses->add(m.x - kMarkArm, m.y - kMarkArm, m.x + kMarkArm, m.y + kMarkArm);
    crosses->add(m.x - kMarkArm, m.y + kMarkArm, m.x + kMarkArm, m.y - kMarkArm);
    int slot = 0;
    const Bounds box = placeLabel(markLabels_, std::round(m.x + kMarkArm + 2), std::round(m.y - kLetterHeight / 2),
                                  labelWidth(m.label), slot);
    auto text = label(m.label);
    text->setPosition(box.xMin, box.yMin);
    markGroup_->insert(text);
  }
}

}  // namespace engine
