/*
 * Runs a Box2D world for the stage's display objects, taking and giving lengths in pixels and
 * angles in degrees while the library works in metres and radians. A display object owns its body,
 * and the body is found again from Box2D's side through the user data. A running step turns
 * steering targets into velocities, advances the world by 1/60 s, copies the poses back to the
 * objects and then hands out the contacts recorded meanwhile. Contacts wait until then because
 * Box2D locks its world during its callbacks, when no body may be destroyed.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/geometry/outline_check.h"
#include "engine/internal/box2d_access.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180.0 / kPi;

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: break;
  }
  return b2_staticBody;
}

// Positions, sizes and linear velocities pass through here. Impulses, forces and gravity do not:
// callers give those in Box2D's own units.
float metres(double px) { return static_cast<float>(px / kPixelsPerMetre); }

// The engine's opaque handles are the library's objects.
b2Body* lib(NativeBody* b) { return reinterpret_cast<b2Body*>(b); }
b2Joint* lib(NativeJoint* j) { return reinterpret_cast<b2Joint*>(j); }
NativeBody* native(b2Body* b) { return reinterpret_cast<NativeBody*>(b); }
NativeJoint* native(b2Joint* j) { return reinterpret_cast<NativeJoint*>(j); }

// Null while a body's user data is unset; the Body constructor fills it in, after addBody has made
// the fixtures.
Body* bodyOf(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }

const char* jointKind(b2JointType t) {
  switch (t) {
    case e_revoluteJoint: return "revolute";
    case e_prismaticJoint: return "prismatic";
    case e_distanceJoint: return "distance";
    case e_pulleyJoint: return "pulley";
    case e_mouseJoint: return "mouse";
    case e_gearJoint: return "gear";
    case e_wheelJoint: return "wheel";
    case e_weldJoint: return "weld";
    case e_frictionJoint: return "friction";
    case e_ropeJoint: return "rope";
    case e_motorJoint: return "motor";
    case e_unknownJoint: break;
  }
  return "joint";
}
}  // namespace

// What the engine keeps of the library's world: the world, its listeners,
// the contacts heard in a step, the steered bodies and the live joints.
struct Physics::World {
  // Weak pointers, because a handler run for an earlier contact may remove an object that a later
  // contact names.
  struct Contact {
    ContactPhase phase;
    std::weak_ptr<DisplayObject> self, other;
  };

  class Listener : public b2ContactListener {
   public:
    explicit Listener(World& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.record(ContactPhase::Began, c); }
    void PreSolve(b2Contact* c, const b2Manifold*) override { w_.record(ContactPhase::Pre, c); }
    void PostSolve(b2Contact* c, const b2ContactImpulse*) override { w_.record(ContactPhase::Post, c); }

   private:
    World& w_;
  };

  // Box2D destroys a body's joints with it; the owners' handles are emptied.
  class JointWatcher : public b2DestructionListener {
   public:
    explicit JointWatcher(World& w) : w_(w) {}
    // Box2D calls this for joints that go down with a body, not for an explicit DestroyJoint.
    // Emptying joint_ keeps the later ~Joint from destroying the same joint a second time.
    void SayGoodbye(b2Joint* joint) override {
      auto it = w_.joints.find(joint);
      if (it == w_.joints.end()) return;
      it->second->joint_ = nullptr;
      w_.joints.erase(it);
    }
    void SayGoodbye(b2Fixture*) override {}

   private:
    World& w_;
  };

  World() { make(); }

  // The listeners belong to the b2World, so each new world must be given them again. Gravity
  // starts over at (0, 25).
  void make() {
    world = std::make_unique<b2World>(b2Vec2(0, 25));
    world->SetContactListener(&listener);
    world->SetDestructionListener(&jointWatcher);
    pending.clear();
  }

  // Called in the middle of a Step, so it only notes what happened. Each side that listens gets
  // its own entry with itself as self: when both listen, one contact gives two entries, fixture
  // A's owner first.
  void record(ContactPhase phase, b2Contact* contact) {
    Body* a = bodyOf(contact->GetFixtureA());
    Body* b = bodyOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto listens = [phase](const DisplayObject* o) { return o && o->listensTo(phase); };
    if (listens(a->owner())) pending.push_back({phase, a->owner_, b->owner_});
    if (listens(b->owner())) pending.push_back({phase, b->owner_, a->owner_});
  }

  Listener listener{*this};
  JointWatcher jointWatcher{*this};
  std::unique_ptr<b2World> world;  // after its listeners, so it goes first
  std::vector<Contact> pending, dispatching;
  std::vector<Body*> driven;          // kinematic bodies steered in this step or the last
  std::map<b2Joint*, Joint*> joints;  // the live joints and their owners' handles
};

// Gives the free functions below their way to the private w_ and body_.
struct PhysicsInternals {
  static b2World& world(Physics& p) { return *p.w_->world; }
  static b2Body* body(const Body& b) { return lib(b.body_); }
};

namespace internal {
b2World& rawWorld(Physics& physics) { return PhysicsInternals::world(physics); }
b2Body* rawBody(const Body& body) { return PhysicsInternals::body(body); }
}  // namespace internal

// joint_ is already null when one of the joined bodies went first. Otherwise the map entry goes
// too, since it holds a bare pointer to this handle.
Joint::~Joint() {
  if (!joint_) return;
  world_.w_->joints.erase(lib(joint_));
  world_.w_->world->DestroyJoint(lib(joint_));
}

// Gives (0, 0) once the joint is gone.
void Joint::anchor(double& x, double& y) const {
  x = y = 0;
  if (!joint_) return;
  b2Vec2 a = lib(joint_)->GetAnchorA();
  x = a.x * kPixelsPerMetre;
  y = a.y * kPixelsPerMetre;
}

Body::Body(Physics& world, NativeBody* body, std::weak_ptr<DisplayObject> owner, bool sensor)
    : world_(world),
      body_(body),
      serial_(world.nextSerial_++),
      owner_(std::move(owner)),
      holder_(owner_.lock().get()),
      sensor_(sensor) {
  // Box2D keeps this address and step, record and forEachBody read it back, so a Body must stay
  // where it was made.
  lib(body_)->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

// Leaves the steering list first, which holds bare pointers. Destroying the body also takes its
// joints, and their handles are emptied through JointWatcher.
Body::~Body() {
  world_.forget(*this);
  world_.w_->world->DestroyBody(lib(body_));
}

DisplayObject* Body::owner() const { return holder_; }

BodyType Body::type() const {
  switch (lib(body_)->GetType()) {
    case b2_dynamicBody: return BodyType::Dynamic;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_staticBody: break;
  }
  return BodyType::Static;
}

void Body::setType(BodyType t) {
  lib(body_)->SetType(toB2(t));
  lib(body_)->SetAwake(true);
}

void Body::setSensor(bool s) {
  sensor_ = s;
  for (b2Fixture* f = lib(body_)->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(s);
  // A sensor's contacts hold no points, and a contact between bodies at rest
  // is not computed again until one of them wakes: carried into the solver
  // as it stands, it would have no points. Each contact of the body sits
  // out until it is next computed, which enables it again.
  for (b2ContactEdge* edge = lib(body_)->GetContactList(); edge; edge = edge->next) edge->contact->SetEnabled(false);
}

void Body::applyLinearImpulse(double ix, double iy) {
  lib(body_)->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), true);
}

// The impulse is in Box2D's units, but the point it acts on is in stage pixels.
void Body::applyLinearImpulseAt(double ix, double iy, double px, double py) {
  lib(body_)->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), b2Vec2(metres(px), metres(py)),
                                 true);
}

void Body::applyAngularImpulse(double impulse) { lib(body_)->ApplyAngularImpulse(static_cast<float>(impulse), true); }

void Body::applyForce(double fx, double fy) {
  lib(body_)->ApplyForceToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
}

void Body::setLinearDamping(double d) { lib(body_)->SetLinearDamping(static_cast<float>(d)); }
void Body::setAngularDamping(double d) { lib(body_)->SetAngularDamping(static_cast<float>(d)); }

void Body::setAngularVelocityDegrees(double degPerSecond) {
  lib(body_)->SetAngularVelocity(static_cast<float>(degPerSecond / kDegPerRad));
}

void Body::setLinearVelocityPx(double vx, double vy) { lib(body_)->SetLinearVelocity(b2Vec2(metres(vx), metres(vy))); }

void Body::linearVelocityPx(double& vx, double& vy) const {
  b2Vec2 v = lib(body_)->GetLinearVelocity();
  vx = v.x * kPixelsPerMetre;
  vy = v.y * kPixelsPerMetre;
}

double Body::angularVelocityDegrees() const { return lib(body_)->GetAngularVelocity() * kDegPerRad; }
bool Body::isAwake() const { return lib(body_)->IsAwake(); }
void Body::setGravityScale(double s) { lib(body_)->SetGravityScale(static_cast<float>(s)); }

// A jump, not a movement: the velocity stays as it was. SetTransform does not wake a sleeping
// body, so that is done here.
void Body::moveTo(double x, double y, double rotationDegrees) {
  lib(body_)->SetTransform(b2Vec2(metres(x), metres(y)), static_cast<float>(rotationDegrees / kDegPerRad));
  lib(body_)->SetAwake(true);
}

Body::Pose Body::pose() const {
  b2Vec2 p = lib(body_)->GetPosition();
  return Pose{p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, lib(body_)->GetAngle() * kDegPerRad};
}

void Body::driveTo(std::optional<double> x, std::optional<double> y, std::optional<double> rotationDegrees) {
  // An axis left out keeps the target already set since the last step, or else the present pose.
  // So driveTo with x alone and then with y alone add up to one move to (x, y).
  Pose to = target_.value_or(pose());
  to = Pose{x.value_or(to.x), y.value_or(to.y), rotationDegrees.value_or(to.rotation)};
  // Without a running step nothing would carry the body to its target or copy its pose to the
  // object, so both happen at once.
  if (!world_.running()) {
    moveTo(to.x, to.y, to.rotation);
    lib(body_)->SetLinearVelocity(b2Vec2(0, 0));
    lib(body_)->SetAngularVelocity(0);
    if (DisplayObject* o = owner()) o->syncFromBody(to.x, to.y, to.rotation);
    return;
  }
  target_ = to;
  // A body must stand in the list once. On a second entry applyDrives would find the target
  // already used up and stop the body in the same step.
  if (std::find(world_.w_->driven.begin(), world_.w_->driven.end(), this) == world_.w_->driven.end())
    world_.w_->driven.push_back(this);
}

void Body::pose(double& x, double& y, double& rotationDegrees) const {
  const Pose p = pose();
  x = p.x, y = p.y, rotationDegrees = p.rotation;
}

// The coordinates are relative to the body, in pixels; polygon points are x, y pairs. Fixtures
// other than circles and polygons are left out.
std::vector<BodyShape> Body::shapes() const {
  std::vector<BodyShape> out;
  for (const b2Fixture* f = lib(body_)->GetFixtureList(); f; f = f->GetNext()) {
    BodyShape shape;
    if (f->GetType() == b2Shape::e_circle) {
      const auto* c = static_cast<const b2CircleShape*>(f->GetShape());
      shape.kind = BodyShape::Kind::Circle;
      shape.centreX = c->m_p.x * kPixelsPerMetre;
      shape.centreY = c->m_p.y * kPixelsPerMetre;
      shape.radius = c->m_radius * kPixelsPerMetre;
    } else if (f->GetType() == b2Shape::e_polygon) {
      const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
      for (int i = 0; i < p->m_count; ++i) {
        shape.points.push_back(p->m_vertices[i].x * kPixelsPerMetre);
        shape.points.push_back(p->m_vertices[i].y * kPixelsPerMetre);
      }
    } else {
      continue;
    }
    out.push_back(std::move(shape));
  }
  // The library keeps a body's fixtures newest first: the parts come back
  // in the order they were given.
  std::reverse(out.begin(), out.end());
  return out;
}

Physics::Physics() : w_(std::make_unique<World>()) {}

Physics::~Physics() = default;

Body& Physics::addBody(const ObjectPtr& object, const BodyDef& def) {
  b2BodyDef bd;
  bd.type = toB2(def.type);
  bd.position.Set(metres(object->x()), metres(object->y()));
  bd.angle = static_cast<float>(object->rotation() / kDegPerRad);
  bd.bullet = def.bullet;
  b2Body* b = w_->world->CreateBody(&bd);
  for (const BodyPart& part : def.parts) {
    b2FixtureDef fd;
    fd.friction = static_cast<float>(part.friction);
    fd.restitution = static_cast<float>(part.bounce);
    fd.density = static_cast<float>(part.density);
    fd.isSensor = def.sensor;
    // Both shapes need to live only until CreateFixture, which copies the one it is given.
    b2PolygonShape poly;
    b2CircleShape circle;
    if (part.shape == BodyPart::Shape::Circle) {
      circle.m_radius = metres(part.radius);
      fd.shape = &circle;
    } else if (part.shape == BodyPart::Shape::Box) {
      // SetAsBox takes half sizes, so a width of 64 px goes in as 32 px in metres. Sides under 0.1
      // px are raised to 0.1, so that a width of 0 still gives a box with an area.
      poly.SetAsBox(metres(std::max(part.width, 0.1) / 2), metres(std::max(part.height, 0.1) / 2),
                    b2Vec2(metres(part.offsetX), metres(part.offsetY)), 0);
      fd.shape = &poly;
    } else {
      std::string problem = validateOutline(part.outline);
      if (!problem.empty()) throw std::invalid_argument("outline " + problem);
      b2Vec2 pts[b2_maxPolygonVertices];
      int n = static_cast<int>(part.outline.size() / 2);
      for (int i = 0; i < n; ++i) pts[i].Set(metres(part.outline[2 * i]), metres(part.outline[2 * i + 1]));
      poly.Set(pts, n);
      fd.shape = &poly;
    }
    b->CreateFixture(&fd);
  }
  // The object takes ownership, and the Body refers back weakly, so the two do not keep each other
  // alive. The reference returned lasts as long as the object keeps this body.
  object->attachBody(std::unique_ptr<Body>(new Body(*this, native(b), object, def.sensor)));
  return *object->body();
}

// Gives null when either object has no body or both share one. The anchor is a point on the stage.
// The joined bodies do not collide with each other, which is Box2D's default for a joint.
std::unique_ptr<Joint> Physics::addPivotJoint(DisplayObject& a, DisplayObject& b, double anchorX, double anchorY) {
  if (!a.body() || !b.body() || a.body() == b.body()) return nullptr;
  b2RevoluteJointDef jd;
  jd.Initialize(lib(a.body()->body_), lib(b.body()->body_), b2Vec2(metres(anchorX), metres(anchorY)));
  b2Joint* made = w_->world->CreateJoint(&jd);
  std::unique_ptr<Joint> joint(new Joint(*this, native(made)));
  w_->joints[made] = joint.get();
  return joint;
}

void Physics::removeBodies(DisplayObject& root) {
  root.destroyBody();
  if (auto* group = dynamic_cast<Group*>(&root))
    for (const auto& child : group->children()) removeBodies(*child);
}

// Called from ~Body, so that applyDrives never meets a body that is gone.
void Physics::forget(Body& body) {
  auto& driven = w_->driven;
  driven.erase(std::remove(driven.begin(), driven.end(), &body), driven.end());
}

// A steered body gets the velocity that reaches its target in one step; one
// steered in the last step and not in this one comes to rest.
void Physics::applyDrives() {
  // Must match the time given to Step: a body 3 px from its target gets 180 px/s and covers the 3
  // px in one step.
  constexpr double kStepSeconds = 1.0 / 60.0;
  auto& driven = w_->driven;
  // Backwards, so that erasing an entry moves only those already visited.
  for (size_t i = driven.size(); i-- > 0;) {
    Body& b = *driven[i];
    b2Body* body = lib(b.body_);
    if (!b.target_) {
      body->SetLinearVelocity(b2Vec2(0, 0));
      body->SetAngularVelocity(0);
      driven.erase(driven.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Body::Pose now = b.pose(), to = *b.target_;
    // The body stays in the list without a target; unless driveTo sets a new one, the next step
    // stops it and drops it.
    b.target_.reset();
    body->SetLinearVelocity(b2Vec2(metres((to.x - now.x) / kStepSeconds), metres((to.y - now.y) / kStepSeconds)));
    // The difference is taken as it stands, not the short way round: from 350 to 10 degrees asks
    // for a turn of -340.
    body->SetAngularVelocity(static_cast<float>((to.rotation - now.rotation) / kDegPerRad / kStepSeconds));
    body->SetAwake(true);
  }
}

// Lasts until start finds the world empty and makes it anew, which brings back the default
// gravity.
void Physics::setGravity(double gx, double gy) {
  w_->world->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

void Physics::start() {
  // Box2D's world keeps traces of what it held (its proxy and contact
  // order); an empty one is made anew, so a level plays exactly the same
  // whatever was played before it.
  if (w_->world->GetBodyCount() == 0) w_->make();
  running_ = true;
}

void Physics::dispatch() {
  // The buffers trade places, so neither is allocated again frame after frame.
  std::vector<World::Contact>& events = w_->dispatching;
  // Cleared before the swap, so that pending gets an empty buffer. Anything recorded while
  // handlers run goes there and leaves the loop below undisturbed.
  events.clear();
  events.swap(w_->pending);
  for (const World::Contact& c : events) {
    auto self = c.self.lock();
    auto other = c.other.lock();
    // The conditional yields a vector of its own, so a handler may add or remove listeners during
    // the loop. When self is gone the vector is empty and self is not touched.
    for (const CollisionHandler& handler : self ? self->collisionListeners(c.phase) : std::vector<CollisionHandler>{}) {
      // An earlier listener may have removed either object.
      if (!self->alive() || !other || !other->alive()) break;
      handler(*self, *other);
    }
  }
}

void Physics::step() {
  if (!running_) return;
  applyDrives();
  // The time step is fixed, with 8 velocity and 3 position iterations, whatever time really passed
  // between frames.
  w_->world->Step(1.0f / 60.0f, 8, 3);
  for (b2Body* b = w_->world->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody) continue;
    auto* body = reinterpret_cast<Body*>(b->GetUserData().pointer);
    DisplayObject* o = body ? body->owner() : nullptr;
    if (!o) continue;
    b2Vec2 p = b->GetPosition();
    o->syncFromBody(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, b->GetAngle() * kDegPerRad);
  }
  // Last, so that handlers see the objects where this step put them and may remove bodies: the
  // walk over the body list is over and the world is unlocked.
  dispatch();
}

size_t Physics::bodyCount() const { return static_cast<size_t>(w_->world->GetBodyCount()); }

// Static bodies do not count: Box2D creates them awake by default, though they never move by
// themselves.
bool Physics::anyBodyAwake() const {
  for (const b2Body* b = w_->world->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody && b->IsAwake()) return true;
  return false;
}

// The visitor must not destroy the body it is given, since the loop still reads the next one from
// it.
void Physics::forEachBody(const std::function<void(const Body&)>& visit) const {
  for (b2Body* b = w_->world->GetBodyList(); b; b = b->GetNext())
    if (const auto* body = reinterpret_cast<const Body*>(b->GetUserData().pointer)) visit(*body);
}

// The views are copies in stage pixels, with both anchors of each joint, and stay valid when the
// joints go.
std::vector<JointView> Physics::joints() const {
  std::vector<JointView> out;
  for (const b2Joint* j = w_->world->GetJointList(); j; j = j->GetNext()) {
    const b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
    out.push_back({jointKind(j->GetType()), a.x * kPixelsPerMetre, a.y * kPixelsPerMetre, b.x * kPixelsPerMetre,
                   b.y * kPixelsPerMetre});
  }
  return out;
}

}  // namespace engine
