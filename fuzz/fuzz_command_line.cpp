// The command line: any arguments (the input split at its zero bytes) are
// either taken into options a run can use as they are, or refused.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/runtime.h"

namespace {
constexpr size_t kMaxArguments = 64;
std::ostringstream swallowed;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The usage text on every refusal would drown the fuzzer's own lines.
  std::cout.rdbuf(swallowed.rdbuf());
  std::cerr.rdbuf(swallowed.rdbuf());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"gorvanta"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      word.push_back(static_cast<char>(data[i]));
      continue;
    }
    if (words.size() == kMaxArguments) break;
    words.push_back(word);
    word.clear();
  }
  if (words.size() < kMaxArguments) words.push_back(word);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  engine::RuntimeOptions options;
  const auto outcome = engine::parseCommandLine(static_cast<int>(words.size()), argv.data(), options);
  swallowed.str("");
  if (outcome != engine::CommandLine::Run) return 0;
  if (options.scale < 1 || options.scale > 4) __builtin_trap();
  if (options.untilMs && (!std::isfinite(*options.untilMs) || *options.untilMs < 0)) __builtin_trap();
  if (!options.scene.empty()) app::isSceneName(options.scene);
  return 0;
}
