// Rigid-body physics on Box2D, in stage units: 30 pixels per metre, angles
// in degrees clockwise on screen, speeds in px/s. A display object with a
// body follows it after every step; moving the object moves the body.
// Collision listeners are buffered during the step and called after it, so
// rules may remove, retype or move bodies freely in their handlers.
//
// The physics library itself stays behind this header: what the game sees
// are the engine's own bodies and joints (engine/internal/box2d_access.h
// reaches the library's objects, for benches and tests that measure it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

constexpr double kPixelsPerMetre = 30.0;

enum class BodyType { Static, Dynamic, Kinematic };

struct BodyPart {
  enum class Shape { Box, Circle, Polygon };
  Shape shape = Shape::Box;
  double friction = 0.3;
  double bounce = 0;
  double density = 1;
  double width = 0, height = 0;     // Box, centred on the object's reference point
  double offsetX = 0, offsetY = 0;  // Box: its centre from the object's reference point
  double radius = 0;                // Circle, centred on the object
  std::vector<double> outline;      // Polygon: x1, y1, x2, y2 ... in pixels
};

struct BodyDef {
  BodyType type = BodyType::Static;
  std::vector<BodyPart> parts;
  bool sensor = false;
  bool bullet = false;
};

class Physics;

// The physics library's own objects, opaque here.
struct NativeBody;
struct NativeJoint;

// A body's shape as the debug view outlines it: in pixels about the body's
// origin, before its turn.
struct BodyShape {
  enum class Kind { Polygon, Circle };
  Kind kind = Kind::Polygon;
  std::vector<double> points;                   // Polygon: x1, y1, x2, y2 ...
  double centreX = 0, centreY = 0, radius = 0;  // Circle
};

class Body {
 public:
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  BodyType type() const;
  void setType(BodyType t);
  bool isSensor() const { return sensor_; }
  void setSensor(bool s);

  // Impulses in kg m/s at a stage point (default: the centre of mass);
  // angular impulses in kg m^2/s; forces in newtons.
  void applyLinearImpulse(double ix, double iy);
  void applyLinearImpulseAt(double ix, double iy, double px, double py);
  void applyAngularImpulse(double impulse);
  void applyForce(double fx, double fy);
  void setLinearDamping(double d);
  void setAngularDamping(double d);
  void setAngularVelocityDegrees(double degPerSecond);
  void setLinearVelocityPx(double vx, double vy);
  void linearVelocityPx(double& vx, double& vy) const;
  double angularVelocityDegrees() const;
  bool isAwake() const;
  void setGravityScale(double s);

  // Places the body at the object's pose (used when the object is moved).
  void moveTo(double x, double y, double rotationDegrees);
  // Gives a kinematic body the velocity that takes it to the pose in the
  // next step; once nothing drives it any more it stands still. While the
  // world is paused it is placed there at once, at rest. Unset values stay.
  void driveTo(std::optional<double> x, std::optional<double> y, std::optional<double> rotationDegrees);

  DisplayObject* owner() const;
  // Where the body stands now: its origin in stage pixels, its turn in
  // degrees clockwise.
  void pose(double& x, double& y, double& rotationDegrees) const;
  // Its shapes, one per part, about its origin.
  std::vector<BodyShape> shapes() const;
  // A number no other body of the run has had.
  uint64_t serial() const { return serial_; }

 private:
  friend class Physics;
  friend struct PhysicsInternals;
  Body(Physics& world, NativeBody* body, std::weak_ptr<DisplayObject> owner, bool sensor);
  struct Pose {
    double x, y, rotation;  // pixels and degrees
  };
  Pose pose() const;
  Physics& world_;
  NativeBody* body_;
  uint64_t serial_ = 0;
  std::weak_ptr<DisplayObject> owner_;
  // The object owns its body and destroys it before it goes itself, so
  // while the body exists this is the object: looked up every step without
  // the cost of locking owner_.
  DisplayObject* holder_;
  bool sensor_;
  std::optional<Pose> target_;  // where driveTo sends it in the next step
};

// A joint between two bodies, owned by whoever made it: destroying it
// removes the joint; when either body goes first, the joint goes with it
// and this handle is left empty.
class Joint {
 public:
  ~Joint();
  Joint(const Joint&) = delete;
  Joint& operator=(const Joint&) = delete;
  bool connected() const { return joint_ != nullptr; }
  // The anchor on the first body, in stage pixels.
  void anchor(double& x, double& y) const;

 private:
  friend class Physics;
  friend struct PhysicsInternals;
  Joint(Physics& world, NativeJoint* joint) : world_(world), joint_(joint) {}
  Physics& world_;
  NativeJoint* joint_;
};

// A joint as the debug view draws it: its kind and its anchor on each
// body, in stage pixels.
struct JointView {
  std::string kind;  // "revolute", "prismatic", "distance", "weld", "wheel", ...
  double ax = 0, ay = 0, bx = 0, by = 0;
};

class Physics {
 public:
  Physics();
  ~Physics();

  // Gives the object a body built from the definition, at its pose.
  Body& addBody(const ObjectPtr& object, const BodyDef& def);
  void removeBody(DisplayObject& object) { object.destroyBody(); }
  // Removes the bodies of every object in the tree; the pictures stay (a
  // scene being left still shows while it fades out).
  void removeBodies(DisplayObject& root);

  // Joins two bodies at a stage point; they turn freely about it. Null
  // when either object has no body.
  std::unique_ptr<Joint> addPivotJoint(DisplayObject& a, DisplayObject& b, double anchorX, double anchorY);

  void setGravity(double gx, double gy);
  // Running, with the level's gravity set by the caller; a world that holds
  // no body any more starts afresh.
  void start();
  void pause() { running_ = false; }
  void resume() { running_ = true; }
  bool running() const { return running_; }

  // One fixed step of 1/60 s, then the display objects follow their bodies
  // and the collision listeners hear what happened.
  void step();

  size_t bodyCount() const;
  // True while any body that can move is awake; false once all are at rest.
  bool anyBodyAwake() const;
  // Every body, in the world's own order (read only: for the debug view).
  void forEachBody(const std::function<void(const Body&)>& visit) const;
  // Every joint, in the world's own order.
  std::vector<JointView> joints() const;

 private:
  friend class Body;
  friend class Joint;
  friend struct PhysicsInternals;
  struct World;
  void dispatch();
  void applyDrives();
  void forget(Body& body);

  std::unique_ptr<World> w_;
  bool running_ = true;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
