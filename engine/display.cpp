/*
 * Implements a tree of display objects: placement, bounds, hit tests, listeners and teardown. Each
 * object keeps its pose relative to its parent; world space is reached by chaining local
 * transforms up the parent_ pointers, and hit tests invert that chain to bring a stage point into
 * local space. Groups hold shared pointers to their children, which point back through a plain
 * parent_, so inserting, removing and destroying must change both sides together.
 */
#include "engine/display.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets.h"
#include "engine/physics.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Runs this transform first and o second. If this moves by (10, 0) and o doubles, tx is 2 * 10 =
// 20; in the other order it would stay 10.
Affine Affine::then(const Affine& o) const {
  Affine r;
  r.a = o.a * a + o.c * b;
  r.b = o.b * a + o.d * b;
  r.c = o.a * c + o.c * d;
  r.d = o.b * c + o.d * d;
  r.tx = o.a * tx + o.c * ty + o.tx;
  r.ty = o.b * tx + o.d * ty + o.ty;
  return r;
}

Affine Affine::inverse() const {
  double det = a * d - b * c;
  Affine r;
  // A zero scale on either axis makes det 0; the all-zero result avoids dividing by it.
  if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

void Affine::apply(double x, double y, double& ox, double& oy) const {
  ox = a * x + c * y + tx;
  oy = b * x + d * y + ty;
}

void Bounds::add(double x, double y) {
  // The first point sets both corners. Otherwise the default zeros would count as a point, and
  // adding (5, 5) would give a box from 0 to 5.
  if (empty) {
    xMin = xMax = x;
    yMin = yMax = y;
    empty = false;
    return;
  }
  xMin = std::min(xMin, x);
  xMax = std::max(xMax, x);
  yMin = std::min(yMin, y);
  yMax = std::max(yMax, y);
}

DisplayObject::DisplayObject() = default;
// Deleting body_ needs the full Body type, which the header only forward declares, so the
// destructor is defined here.
DisplayObject::~DisplayObject() = default;

void DisplayObject::setPosition(double x, double y) {
  x_ = x;
  y_ = y;
  if (body_) body_->moveTo(x_, y_, rotation_);
}

void DisplayObject::setRotation(double degrees) {
  rotation_ = degrees;
  if (body_) body_->moveTo(x_, y_, rotation_);
}

void DisplayObject::steer(std::optional<double> x, std::optional<double> y, std::optional<double> rotation) {
  if (body_ && body_->type() == BodyType::Kinematic) {
    // The stored pose stays as it is here; syncFromBody brings it up to date once the body has
    // moved.
    body_->driveTo(x, y, rotation);
    return;
  }
  if (x || y) setPosition(x.value_or(x_), y.value_or(y_));
  if (rotation) setRotation(*rotation);
}

void DisplayObject::setScale(double sx, double sy) {
  xScale_ = sx;
  yScale_ = sy;
}

void DisplayObject::setAlpha(double a) { alpha_ = std::clamp(a, 0.0, 1.0); }

void DisplayObject::syncFromBody(double x, double y, double rotation) {
  x_ = x;
  y_ = y;
  rotation_ = rotation;
}

void DisplayObject::removeSelf() {
  if (!alive_) return;
  // Needs an object owned by a shared_ptr. The parent's list may hold the last one, and detaching
  // would then destroy this object midway.
  auto keep = shared_from_this();  // stay alive until we are done here
  if (parent_) parent_->remove(this);
  // Set before the teardown, so a nested removeSelf returns at once and handles already read as
  // empty.
  alive_ = false;
  destroyContent();
  destroyBody();
  onTouch = nullptr;
  onTap = nullptr;
  listeners_.clear();
}

void DisplayObject::setCollisionListener(ContactPhase phase, const std::string& key, CollisionHandler handler) {
  auto same = [&](const Listener& l) { return l.phase == phase && l.key == key; };
  auto it = std::find_if(listeners_.begin(), listeners_.end(), same);
  if (!handler) {
    if (it != listeners_.end()) listeners_.erase(it);
  } else if (it != listeners_.end()) {
    // Replacing in place keeps the listener's turn in the calling order.
    it->handler = std::move(handler);
  } else if (alive_) {
    listeners_.push_back({phase, key, std::move(handler)});
  }
}

bool DisplayObject::listensTo(ContactPhase phase) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [phase](const Listener& l) { return l.phase == phase; });
}

// Hands out copies, so a handler may add or remove listeners while the caller walks the list.
std::vector<CollisionHandler> DisplayObject::collisionListeners(ContactPhase phase) const {
  std::vector<CollisionHandler> out;
  for (const auto& l : listeners_)
    if (l.phase == phase) out.push_back(l.handler);
  return out;
}

void DisplayObject::attachBody(std::unique_ptr<Body> body) {
  destroyBody();
  body_ = std::move(body);
}

void DisplayObject::destroyBody() { body_.reset(); }

double DisplayObject::field(const std::string& key, double fallback) const {
  for (const auto& [k, v] : fields_)
    if (k == key) return v;
  return fallback;
}

void DisplayObject::setField(const std::string& key, double value) {
  for (auto& [k, v] : fields_)
    if (k == key) {
      v = value;
      return;
    }
  fields_.emplace_back(key, value);
}

