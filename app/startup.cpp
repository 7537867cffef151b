#include "app/startup.h"

#include "app/config.h"
#include "app/keys.h"
#include "app/level_file_play.h"
#include "app/scene_table.h"
#include "engine/engine.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/data_files.h"
#include "rules/app_audio.h"
#include "rules/run.h"
#include "store/property.h"

namespace app {

void startUp(engine::Engine& engine, const std::string& startScene) {
  // Level data goes with the assets, so a copy of both can be tried as it is.
  levels::lookForDataNear(engine::assetDir());
  rules::AppAudio& audio = rules::appAudio(engine);
  if (engine.audio().otherAudioPlaying()) {
    engine.audio().setAmbient();
    audio.bgMusic = true;
  } else {
    audio.bgMusic = false;
    audio.mainMenuMusic = engine.audio().loadStream("main_menu_music.mp3");
    audio.duringGameplayBackground = engine.audio().loadStream("during_gameplay_background.mp3");
  }
  engine.log().write("start", {{"version", config::kVersion}, {"bgMusic", audio.bgMusic}});
  // The run knows the catalogue's count before any level is entered: the
  // chooser's star total counts it.
  rules::run(engine).levelCount = levels::levelCount();
  property::Store store = property::init(engine, levels::levelCount());
  if (store.getProperty(config::kMuteSettings, 0).asNumber() == 1.0) engine.audio().setMuted(true);
  // There is no status bar to hide on the desktop.
  registerScenes(engine);
  registerLevelFileScene(engine);
  engine.input().setKeyHandler([&engine](const engine::KeyInput& key) { onKey(engine, key); });
  // A level file is played straight away, with no menu before it.
  if (levelFileOpen() && startScene == levelFileScene()) {
    engine.scenes().gotoScene(startScene, engine::Effect::None);
    return;
  }
  engine.scenes().gotoScene("mainMenu", engine::Effect::None);
  if (!startScene.empty() && startScene != "mainMenu") engine.scenes().gotoScene(startScene, engine::Effect::None);
}

}  // namespace app
