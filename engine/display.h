// The display list: a tree of groups, images, rectangles, circles and
// sprites, drawn in insertion order. Groups own their children; everything
// else refers to objects through weak handles, so an action whose object has
// been removed simply finds nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Group;
class Body;
struct TouchEvent;
struct TapEvent;

enum class RefPoint { Center, BottomCenter, TopLeft };

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
};

// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine then(const Affine& outer) const;  // outer ∘ this
  Affine inverse() const;
  void apply(double x, double y, double& ox, double& oy) const;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;
  double width() const { return empty ? 0 : xMax - xMin; }
  double height() const { return empty ? 0 : yMax - yMin; }
  void add(double x, double y);
};

using TouchHandler = std::function<bool(TouchEvent&)>;
using TapHandler = std::function<bool(TapEvent&)>;
using CollisionHandler = std::function<void(class DisplayObject& self, DisplayObject& other)>;

// When a collision listener hears of a contact: as it begins, before the
// solver resolves it, after the solver has resolved it. Every listener is
// called after the step, so it may change the world freely.
enum class ContactPhase { Began, Pre, Post };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  virtual const char* typeName() const = 0;

  // The rules tag.
  std::string name;
  // The name the level data gives this one object; empty for most.
  std::string id;

  double x() const { return x_; }
  double y() const { return y_; }
  double rotation() const { return rotation_; }
  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  RefPoint refPoint() const { return ref_; }

  // Moving or turning an object that has a body moves the body too.
  void setPosition(double x, double y);
  void setX(double x) { setPosition(x, y_); }
  void setY(double y) { setPosition(x_, y); }
  void setRotation(double degrees);
  void setScale(double sx, double sy);
  // Moves the object as a tween does: one with a kinematic body is driven
  // there through the body's velocity, arriving with the next physics step,
  // so what rests on it is carried and what it meets is struck; any other
  // object is placed at once. Unset values stay as they are.
  void steer(std::optional<double> x, std::optional<double> y, std::optional<double> rotation);
  void setAlpha(double a);
  void setVisible(bool v) { visible_ = v; }
  void setRefPoint(RefPoint r) { ref_ = r; }

  // Own (unscaled) size; groups measure their content instead.
  virtual double width() const { return 0; }
  virtual double height() const { return 0; }

  Group* parent() const { return parent_; }
  // False once removed: a removed object never comes back.
  bool alive() const { return alive_; }
  // Removes the object from its parent and destroys it, its body, its
  // listeners and (for a group) all of its children.
  void removeSelf();

  // The transform from this object's local space into its parent's.
  Affine localTransform() const;
  // The transform from local space to stage space.
  Affine worldTransform() const;
  // The local rectangle the object covers (before its transform).
  virtual Bounds localBounds() const;
  // Hit test in stage coordinates, honouring rotation and scale.
  virtual bool contains(double stageX, double stageY) const;
  bool onStage() const;

  TouchHandler onTouch;
  TapHandler onTap;
  // Several listeners may hear one object's contacts (a shared rule and a
  // machine, say); each has a key, and setting a key again replaces its
  // listener. An empty handler removes it.
  void setCollisionListener(ContactPhase phase, const std::string& key, CollisionHandler handler);
  bool listensTo(ContactPhase phase) const;
  // The listeners of a phase, in the order they were first set.
  std::vector<CollisionHandler> collisionListeners(ContactPhase phase) const;

  Body* body() const { return body_.get(); }
  bool hasBody() const { return body_ != nullptr; }
  void attachBody(std::unique_ptr<Body> body);
  void destroyBody();

  // Free-form numeric fields that the rules keep on objects (e.g. "hit").
  double field(const std::string& key, double fallback = 0) const;
  void setField(const std::string& key, double value);

  // Called by the physics world after a step: no body update.
  void syncFromBody(double x, double y, double rotation);

 protected:
  DisplayObject();
  virtual void destroyContent() {}

 private:
  friend class Group;
  double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, alpha_ = 1;
  bool visible_ = true;
  bool alive_ = true;
  RefPoint ref_ = RefPoint::Center;
  Group* parent_ = nullptr;
  std::unique_ptr<Body> body_;
  std::vector<std::pair<std::string, double>> fields_;
  struct Listener {
    ContactPhase phase;
    std::string key;
    CollisionHandler handler;
  };
  std::vector<Listener> listeners_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

