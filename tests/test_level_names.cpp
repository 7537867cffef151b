// No code knows a particular level: outside the level files (and the
// outline library, the stored solutions and the tests) no string literal
// names an object id, a tag or a picture of the level files but those every
// level's shared rules know, no literal names a level by its number
// ("level28"), and no code compares a level to a number. Each hit is
// printed as file:line and what it names.
//
// Hits that are known and being removed are listed in
// tests/level_names_pending.txt (file and literal or code); the list may only
// shrink: an entry that no longer hits fails too, to be taken off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "source_scan.h"

namespace {

namespace fs = std::filesystem;
using source_scan::root;

// What the shared rules know and every level may have: these names are no
// level's own.
const std::set<std::string> kShared = {
    // tags the shared rules judge
    "ground", "fence", "dynamite", "box", "leftWall", "rightWall", "potato", "targets",
    // ids the shared rules look for in any level that has them
    "pitFall",
    // the figures' pictures, which the generator's figure art draws
    "target.png", "target-small.png", "target-small-2.png", "target-Medium.png",
    // the counters' words, which a level's caption is named for
    "Score",
    // a kind of joint, as the engine's debug view names it
    "wheel"};

// The folders of code, and what under them is data or tests.
const std::vector<std::string> kCodeFolders = {"engine", "app",   "rules", "levels", "hud",
                                               "clock",  "store", "tools", "bench",  "web"};
const std::vector<std::string> kNotCode = {"levels/data", "levels/solutions", "rules/outlines", "web/test"};
// The code that reads the level format: the generator's painters, the
// machines' readers and the level reader.
const std::vector<std::string> kFormatCode = {"tools/assetgen/", "levels/machinery/", "levels/reader/"};

// A level's own names: what each id, tag and picture of the level files
// belongs to.
struct Owner {
  std::string what;      // "id", "tag", "picture"
  std::set<int> levels;  // the levels that use it
};

void collect(const nlohmann::json& node, int level, std::map<std::string, Owner>& names) {
  if (node.is_object()) {
    for (const auto& [key, what] : {std::pair{"id", "id"}, {"name", "tag"}, {"file", "picture"}}) {
      const auto it = node.find(key);
      if (it == node.end() || !it->is_string()) continue;
      Owner& o = names[it->get<std::string>()];
      if (o.what.empty()) o.what = what;
      o.levels.insert(level);
    }
    for (const auto& v : node) collect(v, level, names);
  } else if (node.is_array()) {
    for (const auto& v : node) collect(v, level, names);
  }
}

// The words of the level format the level files use: the kinds they name
// (of pictures, pieces, machines) and the fields of their machines. In the
// code that reads the format a tag that is also one ("wheel", "lever") is
// that word of the format; anywhere else it is the level's tag.
void formatWords(const nlohmann::json& node, bool machine, std::set<std::string>& words) {
  if (node.is_object()) {
    if (const auto k = node.find("kind"); k != node.end() && k->is_string()) words.insert(k->get<std::string>());
    for (const auto& [key, v] : node.items()) {
      if (machine) words.insert(key);
      formatWords(v, false, words);
    }
  } else if (node.is_array()) {
    for (const auto& v : node) formatWords(v, false, words);
  }
}

std::set<std::string> formatWords() {
  std::set<std::string> words;
  for (const auto& e : fs::directory_iterator(root() / "levels" / "data")) {
    if (e.path().extension() != ".json") continue;
    const auto doc = nlohmann::json::parse(source_scan::readText(e.path()));
    if (!doc.is_object()) continue;
    for (const auto& [key, v] : doc.items())
      if (key == "machinery")
        for (const auto& m : v) formatWords(m, true, words);
      else
        formatWords(v, false, words);
  }
  return words;
}

std::map<std::string, Owner> levelNames() {
  std::map<std::string, Owner> names;
  for (const auto& e : fs::directory_iterator(root() / "levels" / "data")) {
    const std::string file = e.path().filename().string();
    if (file.rfind("level", 0) != 0 || e.path().extension() != ".json") continue;
    const auto doc = nlohmann::json::parse(source_scan::readText(e.path()));
    collect(doc.at("objects"), doc.at("level").get<int>(), names);
  }
  for (const std::string& s : kShared) names.erase(s);
  return names;
}

bool isCode(const fs::path& p) {
  static const std::set<std::string> kExtensions = {".cpp", ".h", ".hpp", ".js", ".mjs", ".html"};
  const std::string file = p.filename().string();
  return kExtensions.count(p.extension().string()) && file.rfind("test_", 0) != 0;
}

struct Hit {
  std::string file;  // relative to the checkout
  int line = 0;
  std::string text;  // the literal or the code that names a level
  std::string why;
};

std::string levelList(const std::set<int>& levels) {
  std::string s;
  for (int l : levels) s += (s.empty() ? "" : ", ") + std::to_string(l);
  return s;
}

// Every hit of one file's text (file is the path shown).
// A literal in `allowed` is let be.
std::vector<Hit> scanText(const std::string& file, const std::string& text, bool script,
                          const std::map<std::string, Owner>& names, const std::set<std::string>& allowed = {}) {
  static const std::regex kLevelLiteral("^level\\d");
  // A level (currentLevel, level, levelNumber ...) compared to a number, or
  // a number to it; against 0 it is no level at all, and below 1 or from 1
  // on is a bound.
  static const std::regex kCompare(
      R"(\b(\w*[lL]evel\w*)\s*(==|!=|<=|>=|<|>)\s*(\d+)\b|\b(\d+)\s*(==|!=|<=|>=|<|>)\s*(\w*[lL]evel\w*)\b)");
  std::vector<Hit> hits;
  for (const auto& line : source_scan::scanLines(text, script)) {
    for (const std::string& lit : line.literals) {
      if (allowed.count(lit)) continue;
      if (const auto it = names.find(lit); it != names.end())
        hits.push_back({file, line.number, lit,
                        "names the " + it->second.what + " of level" + (it->second.levels.size() > 1 ? "s " : " ") +
                            levelList(it->second.levels)});
      else if (std::regex_search(lit, kLevelLiteral))
        hits.push_back({file, line.number, lit, "names a level by its number"});
    }
    for (std::sregex_iterator m(line.code.begin(), line.code.end(), kCompare), end; m != end; ++m) {
      const bool numberFirst = (*m)[4].matched;
      const std::string op = (*m)[numberFirst ? 5 : 2];
      const int number = std::stoi((*m)[numberFirst ? 4 : 3]);
      const bool bound = number == 0 || (number == 1 && (op == "<" || op == ">=" || op == ">" || op == "<="));
      if (!bound) hits.push_back({file, line.number, m->str(), "tests a level number"});
    }
  }
  return hits;
}

std::vector<Hit> scanTree(const std::map<std::string, Owner>& names) {
  const std::set<std::string> words = formatWords();
  std::vector<Hit> hits;
  for (const std::string& folder : kCodeFolders) {
    const fs::path top = root() / folder;
    if (!fs::exists(top)) continue;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
      const std::string rel = fs::relative(it->path(), root()).generic_string();
      if (it->is_directory() &&
          std::any_of(kNotCode.begin(), kNotCode.end(), [&](const std::string& d) { return rel == d; })) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || !isCode(it->path())) continue;
      const std::string ext = it->path().extension().string();
      const bool script = ext != ".cpp" && ext != ".h" && ext != ".hpp";
      const bool format = std::any_of(kFormatCode.begin(), kFormatCode.end(),
                                      [&](const std::string& d) { return rel.rfind(d, 0) == 0; });
      for (Hit& h :
           scanText(rel, source_scan::readText(it->path()), script, names, format ? words : std::set<std::string>{}))
        hits.push_back(std::move(h));
    }
  }
  return hits;
}

