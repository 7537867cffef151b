#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/outline_check.h"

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

float metres(double px) { return static_cast<float>(px / kPixelsPerMetre); }

Body* bodyOf(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }
}  // namespace

class Physics::Listener : public b2ContactListener {
 public:
  explicit Listener(Physics& p) : p_(p) {}
  void BeginContact(b2Contact* c) override { p_.record(ContactPhase::Began, c); }
  void PreSolve(b2Contact* c, const b2Manifold*) override { p_.record(ContactPhase::Pre, c); }
  void PostSolve(b2Contact* c, const b2ContactImpulse*) override { p_.record(ContactPhase::Post, c); }

 private:
  Physics& p_;
};

// Box2D destroys a body's joints with it; the owners' handles are emptied.
class Physics::JointWatcher : public b2DestructionListener {
 public:
  explicit JointWatcher(Physics& p) : p_(p) {}
  void SayGoodbye(b2Joint* joint) override {
    auto it = p_.joints_.find(joint);
    if (it == p_.joints_.end()) return;
    it->second->joint_ = nullptr;
    p_.joints_.erase(it);
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  Physics& p_;
};

Joint::~Joint() {
  if (!joint_) return;
  world_.joints_.erase(joint_);
  world_.world_->DestroyJoint(joint_);
}

void Joint::anchor(double& x, double& y) const {
  x = y = 0;
  if (!joint_) return;
  b2Vec2 a = joint_->GetAnchorA();
  x = a.x * kPixelsPerMetre;
  y = a.y * kPixelsPerMetre;
}

Body::Body(Physics& world, b2Body* body, std::weak_ptr<DisplayObject> owner, bool sensor)
    : world_(world), body_(body), owner_(std::move(owner)), holder_(owner_.lock().get()), sensor_(sensor) {
  body_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

Body::~Body() {
  world_.forget(*this);
  world_.world_->DestroyBody(body_);
}

DisplayObject* Body::owner() const { return holder_; }

BodyType Body::type() const {
  switch (body_->GetType()) {
    case b2_dynamicBody: return BodyType::Dynamic;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_staticBody: break;
  }
  return BodyType::Static;
}

void Body::setType(BodyType t) {
  body_->SetType(toB2(t));
  body_->SetAwake(true);
}

void Body::setSensor(bool s) {
  sensor_ = s;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(s);
  // A sensor's contacts hold no points, and a contact between bodies at rest
  // is not computed again until one of them wakes: carried into the solver
  // as it stands, it would have no points. Each contact of the body sits
  // out until it is next computed, which enables it again.
  for (b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next) edge->contact->SetEnabled(false);
}

void Body::applyLinearImpulse(double ix, double iy) {
  body_->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), true);
}

void Body::applyLinearImpulseAt(double ix, double iy, double px, double py) {
  body_->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), b2Vec2(metres(px), metres(py)),
                            true);
}

void Body::applyAngularImpulse(double impulse) { body_->ApplyAngularImpulse(static_cast<float>(impulse), true); }

void Body::applyForce(double fx, double fy) {
  body_->ApplyForceToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
}

void Body::setLinearDamping(double d) { body_->SetLinearDamping(static_cast<float>(d)); }
void Body::setAngularDamping(double d) { body_->SetAngularDamping(static_cast<float>(d)); }

void Body::setAngularVelocityDegrees(double degPerSecond) {
  body_->SetAngularVelocity(static_cast<float>(degPerSecond / kDegPerRad));
}

void Body::setLinearVelocityPx(double vx, double vy) { body_->SetLinearVelocity(b2Vec2(metres(vx), metres(vy))); }

void Body::linearVelocityPx(double& vx, double& vy) const {
  b2Vec2 v = body_->GetLinearVelocity();
  vx = v.x * kPixelsPerMetre;
  vy = v.y * kPixelsPerMetre;
}

double Body::angularVelocityDegrees() const { return body_->GetAngularVelocity() * kDegPerRad; }
bool Body::isAwake() const { return body_->IsAwake(); }
void Body::setGravityScale(double s) { body_->SetGravityScale(static_cast<float>(s)); }

void Body::moveTo(double x, double y, double rotationDegrees) {
  body_->SetTransform(b2Vec2(metres(x), metres(y)), static_cast<float>(rotationDegrees / kDegPerRad));
  body_->SetAwake(true);
}

Body::Pose Body::pose() const {
  b2Vec2 p = body_->GetPosition();
  return Pose{p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, body_->GetAngle() * kDegPerRad};
}

void Body::driveTo(std::optional<double> x, std::optional<double> y, std::optional<double> rotationDegrees) {
  Pose to = target_.value_or(pose());
  to = Pose{x.value_or(to.x), y.value_or(to.y), rotationDegrees.value_or(to.rotation)};
  if (!world_.running()) {
    moveTo(to.x, to.y, to.rotation);
    body_->SetLinearVelocity(b2Vec2(0, 0));
    body_->SetAngularVelocity(0);
    if (DisplayObject* o = owner()) o->syncFromBody(to.x, to.y, to.rotation);
    return;
  }
  target_ = to;
  if (std::find(world_.driven_.begin(), world_.driven_.end(), this) == world_.driven_.end())
    world_.driven_.push_back(this);
}

