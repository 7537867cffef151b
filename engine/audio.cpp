/*
 * Keeps music and effects as clips under ids from one shared counter and hands requests to
 * SDL_mixer only while open_ is set. Loading requires the asset file whether or not a device is
 * open, and playing writes its log entry before the device is touched, so a silent run logs the
 * same plays.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {

struct Audio::Clip {
  std::string file;
  bool music = false;
  Mix_Music* stream = nullptr;
  Mix_Chunk* chunk = nullptr;
  ~Clip() {
    if (stream) Mix_FreeMusic(stream);
    if (chunk) Mix_FreeChunk(chunk);
  }
};

Audio::Audio(EventLog& log, bool device) : log_(log) {
  if (!device) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    console(std::string("warning: no sound device, running silent: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    console(std::string("warning: no sound device, running silent: ") + Mix_GetError());
    // The destructor returns early while open_ is false, so the subsystem started above has to be
    // shut down here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  Mix_AllocateChannels(16);
  open_ = true;
}

Audio::~Audio() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  // Clips free their data through SDL_mixer, so they must go before it closes; left to the
  // member's own destruction, they would go after this body.
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MusicId Audio::loadStream(const std::string& file) {
  requireAsset(file);
  auto clip = std::make_unique<Clip>();
  clip->file = file;
  clip->music = true;
  if (open_) {
    clip->stream = Mix_LoadMUS(assetPath(file).c_str());
    if (!clip->stream) console("warning: cannot load " + file + ": " + Mix_GetError());
  }
  // An id is handed out even when decoding failed; such a clip is logged when played but makes no
  // sound.
  int id = next_++;
  clips_[id] = std::move(clip);
  return id;
}

SoundId Audio::loadSound(const std::string& file) {
  requireAsset(file);
  auto clip = std::make_unique<Clip>();
  clip->file = file;
  if (open_) {
    clip->chunk = Mix_LoadWAV(assetPath(file).c_str());
    if (!clip->chunk) console("warning: cannot load " + file + ": " + Mix_GetError());
  }
  int id = next_++;
  clips_[id] = std::move(clip);
  return id;
}

// SDL_mixer has one music stream; the game uses one music channel, so the
// channel number only names that stream.
int Audio::playMusic(MusicId music, int channel, int loops, double fadeInMs) {
  auto it = clips_.find(music);
  // Ids of sounds and music share one map, so the flag stops a sound id from being played as
  // music.
  if (it == clips_.end() || !it->second->music) return 0;
  log_.write(
      "music",
      {{"action", "play"}, {"stream", it->second->file}, {"channel", channel}, {"loops", loops}, {"fadeIn", fadeInMs}});
  if (open_ && it->second->stream) {
    Mix_HaltMusic();
    Mix_FadeInMusic(it->second->stream, loops, static_cast<int>(fadeInMs));
  }
  return channel;
}

void Audio::stop(int channel) {
  log_.write("music", {{"action", "stop"}, {"channel", channel}});
  if (open_) Mix_HaltMusic();
}

void Audio::playSound(SoundId sound) {
  auto it = clips_.find(sound);
  if (it == clips_.end() || it->second->music) return;
  log_.write("sound", {{"file", it->second->file}});
  // Channel -1 takes any free channel of the 16 allocated; when all are busy the effect is
  // dropped.
  if (open_ && it->second->chunk) Mix_PlayChannel(-1, it->second->chunk, 0);
}

void Audio::setMuted(bool muted) {
  muted_ = muted;
  log_.write("mute", {{"on", muted}});
  if (!open_) return;
  Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

void Audio::pauseAll() {
  if (!open_) return;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void Audio::resumeAll() {
  if (!open_) return;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

}  // namespace engine
