/*
 * Turns a level entry into a display object and then, in a separate call, into a physics body.
 * makeObject has to come first, because giveBody attaches the body to an existing object. Both
 * must get the same spec, since the box is sized and shifted to fit the object made from it.
 */
#include "levels/body_builder.h"

#include "engine/engine.h"
#include "levels/reader/outline_library.h"

namespace levels {

engine::ObjectPtr makeObject(const ObjectSpec& spec) {
  engine::ObjectPtr o;
  switch (spec.type) {
    case ObjectSpec::Type::Image: o = engine::Image::create(spec.file, spec.width, spec.height); break;
    case ObjectSpec::Type::Rect:
      // The rectangle is created from its corner while the entry gives its centre: 40 by 20 at
      // (100, 50) starts at (80, 40).
      o = engine::Rect::create(spec.x - spec.width / 2, spec.y - spec.height / 2, spec.width, spec.height);
      break;
    case ObjectSpec::Type::Circle: o = engine::Circle::create(spec.x, spec.y, spec.radius); break;
    case ObjectSpec::Type::Anchor: o = engine::Rect::create(spec.x, spec.y, 0, 0); break;
    // A group entry has no object of its own, so callers must expect null.
    case ObjectSpec::Type::Group: return nullptr;
  }
  // Terrain pieces are invisible: the background picture shows them.
  if (spec.type != ObjectSpec::Type::Image) o->setVisible(false);
  o->name = spec.name;
  // From here x and y mean the middle of the lower edge; bodyDef shifts the box to match.
  if (spec.ref == ObjectSpec::Ref::BottomCenter) o->setRefPoint(engine::RefPoint::BottomCenter);
  o->setPosition(spec.x, spec.y);
  o->setRotation(spec.rotation);
  return o;
}

namespace {
engine::BodyType engineType(BodySpec::Type t) {
  switch (t) {
    case BodySpec::Type::Dynamic: return engine::BodyType::Dynamic;
    case BodySpec::Type::Kinematic: return engine::BodyType::Kinematic;
    case BodySpec::Type::Static: break;
  }
  return engine::BodyType::Static;
}

engine::BodyDef bodyDef(const BodySpec& body, double width, double height, bool fromBottomCenter) {
  engine::BodyDef def;
  def.type = engineType(body.type);
  def.sensor = body.sensor;
  auto part = [&] {
    engine::BodyPart p;
    p.friction = body.friction;
    p.bounce = body.bounce;
    p.density = body.density;
    return p;
  };
  switch (body.shape) {
    case BodySpec::Shape::Rect: {
      engine::BodyPart p = part();
      p.shape = engine::BodyPart::Shape::Box;
      p.width = width;
      p.height = height;
      // y grows downwards, so a box 60 high has its centre 30 above the reference point, at offset
      // -30.
      if (fromBottomCenter) p.offsetY = -height / 2;
      def.parts.push_back(p);
      break;
    }
    case BodySpec::Shape::Circle: {
      engine::BodyPart p = part();
      p.shape = engine::BodyPart::Shape::Circle;
      p.radius = body.radius;
      def.parts.push_back(p);
      break;
    }
    case BodySpec::Shape::Outlines: {
      // One polygon part per name, in the list's order. Like the circle, these parts ignore width,
      // height and fromBottomCenter.
      const auto& lib = levels::OutlineLibrary::get();
      for (const auto& name : body.outlines) {
        engine::BodyPart p = part();
        p.shape = engine::BodyPart::Shape::Polygon;
        p.outline = lib.outline(name);
        def.parts.push_back(p);
      }
      break;
    }
  }
  return def;
}
}  // namespace

void giveBody(engine::Physics& world, const engine::ObjectPtr& object, const ObjectSpec& spec) {
  if (!spec.body) return;
  auto& body =
      world.addBody(object, bodyDef(*spec.body, spec.width, spec.height, spec.ref == ObjectSpec::Ref::BottomCenter));
  if (spec.body->angularVelocity != 0) body.setAngularVelocityDegrees(spec.body->angularVelocity);
}

}  // namespace levels
