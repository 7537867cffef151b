// Keys by screen:
//   anywhere       Ctrl+Q quits; F11 and Alt+Return switch full screen; S
//                  mutes and unmutes (kept with the settings)
//   main menu      Escape quits; Return and Space open the level chooser
//   settings       Escape goes back to the main menu
//   level chooser  Escape goes back to the main menu; Left and Right move one
//                  card; Return and Space open the card the carousel rests on
//   level          Escape and P pause; R and M open the restart and menu
//                  overlays; on an overlay, Return and Space press its forward
//                  button (resume, next level, try again), Escape its way back
//                  (resume, or the main menu on the won and lost overlays), P
//                  its resume button, R its restart or try-again button and M
//                  its main-menu button; H shows the hint (the pause
//                  overlay's HINT button)
// The window losing focus during play pauses, as Escape does (and the game
// is suspended until it comes back). A controller's buttons stand for keys
// (padAsKey); in play its A fires.
#include "app/keys.h"

#include <initializer_list>
#include <string>

#include "app/config.h"
#include "app/slider.h"
#include "engine/engine.h"
#include "rules/shot_hint.h"
#include "store/property.h"

namespace app {

namespace {
using engine::KeyEvent;

bool plain(const KeyEvent& k, const char* name) { return k.key == name && !k.ctrl && !k.alt; }
bool forward(const KeyEvent& k) { return plain(k, "Return") || plain(k, "Space"); }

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
void pressFirst(engine::Engine& eng, const engine::ObjectPtr& within, std::initializer_list<const char*> tags) {
  for (const char* tag : tags) {
    if (auto* button = topmost(within, tag)) {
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

void levelKey(engine::Engine& eng, const engine::GroupPtr& game, const engine::KeyInput& in) {
  const KeyEvent& k = in.key;
  if (auto overlay = topOverlay(game)) {
    if (in.kind == engine::KeyInput::Kind::FocusLost) return;
    if (forward(k)) pressFirst(eng, overlay, {"resumeArea", "nextLevelArea", "tryAgainArea"});
    if (plain(k, "Escape")) pressFirst(eng, overlay, {"resumeArea", "outcomeMenuArea"});
    if (plain(k, "P")) pressFirst(eng, overlay, {"resumeArea"});
    if (plain(k, "R")) pressFirst(eng, overlay, {"restartLevelArea", "tryAgainArea"});
    if (plain(k, "M")) pressFirst(eng, overlay, {"overlayMenuArea", "outcomeMenuArea"});
    if (plain(k, "H")) pressFirst(eng, overlay, {"hintArea"});
    return;
  }
  if (in.kind == engine::KeyInput::Kind::Press && plain(k, "H")) rules::showShotHint();
  if (in.kind == engine::KeyInput::Kind::FocusLost || plain(k, "Escape") || plain(k, "P"))
    pressFirst(eng, game, {"pauseArea"});
  if (plain(k, "R")) pressFirst(eng, game, {"restartArea"});
  if (plain(k, "M")) pressFirst(eng, game, {"menuArea"});
}

void switchMute(engine::Engine& eng) {
  const bool muted = !eng.audio().muted();
  property::Store store = property::init();
  store.setProperty(config::kMuteSettings, muted ? 1 : 0);
  store.SaveToFile();
  eng.audio().setMuted(muted);
}

void chooserKey(engine::Engine& eng, const engine::GroupPtr& screen, const KeyEvent& k) {
  if (plain(k, "Escape")) pressFirst(eng, screen, {"chooserMenuArea"});
  if (plain(k, "Left")) pressFirst(eng, screen, {"chooserPrevious"});
  if (plain(k, "Right")) pressFirst(eng, screen, {"chooserNext"});
  if (forward(k))
    if (auto card = slider::settledSlide()) eng.input().press(*card);
}

// A controller's button stands for the key that does the same on the
// screen shown: A confirms (Return, or yes on a question), B goes back
// (Escape), Start pauses and resumes (P; on the main menu it starts, as
// Return), X and Y press restart and menu (R, M), left and right move the
// chooser. Back is Escape (in play it asks for the hint), so it
// also quits from the main menu, where B does nothing.
std::string padAsKey(const std::string& pad, const std::string& scene) {
  const bool menu = scene == "mainMenu";
  if (pad == "PadA") return "Return";
  if (pad == "PadB") return menu ? "" : "Escape";
  if (pad == "PadStart") return menu ? "Return" : "P";
  if (pad == "PadBack") return "Escape";
  if (pad == "PadX") return "R";
  if (pad == "PadY") return "M";
  if (pad == "PadLeft") return "Left";
  if (pad == "PadRight") return "Right";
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

bool inPlay(engine::Engine& eng) {
  const std::string& scene = eng.scenes().current();
  return scene.rfind("level", 0) == 0 && scene != "levelsChooser";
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
  const KeyEvent& k = in.key;
  const bool press = in.kind == engine::KeyInput::Kind::Press;
  if (press && k.ctrl && !k.alt && k.key == "Q") {
    eng.requestQuit();
    return;
  }
  if (press && (plain(k, "F11") || (k.alt && !k.ctrl && k.key == "Return"))) {
    eng.switchFullscreen();
    return;
  }
  if (press && plain(k, "S")) {
    switchMute(eng);
    return;
  }
  if (in.blocked) return;
  const std::string& scene = eng.scenes().current();
  const engine::GroupPtr screen = eng.scenes().currentGroup();
  if (scene.rfind("level", 0) == 0 && scene != "levelsChooser") {
    levelKey(eng, screen, in);
    return;
  }
  if (!press) return;
  if (scene == "mainMenu") {
    if (plain(k, "Escape")) eng.requestQuit();
    if (forward(k)) pressFirst(eng, screen, {"playArea"});
  } else if (scene == "settings") {
    if (plain(k, "Escape")) pressFirst(eng, screen, {"settingsBackArea"});
  } else if (scene == "levelsChooser") {
    chooserKey(eng, screen, k);
  }
}

}  // namespace app