// A weak reference to a display object: empty once the object is removed.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(const std::shared_ptr<T>& p) : p_(p) {}  // NOLINT: implicit by design
  T* get() const {
    auto s = p_.lock();
    return (s && s->alive()) ? s.get() : nullptr;
  }
  std::shared_ptr<T> lock() const {
    auto s = p_.lock();
    return (s && s->alive()) ? s : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() { p_.reset(); }

 private:
  std::weak_ptr<T> p_;
};

class Group : public DisplayObject {
 public:
  static std::shared_ptr<Group> create();
  const char* typeName() const override { return "group"; }

  void insert(const ObjectPtr& child);  // on top; moves it from any old parent
  void insertAt(size_t index, const ObjectPtr& child);
  void remove(DisplayObject* child);  // detaches without destroying
  void toFront(DisplayObject* child);
  size_t numChildren() const { return children_.size(); }
  const std::vector<ObjectPtr>& children() const { return children_; }
  ObjectPtr child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }

  Bounds localBounds() const override;
  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  bool contains(double stageX, double stageY) const override;

 protected:
  void destroyContent() override;

 private:
  std::vector<ObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

class Image : public DisplayObject {
 public:
  // Shown at w x h; the file is resolved through the asset lookup.
  static std::shared_ptr<Image> create(const std::string& file, double w, double h);
  // Shown at the file's natural size.
  static std::shared_ptr<Image> createNatural(const std::string& file);
  const char* typeName() const override { return "image"; }
  const std::string& file() const { return file_; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  void setSize(double w, double h) { w_ = w, h_ = h; }
  // A mask image: its luminance multiplies this image's alpha, in the
  // image's own coordinates (it stretches with the image).
  const std::string& mask() const { return mask_; }
  void setMask(const std::string& file) { mask_ = file; }

 private:
  std::string file_, mask_;
  double w_ = 0, h_ = 0;
};

class Rect : public DisplayObject {
 public:
  // Top-left corner and size, as the level data gives rectangles; the
  // object's position is its centre.
  static std::shared_ptr<Rect> create(double left, double top, double w, double h);
  const char* typeName() const override { return "rect"; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  Color fill{1, 1, 1, 1};

 private:
  double w_ = 0, h_ = 0;
};

class Circle : public DisplayObject {
 public:
  static std::shared_ptr<Circle> create(double cx, double cy, double radius);
  const char* typeName() const override { return "circle"; }
  double radius() const { return r_; }
  double width() const override { return 2 * r_; }
  double height() const override { return 2 * r_; }
  bool contains(double stageX, double stageY) const override;
  Color fill{1, 1, 1, 1};

 private:
  double r_ = 0;
};

// Straight strokes of one colour and width, in local coordinates: what
// outlines and markers are drawn with. Its bounds are those of what it
// holds; its reference point is its origin.
class Lines : public DisplayObject {
 public:
  static std::shared_ptr<Lines> create();
  const char* typeName() const override { return "lines"; }
  void clear();
  void add(double x0, double y0, double x1, double y1);
  // A closed outline through the points (x1, y1, x2, y2 ...); dashed, it
  // is drawn in dashes of the given length with gaps as long.
  void addOutline(const std::vector<double>& points, double dash = 0);
  // Each segment: x0, y0, x1, y1.
  const std::vector<double>& segments() const { return segments_; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double w);
  // Changes whenever what it draws changes.
  uint64_t version() const { return version_; }
  Bounds localBounds() const override;
  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  Color color{1, 1, 1, 1};

 private:
  std::vector<double> segments_;
  double lineWidth_ = 1;
  uint64_t version_ = 0;
};

// A fully transparent rectangle that still takes touches and taps: the
// buttons are drawn on the pictures beneath such areas.
std::shared_ptr<Rect> tapArea(double left, double top, double w, double h, const std::string& name = "");

// Finds the natural pixel size of an asset image (cached).
bool naturalImageSize(const std::string& file, int& w, int& h);

}  // namespace engine
