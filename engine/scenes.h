// The scene manager: one named scene on stage at a time (two while a
// transition runs). A switch calls the leaving scene's clean, builds the
// entering scene afresh and destroys the old group once the transition ends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"

namespace engine {

enum class Effect { None, Fade, CrossFade, Flip };
const char* effectName(Effect e);

class Scene {
 public:
  virtual ~Scene() = default;
  // Builds the scene's display group and returns it ("new").
  virtual GroupPtr create() = 0;
  // Called when the scene is left: removes what it registered outside its
  // own group.
  virtual void clean() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void add(const std::string& name, SceneFactory factory);
  bool has(const std::string& name) const { return factories_.count(name) != 0; }
  // The switch happens at the end of the current frame step, outside every
  // handler; several requests in one frame are carried out in order.
  void gotoScene(const std::string& name, Effect effect = Effect::None);
  void setTransitionTime(double ms) { transitionMs_ = ms; }
  double transitionTime() const { return transitionMs_; }

  const std::string& current() const { return currentName_; }
  GroupPtr currentGroup() const { return currentGroup_; }
  Scene* currentScene() const { return current_.get(); }
  bool transitioning() const { return transitioning_; }
  // The stage's root view: scenes are inserted into it.
  void setRoot(const GroupPtr& root) { root_ = root; }

  // Carries out pending switches (called by the runtime each frame).
  void update();

 private:
  void enter(const std::string& name, Effect effect);
  void finishTransition();

  Engine& engine_;
  std::map<std::string, SceneFactory> factories_;
  std::vector<std::pair<std::string, Effect>> pending_;
  std::unique_ptr<Scene> current_;
  std::string currentName_;
  GroupPtr currentGroup_;
  GroupPtr leaving_;
  std::weak_ptr<Group> root_;
  bool transitioning_ = false;
  uint64_t transitionToken_ = 0;
  double transitionMs_ = 500;
};

}  // namespace engine
