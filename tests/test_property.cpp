#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine_fixture.h"
#include "levels/reader/catalogue.h"
#include "store/property.h"

namespace {

// Flattens the values to text, so the number 0 and the text "0" look alike here. Tests that care
// about the kind of a value ask isText or isNumber instead.
std::map<std::string, std::string> asTexts(const property::Store& store) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : store.properties()) texts[key] = value.text();
  return texts;
}

class PropertyStore : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    makeEngine(dataPath("events.jsonl"));
  }
  std::string defaultsPath() const { return dataPath("defaults"); }
  // The store as the game opens it, for the catalogue's levels.
  property::Store open() { return property::init(eng(), levels::levelCount()); }
  void writeDefaults(const std::string& content) { std::ofstream(defaultsPath(), std::ios::binary) << content; }
  std::string readDefaults() const {
    std::ifstream in(defaultsPath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // The event log so far, one record a line.
  std::vector<nlohmann::json> events() {
    eng().log().flush();
    std::ifstream in(dataPath("events.jsonl"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::vector<std::string> consoleLines() {
    std::vector<std::string> texts;
    for (const auto& e : events())
      if (e["event"] == "console") texts.push_back(e["text"]);
    return texts;
  }
  std::vector<bool> saveResults() {
    std::vector<bool> results;
    for (const auto& e : events())
      if (e["event"] == "save") results.push_back(e["ok"]);
    return results;
  }
  // Everything in the documents folder but the event log.
  std::vector<std::string> documents() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
      if (entry.path().filename() != "events.jsonl") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// One file's contents and the exact table that loading it must give, with values as text.
struct LoadCase {
  const char* what;
  const char* file;
  std::map<std::string, std::string> table;
};

TEST_F(PropertyStore, LoadsLinesByTheirEqualsSigns) {
  const LoadCase cases[] = {
      {"empty file", "", {}},
      {"plain lines", "musicSettings=1\nlastLevel=12\n", {{"musicSettings", "1"}, {"lastLevel", "12"}}},
      {"last line without newline", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
      {"value holding =", "key=a=b\n", {{"key", "a"}}},
      {"line ending in =", "key=\n", {{"key", ""}}},
      {"line starting with =", "=value\n", {{"", "value"}}},
      {"line without =", "novalue\n", {}},
      {"one-character line", "x\n", {}},
      {"one-character line that is =", "=\n", {}},
      {"empty line", "a=1\n\nb=2\n", {{"a", "1"}, {"b", "2"}}},
      {"empty line removes the empty key", "=v\n\n", {}},
      {"later line wins", "a=1\na=2\n", {{"a", "2"}}},
      {"line without = removes an earlier value", "a=1\na\n", {}},
      {"carriage return stays in the value", "a=1\r\n", {{"a", "1\r"}}},
  };
  for (const auto& c : cases) {
    writeDefaults(c.file);
    EXPECT_EQ(asTexts(open()), c.table) << c.what;
  }
  EXPECT_TRUE(consoleLines().empty());
}

TEST_F(PropertyStore, LoadedValuesAreTextAndAddToTheTable) {
  writeDefaults("lastLevel=12\n");
  auto store = open();
  EXPECT_TRUE(store.getProperty("lastLevel").isText());
  store.setProperty("soundSettings", 0);
  writeDefaults("musicSettings=0\n");
  store.GetFromFile();
  EXPECT_EQ(asTexts(store),
            (std::map<std::string, std::string>{{"lastLevel", "12"}, {"musicSettings", "0"}, {"soundSettings", "0"}}));
}

TEST_F(PropertyStore, WithoutAFileDefaultsAreStoredInMemoryOnly) {
  auto store = open();
  auto level = store.getProperty("lastLevel", 1);
  EXPECT_TRUE(level.isNumber());
  EXPECT_EQ(level.asNumber(), 1.0);
  EXPECT_EQ(store.getProperty("lastLevel", 7).asNumber(), 1.0) << "the first default was stored";
  EXPECT_EQ(store.getProperty("missing"), property::Value(""));
  EXPECT_EQ(store.properties().count("missing"), 1u);
  store.setProperty("lastLevel", std::nullopt);
  EXPECT_EQ(store.properties().count("lastLevel"), 0u);
  EXPECT_TRUE(documents().empty());
  EXPECT_TRUE(consoleLines().empty());
}

TEST_F(PropertyStore, SavedValuesReadBackAsText) {
  auto store = open();
  store.setProperty("musicSettings", 0);
  ASSERT_TRUE(store.SaveToFile());
  EXPECT_EQ(readDefaults(), "musicSettings=0\n");
  auto music = open().getProperty("musicSettings", 1);
  EXPECT_EQ(music, property::Value("0"));
  EXPECT_EQ(music.asNumber(), 0.0);
  EXPECT_EQ(saveResults(), std::vector<bool>{true});
  EXPECT_EQ(documents(), std::vector<std::string>{"defaults"}) << "no temporary file stays behind";
}

TEST_F(PropertyStore, SaveRewritesTheWholeFile) {
  writeDefaults("old=1\nlastLevel=3\n");
  auto store = open();
  store.setProperty("old", std::nullopt);
  store.getProperty("soundSettings", 1);
  ASSERT_TRUE(store.SaveToFile());
  EXPECT_EQ(readDefaults(), "lastLevel=3\nsoundSettings=1\n");
}

// Whole numbers carry no decimal point, and 0.1 is written without the extra digits of its binary
// value.
TEST(PropertyValue, NumbersAreWrittenInTheirShortestForm) {
  const std::pair<double, const char*> cases[] = {
      {1, "1"}, {0, "0"}, {12, "12"}, {40, "40"}, {-3, "-3"}, {0.5, "0.5"}, {0.1, "0.1"}, {1e21, "1e+21"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(property::Value(number).text(), text) << number;
}

// The whole text must form a finite number, with blanks around it, a sign, an exponent or
// hexadecimal digits allowed. Taking the longest numeric start, as strtod does, would wrongly give
// 12 for "12abc" and 0 for "0x".
TEST(PropertyValue, TextsReadAsNumbersTheWayReadersCompareThem) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1", 1.0},
      {"0", 0.0},
      {" 12\t", 12.0},
      {"3.5", 3.5},
      {"-2", -2.0},
      {"+2", 2.0},
      {"1e2", 100.0},
      {"0x10", 16.0},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1 2", std::nullopt},
      {"12abc", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"--1", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(property::Value(text).asNumber(), number) << '"' << text << '"';
}

// A whole number from 1 to the count of the catalogue the store was opened
// for.
TEST_F(PropertyStore, LastLevelReadsAsAWholeLevelNumberOfTheCatalogue) {
  for (int count : {levels::levelCount(), levels::levelCount() + 1, 3}) {
    const std::string last = std::to_string(count), past = std::to_string(count + 1);
    const std::pair<std::string, int> cases[] = {
        {"2", 2}, {"1", 1}, {last, count}, {"0", 1}, {past, 1}, {"-3", 1}, {"abc", 1}, {"2.5", 1}, {"", 1},
    };
    for (const auto& [text, level] : cases) {
      writeDefaults("lastLevel=" + text + "\n");
      auto store = property::init(eng(), count);
      EXPECT_EQ(store.levelCount(), count);
      EXPECT_EQ(property::lastLevel(store), level) << '"' << text << "\" of " << count;
    }
  }
  std::filesystem::remove(defaultsPath());
  auto fresh = open();
  EXPECT_EQ(property::lastLevel(fresh, 7), 7) << "a missing key takes the fallback";
  EXPECT_EQ(fresh.getProperty("lastLevel").asNumber(), 7.0);
}

TEST_F(PropertyStore, UnreadableFilePrintsTheReasonAndKeepsTheTable) {
  writeDefaults("lastLevel=5\n");
  auto store = open();
  std::filesystem::remove(defaultsPath());
  store.GetFromFile();
  EXPECT_EQ(asTexts(store), (std::map<std::string, std::string>{{"lastLevel", "5"}}));
  EXPECT_EQ(consoleLines(), std::vector<std::string>{"err " + defaultsPath() + ": No such file or directory"});

  // A folder where the file should be opens, but does not read.
  std::filesystem::create_directory(defaultsPath());
  EXPECT_TRUE(open().properties().empty());
  EXPECT_EQ(consoleLines().back(), "err " + defaultsPath() + ": Is a directory");
}

TEST_F(PropertyStore, FailedSaveLeavesTheOldFileAndSaysWhy) {
  writeDefaults("lastLevel=12\n");
  // The save's temporary cannot be made in a folder that has gone.
  const std::string gone = dataPath("gone/defaults");
  property::Store elsewhere(gone, eng().log());
  elsewhere.setProperty("lastLevel", 13);
  EXPECT_FALSE(elsewhere.SaveToFile());
  EXPECT_EQ(consoleLines(), (std::vector<std::string>{"Error occurred",
                                                      "warning: cannot save " + gone + ": No such file or directory"}));
  EXPECT_EQ(saveResults(), std::vector<bool>{false});
  EXPECT_EQ(readDefaults(), "lastLevel=12\n");
  EXPECT_EQ(elsewhere.getProperty("lastLevel").asNumber(), 13.0) << "the table is unchanged";
}

// Files planted where a save puts its temporary: a link to a file of the
// player's, as an attacker would leave one, or a folder. The save makes a
// temporary of its own and never writes through the link; the planted
// names go, as the leftovers of a killed save would.
TEST_F(PropertyStore, ASaveNeverWritesThroughAPlantedTemporary) {
  const std::string victim = dataPath("victim.txt");
  std::ofstream(victim) << "precious\n";
  writeDefaults("lastLevel=12\n");
  std::filesystem::create_symlink(victim, dataPath("defaults.saving"));
  std::filesystem::create_symlink(victim, dataPath("defaults.saving.1.0"));
  std::filesystem::create_directory(dataPath("defaults.saving.2.0"));
  auto store = open();
  store.setProperty("lastLevel", 13);
  ASSERT_TRUE(store.SaveToFile());
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
  EXPECT_FALSE(std::filesystem::is_symlink(defaultsPath()));
  EXPECT_EQ(readDefaults(), "lastLevel=13\n");
  EXPECT_EQ(documents(), (std::vector<std::string>{"defaults", "victim.txt"}));
}

// A save file that is a link to a file elsewhere is read through, and
// replaced by a file of its own when saved: the link's target is left.
TEST_F(PropertyStore, ASaveFileThatIsALinkIsReplacedByAFile) {
  const std::string target = dataPath("elsewhere");
  std::ofstream(target) << "lastLevel=7\n";
  std::filesystem::create_symlink(target, defaultsPath());
  auto store = open();
  EXPECT_EQ(property::lastLevel(store), 7);
  store.setProperty("musicSettings", 0);
  ASSERT_TRUE(store.SaveToFile());
  EXPECT_FALSE(std::filesystem::is_symlink(defaultsPath()));
  EXPECT_EQ(readDefaults(), "lastLevel=7\nmusicSettings=0\n");
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "lastLevel=7\n");
}

// Files that have no end, or no end soon: they are refused at once with a
// message, and never saved over.
TEST_F(PropertyStore, ASaveFileThatIsNoRegularFileOrTooLargeIsRefused) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string why;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is not a regular file"},
      {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is not a regular file"},
      {"a giant",
       [](const std::string& p) {
         std::ofstream{p};
         std::filesystem::resize_file(p, 1 << 20);
       },
       "is larger than 65536 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(defaultsPath());
    c.make(defaultsPath());
    auto store = open();
    EXPECT_TRUE(store.properties().empty());
    EXPECT_EQ(consoleLines().back(), "err " + defaultsPath() + ": " + c.why);
    store.setProperty("lastLevel", 3);
    EXPECT_FALSE(store.SaveToFile());
    EXPECT_EQ(saveResults().back(), false);
  }
}

// Saves a large table in a child process whose files may not grow beyond
// a few bytes, as on a full disk. With the signal of that limit ignored,
// writes fail; with it left alone, the child dies in the middle of writing.
// Returns the child's wait status.
int saveWithFileSizeLimit(engine::Engine& eng, bool dieOnLimit) {
  eng.log().flush();  // the child must not write the parent's lines again
  pid_t child = ::fork();
  if (child == 0) {
    auto store = property::init(eng, levels::levelCount());
    for (int i = 0; i < 200; ++i) store.setProperty("key" + std::to_string(i), i);
    if (!dieOnLimit) std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool saved = store.SaveToFile();
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(PropertyStore, SaveFailingWhileWritingLeavesTheOldFile) {
  writeDefaults("lastLevel=12\n");
  int status = saveWithFileSizeLimit(eng(), false);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reports the failure";
  EXPECT_EQ(readDefaults(), "lastLevel=12\n");
  EXPECT_EQ(documents(), std::vector<std::string>{"defaults"}) << "the unfinished file is removed";
}

TEST_F(PropertyStore, InterruptedSaveLeavesTheOldFile) {
  writeDefaults("lastLevel=12\nmusicSettings=0\n");
  int status = saveWithFileSizeLimit(eng(), true);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(readDefaults(), "lastLevel=12\nmusicSettings=0\n");
  auto reread = open();
  EXPECT_EQ(property::lastLevel(reread), 12);

  // The next save goes through despite what the interrupted one left.
  auto store = open();
  store.setProperty("lastLevel", 13);
  ASSERT_TRUE(store.SaveToFile());
  EXPECT_EQ(readDefaults(), "lastLevel=13\nmusicSettings=0\n");
  EXPECT_EQ(documents(), std::vector<std::string>{"defaults"});
}

}  // namespace
