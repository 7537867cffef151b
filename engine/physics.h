// Rigid-body physics on Box2D, in stage units: 30 pixels per metre, angles
// in degrees clockwise on screen, speeds in px/s. A display object with a
// body follows it after every step; moving the object moves the body.
// Collision listeners are buffered during the step and called after it, so
// rules may remove, retype or move bodies freely in their handlers.
#pragma once

#include <box2d/box2d.h>

#include <map>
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

  b2Body* raw() const { return body_; }
  DisplayObject* owner() const;

 private:
  friend class Physics;
  Body(Physics& world, b2Body* body, std::weak_ptr<DisplayObject> owner, bool sensor);
  struct Pose {
    double x, y, rotation;  // pixels and degrees
  };
  Pose pose() const;
  Physics& world_;
  b2Body* body_;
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
  Joint(Physics& world, b2Joint* joint) : world_(world), joint_(joint) {}
  Physics& world_;
  b2Joint* joint_;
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

  b2World& world() { return *world_; }
  size_t bodyCount() const { return static_cast<size_t>(world_->GetBodyCount()); }

 private:
  friend class Body;
  friend class Joint;
  class Listener;
  class JointWatcher;
  struct Contact {
    ContactPhase phase;
    std::weak_ptr<DisplayObject> self, other;
  };
  void record(ContactPhase phase, b2Contact* contact);
  void dispatch();
  void applyDrives();
  void forget(Body& body);

  void makeWorld();

  std::unique_ptr<Listener> listener_;
  std::unique_ptr<JointWatcher> jointWatcher_;
  std::unique_ptr<b2World> world_;  // after its listeners, so it goes first
  std::vector<Contact> pending_, dispatching_;
  std::vector<Body*> driven_;          // kinematic bodies steered in this step or the last
  std::map<b2Joint*, Joint*> joints_;  // the live joints and their owners' handles
  bool running_ = true;
};

}  // namespace engine