// The pending list: "file<TAB>text" lines; # starts a comment.
std::set<std::pair<std::string, std::string>> pending() {
  std::set<std::pair<std::string, std::string>> known;
  std::istringstream lines(source_scan::readText(root() / "tests" / "level_names_pending.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) known.emplace(line.substr(0, tab), line.substr(tab + 1));
  }
  return known;
}

// A level of a few names, for the scanner's own cases.
std::map<std::string, Owner> fewNames() {
  std::map<std::string, Owner> names;
  collect(nlohmann::json::parse(
              R"([{"id": "topBox", "name": "fence2", "file": "level27-rope.png"}, {"id": "barrel", "name": "wheel"}])"),
          27, names);
  return names;
}

TEST(LevelNames, TheScannerFindsEachWayCodeCanNameALevel) {
  struct Case {
    const char* code;
    bool script;
    std::string hit;  // the text of the one hit; empty: none
  };
  const Case cases[] = {
      {"if (tag == \"fence2\") go();", false, "fence2"},
      {"auto* b = object(\"topBox\");", false, "topBox"},
      {"Image::create(\"level27-rope.png\", 27, 47);", false, "level27-rope.png"},
      {"const char* scene = \"level28\";", false, "level28"},
      {"if (s.currentLevel == 31) slide();", false, "currentLevel == 31"},
      {"if (40 != level) return;", false, "40 != level"},
      {"while (levelNumber <= 40) ++levelNumber;", false, "levelNumber <= 40"},
      {"if (name === 'fence2') go();", true, "fence2"},
      // none of these names a level
      {"// the rope of \"fence2\" in level 27", false, ""},
      {"/* if (currentLevel == 31) */ int a = 0;", false, ""},
      {"if (level < 1 || level == 0) throw;", false, ""},
      {"const char* c = \"fence\"; char q = '\"';", false, ""},
      {"return \"level\" + std::to_string(n);", false, ""},
      {"const int shots = 1'000; auto s = \"topBoxes\";", false, ""},
  };
  const auto names = fewNames();
  for (const Case& c : cases) {
    const auto hits = scanText("x.cpp", c.code, c.script, names);
    if (c.hit.empty()) {
      EXPECT_TRUE(hits.empty()) << c.code << " gave " << (hits.empty() ? "" : hits[0].text);
    } else {
      ASSERT_EQ(hits.size(), 1u) << c.code;
      EXPECT_EQ(hits[0].text, c.hit) << c.code;
    }
  }
  // A word of the format is let be where the format is read, and only there.
  const std::string painter = "if (kind == \"barrel\") paintBarrel(); auto w = args.object(\"wheel\");";
  EXPECT_TRUE(scanText("x.cpp", painter, false, names, {"barrel", "wheel"}).empty());
  EXPECT_EQ(scanText("x.cpp", painter, false, names).size(), 2u);
}

TEST(LevelNames, ALevelsOwnNamesAreFoundAndTheSharedOnesAreNot) {
  const auto names = levelNames();
  // Every level's object ids and tags are read, nested ones included;
  // every level uses the ground and its figures, which are no level's own.
  EXPECT_GT(names.size(), 100u);
  for (const char* shared : {"ground", "fence", "target.png", "pitFall"}) EXPECT_EQ(names.count(shared), 0u) << shared;
  // A tag nested in a level's objects, and a picture, with their levels.
  ASSERT_EQ(names.count("fence4"), 1u);
  EXPECT_EQ(names.at("fence4").what, "tag");
  EXPECT_EQ(names.at("fence4").levels, (std::set<int>{23, 27}));
  ASSERT_EQ(names.count("level27-rope.png"), 1u);
  EXPECT_EQ(names.at("level27-rope.png").what, "picture");
}

TEST(LevelNames, NoCodeNamesAParticularLevel) {
  const auto known = pending();
  std::set<std::pair<std::string, std::string>> stillHit;
  std::string unexpected;
  for (const Hit& h : scanTree(levelNames())) {
    if (known.count({h.file, h.text})) {
      stillHit.insert({h.file, h.text});
      continue;
    }
    unexpected += h.file + ":" + std::to_string(h.line) + ": \"" + h.text + "\" " + h.why + "\n";
  }
  EXPECT_EQ(unexpected, "") << "code that names a particular level (the level files should say it)";
  std::string gone;
  for (const auto& p : known)
    if (!stillHit.count(p)) gone += p.first + "\t" + p.second + "\n";
  EXPECT_EQ(gone, "") << "no longer hit: take these off tests/level_names_pending.txt";
}

}  // namespace
