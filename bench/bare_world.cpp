/*
 * Rebuilds a Box2D world from another through its public getters, and steps and counts the result,
 * so that physics alone can be timed. copyOfWorld() first makes the world and its settings, then
 * the bodies with their fixtures, then the joints. That order matters, because copyJoint() looks
 * up both ends of a joint in the map from source body to copy. The source world is only read.
 */
#include "bare_world.h"

#include <map>
#include <vector>

namespace bench {

namespace {

// Neither the body's nor the fixtures' user data is carried over, so the copy holds no pointers to
// the game's objects.
b2Body* copyBody(b2World& to, const b2Body& b) {
  b2BodyDef d;
  d.type = b.GetType();
  d.position = b.GetPosition();
  d.angle = b.GetAngle();
  d.linearVelocity = b.GetLinearVelocity();
  d.angularVelocity = b.GetAngularVelocity();
  d.linearDamping = b.GetLinearDamping();
  d.angularDamping = b.GetAngularDamping();
  d.allowSleep = b.IsSleepingAllowed();
  d.awake = b.IsAwake();
  d.fixedRotation = b.IsFixedRotation();
  d.bullet = b.IsBullet();
  d.enabled = b.IsEnabled();
  d.gravityScale = b.GetGravityScale();
  b2Body* copy = to.CreateBody(&d);
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    b2FixtureDef fd;
    // This points at the source's own shape, but CreateFixture clones it, so the copy does not
    // depend on the source fixture afterwards.
    fd.shape = f->GetShape();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.restitutionThreshold = f->GetRestitutionThreshold();
    fd.density = f->GetDensity();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    copy->CreateFixture(&fd);
  }
  // Fixtures made afresh reset the mass to what their densities give;
  // a body whose mass was set by hand keeps it.
  b2MassData mass;
  b.GetMassData(&mass);
  copy->SetMassData(&mass);
  // Set again once fixtures and mass are in place, so the copy ends up asleep or awake as its
  // source is. Putting a body to sleep also zeroes its velocities.
  copy->SetAwake(b.IsAwake());
  return copy;
}

// Both bodies must be in the map already; at() throws for one that is missing. Accumulated
// impulses are not carried over, so the solver starts on each new joint without them.
void copyJoint(b2World& to, b2Joint& j, const std::map<const b2Body*, b2Body*>& bodies) {
  b2Body* a = bodies.at(j.GetBodyA());
  b2Body* b = bodies.at(j.GetBodyB());
  switch (j.GetType()) {
    case e_revoluteJoint: {
      auto& r = static_cast<b2RevoluteJoint&>(j);
      b2RevoluteJointDef d;
      d.bodyA = a, d.bodyB = b;
      d.localAnchorA = r.GetLocalAnchorA(), d.localAnchorB = r.GetLocalAnchorB();
      // The reference angle is copied, not taken from the present pose. With bodies at angles 0
      // and 0.5 and a reference of 0.2 the joint angle is 0.3, and it stays 0.3 in the copy.
      // Initialize() would make the reference 0.5 and the angle 0, which would shift the limits
      // against the bodies.
      d.referenceAngle = r.GetReferenceAngle();
      d.enableLimit = r.IsLimitEnabled(), d.lowerAngle = r.GetLowerLimit(), d.upperAngle = r.GetUpperLimit();
      d.enableMotor = r.IsMotorEnabled(), d.motorSpeed = r.GetMotorSpeed(), d.maxMotorTorque = r.GetMaxMotorTorque();
      d.collideConnected = r.GetCollideConnected();
      to.CreateJoint(&d);
      return;
    }
    case e_prismaticJoint: {
      auto& p = static_cast<b2PrismaticJoint&>(j);
      b2PrismaticJointDef d;
      d.bodyA = a, d.bodyB = b;
      d.localAnchorA = p.GetLocalAnchorA(), d.localAnchorB = p.GetLocalAnchorB();
      d.localAxisA = p.GetLocalAxisA(), d.referenceAngle = p.GetReferenceAngle();
      d.enableLimit = p.IsLimitEnabled(), d.lowerTranslation = p.GetLowerLimit();
      d.upperTranslation = p.GetUpperLimit();
      d.enableMotor = p.IsMotorEnabled(), d.motorSpeed = p.GetMotorSpeed(), d.maxMotorForce = p.GetMaxMotorForce();
      d.collideConnected = p.GetCollideConnected();
      to.CreateJoint(&d);
      return;
    }
    case e_distanceJoint: {
      auto& s = static_cast<b2DistanceJoint&>(j);
      b2DistanceJointDef d;
      d.bodyA = a, d.bodyB = b;
      d.localAnchorA = s.GetLocalAnchorA(), d.localAnchorB = s.GetLocalAnchorB();
      // The rest length comes from the source joint, not from the present distance, so a stretched
      // spring is still stretched in the copy.
      d.length = s.GetLength(), d.minLength = s.GetMinLength(), d.maxLength = s.GetMaxLength();
      d.stiffness = s.GetStiffness(), d.damping = s.GetDamping();
      d.collideConnected = s.GetCollideConnected();
      to.CreateJoint(&d);
      return;
    }
    case e_weldJoint: {
      auto& w = static_cast<b2WeldJoint&>(j);
      b2WeldJointDef d;
      d.bodyA = a, d.bodyB = b;
      d.localAnchorA = w.GetLocalAnchorA(), d.localAnchorB = w.GetLocalAnchorB();
      d.referenceAngle = w.GetReferenceAngle(), d.stiffness = w.GetStiffness(), d.damping = w.GetDamping();
      d.collideConnected = w.GetCollideConnected();
      to.CreateJoint(&d);
      return;
    }
    case e_wheelJoint: {
      auto& w = static_cast<b2WheelJoint&>(j);
      b2WheelJointDef d;
      d.bodyA = a, d.bodyB = b;
      d.localAnchorA = w.GetLocalAnchorA(), d.localAnchorB = w.GetLocalAnchorB(), d.localAxisA = w.GetLocalAxisA();
      d.enableMotor = w.IsMotorEnabled(), d.motorSpeed = w.GetMotorSpeed(), d.maxMotorTorque = w.GetMaxMotorTorque();
      d.stiffness = w.GetStiffness(), d.damping = w.GetDamping();
      d.collideConnected = w.GetCollideConnected();
      to.CreateJoint(&d);
      return;
    }
    default: {
      // Any other kind holds its two bodies together at their anchors.
      b2WeldJointDef d;
      // Initialize() derives both local anchors from this one world point and the reference angle
      // from the bodies' present angles. Stiffness keeps its default of 0, which makes the weld
      // rigid, so the pair is held as it stands now.
      d.Initialize(a, b, j.GetAnchorA());
      d.collideConnected = j.GetCollideConnected();
      to.CreateJoint(&d);
      return;
    }
  }
}

}  // namespace

