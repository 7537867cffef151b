/*
 * Carries out requested scene switches and animates the change from one scene's group to the next.
 * Requests wait in pending_ until update passes each one to enter, which ends a running
 * transition, cleans the old scene, builds the new one and either drops the old group at once or
 * tweens both. A transition ends in finishTransition, reached from the last tween's completion or
 * from the next enter, and input stays blocked until then.
 */
#include "engine/scenes.h"

#include "engine/engine.h"

namespace engine {

namespace {
constexpr double kStageCentreX = 240.0;
constexpr const char* kFallbackScene = "mainMenu";
}  // namespace

const char* effectName(Effect e) {
  switch (e) {
    case Effect::None: return "none";
    case Effect::Fade: return "fade";
    case Effect::CrossFade: return "crossFade";
    case Effect::Flip: return "flip";
  }
  return "none";
}

void SceneManager::add(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }

void SceneManager::gotoScene(const std::string& name, Effect effect) { pending_.emplace_back(name, effect); }

void SceneManager::update() {
  while (!pending_.empty()) {
    // The request is copied out and erased before enter runs, because enter can itself put a
    // request at the front of pending_; the loop then picks that one up too.
    auto [name, effect] = pending_.front();
    pending_.erase(pending_.begin());
    enter(name, effect);
  }
}

void SceneManager::finishTransition() {
  if (!transitioning_) return;
  transitioning_ = false;
  // Raising the token makes the completion callback of this transition's tweens stale, so it
  // cannot end a later transition.
  ++transitionToken_;
  if (leaving_) leaving_->removeSelf();
  leaving_.reset();
  if (currentGroup_) {
    currentGroup_->setAlpha(1);
    currentGroup_->setScale(1, 1);
    currentGroup_->setPosition(0, 0);
    currentGroup_->setVisible(true);
  }
  engine_.input().setBlocked(false);
}

void SceneManager::enter(const std::string& name, Effect effect) {
  auto factory = factories_.find(name);
  if (factory == factories_.end()) {
    console("error: no scene named " + name);
    return;
  }
  finishTransition();
  if (current_) current_->clean();
  // What the scene left marked for the debug view goes with it.
  engine_.debugView().clearMarks();
  // This reference keeps the old group alive for the transition after currentGroup_ is reset.
  GroupPtr old = currentGroup_;
  current_.reset();
  currentGroup_.reset();

  GroupPtr group;
  try {
    current_ = factory->second();
    group = current_->create();
  } catch (const FatalError&) {
    throw;
  } catch (const std::exception& e) {
    // A scene that cannot be built ends with a console line and the main menu.
    console(std::string("error: scene ") + name + " failed: " + e.what());
    current_.reset();
    if (old) old->removeSelf();
    // The menu goes ahead of requests already waiting. When the menu itself fails nothing is
    // queued, which keeps update from looping forever.
    if (name != kFallbackScene) pending_.insert(pending_.begin(), {kFallbackScene, Effect::None});
    return;
  }
  if (!group) group = Group::create();
  currentName_ = name;
  currentGroup_ = group;
  engine_.log().write("scene", {{"name", name}, {"effect", effectName(effect)}});
  if (auto root = root_.lock()) root->insert(group);

  if (!old || effect == Effect::None || transitionMs_ <= 0) {
    if (old) old->removeSelf();
    return;
  }
  leaving_ = old;
  transitioning_ = true;
  engine_.input().setBlocked(true);
  const uint64_t token = ++transitionToken_;
  auto done = [this, token] {
    if (token == transitionToken_) finishTransition();
  };
  Tweens& tw = engine_.tweens();
  const double t = transitionMs_;
  switch (effect) {
    case Effect::CrossFade:
      group->setAlpha(0);
      tw.to(old, TweenParams{.time = t, .alpha = 0.0});
      tw.to(group, TweenParams{.time = t, .alpha = 1.0, .onComplete = done});
      break;
    case Effect::Fade:
      group->setAlpha(0);
      // With 500 ms the old group fades out during the first 250, and the new one waits 250 and
      // then fades in.
      tw.to(old, TweenParams{.time = t / 2, .alpha = 0.0});
      tw.to(group, TweenParams{.time = t / 2, .delay = t / 2, .alpha = 1.0, .onComplete = done});
      break;
    case Effect::Flip:
      // Scaling works from x = 0, so x moves together with the scale: at half scale x is 120, and
      // the stage's centre stays at 120 + 240 / 2 = 240.
      group->setScale(0, 1);
      group->setPosition(kStageCentreX, 0);
      tw.to(old, TweenParams{.time = t / 2, .x = kStageCentreX, .xScale = 0.0});
      tw.to(group, TweenParams{.time = t / 2, .delay = t / 2, .x = 0.0, .xScale = 1.0, .onComplete = done});
      break;
    case Effect::None: break;
  }
}

}  // namespace engine
