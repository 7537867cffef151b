/*
 * Carries SDL's controller events into the engine in two forms: key presses for its input, and
 * stick and d-pad positions for its padFinger. Events enter through handle, either directly or
 * from poll, which takes them off SDL's queue; an added device is opened and kept by instance id,
 * and buttons and axes from other ids are dropped. All open controllers share one set of stick and
 * d-pad values. VirtualPad works from the other end, setting the state of an SDL virtual device so
 * that scripted input returns through the same events.
 */
#include "engine/controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/engine.h"

namespace engine {

namespace {
// The stick pushed past this far to a side is a left or right press (to
// move the chooser); it must come back inside kStickRelease before it
// presses again.
constexpr double kStickPress = 0.6, kStickRelease = 0.3;
// Used in both directions: axis divides by it and VirtualPad::stick multiplies by it, so a
// scripted tilt of 1 arrives as exactly 1.
constexpr double kAxisFull = 32767.0;

// Read both ways, from SDL button to key name and from script name to SDL button. A button without
// a row makes no key and cannot be scripted.
const std::pair<SDL_GameControllerButton, const char*> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "a"},
    {SDL_CONTROLLER_BUTTON_B, "b"},
    {SDL_CONTROLLER_BUTTON_X, "x"},
    {SDL_CONTROLLER_BUTTON_Y, "y"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_BACK, "back"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
};

// "a" -> "PadA", "left" -> "PadLeft".
std::string padKey(const char* name) {
  std::string key = std::string("Pad") + name;
  key[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[3])));
  return key;
}

const char* buttonName(Uint8 button) {
  for (auto [b, name] : kButtons)
    if (b == button) return name;
  return nullptr;
}

void pressKey(Engine& engine, const std::string& key) { engine.input().pushKey(KeyEvent{key}); }
}  // namespace

Controllers::~Controllers() {
  // Controllers are closed while the subsystem is still up. SDL counts subsystem starts, so the
  // quit below must match one that succeeded.
  for (auto& [id, c] : open_) SDL_GameControllerClose(c);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Controllers::start() {
  if (started_) return;
  // What an earlier run in this process left in SDL's queue is not news
  // for this one.
  if (virtualOnly_) SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    console(std::string("warning: no game controllers: ") + SDL_GetError());
    return;
  }
  started_ = true;
}

bool Controllers::handle(const SDL_Event& ev, Engine& engine) {
  switch (ev.type) {
    // SDL gives a device index when a controller is added but an instance id when one is removed,
    // hence the different parameter types.
    case SDL_CONTROLLERDEVICEADDED: added(ev.cdevice.which, engine); return true;
    case SDL_CONTROLLERDEVICEREMOVED: removed(ev.cdevice.which, engine); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (open_.count(ev.cbutton.which)) button(ev.cbutton, engine);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (open_.count(ev.caxis.which)) axis(ev.caxis, engine);
      return true;
    default: return false;
  }
}

void Controllers::poll(Engine& engine) {
  if (!started_) return;
  SDL_PumpEvents();
  SDL_Event ev;
  // Only the controller range is taken, so other events, such as a quit, stay queued.
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
    handle(ev, engine);
  // The joystick layer's own events say nothing the controller ones do not.
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

void Controllers::added(int device, Engine& engine) {
  if (virtualOnly_ && !SDL_JoystickIsVirtual(device)) return;
  SDL_GameController* c = SDL_GameControllerOpen(device);
  if (!c) {
    console(std::string("warning: cannot open a game controller: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (open_.count(id)) {
    // Opening an open device again only raises SDL's reference count, so this close gives back the
    // extra reference and the controller in open_ stays usable.
    SDL_GameControllerClose(c);  // told twice (at the start and as added)
    return;
  }
  open_[id] = c;
  const char* name = SDL_GameControllerName(c);
  engine.log().write("controller", {{"action", "added"}, {"name", name ? name : ""}});
}

void Controllers::removed(SDL_JoystickID id, Engine& engine) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  // A controller pulled out mid-aim leaves the arrow where it was.
  stickX_ = stickY_ = 0;
  // The kept values are zeroed along with the finger's, since the next button event sends both
  // padX_ and padY_ and would otherwise bring back the old direction.
  padX_ = padY_ = 0;
  engine.padFinger().setStick(0, 0);
  engine.padFinger().setPad(0, 0);
  engine.log().write("controller", {{"action", "removed"}});
}

void Controllers::button(const SDL_ControllerButtonEvent& b, Engine& engine) {
  const char* name = buttonName(b.button);
  if (!name) return;
  const bool down = b.state == SDL_PRESSED;
  const int push = down ? 1 : 0;
  // Left and up count as -1, right and down as 1, and a release returns that axis to 0. Left and
  // down held together give (-1, 1).
  switch (b.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: padX_ = -push; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: padX_ = push; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: padY_ = -push; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: padY_ = push; break;
    default: break;
  }
  engine.padFinger().setPad(padX_, padY_);
  if (down) pressKey(engine, padKey(name));
}

void Controllers::axis(const SDL_ControllerAxisEvent& a, Engine& engine) {
  // The raw range reaches -32768, which would come out just below -1.
  const double v = std::max(-1.0, a.value / kAxisFull);
  if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    stickX_ = v;
    // Readings of 0.65, 0.5 and 0.7 make one press, at 0.65; only after one such as 0.2 can the
    // next push count.
    if (stickSide_ == 0 && std::abs(v) >= kStickPress) {
      stickSide_ = v < 0 ? -1 : 1;
      pressKey(engine, stickSide_ < 0 ? "PadLeft" : "PadRight");
    } else if (std::abs(v) < kStickRelease) {
      stickSide_ = 0;
    }
  } else if (a.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    stickY_ = v;
  } else {
    return;
  }
  engine.padFinger().setStick(stickX_, stickY_);
}

VirtualPad::~VirtualPad() { unplug(); }

void VirtualPad::plug(Engine& engine) {
  if (joystick_) return;
  // A virtual device can be attached only once the joystick layer is running, which start sees to.
  engine.controllers().start();
  if (!engine.controllers().started()) return;
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) {
    console(std::string("warning: cannot plug in a virtual controller: ") + SDL_GetError());
    return;
  }
  joystick_ = SDL_JoystickOpen(device);
}

void VirtualPad::unplug() {
  if (!joystick_) return;
  // The id is read before the close, after which the pointer is no longer valid. Detaching wants a
  // device index, and indices shift as devices come and go, so the loop finds the current one by
  // id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

bool VirtualPad::knownButton(const std::string& name) {
  for (auto [b, n] : kButtons)
    if (name == n) return true;
  return false;
}

void VirtualPad::button(const std::string& name, bool down) {
  if (!joystick_) return;
  // This only sets the device's state; the event follows when SDL next updates its joysticks, as
  // the pump in poll makes it do. An unknown name does nothing.
  for (auto [b, n] : kButtons)
    if (name == n) SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
}

void VirtualPad::stick(double x, double y) {
  if (!joystick_) return;
  // Clamping comes first because a tilt of 1.5 would scale to about 49150, too large for Sint16. A
  // tilt of 0.5 becomes 16384.
  auto raw = [](double v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0, 1.0) * kAxisFull)); };
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, raw(x));
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, raw(y));
}

}  // namespace engine
