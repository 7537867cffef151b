// The settings screen: three two-way switches drawn on the background
// (music, sound effects, difficulty) and a way back to the main menu. Each
// switch has an invisible tap area over each half of its image; a tap shows
// that side, stores its value and saves the file at once, even when that
// side was already shown. The music switch also starts or stops the menu
// music at once; sound and difficulty are read when the next level is built.
#include <array>
#include <memory>

#include "app/scene_area.h"
#include "app/scene_table.h"
#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "levels/reader/catalogue.h"
#include "rules/app_audio.h"
#include "store/property.h"

namespace app {

namespace {
struct Area {
  const char* name;
  double left, top, width, height;
};

void startMenuMusic(engine::Engine& eng) {
  rules::AppAudio& audio = rules::appAudio(eng);
  if (auto channel = rules::playMusic(eng, audio.mainMenuMusic)) audio.mainMenuMusicChannel = channel;
}

void stopMenuMusic(engine::Engine& eng) { rules::stopChannel(eng, rules::appAudio(eng).mainMenuMusicChannel); }

// One side of a switch: its image, the tap area that shows it, and what
// the tap does besides storing and saving (may be null).
struct Side {
  const char* image;
  Area area;
  void (*alsoDo)(engine::Engine&);
};

// A switch: the side for the value 1 lies over the right half of the
// image, the side for 0 over the left half; both images share one place.
struct SwitchLayout {
  const char* key;
  double width, height, centreX, centreY;
  Side for1, for0;
};

// The three switches stand one above the other at the same size, centred
// on one line, each area over its half of the switch.
constexpr double kSwitchX = 315, kSwitchWidth = 113, kSwitchHeight = 33;
constexpr double kOnLeft = 315, kOffLeft = 260, kAreaWidth = 55, kAreaHeight = 50;
constexpr std::array<SwitchLayout, 3> kSwitches = {{
    {property::kMusicSettings, kSwitchWidth, kSwitchHeight, kSwitchX, 95,
     Side{"level-settings-ON.png", {"musicOnArea", kOnLeft, 70, kAreaWidth, kAreaHeight}, startMenuMusic},
     Side{"level-settings-OFF.png", {"musicOffArea", kOffLeft, 70, kAreaWidth, kAreaHeight}, stopMenuMusic}},
    {property::kSoundSettings, kSwitchWidth, kSwitchHeight, kSwitchX, 163,
     Side{"level-settings-ON.png", {"soundOnArea", kOnLeft, 138, kAreaWidth, kAreaHeight}, nullptr},
     Side{"level-settings-OFF.png", {"soundOffArea", kOffLeft, 138, kAreaWidth, kAreaHeight}, nullptr}},
    {property::kDifficultyLevelSettings, kSwitchWidth, kSwitchHeight, kSwitchX, 230,
     Side{"level-settings-Normal.png", {"normalArea", kOnLeft, 205, kAreaWidth, kAreaHeight}, nullptr},
     Side{"level-settings-Easy.png", {"easyArea", kOffLeft, 205, kAreaWidth, kAreaHeight}, nullptr}},
}};
constexpr Area kBackArea = {"settingsBackArea", 350, 290, 115, 30};

std::shared_ptr<engine::Rect> tapArea(const Area& a) {
  return engine::tapArea(a.left, a.top, a.width, a.height, a.name);
}

class Settings : public engine::Scene {
 public:
  explicit Settings(engine::Engine& eng) : eng_(eng) {
    game_ = engine::Group::create();
    background_ = engine::Image::create(art::kSettings.name(), art::kSettings.width, art::kSettings.height);
    background_->setPosition(240, 160);
  }

  engine::GroupPtr create() override {
    // Shared with the tap handlers, which write through it for as long as
    // the screen's group stands.
    store_ = std::make_shared<property::Store>(property::init(eng_, levels::levelCount()));
    game_->insert(background_);
    std::array<SwitchImages, kSwitches.size()> images;
    for (size_t i = 0; i < kSwitches.size(); ++i) images[i] = makeImages(kSwitches[i]);
    for (size_t i = 0; i < kSwitches.size(); ++i) {
      addSide(kSwitches[i].key, 1, kSwitches[i].for1, images[i].for1, images[i].for0);
      addSide(kSwitches[i].key, 0, kSwitches[i].for0, images[i].for0, images[i].for1);
    }
    game_->insert(
        sceneArea(eng_, kBackArea.left, kBackArea.top, kBackArea.width, kBackArea.height, kBackArea.name, "mainMenu"));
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
    SwitchImages images{engine::Image::create(s.for1.image, s.width, s.height),
                        engine::Image::create(s.for0.image, s.width, s.height)};
    for (const auto& image : {images.for1, images.for0}) {
      image->setPosition(s.centreX, s.centreY);
      image->setAlpha(0);
      game_->insert(image);
    }
    (is1 ? images.for1 : images.for0)->setAlpha(1);
    return images;
  }

  void addSide(const char* key, int value, const Side& side, const std::shared_ptr<engine::Image>& shown,
               const std::shared_ptr<engine::Image>& hidden) {
    auto area = tapArea(side.area);
    area->onTap = [&eng = eng_, store = store_, key, value, alsoDo = side.alsoDo,
                   shown = engine::Handle<engine::Image>(shown),
                   hidden = engine::Handle<engine::Image>(hidden)](engine::TapEvent&) {
      if (shown) shown->setAlpha(1);
      if (hidden) hidden->setAlpha(0);
      store->setProperty(key, property::Value(value));
      store->SaveToFile();
      if (alsoDo) alsoDo(eng);
      return true;
    };
    game_->insert(area);
  }

  engine::Engine& eng_;
  engine::GroupPtr game_;
  std::shared_ptr<engine::Image> background_;
  std::shared_ptr<property::Store> store_;
};
}  // namespace

std::unique_ptr<engine::Scene> makeSettings(engine::Engine& eng) { return std::make_unique<Settings>(eng); }

}  // namespace app
