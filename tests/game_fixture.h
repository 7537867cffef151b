// The whole game, headless, in-process: boots like `gorvanta --headless`
// with a fresh documents folder, and is driven by input-script lines on the
// virtual clock. The event log is kept so tests can read what happened.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "engine/headless.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gorvanta-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
  }
  void TearDown() override {
    session_.reset();
    std::filesystem::remove_all(dir_);
    assetsDir_ = GORVANTA_ASSET_DIR;
  }

  // The game as built, but with its own stored solution file for the level
  // (none when the text is empty); call before start().
  void withSolution(int level, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path game = dir_ / "game", built = fs::path(GORVANTA_ASSET_DIR).parent_path() / "data";
    fs::create_directories(game / "data" / "solutions");
    fs::create_directory_symlink(GORVANTA_ASSET_DIR, game / "assets");
    for (const char* sub : {"levels", "outlines"}) fs::create_directory_symlink(built / sub, game / "data" / sub);
    if (!text.empty()) std::ofstream(game / "data" / "solutions" / ("level" + std::to_string(level) + ".txt")) << text;
    assetsDir_ = (game / "assets").string();
  }

  // Writes the "defaults" file before the game starts.
  void writeDefaults(const std::string& text) { std::ofstream(dir_ / "data" / "defaults") << text; }
  std::string readDefaults() const {
    std::ifstream in(dir_ / "data" / "defaults");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void start(const std::string& scene = "", bool otherAudio = false) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.scene = scene;
    o.otherAudio = otherAudio;
    o.dataDir = (dir_ / "data").string();
    o.assets = assetsDir_;
    o.events = eventsPath();
    session_ = std::make_unique<engine::HeadlessSession>(o, app::gameHooks());
  }
  engine::HeadlessSession& session() { return *session_; }
  engine::Engine& eng() { return session_->engine(); }
  // Queues script lines (absolute virtual times) and plays up to the last one.
  void play(const std::string& script) {
    session_->queue(script);
    session_->runUntil(session_->lastScriptTime());
  }
  void runUntil(double ms) { session_->runUntil(ms); }
  nlohmann::ordered_json dump() { return session_->dump(); }

  std::string eventsPath() const { return (dir_ / "events.jsonl").string(); }
  // Every event logged so far, optionally only those named so.
  std::vector<nlohmann::json> events(const std::string& name = "") {
    if (session_) session_->engine().log().flush();
    std::vector<nlohmann::json> out;
    std::ifstream in(eventsPath());
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (name.empty() || j["event"] == name) out.push_back(j);
    }
    return out;
  }
  std::string path(const std::string& f) const { return (dir_ / f).string(); }

  std::filesystem::path dir_;
  // Where the game's assets are; the data/ folder beside them is read too.
  std::string assetsDir_ = GORVANTA_ASSET_DIR;
  std::unique_ptr<engine::HeadlessSession> session_;
  static inline int counter_ = 0;
};