Affine DisplayObject::localTransform() const {
  double rad = rotation_ * kPi / 180.0;
  double cs = std::cos(rad), sn = std::sin(rad);
  Affine t;
  // Scale applies first, then rotation, then the move. At 90 degrees with xScale_ 2, a is 0 and b
  // is 2, so local (1, 0) lands 2 units along +y from the position.
  t.a = cs * xScale_;
  t.b = sn * xScale_;
  t.c = -sn * yScale_;
  t.d = cs * yScale_;
  t.tx = x_;
  t.ty = y_;
  return t;
}

Affine DisplayObject::worldTransform() const {
  Affine t = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) t = t.then(p->localTransform());
  return t;
}

Bounds DisplayObject::localBounds() const {
  Bounds b;
  double w = width(), h = height();
  // For a 40 x 20 object y runs from -10 to 10 with Center, -20 to 0 with BottomCenter and 0 to 20
  // with TopLeft; only TopLeft also starts x at 0.
  double top = -h / 2, left = -w / 2;
  if (ref_ == RefPoint::BottomCenter) top = -h;
  if (ref_ == RefPoint::TopLeft) top = 0, left = 0;
  b.add(left, top);
  b.add(left + w, top + h);
  return b;
}

bool DisplayObject::contains(double stageX, double stageY) const {
  if (!visible_ || !alive_) return false;
  double lx, ly;
  worldTransform().inverse().apply(stageX, stageY, lx, ly);
  Bounds b = localBounds();
  return !b.empty && lx >= b.xMin && lx <= b.xMax && ly >= b.yMin && ly <= b.yMax;
}

bool DisplayObject::onStage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // A detached object is its own root, so the walk must end at a living root with the stage's
  // name.
  return o->alive_ && o->name == "stage";
}

GroupPtr Group::create() { return GroupPtr(new Group()); }

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const ObjectPtr& child) {
  if (!child || !child->alive() || child.get() == this) return;
  // child may refer to an entry in the old parent's list, which remove erases; this copy keeps the
  // object alive and reachable.
  ObjectPtr keep = child;
  if (child->parent_) child->parent_->remove(child.get());
  // Clamped after the removal, which shortens this same list when the child was already here:
  // moving the first of 3 to index 3 ends at index 2.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  // Erasing may destroy the child, so its parent_ is cleared first.
  children_.erase(it);
}

void Group::toFront(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  ObjectPtr keep = *it;
  children_.erase(it);
  children_.push_back(keep);
}

Bounds Group::localBounds() const {
  Bounds b;
  for (const auto& c : children_) {
    Bounds cb = c->localBounds();
    if (cb.empty) continue;
    Affine t = c->localTransform();
    double px, py;
    // All four corners are needed because rotation can make any of them the extreme: a 40 x 20
    // child turned by 90 degrees covers 20 x 40.
    for (double cx : {cb.xMin, cb.xMax})
      for (double cy : {cb.yMin, cb.yMax}) {
        t.apply(cx, cy, px, py);
        b.add(px, py);
      }
  }
  return b;
}

bool Group::contains(double stageX, double stageY) const {
  if (!visible() || !alive()) return false;
  // Asks the children rather than testing the group's own box, so gaps between them are not hit.
  for (const auto& c : children_)
    if (c->contains(stageX, stageY)) return true;
  return false;
}

void Group::destroyContent() {
  // The list is taken away first and each parent_ cleared, so a child's removeSelf does not edit
  // the list being walked.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) {
    c->parent_ = nullptr;
    c->removeSelf();
  }
}

std::shared_ptr<Image> Image::create(const std::string& file, double w, double h) {
  requireAsset(file);
  auto img = std::shared_ptr<Image>(new Image());
  img->file_ = file;
  img->w_ = w;
  img->h_ = h;
  return img;
}

std::shared_ptr<Image> Image::createNatural(const std::string& file) {
  int w = 0, h = 0;
  requireAsset(file);
  naturalImageSize(file, w, h);
  return create(file, w, h);
}

std::shared_ptr<Rect> Rect::create(double left, double top, double w, double h) {
  auto r = std::shared_ptr<Rect>(new Rect());
  r->w_ = w;
  r->h_ = h;
  // Turns the corner into a centre: left 10 and width 100 give x = 60.
  r->setPosition(left + w / 2, top + h / 2);
  return r;
}

std::shared_ptr<Circle> Circle::create(double cx, double cy, double radius) {
  auto c = std::shared_ptr<Circle>(new Circle());
  c->r_ = radius;
  c->setPosition(cx, cy);
  return c;
}

bool Circle::contains(double stageX, double stageY) const {
  if (!visible() || !alive()) return false;
  double lx, ly;
  worldTransform().inverse().apply(stageX, stageY, lx, ly);
  // Tested in local space, so an unevenly scaled circle is hit as the ellipse it appears as.
  return lx * lx + ly * ly <= r_ * r_;
}

std::shared_ptr<Rect> tapArea(double left, double top, double w, double h, const std::string& name) {
  auto area = Rect::create(left, top, w, h);
  area->name = name;
  // Transparent rather than invisible, because contains rejects invisible objects.
  area->fill.a = 0;
  return area;
}

bool naturalImageSize(const std::string& file, int& w, int& h) {
  static std::map<std::string, std::pair<int, int>> cache;
  auto path = assetPath(file);
  auto it = cache.find(path);
  // Only the size is kept, under the resolved path; later calls skip loading the image.
  if (it == cache.end()) {
    SDL_Surface* s = loadImage(path);
    std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    it = cache.emplace(path, size).first;
  }
  w = it->second.first;
  h = it->second.second;
  return w > 0;
}

}  // namespace engine
