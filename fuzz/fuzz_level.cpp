// The level and outline readers, through their checks into a built physics
// world: whatever they accept must build and run there, because Box2D aborts
// on what it cannot compute. The input is a level file; or an outline file,
// a zero byte and nothing more, whose every family is then built as a
// falling body.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "levels/body_builder.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "levels/reader/outline_library.h"

namespace {

constexpr int kFrames = 90;  // a second and a half: bodies fall, meet and settle
std::filesystem::path outlineFolder;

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
    levels::giveBody(object, spec);
    objects.push_back(object);
  }
  run(*game);
  objects.clear();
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
