#include "rules/run.h"

#include "engine/engine.h"
#include "rules/app_audio.h"
#include "rules/level_state.h"

namespace rules {

Run::Run() = default;

void Run::load(engine::Engine& eng) {
  loaded = true;
  eng.willShowSheet(kExplosionSheet);
  if (appAudio(eng).bgMusic) return;
  auto& audio = eng.audio();
  gunshotSound = audio.loadSound("gunshot.wav");
  explosionSound = audio.loadSound("explosion.wav");
  wonSound = audio.loadSound("level_won.wav");
  lostSound = audio.loadSound("level_lost.wav");
}

Run::~Run() = default;

Run& run(engine::Engine& eng) { return eng.module<Run>(); }

}  // namespace rules
