// The keys of each screen are the tables of app/key_tables.cpp; here one
// dispatcher finds the screen shown and does what its table says. The
// window losing focus during play pauses, as Escape does (and the game is
// suspended until it comes back). A controller's buttons stand for keys; in
// play its A fires.
#include "app/keys.h"

#include <string>

#include "app/config.h"
#include "app/key_tables.h"
#include "app/slider.h"
#include "engine/engine.h"
#include "levels/reader/catalogue.h"
#include "rules/level_context.h"
#include "rules/shot_hint.h"
#include "store/property.h"

namespace app {

namespace {
using engine::KeyEvent;
using keys::Action;
using keys::Binding;
using keys::Mod;
using keys::Screen;

// The top-most live object with the tag, drawn last first.
engine::DisplayObject* topmost(const engine::ObjectPtr& o, const std::string& tag) {
  if (!o || !o->alive() || !o->visible()) return nullptr;
  if (const auto* g = dynamic_cast<const engine::Group*>(o.get())) {
    const auto& kids = g->children();
    for (auto k = kids.rbegin(); k != kids.rend(); ++k)
      if (auto* hit = topmost(*k, tag)) return hit;
  }
  return o->name == tag ? o.get() : nullptr;
}

// Presses the first of the named buttons that the group holds.
void pressFirst(engine::Engine& eng, const engine::ObjectPtr& within, std::span<const std::string_view> tags) {
  for (std::string_view tag : tags) {
    if (auto* button = topmost(within, std::string(tag))) {
      eng.input().press(*button);
      return;
    }
  }
}

// The overlay laid over the level last, if one stands.
engine::ObjectPtr topOverlay(const engine::GroupPtr& game) {
  if (!game) return nullptr;
  const auto& kids = game->children();
  for (auto k = kids.rbegin(); k != kids.rend(); ++k)
    if ((*k)->alive() && (*k)->name == "overlay") return *k;
  return nullptr;
}

void switchMute(engine::Engine& eng) {
  const bool muted = !eng.audio().muted();
  property::Store store = property::init(eng, levels::levelCount());
  store.setProperty(config::kMuteSettings, muted ? 1 : 0);
  store.SaveToFile();
  eng.audio().setMuted(muted);
}

// The key a controller's button stands for on the scene shown ("" for none).
std::string padAsKey(const std::string& pad, const std::string& scene) {
  for (const keys::PadBinding& b : keys::padBindings())
    if (b.pad == pad) return std::string(scene == "mainMenu" ? b.onMainMenu : b.key);
  return "";
}

// The key that answers yes on a question overlay, or none.
const char* questionYes(const engine::ObjectPtr& overlay) {
  const auto* g = dynamic_cast<const engine::Group*>(overlay.get());
  if (!g || g->children().empty()) return nullptr;
  const auto* picture = dynamic_cast<const engine::Image*>(g->children().front().get());
  if (!picture) return nullptr;
  if (picture->file() == "levelRestartOnClick.png") return "R";
  if (picture->file() == "levelMainMenuOnClick.png") return "M";
  return nullptr;
}

bool isPad(const KeyEvent& k) { return k.key.rfind("Pad", 0) == 0; }

bool isLevelScene(const std::string& scene) { return scene.rfind("level", 0) == 0 && scene != "levelsChooser"; }

bool inPlay(engine::Engine& eng) { return isLevelScene(eng.scenes().current()); }

bool matches(const Binding& b, const engine::KeyInput& in) {
  if (b.key == keys::kFocusLost) return in.kind == engine::KeyInput::Kind::FocusLost;
  if (in.kind != engine::KeyInput::Kind::Press) return false;
  return b.key == in.key.key && in.key.ctrl == (b.mod == Mod::Ctrl) && in.key.alt == (b.mod == Mod::Alt);
}

// Does what the binding says; within is the screen or the overlay on top.
void run(engine::Engine& eng, const Binding& b, const engine::ObjectPtr& within) {
  switch (b.action) {
    case Action::Press: pressFirst(eng, within, b.buttons); break;
    case Action::Quit: eng.requestQuit(); break;
    case Action::FullScreen: eng.switchFullscreen(); break;
    case Action::Mute: switchMute(eng); break;
    case Action::Hint:
      if (auto level = rules::run(eng).level.lock()) rules::showShotHint(*level);
      break;
    case Action::OpenCard:
      if (auto card = slider::settledSlide(eng)) eng.input().press(*card);
      break;
  }
}

// Every binding of the screen's table that the input matches, in the
// table's order.
void dispatch(engine::Engine& eng, Screen screen, const engine::KeyInput& in, const engine::ObjectPtr& within) {
  for (const Binding& b : keys::bindings(screen))
    if (matches(b, in)) run(eng, b, within);
}
}  // namespace

void onKey(engine::Engine& eng, const engine::KeyInput& in) {
  if (in.kind == engine::KeyInput::Kind::Press && isPad(in.key)) {
    if (in.blocked) return;
    // In play, A fires: it lifts the aiming finger the stick put down.
    if (in.key.key == "PadA" && inPlay(eng) && !topOverlay(eng.scenes().currentGroup())) {
      eng.padFinger().fire(eng.input());
      return;
    }
    engine::KeyInput key = in;
    key.key = KeyEvent{padAsKey(in.key.key, eng.scenes().current())};
    // In play Back asks for the hint, as H does.
    const bool playing = inPlay(eng) && !topOverlay(eng.scenes().currentGroup());
    if (in.key.key == "PadBack" && playing) key.key = KeyEvent{"H"};
    // On a question ("Restart level?", "Main menu?") A answers yes.
    if (in.key.key == "PadA" && inPlay(eng))
      if (const char* yes = questionYes(topOverlay(eng.scenes().currentGroup()))) key.key = KeyEvent{yes};
    if (!key.key.key.empty()) onKey(eng, key);
    return;
  }
  // The keys that act anywhere go first, and alone.
  for (const Binding& b : keys::bindings(Screen::Anywhere)) {
    if (!matches(b, in)) continue;
    run(eng, b, eng.scenes().currentGroup());
    return;
  }
  if (in.blocked) return;
  const std::string& scene = eng.scenes().current();
  const engine::GroupPtr screen = eng.scenes().currentGroup();
  if (isLevelScene(scene)) {
    if (auto overlay = topOverlay(screen))
      dispatch(eng, Screen::Overlay, in, overlay);
    else
      dispatch(eng, Screen::Level, in, screen);
  } else if (scene == "mainMenu") {
    dispatch(eng, Screen::MainMenu, in, screen);
  } else if (scene == "settings") {
    dispatch(eng, Screen::Settings, in, screen);
  } else if (scene == "levelsChooser") {
    dispatch(eng, Screen::Chooser, in, screen);
  }
}

}  // namespace app
