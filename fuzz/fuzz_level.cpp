// The level and outline readers, through their checks into a built physics
// world: whatever they accept must build and run there, because Box2D aborts
// on what it cannot compute. The input is a level file, whose bodies are
// built and run, and which is then played as a level scene, machinery and
// all, for as long as its machines take to start and move; or an outline
// file, a zero byte and nothing more, whose every family is then built as a
// falling body.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "levels/body_builder.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "levels/reader/outline_library.h"

namespace {

constexpr int kFrames = 90;  // a second and a half: bodies fall, meet and settle
// The figures get their bodies at 1000 ms, and machines run from the start:
// by then every machine has started and moved.
constexpr double kPlayMs = 1500;
std::filesystem::path outlineFolder;
std::filesystem::path assetFolder;  // the game's assets, with a background for every level

std::unique_ptr<engine::Engine> freshEngine() {
  engine::EngineConfig config;
  config.documentsDir = outlineFolder.parent_path().string();
  return std::make_unique<engine::Engine>(config);
}

void run(engine::Engine& game) {
  for (int i = 0; i < kFrames; ++i) {
    game.frame();
    game.advance();
  }
}

// The level as the game plays it. A picture the assets lack would end the
// run with its name; it stands in as a rectangle.
void playScene(levels::LevelData data) {
  for (auto& spec : data.objects)
    if (spec.type == levels::ObjectSpec::Type::Image && !engine::assetExists(spec.file))
      spec.type = levels::ObjectSpec::Type::Rect;
  engine::RuntimeOptions options;
  options.headless = true;
  options.assets = assetFolder.string();
  options.dataDir = (outlineFolder.parent_path() / "save").string();
  engine::HeadlessSession session(options, app::gameHooks());
  // A file may carry its own frame; without one its number must be a level
  // of the catalogue, whose row frames it.
  if (!data.frame && (data.level < 1 || data.level > levels::levelCount())) return;
  const auto row = data.frame ? *data.frame : levels::catalogueRow(data.level);
  // A level of its own number beyond the catalogue has no background made:
  // the first level's stands in.
  for (int n : {data.level, row.level}) {
    const auto name = assetFolder / ("level" + std::to_string(n) + ".png");
    std::error_code ec;
    if (!std::filesystem::exists(name)) std::filesystem::create_symlink(assetFolder / "level1.png", name, ec);
  }
  const std::string scene = "level" + std::to_string(data.level);
  auto& eng = session.engine();
  session.engine().scenes().add(scene, [&eng, row, data] { return levels::makeLevelScene(eng, row, data); });
  session.engine().scenes().gotoScene(scene);
  session.runUntil(kPlayMs);
}

// Every object of the level with its body, as the level scene makes them;
// images stand in as rectangles of their size (the fuzzer has no pictures).
void playLevel(const std::string& text) {
  levels::LevelData data;
  try {
    data = levels::parseLevel(levels::parseJsonText(text, "fuzz.json"), "fuzz.json");
  } catch (const levels::DataError&) {
    return;
  }
  auto game = freshEngine();
  std::vector<engine::ObjectPtr> objects;
  for (auto spec : data.objects) {
    if (spec.type == levels::ObjectSpec::Type::Image) spec.type = levels::ObjectSpec::Type::Rect;
    auto object = levels::makeObject(spec);
    if (!object) continue;
    game->stage()->insert(object);
    levels::giveBody(game->physics(), object, spec);
    objects.push_back(object);
  }
  run(*game);
  objects.clear();
  playScene(data);
}

void buildOutlines(const std::string& text) {
  std::ofstream(outlineFolder / "fuzz.json", std::ios::binary) << text;
  levels::OutlineLibrary library;
  try {
    library = levels::OutlineLibrary::load(outlineFolder.string());
  } catch (const std::runtime_error&) {
    return;
  }
  auto game = freshEngine();
  std::vector<engine::ObjectPtr> objects;
  double x = 0;
  for (const auto& [stem, names] : library.families()) {
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    for (const auto& name : names) {
      engine::BodyPart part;
      part.shape = engine::BodyPart::Shape::Polygon;
      part.outline = library.outline(name);
      def.parts.push_back(part);
    }
    auto object = engine::Rect::create(x, 100, 0, 0);
    x += 50;
    game->stage()->insert(object);
    game->physics().addBody(object, def);
    objects.push_back(object);
  }
  // Something to land on.
  auto ground = engine::Rect::create(-1000, 300, 5000, 50);
  game->stage()->insert(ground);
  game->physics().addBody(ground, engine::BodyDef{});
  run(*game);
  objects.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                        : std::filesystem::temp_directory_path();
  outlineFolder = base / ("gorvanta-fuzz-level-" + std::to_string(::getpid())) / "outlines";
  std::filesystem::create_directories(outlineFolder);
  std::filesystem::create_directories(outlineFolder.parent_path() / "save");
  assetFolder = outlineFolder.parent_path() / "assets";
  std::filesystem::create_directories(assetFolder);
  const std::filesystem::path built = GORVANTA_ASSET_DIR;
  for (const auto& e : std::filesystem::directory_iterator(built))
    std::filesystem::create_symlink(e.path(), assetFolder / e.path().filename());
  for (int n = 2; n <= levels::levelCount(); ++n) {
    const auto name = assetFolder / ("level" + std::to_string(n) + ".png");
    if (!std::filesystem::exists(name)) std::filesystem::create_symlink(built / "level1.png", name);
  }
  engine::setAssetDir(assetFolder.string());
  std::atexit([] { std::filesystem::remove_all(outlineFolder.parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  if (zero == std::string::npos) {
    playLevel(input);
  } else {
    buildOutlines(input.substr(0, zero));
  }
  return 0;
}
