/*
 * Plays music on one fixed channel and hands out the engine's audio record.
 */
#include "rules/app_audio.h"

#include "engine/engine.h"

namespace rules {

namespace {
constexpr int kMusicChannel = 1;
constexpr double kMusicFadeInMs = 3000;
}  // namespace

AppAudio& appAudio(engine::Engine& eng) { return eng.module<AppAudio>(); }

std::optional<int> playMusic(engine::Engine& eng, engine::MusicId stream) {
  if (stream == 0) return std::nullopt;
  return eng.audio().playMusic(stream, kMusicChannel, -1, kMusicFadeInMs);
}

void stopChannel(engine::Engine& eng, const std::optional<int>& channel) {
  // No channel means no stream was started, so there is nothing to stop.
  if (channel) eng.audio().stop(*channel);
}

}  // namespace rules
