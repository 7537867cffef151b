// The level chooser: the catalogue's levels as picture cards in the carousel. Cards up
// to the furthest level reached open their level when tapped; the others
// show a lock and pass taps on. On entry the carousel runs quickly to the
// furthest level reached. Two invisible areas at the bottom lead to the main
// menu and to the settings screen; beside them, the stars earned so far.
#include <string>

#include "app/scene_area.h"
#include "app/scene_table.h"
#include "app/slider.h"
#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/star_total.h"
#include "levels/reader/catalogue.h"
#include "rules/scoring.h"
#include "store/level_results.h"
#include "store/property.h"

namespace app {

namespace {
constexpr double kSliderX = 104;  // half the stage width less 272
constexpr double kSliderY = 55;
constexpr double kBadgeX = 38, kBadgeY = 47;
constexpr double kDigitWidth = 15, kDigitHeight = 19;
constexpr double kTensX = 30, kUnitsX = 45;
// The chevrons stand in the gaps between the resting card and its
// neighbours, where no resting card covers them (card 1 reaches x 405, the
// card after the resting one starts at x 434), above the carousel. They
// take taps only, so a drag across them still moves the cards.
constexpr double kChevronY = 161.5;
constexpr double kPreviousX = 66, kNextX = 419;
constexpr double kChevronWidth = 24, kChevronHeight = 48;
// The stars of the whole game, left of the buttons along the bottom.
constexpr double kStarTotalX = 14, kStarTotalY = 303;

std::shared_ptr<engine::Image> chevron(engine::Engine& eng, const char* image, const char* tag, double x,
                                       int direction) {
  auto button = engine::Image::create(image, kChevronWidth, kChevronHeight);
  button->name = tag;
  button->setPosition(x, kChevronY);
  button->onTap = [&eng, direction](engine::TapEvent&) {
    slider::stepSlide(eng, direction);
    return true;
  };
  return button;
}

// A level card: a group drawn around its centre. Its picture spans
// (0, 0) to (301, 213) in card coordinates; `place` converts them.
class Card : public engine::Group {
 public:
  bool locked = false;
  int id = 0;
  void place(const engine::ObjectPtr& o, double cardX, double cardY) {
    o->setPosition(cardX - slider::kCardWidth / 2, cardY - slider::kCardHeight / 2);
    insert(o);
  }
};

std::shared_ptr<Card> renderSlide(int level, const std::string& picture) {
  auto card = std::make_shared<Card>();
  card->name = "card" + std::to_string(level);
  card->place(engine::Image::create(picture, slider::kCardWidth, slider::kCardHeight), slider::kCardWidth / 2,
              slider::kCardHeight / 2);
  card->place(engine::Image::create(art::kCardBadge.name(), art::kCardBadge.width, art::kCardBadge.height), kBadgeX,
              kBadgeY);
  auto digit = [](int d) { return engine::Image::create("y" + std::to_string(d) + ".png", kDigitWidth, kDigitHeight); };
  // One digit stands in the badge's middle, two side by side.
  const std::string digits = std::to_string(level);
  if (digits.size() == 1) {
    card->place(digit(digits[0] - '0'), kBadgeX, kBadgeY);
  } else {
    card->place(digit(digits[0] - '0'), kTensX, kBadgeY);
    card->place(digit(digits[1] - '0'), kUnitsX, kBadgeY);
  }
  return card;
}

// A finished level's card shows its best result on a plate along its bottom
// edge: the stars on the left, the score on the right, drawn with the score
// digits.
constexpr double kResultY = 192, kStarSize = 24, kFirstStarX = 118, kStarStep = 26;
constexpr double kResultDigitWidth = 11, kResultDigitHeight = 14, kScoreRight = 286;
constexpr double kPlateX = 195;

void showResult(Card& card, const results::LevelResult& result) {
  auto plate = engine::Image::create(art::kResultPlate.name(), art::kResultPlate.width, art::kResultPlate.height);
  plate->name = "cardResultPlate";
  card.place(plate, kPlateX, kResultY);
  for (int i = 0; i < 3; ++i) {
    auto star = engine::Image::create(i < result.stars ? "star_on.png" : "star_off.png", kStarSize, kStarSize);
    star->name = "cardStar";
    card.place(star, kFirstStarX + i * kStarStep, kResultY);
  }
  const std::string digits = std::to_string(result.score);
  double right = kScoreRight;
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
    auto digit = engine::Image::create(std::string("o") + *d + ".png", kResultDigitWidth, kResultDigitHeight);
    digit->name = "cardScore";
    card.place(digit, right - kResultDigitWidth / 2, kResultY);
    right -= kResultDigitWidth * 0.8;
  }
}

bool openLevel(engine::Engine& eng, const Card& card) {
  if (card.locked) return false;
  eng.scenes().gotoScene("level" + std::to_string(card.id), engine::Effect::Fade);
  return true;
}

class LevelsChooser : public engine::Scene {
 public:
  explicit LevelsChooser(engine::Engine& eng) : eng_(eng) {
    game_ = engine::Group::create();
    background_ =
        engine::Image::create(art::kChooserBackdrop.name(), art::kChooserBackdrop.width, art::kChooserBackdrop.height);
    background_->setPosition(240, 160);
    menuArea_ = sceneArea(eng_, 220, 290, 120, 30, "chooserMenuArea", "mainMenu");
    settingsArea_ = sceneArea(eng_, 350, 290, 120, 30, "chooserSettingsArea", "settings");
  }

