// gorvanta-assetgen --source <repo dir> --out <dir>
// Draws every image and synthesises every sound the game loads.
// gorvanta-assetgen --level-file FILE --out <dir> [--number N] [--source <repo dir> | --data <data dir>]
// Paints one level's own pictures, from its file alone: its background and
// every picture its objects name with "paint".
// gorvanta-assetgen --error-card TEXT --out <dir>
// Paints level-file-error.png, a card showing why a level file was refused.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets.h"
#include "canvas.h"
#include "debug_font_art.h"
#include "level_art.h"
#include "level_data.h"
#include "painters.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// One unit of work for run_all. The closures hold pointers into the caller's job lists, so those
// lists must stay alive and unchanged until run_all returns. A std::exception thrown by run
// becomes one error line and doesn't stop the other tasks.
struct Task {
  std::function<void()> run;
  int cost = 0;  // rough, to start the slow ones first
};

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that couldn't be opened leaves the stream in a failed state and the write does nothing,
  // so this one test reports a failed open as well as a failed write.
  if (!out) throw std::runtime_error(file.string() + ": write failed");
}

// Runs the tasks on a pool of threads and returns the messages of those that threw, empty if none
// did. It reorders the caller's vector by cost, and returns only after every thread has ended.
std::vector<std::string> run_all(std::vector<Task>& tasks) {
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.cost > b.cost; });
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    // The atomic increment hands each index to just one thread, so the tasks need no lock. A
    // thread that draws an index past the end stops.
    for (std::size_t i = next++; i < tasks.size(); i = next++) {
      // An exception leaving a thread's function would terminate the whole program, so it is
      // caught here and the thread goes on to its next task.
      try {
        tasks[i].run();
      } catch (const std::exception& e) {
        const std::lock_guard lock(mutex);
        errors.emplace_back(e.what());
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1
  // thread, and 32 cores into 16.
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  // The threads use next, mutex and errors of this frame by reference, so they must be joined
  // before it returns.
  for (auto& t : threads) t.join();
  // Errors arrive in whatever order the threads finish; sorting makes the report the same from run
  // to run.
  std::sort(errors.begin(), errors.end());
  return errors;
}

const char* const kUsage =
    "usage: gorvanta-assetgen --source <repo dir> --out <dir>\n"
    "           every picture and sound of the game\n"
    "       gorvanta-assetgen --level-file FILE --out <dir> [--number N] [--source <repo dir> | --data <dir>]\n"
    "           one level's own pictures: its background (level<N>.png) and every picture its objects\n"
    "           paint; the catalogue and outlines from the source tree (default: this build's) or from\n"
    "           a game data folder; N (default: the file's level) names the background\n"
    "       gorvanta-assetgen --error-card TEXT --out <dir>\n"
    "           level-file-error.png, a card showing TEXT, why a level file was refused\n"
    "       gorvanta-assetgen --paint-kinds   (the art kinds a level's pictures can name)\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Draws the images at both scales into out, on every core; the errors.
std::vector<std::string> draw_all(const std::vector<ImageJob>& images, const fs::path& out, std::size_t& files) {
  fs::create_directories(out);
  std::vector<Task> tasks;
  for (const auto& job : images) {
    for (const double scale : {1.0, 2.0}) {
      if (scale > 1 && !job.retina) continue;
      const std::string name = scale > 1 ? retina_name(job.name) : job.name;
      // The loop variable is a reference, so this is the address of the element in images, which
      // outlives the task, not of a local copy.
      const ImageJob* j = &job;
      // Each task makes its own Image, so no cairo context is shared between threads. The cost is
      // the pixel count in thousands: a 480 by 320 picture counts 153 at scale 1 and 614 at scale
      // 2.
      tasks.push_back({[j, scale, file = out / name] {
                         Image image(j->width, j->height, scale);
                         j->draw(image.cr(), scale);
                         image.save_png(file);
                       },
                       static_cast<int>(job.width * job.height * scale * scale / 1000)});
      // Counts files queued, not files written, and adds to the caller's total, so generate can
      // carry on with its sounds.
      ++files;
    }
  }
  return run_all(tasks);
}

// Turns the error list into the exit status: 0 if it is empty, otherwise 1 after printing each
// message.
int report(const std::vector<std::string>& errors) {
  for (const auto& e : errors) std::fprintf(stderr, "gorvanta-assetgen: %s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}

int paint_level_file(const DataPaths& paths, const fs::path& file, int number, const fs::path& out) {
  const GameData data = load_level_file(paths, file, number);
  std::vector<ImageJob> images;
  add_level_backgrounds(images, data);
  add_painted_pictures(images, data);
  std::size_t files = 0;
  if (const int rc = report(draw_all(images, out, files)); rc != 0) return rc;
  std::printf("gorvanta-assetgen: painted %zu files of %s to %s\n", files, file.string().c_str(), out.string().c_str());
  return 0;
}

int paint_error_card(const std::string& message, const fs::path& out) {
  std::vector<ImageJob> images{
      {"level-file-error.png", 480, 320, [message](cairo_t* cr, double) { draw_error_card(cr, message); }}};
  std::size_t files = 0;
  return report(draw_all(images, out, files));
}

// The full run: collect all jobs, check their names, draw the images, then write the sounds. data
// must stay alive until the drawing is done, since some picture closures keep references to it.
int generate(const fs::path& source, const fs::path& out) {
  const auto start = std::chrono::steady_clock::now();
  const GameData data = load_game_data(source);

  std::vector<ImageJob> images;
  add_menu_art(images);
  add_icon_art(images);
  add_settings_art(images);
  add_chooser_art(images, data);
  add_hud_art(images);
  add_figure_art(images);
  add_explosion_art(images);
  add_overlay_art(images);
  add_engine_art(images);
  add_painted_pictures(images, data);
  add_level_art(images, data);
  std::vector<SoundJob> sounds;
  add_sounds(sounds);

  // Images and sounds share one set because they go to the same folder, where two jobs of one name
  // would write the same file from two threads. The check comes before any file is drawn.
  std::set<std::string> names;
  for (const auto& j : images) {
    if (!names.insert(j.name).second) throw std::runtime_error("two drawings for " + j.name);
  }
  for (const auto& j : sounds) {
    if (!names.insert(j.name).second) throw std::runtime_error("two sounds for " + j.name);
  }

  std::size_t files = 0;
  // This must come before the sounds: draw_all creates the out folder, which write_bytes doesn't
  // do. Failed images don't stop the sounds; both sets of errors are reported together.
  std::vector<std::string> errors = draw_all(images, out, files);
  std::vector<Task> tasks;
  for (const auto& job : sounds) {
    const SoundJob* j = &job;
    tasks.push_back({[j, file = out / job.name] { write_bytes(file, j->make()); }, 1'000'000});
    ++files;
  }

  for (auto& e : run_all(tasks)) errors.push_back(std::move(e));
  if (report(errors) != 0) return 1;

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("gorvanta-assetgen: wrote %zu files (%zu images, %zu sounds, %zu levels) to %s in %.2f s\n", files,
              images.size(), sounds.size(), data.levels.size(), out.string().c_str(), seconds);
  return 0;
}

// An empty path or a number of 0 means the option wasn't given. error_card is optional instead, so
// that an empty text still counts as given.
struct Options {
  fs::path source, data, out, level_file;
  std::optional<std::string> error_card;
  int number = 0;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option here takes a value, so a flag at the end of the line is refused.
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--source") {
      o.source = value;
    } else if (arg == "--data") {
      o.data = value;
    } else if (arg == "--out") {
      o.out = value;
    } else if (arg == "--level-file") {
      o.level_file = value;
    } else if (arg == "--error-card") {
      o.error_card = value;
    } else if (arg == "--number") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      // Text such as "12x" leaves end at the x and is refused; a number too large for long comes
      // back as LONG_MAX and fails the range test.
      if (value.empty() || *end != '\0' || n < 1 || n > 9999) return false;
      o.number = static_cast<int>(n);
    } else {
      return false;
    }
  }
  if (o.out.empty()) return false;
  // Adds two bools: 0 means the full run, 1 a single mode, and 2 that both were asked for, which
  // is refused.
  const int modes = !o.level_file.empty() + o.error_card.has_value();
  if (modes > 1 || (!o.source.empty() && !o.data.empty())) return false;
  if (modes == 0) return !o.source.empty() && o.data.empty() && o.number == 0;
  // The error card takes nothing but its text and --out. A level file may come with --source,
  // --data or neither, and with a number.
  return o.error_card ? o.source.empty() && o.data.empty() && o.number == 0 : true;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before parse, which would refuse a flag without a value.
  if (argc == 2 && std::string(argv[1]) == "--paint-kinds") {
    for (const auto& [kind, painter] : painters()) std::printf("%s\n", kind.c_str());
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  if (!parse(argc, argv, o)) return usage();

  int rc = 1;
  try {
    if (o.error_card) {
      rc = paint_error_card(*o.error_card, o.out);
    } else if (!o.level_file.empty()) {
      const DataPaths paths =
          o.data.empty() ? source_tree(o.source.empty() ? GORVANTA_SOURCE_DIR : o.source) : game_data_folder(o.data);
      rc = paint_level_file(paths, o.level_file, o.number, o.out);
    } else {
      rc = generate(o.source, o.out);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gorvanta-assetgen: %s\n", e.what());
    rc = 1;
  }
  // Drop cairo's and fontconfig's caches so leak checkers see a clean exit.
  cairo_debug_reset_static_data();
  // Comes after cairo's reset, because cairo's cached fonts hold fontconfig objects.
  FcFini();
  return rc;
}
