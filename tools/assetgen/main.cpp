// gorvanta-assetgen --source <repo dir> --out <dir>
// Draws every image and synthesises every sound the game loads.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets.h"
#include "canvas.h"
#include "debug_font_art.h"
#include "level_data.h"
#include "painters.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Task {
  std::function<void()> run;
  int cost = 0;  // rough, to start the slow ones first
};

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(file.string() + ": write failed");
}

std::vector<std::string> run_all(std::vector<Task>& tasks) {
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.cost > b.cost; });
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    for (std::size_t i = next++; i < tasks.size(); i = next++) {
      try {
        tasks[i].run();
      } catch (const std::exception& e) {
        const std::lock_guard lock(mutex);
        errors.emplace_back(e.what());
      }
    }
  };
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  std::sort(errors.begin(), errors.end());
  return errors;
}

int usage() {
  std::fprintf(stderr,
               "usage: gorvanta-assetgen --source <repo dir> --out <dir>\n"
               "       gorvanta-assetgen --paint-kinds   (the art kinds a level's pictures can name)\n");
  return 2;
}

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

  std::set<std::string> names;
  for (const auto& j : images) {
    if (!names.insert(j.name).second) throw std::runtime_error("two drawings for " + j.name);
  }
  for (const auto& j : sounds) {
    if (!names.insert(j.name).second) throw std::runtime_error("two sounds for " + j.name);
  }

  fs::create_directories(out);
  std::vector<Task> tasks;
  std::size_t files = 0;
  for (const auto& job : images) {
    for (const double scale : {1.0, 2.0}) {
      if (scale > 1 && !job.retina) continue;
      const std::string name = scale > 1 ? retina_name(job.name) : job.name;
      const ImageJob* j = &job;
      tasks.push_back({[j, scale, file = out / name] {
                         Image image(j->width, j->height, scale);
                         j->draw(image.cr(), scale);
                         image.save_png(file);
                       },
                       static_cast<int>(job.width * job.height * scale * scale / 1000)});
      ++files;
    }
  }
  for (const auto& job : sounds) {
    const SoundJob* j = &job;
    tasks.push_back({[j, file = out / job.name] { write_bytes(file, j->make()); }, 1'000'000});
    ++files;
  }

  const auto errors = run_all(tasks);
  for (const auto& e : errors) std::fprintf(stderr, "gorvanta-assetgen: %s\n", e.c_str());
  if (!errors.empty()) return 1;

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("gorvanta-assetgen: wrote %zu files (%zu images, %zu sounds, %zu levels) to %s in %.2f s\n", files,
              images.size(), sounds.size(), data.levels.size(), out.string().c_str(), seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source, out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--paint-kinds" && argc == 2) {
      for (const auto& [kind, painter] : painters()) std::printf("%s\n", kind.c_str());
      return 0;
    }
    if ((arg == "--source" || arg == "--out") && i + 1 < argc) {
      (arg == "--source" ? source : out) = argv[++i];
    } else {
      return usage();
    }
  }
  if (source.empty() || out.empty()) return usage();

  int rc = 1;
  try {
    rc = generate(source, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gorvanta-assetgen: %s\n", e.what());
    rc = 1;
  }
  // Drop cairo's and fontconfig's caches so leak checkers see a clean exit.
  cairo_debug_reset_static_data();
  FcFini();
  return rc;
}
