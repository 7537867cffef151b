// Collision listeners in a world of three bodies: several listeners share
// one object under their own keys, and what they change in the world is
// done after the step, never inside it.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using engine::ContactPhase;

class Listeners : public EngineFixture {
 protected:
  // A box dropped onto a static floor.
  void SetUp() override {
    EngineFixture::SetUp();
    floor = engine::Rect::create(0, 100, 200, 10);
    box = engine::Rect::create(90, 60, 20, 20);
    eng().stage()->insert(floor);
    eng().stage()->insert(box);
    engine::BodyDef ground;
    ground.parts.push_back({.width = 200, .height = 10});
    eng().physics().addBody(floor, ground);
    engine::BodyDef crate;
    crate.type = engine::BodyType::Dynamic;
    crate.parts.push_back({.width = 20, .height = 20});
    eng().physics().addBody(box, crate);
  }
  std::shared_ptr<engine::Rect> floor, box;
};

TEST_F(Listeners, EveryKeyIsHeardAndSettingAKeyAgainReplacesItsListener) {
  std::vector<std::string> heard;
  box->setCollisionListener(ContactPhase::Post, "rules", [&](auto&, auto&) { heard.push_back("rules"); });
  box->setCollisionListener(ContactPhase::Post, "machine", [&](auto&, auto&) { heard.push_back("old machine"); });
  box->setCollisionListener(ContactPhase::Post, "machine", [&](auto&, auto&) { heard.push_back("machine"); });
  box->setCollisionListener(ContactPhase::Pre, "machine", [&](auto&, auto&) { heard.push_back("pre"); });
  runUntil(1000);
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "old machine"), 0);
  EXPECT_GT(std::count(heard.begin(), heard.end(), "rules"), 0);
  EXPECT_GT(std::count(heard.begin(), heard.end(), "machine"), 0);
  EXPECT_GT(std::count(heard.begin(), heard.end(), "pre"), 0);

  box->setCollisionListener(ContactPhase::Post, "rules", nullptr);
  box->setCollisionListener(ContactPhase::Post, "machine", nullptr);
  box->setCollisionListener(ContactPhase::Pre, "machine", nullptr);
  EXPECT_FALSE(box->listensTo(ContactPhase::Post));
  EXPECT_FALSE(box->listensTo(ContactPhase::Pre));
}

TEST_F(Listeners, ListenersMayRemoveAndRetypeBodiesAndTheOthersOfThatContactAreSkipped) {
  int later = 0;
  // The first listener takes the floor away: a world change Box2D would
  // refuse inside its step. The second one of the same contact is skipped.
  box->setCollisionListener(ContactPhase::Began, "a", [&](auto&, engine::DisplayObject& other) {
    other.removeSelf();
    box->body()->setType(engine::BodyType::Kinematic);
  });
  box->setCollisionListener(ContactPhase::Began, "b", [&](auto&, auto&) { ++later; });
  runUntil(1000);
  EXPECT_FALSE(floor->alive());
  EXPECT_EQ(box->body()->type(), engine::BodyType::Kinematic);
  EXPECT_EQ(later, 0);
}

}  // namespace
