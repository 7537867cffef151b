// Game controllers through SDL's game controller API, plugged in before the
// start or while the game runs. Their buttons reach the game as pad keys,
// KeyEvents named "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack" and
// "PadLeft", "PadRight", "PadUp", "PadDown" (the d-pad, and the left stick
// pushed well to a side); the left stick and the d-pad also drive the
// engine's PadFinger, the aiming finger.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

namespace engine {

class Engine;

class Controllers {
 public:
  // virtualOnly: a headless run hears only the virtual controllers its
  // script plugs in, never a device on the machine.
  explicit Controllers(bool virtualOnly) : virtualOnly_(virtualOnly) {}
  ~Controllers();
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  // Starts SDL's controller subsystem, once; those plugged in arrive as
  // added devices.
  void start();
  bool started() const { return started_; }
  // One SDL event: a controller added or removed, a button, an axis;
  // false for any other event.
  bool handle(const SDL_Event& event, Engine& engine);
  // Without a window loop (headless): takes the controller events SDL has.
  void poll(Engine& engine);
  size_t count() const { return open_.size(); }

 private:
  void added(int device, Engine& engine);
  void removed(SDL_JoystickID id, Engine& engine);
  void button(const SDL_ControllerButtonEvent& b, Engine& engine);
  void axis(const SDL_ControllerAxisEvent& a, Engine& engine);

  bool virtualOnly_;
  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  double stickX_ = 0, stickY_ = 0;
  int padX_ = 0, padY_ = 0;
  int stickSide_ = 0;  // the side the stick was last pushed to as a key
};

// A controller a script plugs in: one SDL virtual controller, its buttons
// named a, b, x, y, start, back, left, right, up, down, its left stick set
// by tilt from -1 to 1 on each axis.
class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void plug(Engine& engine);
  void unplug();
  bool plugged() const { return joystick_ != nullptr; }
  void button(const std::string& name, bool down);
  void stick(double x, double y);

  // The button names a script may give.
  static bool knownButton(const std::string& name);

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace engine
