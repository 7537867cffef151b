#include "levels/body_builder.h"

#include "engine/engine.h"
#include "rules/outline_library.h"

namespace levels {

engine::ObjectPtr makeObject(const ObjectSpec& spec) {
  engine::ObjectPtr o;
  switch (spec.type) {
    case ObjectSpec::Type::Image: o = engine::Image::create(spec.file, spec.width, spec.height); break;
    case ObjectSpec::Type::Rect:
      o = engine::Rect::create(spec.x - spec.width / 2, spec.y - spec.height / 2, spec.width, spec.height);
      break;
    case ObjectSpec::Type::Circle: o = engine::Circle::create(spec.x, spec.y, spec.radius); break;
    case ObjectSpec::Type::Anchor: o = engine::Rect::create(spec.x, spec.y, 0, 0); break;
    case ObjectSpec::Type::Group: return nullptr;
  }
  // Terrain pieces are invisible: the background picture shows them.
  if (spec.type != ObjectSpec::Type::Image) o->setVisible(false);
  o->name = spec.name;
  o->setPosition(spec.x, spec.y);
  o->setRotation(spec.rotation);
  return o;
}

engine::BodyDef bodyDef(const BodySpec& body, double width, double height) {
  engine::BodyDef def;
  def.type = body.type;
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
      const auto& lib = rules::OutlineLibrary::get();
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

void giveBody(const engine::ObjectPtr& object, const ObjectSpec& spec) {
  if (!spec.body) return;
  engine::Engine::current().physics().addBody(object, bodyDef(*spec.body, spec.width, spec.height));
}

}  // namespace levels
