/*
 * Hands out the audio state kept as an engine module and starts or stops music; a zero stream or
 * an empty channel does nothing.
 */
#include "app/app_audio.h"

#include "app/config.h"
#include "engine/engine.h"

namespace app {

AppAudio& appAudio() { return engine::Engine::current().module<AppAudio>(); }

std::optional<int> playMusic(engine::MusicId stream) {
  if (stream == 0) return std::nullopt;
  return engine::Engine::current().audio().playMusic(stream, config::kMusicChannel, -1, config::kMusicFadeInMs);
}

void stopChannel(const std::optional<int>& channel) {
  if (channel) engine::Engine::current().audio().stop(*channel);
}

}  // namespace app