  engine::GroupPtr create() override {
    const int levelCount = levels::levelCount();
    auto store = property::init(eng_, levelCount);
    const int lastLevel = property::lastLevel(store);
    game_->insert(background_);
    slider::init(eng_);
    const auto& carousel = slider::getSprite(eng_);
    carousel->setPosition(kSliderX, kSliderY);
    game_->insert(carousel);
    for (int n = 1; n <= levelCount; ++n) {
      const bool locked = n > lastLevel;
      auto card = renderSlide(n, locked ? art::kLockedCard.name() : "level_select_img_" + std::to_string(n) + ".png");
      card->locked = locked;
      card->id = n;
      if (auto result = results::best(eng_, n)) showResult(*card, *result);
      // The handler lives on the card, so the card outlives every call.
      card->onTap = [&eng = eng_, self = card.get()](engine::TapEvent&) { return openLevel(eng, *self); };
      slider::addSlide(eng_, card);
    }
    auto previous = chevron(eng_, "chooser_previous.png", "chooserPrevious", kPreviousX, -1);
    auto next = chevron(eng_, "chooser_next.png", "chooserNext", kNextX, 1);
    game_->insert(previous);
    game_->insert(next);
    // No chevron points past either end: hidden, it takes no tap or key.
    slider::onHeading(eng_, [previous = engine::Handle<engine::Image>(previous),
                             next = engine::Handle<engine::Image>(next)](int card, int cards) {
      if (auto* p = previous.get()) p->setVisible(card > 1);
      if (auto* n = next.get()) n->setVisible(card < cards);
    });
    auto stars = hud::starTotal(rules::starsEarned(eng_, levelCount), rules::starsPossible(levelCount));
    stars->setPosition(kStarTotalX, kStarTotalY);
    game_->insert(stars);
    game_->insert(menuArea_);
    game_->insert(settingsArea_);
    slider::tapCb(eng_, lastLevel);
    return game_;
  }

 private:
  engine::Engine& eng_;
  engine::GroupPtr game_;
  std::shared_ptr<engine::Image> background_;
  std::shared_ptr<engine::Rect> menuArea_, settingsArea_;
};
}  // namespace

std::unique_ptr<engine::Scene> makeLevelsChooser(engine::Engine& eng) { return std::make_unique<LevelsChooser>(eng); }

}  // namespace app
