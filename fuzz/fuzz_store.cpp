// The store's reading of "defaults": any bytes load without harm (a file
// too large is refused whole and kept as it is), every
// value reads as a finite number or as none, the furthest level reached is
// always a level, and what a store saves a new store reads back alike.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "levels/reader/catalogue.h"
#include "store/property.h"

namespace {

std::unique_ptr<engine::Engine> game;
std::string defaultsPath;
int levelCount = 0;  // the catalogue's

std::map<std::string, std::string> texts(const property::Store& store) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : store.properties()) out[key] = value.text();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory-backed folder where there is one: a save's sync costs nothing there.
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
  auto dir = base / ("gorvanta-fuzz-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::EngineConfig config;
  config.documentsDir = dir.string();
  game = std::make_unique<engine::Engine>(config);
  defaultsPath = game->documentPath("defaults");
  levelCount = levels::levelCount();
  std::atexit([] {
    auto folder = std::filesystem::path(defaultsPath).parent_path();
    game.reset();
    std::filesystem::remove_all(folder);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(defaultsPath.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto store = property::init(*game, levelCount);
  if (size > property::kMaxFileBytes) {
    // Too large to be a save file: nothing of it is taken, and it is never
    // saved over.
    if (!store.properties().empty() || store.SaveToFile()) __builtin_trap();
    return 0;
  }
  for (const auto& [key, value] : store.properties())
    if (auto number = value.asNumber(); number && !std::isfinite(*number)) __builtin_trap();
  const int level = property::lastLevel(store);
  if (level < 1 || level > levelCount) __builtin_trap();

  auto saved = texts(store);
  if (!store.SaveToFile()) __builtin_trap();
  // The empty key with the empty value is written as the line "=", which
  // reads as one field and so as no value.
  if (auto it = saved.find(""); it != saved.end() && it->second.empty()) saved.erase(it);
  if (texts(property::init(*game, levelCount)) != saved) __builtin_trap();
  return 0;
}
