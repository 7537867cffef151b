// The main menu: a picture with two invisible tap areas drawn on it, the
// play button (tilted by -2 degrees) and the settings button.
#include "app/scene_area.h"
#include "app/scene_table.h"
#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "levels/reader/catalogue.h"
#include "rules/app_audio.h"
#include "store/property.h"

namespace app {

namespace {
// The constructor builds the picture and both tap areas once; create() then settles the sound,
// fills the group and returns it. Sound comes first there: the gameplay background channel is
// stopped before the menu music may start. After that the scene does nothing itself, since each
// area's own tap handler switches to the scene it names.
class MainMenu : public engine::Scene {
 public:
  explicit MainMenu(engine::Engine& eng) : eng_(eng) {
    game_ = engine::Group::create();
    background_ = engine::Image::create(art::kMainMenu.name(), art::kMainMenu.width, art::kMainMenu.height);
    playArea_ = sceneArea(eng_, 237, 155, 225, 73, "playArea", "levelsChooser");
    playArea_->setRotation(-2);
    settingsArea_ = sceneArea(eng_, 350, 290, 110, 35, "settingsArea", "settings");
  }

  engine::GroupPtr create() override {
    rules::AppAudio& audio = rules::appAudio(eng_);
    rules::stopChannel(eng_, audio.duringGameplayBackgroundChannel);
    auto store = property::init(eng_, levels::levelCount());
    // The settings screen stores 1 for on and 0 for off; any value other than 1 leaves the menu
    // silent.
    if (store.getProperty("musicSettings", 1).asNumber() == 1.0) {
      // The settings screen stops the music through this channel, so it is replaced only when
      // playMusic returns one.
      if (auto channel = rules::playMusic(eng_, audio.mainMenuMusic)) audio.mainMenuMusicChannel = channel;
    }
    game_->insert(background_);
    game_->insert(playArea_);
    game_->insert(settingsArea_);
    background_->setPosition(240, 160);
    return game_;
  }

 private:
  engine::Engine& eng_;
  engine::GroupPtr game_;
  std::shared_ptr<engine::Image> background_;
  std::shared_ptr<engine::Rect> playArea_, settingsArea_;
};
}  // namespace

std::unique_ptr<engine::Scene> makeMainMenu(engine::Engine& eng) { return std::make_unique<MainMenu>(eng); }

}  // namespace app
