// The game sees the engine through its public headers only: no folder of
// the game includes the physics library or an engine internal, and no
// public engine header names the physics library's types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The checkout this test was built from.
fs::path sourceRoot() { return GORVANTA_SOURCE_DIR; }

// The engine's names the game may not include: its internals, and the old
// places of internals that still forward there for the runtime.
bool forbiddenInclude(const std::string& line) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::smatch m;
  if (!std::regex_search(line, m, include)) return false;
  const std::string path = m[1];
  if (path.find("box2d") != std::string::npos) return true;
  if (path.rfind("engine/internal/", 0) == 0) return true;
  for (const char* moved :
       {"engine/renderer.h", "engine/soft_painter.h", "engine/draw_item.h", "engine/viewport.h",
        "engine/window_geometry.h", "engine/script_player.h", "engine/input_keys.h", "engine/script_file.h"})
    if (path == moved) return true;
  return false;
}

// A physics library type or function named in code (b2Body, b2Vec2,
// b2_staticBody...), comments left aside.
bool namesPhysicsLibrary(const std::string& line) {
  static const std::regex libraryName(R"(\bb2[A-Z_]\w*)");
  const std::string code = line.substr(0, line.find("//"));
  const bool includesLibrary = forbiddenInclude(code) && code.find("box2d") != std::string::npos;
  return includesLibrary || std::regex_search(code, libraryName);
}

struct Finding {
  std::string where;
  std::string line;
};

template <typename Test>
std::vector<Finding> scan(const std::vector<fs::path>& files, Test bad) {
  std::vector<Finding> found;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (bad(line)) found.push_back({fs::relative(file, sourceRoot()).string() + ":" + std::to_string(n), line});
  }
  return found;
}

std::vector<fs::path> sources(const std::vector<std::string>& folders, bool recursive) {
  std::vector<fs::path> files;
  for (const std::string& folder : folders) {
    const fs::path dir = sourceRoot() / folder;
    auto take = [&files](const fs::directory_entry& e) {
      const auto ext = e.path().extension();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    };
    if (recursive)
      for (const auto& e : fs::recursive_directory_iterator(dir)) take(e);
    else
      for (const auto& e : fs::directory_iterator(dir)) take(e);
  }
  return files;
}

std::string report(const std::vector<Finding>& found) {
  std::string s;
  for (const Finding& f : found) s += f.where + ": " + f.line + "\n";
  return s;
}

TEST(EngineHeaders, TheChecksTellIncludesAndNamesApart) {
  struct Case {
    const char* line;
    bool include, name;
  } cases[] = {
      {"#include <box2d/box2d.h>", true, true},
      {"  #  include \"engine/internal/box2d_access.h\"", true, true},
      {"#include \"engine/renderer.h\"", true, false},
      {"#include \"engine/internal/soft_painter.h\"", true, false},
      {"#include \"engine/physics.h\"", false, false},
      {"#include \"engine/display.h\"", false, false},
      {"#include \"levels/renderer_notes.h\"", false, false},
      {"  b2Body* body = nullptr;", false, true},
      {"  if (t == b2_staticBody) return;", false, true},
      {"  // the b2World steps once a frame", false, false},
      {"  int b2count = 0;", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forbiddenInclude(c.line), c.include) << c.line;
    EXPECT_EQ(namesPhysicsLibrary(c.line), c.name) << c.line;
  }
}

TEST(EngineHeaders, TheGameIncludesNeitherThePhysicsLibraryNorEngineInternals) {
  const auto files = sources({"app", "rules", "levels", "hud", "clock", "store"}, true);
  // The scan looked at the game, not at an empty or missing tree.
  ASSERT_GT(files.size(), 50u) << sourceRoot();
  const auto found = scan(files, forbiddenInclude);
  EXPECT_TRUE(found.empty()) << report(found);
}

TEST(EngineHeaders, NoPublicEngineHeaderNamesThePhysicsLibrary) {
  const auto files = sources({"engine"}, false);
  std::vector<fs::path> headers;
  for (const auto& f : files)
    if (f.extension() == ".h") headers.push_back(f);
  ASSERT_GT(headers.size(), 10u) << sourceRoot();
  const auto found = scan(headers, namesPhysicsLibrary);
  EXPECT_TRUE(found.empty()) << report(found);
}

}  // namespace
