/*
 * Runs one visit to a level in three stages. Construction reads the data, fills the shared level
 * state and makes the display objects, still without parents; create() puts them in drawing order,
 * adds bodies, counters and machinery, and sets two delayed steps; clean() ends the visit. The
 * rules reach the level through rules::state(), so the state must be filled before create() calls
 * into them. Targets are treated apart throughout: they enter their group first and get their
 * bodies last.
 */
#include "levels/level_scene.h"

#include "engine/engine.h"
#include "hud/counter.h"
#include "levels/body_builder.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"
#include "rules/common.h"
#include "rules/level_state.h"
#include "rules/rules_module.h"

namespace levels {

namespace {
constexpr double kShowScoresMs = 500;
// Until this delay has passed the targets have no bodies and aiming is not attached.
constexpr double kFiguresMs = 1000;

// Returns the address of the field so that callers can fill it as well as read it. They
// dereference the result unchecked, so an entry's group must be one of these four names; a further
// group needs a field in Groups and a branch here.
engine::GroupPtr* groupField(Groups& g, const std::string& name) {
  if (name == "targets") return &g.targets;
  if (name == "dynamites") return &g.dynamites;
  if (name == "boxes") return &g.boxes;
  if (name == "fence3") return &g.fence3;
  return nullptr;
}
}  // namespace

// The members are initialised in the order the header declares them, and readMachinery needs data_
// already loaded. Moving machinery_ above data_ there would read an unbuilt object.
LevelScene::LevelScene(int level)
    : row_(catalogueRow(level)), data_(loadLevel(level)), machinery_(readMachinery(data_)) {
  setUp();
}

LevelScene::LevelScene(const CatalogueRow& row, LevelData data)
    : row_(row), data_(std::move(data)), machinery_(readMachinery(data_)) {
  setUp();
}

void LevelScene::setUp() {
  const int level = row_.level;
  auto& eng = engine::Engine::current();
  rules::LevelState& s = rules::state();
  eng.input().setMultitouch(true);
  s.resetLevelObjects();
  eng.physics().start();
  eng.physics().setGravity(0, 25);
  s.reverse = row_.reverse;

  game_ = engine::Group::create();
  for (const auto& o : data_.objects) {
    // The first entry that names a group creates it, be it a member or the group entry itself;
    // later ones find it there and skip.
    if (o.group.empty() || *groupField(groups_, o.group)) continue;
    *groupField(groups_, o.group) = engine::Group::create();
    (*groupField(groups_, o.group))->name = o.group == "targets" ? rules::kTargetsGroupTag : o.group;
  }
  s.targets = groups_.targets;
  s.dynamites = groups_.dynamites;
  s.boxes = groups_.boxes;
  s.fence3 = groups_.fence3;
  s.game = game_;
  level_ = std::make_shared<rules::LevelContext>();
  s.level = level_;

  s.currentLevel = level;
  s.currentLevelTotalShots = row_.shots;
  s.gameScore = 0;

  background_ = engine::Image::create("level" + std::to_string(level) + ".png", 480, 320);
  if (row_.gun) {
    gun_ = engine::Image::create("shooter.png", 32, 50);
    gun_->setPosition(row_.gun->x, row_.gun->y);
  }
  for (const auto& spec : data_.objects) {
    Built b;
    // This points into data_.objects, so that vector must not grow, shrink or be replaced while
    // cast_ is in use.
    b.spec = &spec;
    // A group entry stays in cast_ with a null object: its position in the list tells create()
    // where the whole group is drawn.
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

  arrowPower_ = engine::Image::create("arrow-power.png", 250, 61);
  arrowOutline_ = engine::Image::create("arrow-outline.png", 250, 61);
  arrowPower_->name = "arrowPower";
  arrowOutline_->name = "arrowOutline";
  s.arrowPower = arrowPower_;
  s.arrowOutline = arrowOutline_;
  rules::rulesModule();
}

LevelScene::~LevelScene() = default;

engine::GroupPtr LevelScene::create() {
  rules::LevelState& s = rules::state();
  for (auto& b : cast_)
    if (b.object && b.spec->group == "targets") groups_.targets->insert(b.object);

  game_->insert(background_);
  if (gun_) game_->insert(gun_);
  // File order is drawing order, bottom first. With a rectangle, the targets entry and a second
  // rectangle, the targets lie between the two. Members of the other groups go into their group
  // wherever that group stands, even before it is inserted itself.
  for (auto& b : cast_) {
    if (b.spec->type == ObjectSpec::Type::Group) {
      game_->insert(*groupField(groups_, b.spec->group));
    } else if (b.spec->group.empty() || b.spec->group == "targets") {
      // Target pieces match the outer test only to be passed over, as they were inserted into
      // their group above.
      if (b.spec->group.empty()) game_->insert(b.object);
    } else {
      (*groupField(groups_, b.spec->group))->insert(b.object);
    }
  }
  // Bodies come in a second pass, once the pieces have their places in the display tree.
  for (auto& b : cast_)
    if (b.object && b.spec->body && b.spec->group != "targets") giveBody(b.object, *b.spec);

  game_->insert(arrowPower_);
  game_->insert(arrowOutline_);
  rules::hideArrow();
  background_->setPosition(240, 160);
  arrowPower_->setPosition(row_.arrow.x, row_.arrow.y);
  arrowOutline_->setPosition(row_.arrow.x, row_.arrow.y);
  arrowPower_->setMask("arrow-mask.png");

  game_->insert(hud::score().init());
  // Read after init(), which may have replaced a destroyed group with a new one; a pointer taken
  // earlier could be to the old group.
  s.scoreGroup = hud::score().group();
  game_->insert(hud::shots().init(s.currentLevelTotalShots));
  s.shotsGroup = hud::shots().group();

  // The builders run when the bodies of the other pieces exist but those of the targets don't, so
  // a machine can't count on a target's body while it is being built.
  for (const auto& build : machinery_) level_->add(build(*level_));

  level_->after(kShowScoresMs, [] { rules::showScores(); });
  level_->after(kFiguresMs, [this] {
    // A target may have been removed during the first second, hence the check that it is still
    // alive. The callback uses this scene's members, so it must not outlive the scene; it is held
    // by level_, which clean() drops.
    for (auto& b : cast_)
      if (b.object && b.object->alive() && b.spec->body && b.spec->group == "targets") giveBody(b.object, *b.spec);
    rules::attachAiming();
  });

  rules::initVariables();
  // Comes after initVariables() so that nothing set there can replace this angle. Both arrow
  // pictures and s.angle take the same -180, which keeps what is drawn and what is aimed in step.
  if (s.reverse == 1) {
    arrowPower_->setRotation(-180);
    arrowOutline_->setRotation(-180);
    s.angle = -180;
  }
  // Machines start last, with the counters, arrow and starting angle already in place.
  level_->startMachines();
  return game_;
}

// Leaving the level drops its context, and with it everything the visit
// made outside its display group, and takes its bodies out of the world:
// the pictures stay while the scene fades out, but nothing of it meets the
// next level's bodies, and the next level finds an empty world.
void LevelScene::clean() {
  level_.reset();
  engine::Engine::current().physics().removeBodies(*game_);
}

std::unique_ptr<engine::Scene> makeLevelScene(int level) { return std::make_unique<LevelScene>(level); }

// The scene keeps its own copy of the row and takes over the data, so the caller's row need not
// outlive this call.
std::unique_ptr<engine::Scene> makeLevelScene(const CatalogueRow& row, LevelData data) {
  return std::make_unique<LevelScene>(row, std::move(data));
}

}  // namespace levels
