/*
 * Starts and stops music on one fixed engine channel and hands out the shared AppAudio module,
 * which remembers the streams and the channels they were last started on.
 */
#include "rules/app_audio.h"

#include "engine/engine.h"

namespace rules {

namespace {
constexpr int kMusicChannel = 1;
constexpr double kMusicFadeInMs = 3000;
}  // namespace

AppAudio& appAudio() { return engine::Engine::current().module<AppAudio>(); }

std::optional<int> playMusic(engine::MusicId stream) {
  if (stream == 0) return std::nullopt;
  return engine::Engine::current().audio().playMusic(stream, kMusicChannel, -1, kMusicFadeInMs);
}

void stopChannel(const std::optional<int>& channel) {
  if (channel) engine::Engine::current().audio().stop(*channel);
}

}  // namespace rules
