#include "rules/rules_module.h"

#include "engine/engine.h"
#include "rules/app_audio.h"
#include "rules/level_state.h"

namespace rules {

RulesModule::RulesModule() {
  engine::Engine::current().willShowSheet(kExplosionSheet);
  if (!appAudio().bgMusic) {
    auto& audio = engine::Engine::current().audio();
    gunshotSound = audio.loadSound("gunshot.wav");
    explosionSound = audio.loadSound("explosion.wav");
    wonSound = audio.loadSound("level_won.wav");
    lostSound = audio.loadSound("level_lost.wav");
  }
  LevelState& s = state();
  s.angle = 0;
  s.powerFactor = 3;
  s.power = s.powerFactor;
}

RulesModule& rulesModule() { return engine::Engine::current().module<RulesModule>(); }

}  // namespace rules
