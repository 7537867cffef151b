// Level pictures painted from the level file: an image object names its
// art kind and parameters in "paint", and the painter of that kind draws the
// picture. Adding a picture to a level needs no generator code when an
// existing kind fits.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "assets.h"
#include "canvas.h"
#include "level_data.h"

namespace assetgen {

// What a painter is given: the picture's size, the object that first shows
// it (its box on the stage) and the level it is in, and the parameters.
struct PaintArgs {
  const GameData* data = nullptr;
  const Level* level = nullptr;
  std::string file;
  double w = 0, h = 0;  // the picture's size
  Pt origin;            // the top-left corner of the object's box on the stage
  Pt size;              // the object's box
  nlohmann::json params;

  // A parameter, or the fallback where the level gives none. Throws naming
  // the picture and the parameter when it has the wrong type.
  double number(const char* key, double fallback) const;
  bool flag(const char* key, bool fallback) const;
  std::string text(const char* key, const std::string& fallback) const;
  std::vector<double> numbers(const char* key, const std::vector<double>& fallback) const;
  // Lists of points: [[[x, y], ...], ...]; none given: empty.
  std::vector<std::vector<Pt>> paths(const char* key) const;
  // The file name without ".png".
  std::string stem() const;
  // The seed of the picture's random detail: "seed", else the fallback.
  std::string seed(const std::string& fallback) const { return text("seed", fallback); }
  // Throws naming a parameter the painter never read: a misspelt or
  // misplaced one would otherwise go unnoticed.
  void refuse_unread() const;

 private:
  const nlohmann::json* param(const char* key) const;
  mutable std::set<std::string> read_ = {"kind", "picture"};
};

using Painter = std::function<void(cairo_t* cr, const PaintArgs& args)>;
using PainterTable = std::map<std::string, Painter>;

// Each family of kinds adds its painters to the table.
void add_wood_painters(PainterTable& table);
void add_ground_painters(PainterTable& table);
void add_prop_painters(PainterTable& table);
void add_metal_painters(PainterTable& table);
void add_wheel_painters(PainterTable& table);
void add_footer_painters(PainterTable& table);

const PainterTable& painters();

// One job per picture a level paints, sized as the first object showing it
// (or by "picture": [w, h]). Throws on an unknown kind, on bad parameters
// and on one file painted two different ways.
void add_painted_pictures(std::vector<ImageJob>& jobs, const GameData& data);

}  // namespace assetgen