// The caller owns the result. Contacts are not copied; the new world finds its own as it is
// stepped.
std::unique_ptr<b2World> copyOfWorld(b2World& from) {
  auto to = std::make_unique<b2World>(from.GetGravity());
  to->SetAllowSleeping(from.GetAllowSleeping());
  to->SetContinuousPhysics(from.GetContinuousPhysics());
  std::map<const b2Body*, b2Body*> bodies;
  // Bodies in creation order (the world lists the newest first), so the
  // copy's contacts are found in the same order.
  std::vector<const b2Body*> order;
  for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
  for (auto it = order.rbegin(); it != order.rend(); ++it) bodies[*it] = copyBody(*to, **it);
  std::vector<b2Joint*> joints;
  for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
  // Joints are also made oldest first. Box2D puts each new one at the head of its lists, so a
  // source list of C, B, A is created as A, B, C and reads C, B, A again.
  for (auto it = joints.rbegin(); it != joints.rend(); ++it) copyJoint(*to, **it, bodies);
  return to;
}

// Advances a sixtieth of a second, with 8 velocity and 3 position iterations.
void bareStep(b2World& world) { world.Step(1.0f / 60.0f, 8, 3); }

int bodies(b2World& world) { return world.GetBodyCount(); }

// Static bodies are left out whatever their flag says, while bodies() counts them. With 3 static
// bodies and 5 dynamic ones, 2 of them asleep, bodies() gives 8 and this gives 3.
int awakeBodies(b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody && b->IsAwake();
  return n;
}

}  // namespace bench
