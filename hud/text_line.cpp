#include "hud/text_line.h"

#include <optional>
#include <vector>

namespace hud {

namespace {
struct Glyph {
  std::string image;
  double width;
};

std::optional<Glyph> glyphFor(char c) {
  if (c >= '0' && c <= '9') return Glyph{std::string("txt") + c + ".png", 11};
  switch (c) {
    case '-': return Glyph{"txt_minus.png", 9};
    case '.': return Glyph{"txt_dot.png", 6};
    case '/': return Glyph{"txt_slash.png", 9};
    case ' ': return Glyph{"txt_space.png", 6};
    case '%': return Glyph{"txt_percent.png", 13};
    default: return std::nullopt;
  }
}

// The glyphs of the line in order; the degree sign is two bytes in UTF-8.
std::vector<Glyph> glyphs(const std::string& text) {
  std::vector<Glyph> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, kDegree.size(), kDegree) == 0) {
      out.push_back({"txt_degree.png", 8});
      i += kDegree.size() - 1;
    } else if (auto g = glyphFor(text[i])) {
      out.push_back(*g);
    }
  }
  return out;
}

// Glyphs are drawn with a rim; neighbours overlap by it so the line reads
// as one word.
constexpr double kOverlap = 1.5;
}  // namespace

engine::GroupPtr textLine(const std::string& text, const char* tag) {
  auto line = engine::Group::create();
  line->name = tag;
  double x = 0;
  for (const Glyph& g : glyphs(text)) {
    auto image = engine::Image::create(g.image, g.width, kTextHeight);
    image->setPosition(x + g.width / 2, 0);
    line->insert(image);
    x += g.width - kOverlap;
  }
  return line;
}

double textWidth(const std::string& text) {
  double x = kOverlap;
  for (const Glyph& g : glyphs(text)) x += g.width - kOverlap;
  return x;
}

}  // namespace hud
