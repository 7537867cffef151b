// A headless engine for tests: a fresh documents folder, the generated
// assets, and helpers to run frames on the virtual clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setAssetDir(GORVANTA_ASSET_DIR);
    dataDir_ = std::filesystem::temp_directory_path() /
               ("gorvanta-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    makeEngine();
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }
  void makeEngine(const std::string& events = "") {
    engine_.reset();
    engine::EngineConfig cfg;
    cfg.documentsDir = dataDir_.string();
    cfg.eventsPath = events;
    engine_ = std::make_unique<engine::Engine>(cfg);
  }
  engine::Engine& eng() { return *engine_; }
  // Runs frames until the clock reaches ms (virtual time since start-up).
  void runUntil(double ms) {
    while (engine_->now() < ms - 1e-6) step();
  }
  void step() {
    engine_->frame();
    engine_->advance();
  }
  std::string dataPath(const std::string& f) const { return (dataDir_ / f).string(); }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  static inline int counter_ = 0;
};
