// The rules module's own state: one instance for the run, made when the
// first level loads the rules.
#pragma once

#include <optional>
#include <set>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "store/property.h"

namespace rules {

enum class Outcome { None, Lost, Won };

// The blast's animation, drawn from one sheet.
inline constexpr const char* kExplosionSheet = "explosion.png";

struct RulesModule {
  RulesModule();

  int soundOn = 1;
  engine::SoundId gunshotSound = 0;    // 0 while other audio plays
  engine::SoundId explosionSound = 0;  // 0 while other audio plays
  engine::SoundId wonSound = 0;        // the stingers, 0 while other audio plays
  engine::SoundId lostSound = 0;
  // The store opened by the latest level entry; the outcome saves through it.
  std::optional<property::Store> store;
  engine::Handle<engine::DisplayObject> currentPotato;
  bool potatoFired = false;  // a potato has been fired in this run
  engine::Handle<engine::Sprite> currentExplosion;
  engine::Handle<engine::Group> openOverlay;
  Outcome outcomeShown = Outcome::None;
  std::optional<engine::StageHandlerId> aiming;
  // The fingers the aiming has counted in touchingScreen.
  std::set<int> countedFingers;
};

// Loads the rules module on first use.
RulesModule& rulesModule();

}  // namespace rules