Physics::Physics()
    : listener_(std::make_unique<Listener>(*this)), jointWatcher_(std::make_unique<JointWatcher>(*this)) {
  makeWorld();
}

void Physics::makeWorld() {
  world_ = std::make_unique<b2World>(b2Vec2(0, 25));
  world_->SetContactListener(listener_.get());
  world_->SetDestructionListener(jointWatcher_.get());
  pending_.clear();
}

Physics::~Physics() = default;

Body& Physics::addBody(const ObjectPtr& object, const BodyDef& def) {
  b2BodyDef bd;
  bd.type = toB2(def.type);
  bd.position.Set(metres(object->x()), metres(object->y()));
  bd.angle = static_cast<float>(object->rotation() / kDegPerRad);
  bd.bullet = def.bullet;
  b2Body* b = world_->CreateBody(&bd);
  for (const BodyPart& part : def.parts) {
    b2FixtureDef fd;
    fd.friction = static_cast<float>(part.friction);
    fd.restitution = static_cast<float>(part.bounce);
    fd.density = static_cast<float>(part.density);
    fd.isSensor = def.sensor;
    b2PolygonShape poly;
    b2CircleShape circle;
    if (part.shape == BodyPart::Shape::Circle) {
      circle.m_radius = metres(part.radius);
      fd.shape = &circle;
    } else if (part.shape == BodyPart::Shape::Box) {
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
  object->attachBody(std::unique_ptr<Body>(new Body(*this, b, object, def.sensor)));
  return *object->body();
}

std::unique_ptr<Joint> Physics::addPivotJoint(DisplayObject& a, DisplayObject& b, double anchorX, double anchorY) {
  if (!a.body() || !b.body() || a.body() == b.body()) return nullptr;
  b2RevoluteJointDef jd;
  jd.Initialize(a.body()->raw(), b.body()->raw(), b2Vec2(metres(anchorX), metres(anchorY)));
  std::unique_ptr<Joint> joint(new Joint(*this, world_->CreateJoint(&jd)));
  joints_[joint->joint_] = joint.get();
  return joint;
}

void Physics::removeBodies(DisplayObject& root) {
  root.destroyBody();
  if (auto* group = dynamic_cast<Group*>(&root))
    for (const auto& child : group->children()) removeBodies(*child);
}

void Physics::forget(Body& body) { driven_.erase(std::remove(driven_.begin(), driven_.end(), &body), driven_.end()); }

// A steered body gets the velocity that reaches its target in one step; one
// steered in the last step and not in this one comes to rest.
void Physics::applyDrives() {
  constexpr double kStepSeconds = 1.0 / 60.0;
  for (size_t i = driven_.size(); i-- > 0;) {
    Body& b = *driven_[i];
    if (!b.target_) {
      b.body_->SetLinearVelocity(b2Vec2(0, 0));
      b.body_->SetAngularVelocity(0);
      driven_.erase(driven_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Body::Pose now = b.pose(), to = *b.target_;
    b.target_.reset();
    b.body_->SetLinearVelocity(b2Vec2(metres((to.x - now.x) / kStepSeconds), metres((to.y - now.y) / kStepSeconds)));
    b.body_->SetAngularVelocity(static_cast<float>((to.rotation - now.rotation) / kDegPerRad / kStepSeconds));
    b.body_->SetAwake(true);
  }
}

void Physics::setGravity(double gx, double gy) {
  world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

void Physics::start() {
  // Box2D's world keeps traces of what it held (its proxy and contact
  // order); an empty one is made anew, so a level plays exactly the same
  // whatever was played before it.
  if (world_->GetBodyCount() == 0) makeWorld();
  running_ = true;
}

void Physics::record(ContactPhase phase, b2Contact* contact) {
  Body* a = bodyOf(contact->GetFixtureA());
  Body* b = bodyOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto listens = [phase](const DisplayObject* o) { return o && o->listensTo(phase); };
  if (listens(a->owner())) pending_.push_back({phase, a->owner_, b->owner_});
  if (listens(b->owner())) pending_.push_back({phase, b->owner_, a->owner_});
}

void Physics::dispatch() {
  // The buffers trade places, so neither is allocated again frame after frame.
  std::vector<Contact>& events = dispatching_;
  events.clear();
  events.swap(pending_);
  for (const Contact& c : events) {
    auto self = c.self.lock();
    auto other = c.other.lock();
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
  world_->Step(1.0f / 60.0f, 8, 3);
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody) continue;
    auto* body = reinterpret_cast<Body*>(b->GetUserData().pointer);
    DisplayObject* o = body ? body->owner() : nullptr;
    if (!o) continue;
    b2Vec2 p = b->GetPosition();
    o->syncFromBody(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, b->GetAngle() * kDegPerRad);
  }
  dispatch();
}

}  // namespace engine
