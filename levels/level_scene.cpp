/*
 * Builds a level from its catalogue row and data, plays it as a scene and takes it down again. The
 * constructors make the pictures, the groups and the shared LevelContext, but show nothing.
 * create() then fills the display group in drawing order, adds bodies and machinery, and leaves
 * the targets' bodies and the aiming to a timer. clean() ends the visit by dropping the context
 * and the bodies.
 */
#include "levels/level_scene.h"

#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/counter.h"
#include "levels/body_builder.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"
#include "rules/common.h"
#include "rules/run.h"

namespace levels {

namespace {
constexpr double kShowScoresMs = 500;
constexpr double kFiguresMs = 1000;

}  // namespace

// machinery_ is read from data_, so the class must declare data_ first: members are initialised in
// declaration order, whatever this list says.
LevelScene::LevelScene(engine::Engine& eng, int level)
    : eng_(eng), row_(catalogueRow(level)), data_(loadLevel(level)), machinery_(readMachinery(data_)) {
  setUp();
}

// The machinery is read from the member data_, as the parameter has been moved from by then.
LevelScene::LevelScene(engine::Engine& eng, const CatalogueRow& row, LevelData data)
    : eng_(eng), row_(row), data_(std::move(data)), machinery_(readMachinery(data_)) {
  setUp();
}

// An unknown name gets a null entry, which setUp tests for to make each group once, at the first
// object that names it.
engine::GroupPtr& LevelScene::group(const std::string& name) { return groups_[name]; }

void LevelScene::setUp() {
  const int number = row_.level;
  rules::Run& run = rules::run(eng_);
  run.levelCount = levelCount();
  eng_.input().setMultitouch(true);
  eng_.physics().start();
  eng_.physics().setGravity(0, 25);

  game_ = engine::Group::create();
  for (const auto& o : data_.objects) {
    if (o.group.empty() || group(o.group)) continue;
    group(o.group) = engine::Group::create();
    // Only the targets group takes a tag other than its data name; its key in groups_ stays
    // "targets".
    group(o.group)->name = o.group == "targets" ? rules::kTargetsGroupTag : o.group;
  }
  level_ = std::make_shared<rules::LevelContext>(eng_, run);
  rules::LevelState& s = *level_;
  run.level = level_;
  for (const auto& [name, g] : groups_) {
    if (name == "targets") {
      s.targets = g;
    } else if (name == "dynamites") {
      s.dynamites = g;
    } else if (name == "boxes") {
      s.boxes = g;
    } else {
      s.otherGroups[name] = g;
    }
  }
  s.game = game_;
  s.reverse = row_.reverse;
  s.currentLevel = number;
  // A row passed in directly may carry a number outside 1 to levelCount; such a level is played
  // but not marked as catalogued.
  s.catalogued = number >= 1 && number <= run.levelCount;
  s.offersFirstShotHint = data_.firstShotHint;
  s.currentLevelTotalShots = row_.shots;

  background_ = engine::Image::create("level" + std::to_string(number) + ".png", 480, 320);
  if (row_.gun) {
    gun_ = engine::Image::create(art::kGun.name(), art::kGun.width, art::kGun.height);
    gun_->setPosition(row_.gun->x, row_.gun->y);
  }
  for (const auto& spec : data_.objects) {
    Built b;
    // The cast points into data_.objects, so that vector must not grow or be replaced while the
    // scene lives.
    b.spec = &spec;
    if (spec.type != ObjectSpec::Type::Group) b.object = makeObject(spec);
    if (b.object && !spec.id.empty()) level_->name(spec.id, b.object);
    cast_.push_back(std::move(b));
  }
  s.potatoX = row_.spawn.x;
  s.potatoY = row_.spawn.y;
  s.scoreX = row_.score.x;
  s.scoreY = row_.score.y;
  s.shotX = row_.shotsCounter.x;
  s.shotY = row_.shotsCounter.y;
  if (row_.timer) {
    s.timerX = row_.timer->x;
    s.timerY = row_.timer->y;
  }
  s.blastRadius = data_.blastRadius;
  s.boxForceApply = data_.boxForceApply;

  arrowPower_ = engine::Image::create(art::kArrowPower.name(), art::kArrowPower.width, art::kArrowPower.height);
  arrowOutline_ = engine::Image::create(art::kArrowOutline.name(), art::kArrowOutline.width, art::kArrowOutline.height);
  arrowPower_->name = "arrowPower";
  arrowOutline_->name = "arrowOutline";
  s.arrowPower = arrowPower_;
  s.arrowOutline = arrowOutline_;
  if (!run.loaded) run.load(eng_);
}

LevelScene::~LevelScene() = default;

engine::GroupPtr LevelScene::create() {
  rules::LevelContext& level = *level_;
  for (auto& b : cast_)
    if (b.object && b.spec->group == "targets") group("targets")->insert(b.object);

  game_->insert(background_);
  if (gun_) game_->insert(gun_);
  for (auto& b : cast_) {
    if (b.spec->type == ObjectSpec::Type::Group) {
      // A group is drawn at the place of its Group entry in the list, and its members in their own
      // list order inside it.
      game_->insert(group(b.spec->group));
    } else if (b.spec->group.empty() || b.spec->group == "targets") {
      // Targets already went into their group in the first loop, so they are passed over here.
      if (b.spec->group.empty()) game_->insert(b.object);
    } else {
      group(b.spec->group)->insert(b.object);
    }
  }
  for (auto& b : cast_)
    if (b.object && b.spec->body && b.spec->group != "targets") giveBody(eng_.physics(), b.object, *b.spec);

  game_->insert(arrowPower_);
  game_->insert(arrowOutline_);
  rules::hideArrow(level);
  background_->setPosition(240, 160);
  arrowPower_->setPosition(row_.arrow.x, row_.arrow.y);
  arrowOutline_->setPosition(row_.arrow.x, row_.arrow.y);
  arrowPower_->setMask("arrow-mask.png");
  eng_.debugView().setMarks({{"spawn", row_.spawn.x, row_.spawn.y}, {"pivot", row_.arrow.x, row_.arrow.y}});

  game_->insert(hud::score(eng_).init());
  // init may replace a destroyed group with a new one, so group() is read only after it.
  level.scoreGroup = hud::score(eng_).group();
  game_->insert(hud::shots(eng_).init(level.currentLevelTotalShots));
  level.shotsGroup = hud::shots(eng_).group();

  // The builders run once the other bodies exist; what they make is started only at the end of
  // create().
  for (const auto& build : machinery_) level.add(build(level));

  level.after(kShowScoresMs, [&level] { rules::showScores(level); });
  // Until this fires the targets are pictures without bodies. One destroyed before then is no
  // longer alive and gets none. The callback holds a plain reference to the level and the scene
  // pointer, so it must not run after either is gone.
  level.after(kFiguresMs, [this, &level] {
    for (auto& b : cast_)
      if (b.object && b.object->alive() && b.spec->body && b.spec->group == "targets")
        giveBody(eng_.physics(), b.object, *b.spec);
    rules::attachAiming(level);
  });

  rules::initVariables(level);
  // The turn follows initVariables, so -180 stands whatever that call sets; both arrow pictures
  // and the angle must agree.
  if (level.reverse == 1) {
    arrowPower_->setRotation(-180);
    arrowOutline_->setRotation(-180);
    level.angle = -180;
  }
  level.startMachines();
  return game_;
}

// Leaving the level drops its object, and with it everything the visit
// made outside its display group, and takes its bodies out of the world:
// the pictures stay while the scene fades out, but nothing of it meets the
// next level's bodies, and the next level finds an empty world.
void LevelScene::clean() {
  // create() dereferences level_, so a scene cannot be created again once cleaned.
  level_.reset();
  eng_.physics().removeBodies(*game_);
}

std::unique_ptr<engine::Scene> makeLevelScene(engine::Engine& eng, int level) {
  return std::make_unique<LevelScene>(eng, level);
}

std::unique_ptr<engine::Scene> makeLevelScene(engine::Engine& eng, const CatalogueRow& row, LevelData data) {
  return std::make_unique<LevelScene>(eng, row, std::move(data));
}

}  // namespace levels
