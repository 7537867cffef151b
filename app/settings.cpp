// The settings screen: three two-way switches drawn on the background
// (music, sound effects, difficulty) and a way back to the main menu. Each
// switch has an invisible tap area over each half of its image; a tap shows
// that side, stores its value and saves the file at once, even when that
// side was already shown. The music switch also starts or stops the menu
// music at once; sound and difficulty are read when the next level is built.
#include <array>
#include <memory>

#include "app/app_audio.h"
#include "app/scene_table.h"
#include "engine/engine.h"
#include "rules/level_state.h"
#include "store/property.h"

namespace app {

namespace {
struct Area {
  const char* name;
  double left, top, width, height;
};

// One switch: the image shown for the value 1 (on the right half's tap
// area) and for 0 (on the left half's), sharing one place.
struct SwitchLayout {
  const char* key;
  const char* imageFor1;
  const char* imageFor0;
  double width, height, centreX, centreY;
  Area areaFor1, areaFor0;
};

constexpr std::array<SwitchLayout, 3> kSwitches = {{
    {property::kMusicSettings,
     "level-settings-ON.png",
     "level-settings-OFF.png",
     113,
     33,
     310,
     95,
     {"musicOnArea", 315, 70, 55, 50},
     {"musicOffArea", 253, 70, 55, 50}},
    {property::kSoundSettings,
     "level-settings-ON.png",
     "level-settings-OFF.png",
     113,
     33,
     320,
     163,
     {"soundOnArea", 325, 138, 55, 50},
     {"soundOffArea", 265, 138, 55, 50}},
    {property::kDifficultyLevelSettings,
     "level-settings-Normal.png",
     "level-settings-Easy.png",
     97,
     25,
     315,
     230,
     {"normalArea", 320, 205, 50, 45},
     {"easyArea", 262, 205, 50, 45}},
}};
constexpr Area kBackArea = {"settingsBackArea", 350, 290, 115, 30};
constexpr size_t kMusicSwitch = 0;

std::shared_ptr<engine::Rect> tapArea(const Area& a) {
  auto area = engine::Rect::create(a.left, a.top, a.width, a.height);
  area->name = a.name;
  area->fill.a = 0;
  return area;
}

void startMenuMusic() {
  AppAudio& audio = appAudio();
  if (auto channel = playMusic(audio.mainMenuMusic)) audio.mainMenuMusicChannel = channel;
}

void stopMenuMusic() { stopChannel(appAudio().mainMenuMusicChannel); }

class Settings : public engine::Scene {
 public:
  Settings() {
    game_ = engine::Group::create();
    rules::state().game = game_;
    background_ = engine::Image::create("settings_iphone.png", 480, 320);
    background_->setPosition(240, 160);
  }

  engine::GroupPtr create() override {
    // Shared with the tap handlers, which write through it for as long as
    // the screen's group stands.
    store_ = std::make_shared<property::Store>(property::init());
    game_->insert(background_);
    std::array<SwitchImages, kSwitches.size()> images;
    for (size_t i = 0; i < kSwitches.size(); ++i) images[i] = makeImages(kSwitches[i]);
    for (size_t i = 0; i < kSwitches.size(); ++i) {
      addSide(kSwitches[i].areaFor1, kSwitches[i].key, 1, images[i].for1, images[i].for0, i == kMusicSwitch);
      addSide(kSwitches[i].areaFor0, kSwitches[i].key, 0, images[i].for0, images[i].for1, i == kMusicSwitch);
    }
    auto back = tapArea(kBackArea);
    back->onTap = [](engine::TapEvent&) {
      engine::Engine::current().scenes().gotoScene("mainMenu", engine::Effect::CrossFade);
      return true;
    };
    game_->insert(back);
    return game_;
  }

 private:
  struct SwitchImages {
    std::shared_ptr<engine::Image> for1, for0;
  };

  // The switch's two images; the one for the stored value shows, and only
  // the value 1 counts as 1.
  SwitchImages makeImages(const SwitchLayout& s) {
    const bool is1 = store_->getProperty(s.key, 1).asNumber() == 1.0;
    SwitchImages images{engine::Image::create(s.imageFor1, s.width, s.height),
                        engine::Image::create(s.imageFor0, s.width, s.height)};
    for (const auto& image : {images.for1, images.for0}) {
      image->setPosition(s.centreX, s.centreY);
      image->setAlpha(0);
      game_->insert(image);
    }
    (is1 ? images.for1 : images.for0)->setAlpha(1);
    return images;
  }

  void addSide(const Area& a, const char* key, int value, const std::shared_ptr<engine::Image>& shown,
               const std::shared_ptr<engine::Image>& hidden, bool isMusic) {
    auto area = tapArea(a);
    area->onTap = [store = store_, key, value, shown = engine::Handle<engine::Image>(shown),
                   hidden = engine::Handle<engine::Image>(hidden), isMusic](engine::TapEvent&) {
      if (shown) shown->setAlpha(1);
      if (hidden) hidden->setAlpha(0);
      store->setProperty(key, property::Value(value));
      store->SaveToFile();
      if (isMusic) value == 1 ? startMenuMusic() : stopMenuMusic();
      return true;
    };
    game_->insert(area);
  }

  engine::GroupPtr game_;
  std::shared_ptr<engine::Image> background_;
  std::shared_ptr<property::Store> store_;
};
}  // namespace

std::unique_ptr<engine::Scene> makeSettings() { return std::make_unique<Settings>(); }

}  // namespace app
