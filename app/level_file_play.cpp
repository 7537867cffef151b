#include "app/level_file_play.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/art_painter.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "levels/level_scene.h"
#include "levels/reader/data_files.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_file.h"

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr auto kLookEvery = std::chrono::milliseconds(250);
constexpr const char* kErrorCard = "level-file-error.png";

// What the file looked like when last looked at.
struct FileMark {
  bool exists = false;
  bool regular = false;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const FileMark&) const = default;
};

FileMark markOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, S_ISREG(st.st_mode), st.st_size, int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// The hash of what the file holds; 0 for what the reader refuses unread
// (no regular file, too large), which it then says.
size_t contentHash(const std::string& path, const FileMark& mark) {
  if (!mark.regular || mark.size > static_cast<off_t>(levels::kMaxDataFileBytes)) return 0;
  std::ifstream in(path, std::ios::binary);
  return std::hash<std::string>{}(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

int sceneNumber(int fileLevel) { return fileLevel > levels::levelCount() ? fileLevel : levels::levelCount() + 1; }

// A level read and painted, ready to be played.
struct Loaded {
  levels::LevelFile level;
  std::string folder;
  int number = 0;
};

// A reload on its way: the file read, its painter running.
struct Pending {
  levels::LevelFile level;
  int number = 0;
  size_t hash = 0;
  std::unique_ptr<PaintRun> painter;
};

struct Play {
  std::string path;
  bool watch = false;
  Loaded current;
  std::string oldFolder;  // the pictures the scene on stage may still show while it is left
  FileMark mark;
  size_t hash = 0;  // of the content last tried
  std::chrono::steady_clock::time_point lastLook{};
  std::unique_ptr<Pending> pending;
  std::unique_ptr<PaintRun> errorPainter;
  std::string nextError;  // a refusal that came while the card of the one before was painted
  std::string errorFolder;
  engine::ObjectPtr errorCard;
  int errors = 0;
};

Play& play() {
  static Play p;
  return p;
}

// Removes the picture folders when the process ends normally.
struct FolderSweeper {
  ~FolderSweeper() {
    Play& p = play();
    removePictureFolder(p.current.folder);
    removePictureFolder(p.oldFolder);
    removePictureFolder(p.errorFolder);
    if (p.pending && p.pending->painter) removePictureFolder(p.pending->painter->folder());
  }
};

std::unique_ptr<PaintRun> startPainting(const std::string& path, int number) {
  const std::string painter = findPainter();
  const std::string folder = makePictureFolder();
  return std::make_unique<PaintRun>(
      std::vector<std::string>{painter, "--level-file", path, "--number", std::to_string(number), "--data",
                               levels::dataDir(), "--out", folder},
      folder);
}

// Every picture the level shows is in the painted folder or the assets
// folder; the first missing one, or empty.
std::string missingPicture(const levels::LevelData& d, const std::string& folder) {
  std::error_code ec;
  for (const auto& o : d.objects) {
    if (o.type != levels::ObjectSpec::Type::Image) continue;
    if (fs::is_regular_file(fs::path(folder) / o.file, ec)) continue;
    if (fs::is_regular_file(fs::path(engine::assetDir()) / o.file, ec)) continue;
    return o.file;
  }
  return "";
}

// The painted level, or the reason it cannot be played.
std::string finishPainting(PaintRun& painter, const levels::LevelFile& level) {
  std::string why = painter.failure();
  if (why.empty()) {
    const std::string missing = missingPicture(level.data, painter.folder());
    if (!missing.empty())
      why = "the level shows " + missing + ", which neither its \"paint\" nor the assets folder has";
  }
  return why;
}

void logEvent(engine::Engine& engine, const std::string& action, const std::string& error = "") {
  Play& p = play();
  nlohmann::ordered_json fields{{"action", action}, {"file", p.path}};
  if (error.empty()) {
    fields["level"] = p.current.number;
  } else {
    fields["error"] = error;
  }
  engine.log().write("levelFile", fields);
}

void hideError() {
  Play& p = play();
  p.nextError.clear();
  if (p.errorCard) p.errorCard->removeSelf();
  p.errorCard.reset();
}

void registerScene(engine::Engine& engine) {
  const int number = play().current.number;
  engine.scenes().add("level" + std::to_string(number), [&engine] {
    const Loaded& c = play().current;
    levels::CatalogueRow row = c.level.row;
    row.level = c.number;
    return levels::makeLevelScene(engine, row, c.level.data);
  });
}

void paintErrorCard(const std::string& why) {
  Play& p = play();
  if (p.errorPainter) {
    p.nextError = why;  // painted when the card on its way is done
    return;
  }
  try {
    removePictureFolder(p.errorFolder);
    p.errorFolder = makePictureFolder();
    p.errorPainter = std::make_unique<PaintRun>(
        std::vector<std::string>{findPainter(), "--error-card", why, "--out", p.errorFolder}, p.errorFolder);
  } catch (const std::exception& e) {
    engine::console(std::string("cannot show the refusal: ") + e.what());
  }
}

// A bad save: the reason in the log and on the console, and over the stage
// once its card is painted.
void refuse(engine::Engine& engine, const std::string& why) {
  logEvent(engine, "refused", why);
  engine::console("level file refused: " + why);
  paintErrorCard(why);
}

// The card painted: shown over everything until a good save. Its file takes
// a name of its own each time, so that no picture of an earlier card is
// shown in its place.
void showErrorCard(engine::Engine& engine) {
  Play& p = play();
  if (!p.errorPainter || !p.errorPainter->done()) return;
  const std::string why = p.errorPainter->failure();
  p.errorPainter.reset();
  if (!p.nextError.empty()) {  // a later refusal: its card instead
    paintErrorCard(std::exchange(p.nextError, ""));
    return;
  }
  if (!why.empty()) {
    engine::console("cannot paint the refusal: " + why);
    return;
  }
  hideError();
  const std::string name = "level-file-error-" + std::to_string(++p.errors) + ".png";
  std::error_code ec;
  const fs::path from(p.errorFolder), to(p.current.folder);
  fs::rename(from / kErrorCard, to / name, ec);
  if (ec) {
    engine::console("cannot show the refusal: " + ec.message());
    return;
  }
  fs::rename(from / "level-file-error@2x.png", to / ("level-file-error-" + std::to_string(p.errors) + "@2x.png"), ec);
  auto card = engine::Image::create(name, 480, 320);
  card->name = "levelFileError";
  card->setPosition(240, 160);
  engine.stage()->insert(card);
  p.errorCard = card;
  engine.resume();
}

void lookAtFile(engine::Engine& engine) {
  Play& p = play();
  const FileMark mark = markOf(p.path);
  if (mark == p.mark) return;
  p.mark = mark;
  if (!mark.exists) {
    refuse(engine, p.path + ": the file is gone");
    return;
  }
  const size_t hash = contentHash(p.path, mark);
  if (hash != 0 && hash == p.hash) return;  // touched, not changed
  p.hash = hash;
  try {
    auto next = std::make_unique<Pending>();
    next->level = levels::readLevelFile(p.path);
    next->number = sceneNumber(next->level.row.level);
    next->hash = hash;
    next->painter = startPainting(p.path, next->number);
    if (p.pending) removePictureFolder(p.pending->painter->folder());
    p.pending = std::move(next);
  } catch (const std::exception& e) {
    refuse(engine, e.what());
  }
}

void finishReload(engine::Engine& engine) {
  Play& p = play();
  if (!p.pending || !p.pending->painter->done()) return;
  std::unique_ptr<Pending> next = std::move(p.pending);
  const std::string why = finishPainting(*next->painter, next->level);
  if (!why.empty()) {
    removePictureFolder(next->painter->folder());
    refuse(engine, why);
    return;
  }
  removePictureFolder(p.oldFolder);
  p.oldFolder = p.current.folder;
  p.current = Loaded{std::move(next->level), next->painter->folder(), next->number};
  engine::setFirstAssetDir(p.current.folder);
  p.errorPainter.reset();  // the card of a refusal this save mends is not shown
  hideError();
  registerScene(engine);
  engine.scenes().gotoScene(levelFileScene(), engine::Effect::None);
  logEvent(engine, "reload");
  // Saved from another window, which took the focus: the new level is
  // played at once, where its author sees it.
  engine.resume();
}
}  // namespace

void openLevelFile(const std::string& path, bool watch) {
  Play& p = play();
  static FolderSweeper sweeper;  // made after the play, so it goes first
  levels::LevelFile level = levels::readLevelFile(path);
  const FileMark mark = markOf(path);
  const size_t hash = contentHash(path, mark);
  const int number = sceneNumber(level.row.level);
  std::unique_ptr<PaintRun> painter = startPainting(path, number);
  painter->wait();
  const std::string why = finishPainting(*painter, level);
  if (!why.empty()) {
    removePictureFolder(painter->folder());
    throw std::runtime_error(why);
  }
  p.path = path;
  p.watch = watch;
  p.mark = mark;
  p.hash = hash;
  p.current = Loaded{std::move(level), painter->folder(), number};
  engine::setFirstAssetDir(p.current.folder);
  p.lastLook = std::chrono::steady_clock::now();
}

bool levelFileOpen() { return !play().path.empty(); }

std::string levelFileScene() { return "level" + std::to_string(play().current.number); }

int levelFileNumber() { return play().current.number; }

void registerLevelFileScene(engine::Engine& engine) {
  if (!levelFileOpen()) return;
  registerScene(engine);
  logEvent(engine, "load");
}

void watchLevelFile(engine::Engine& engine) {
  Play& p = play();
  if (!p.watch) return;
  finishReload(engine);
  showErrorCard(engine);
  // Above every scene, a level entered again after a loss included.
  if (p.errorCard) engine.stage()->insert(p.errorCard);
  const auto now = std::chrono::steady_clock::now();
  if (now - p.lastLook < kLookEvery) return;
  p.lastLook = now;
  lookAtFile(engine);
}

}  // namespace app
