/*
 * Parses the manifest's text into entries and reshapes the paths they name. Parse cuts the text
 * into lines and gives each one that is neither blank nor a comment to Manifest_Parse_Line, which
 * checks the fields from left to right and returns the first complaint. The label comes last,
 * since its meaning depends on the kind, and a strip also needs the size already stored in the
 * entry. The small parsers only return false; the wording of messages and the line number are
 * added above them.
 */
#include "tools/qvgen/Image_Manifest.h"

#include <cctype>
#include <charconv>

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// Empty fields are kept, so "a||b" gives three, and even an empty line gives one. The last field
// is taken when find returns npos, since substr then runs to the end.
std::vector<std::string_view> Split(std::string_view line, const char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t at = line.find(separator);
    fields.push_back(Trim(line.substr(0, at)));
    if (at == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(at + 1);
  }
}

// The whole text has to be the number: "12px" stops at the "p" and fails, as do blanks, an empty
// text and a value beyond 32 bits.
bool Manifest_Parse_Number(const std::string_view text, const int base, uint32_t &value) {
  const char *const end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, value, base);
  return !text.empty() && status == std::errc() && stop == end;
}

bool Parse_Size(const std::string_view text, uint32_t &width, uint32_t &height) {
  // Splits at the first small "x": "64x32" gives 64 and 32, while "64x32x2" fails because "32x2"
  // is no number.
  const size_t x = text.find('x');
  if (x == std::string_view::npos || !Manifest_Parse_Number(text.substr(0, x), 10, width) ||
      !Manifest_Parse_Number(text.substr(x + 1), 10, height)) {
    return false;
  }
  return width >= 1 && height >= 1 && width <= Image_Manifest::MAX_SIDE && height <= Image_Manifest::MAX_SIDE;
}

bool Manifest_Parse_Colour(const std::string_view text, uint32_t &rgb) {
  return text.size() == 7 && text[0] == '#' && text[1] != '+' && text[1] != '-' &&
         Manifest_Parse_Number(text.substr(1), 16, rgb);
}

bool Parse_Kind(const std::string_view text, Image_Manifest_Entry::Kind &kind) {
  static const struct {
    const char *name;
    Image_Manifest_Entry::Kind kind;
  } kinds[] = {
      {"solid", Image_Manifest_Entry::SOLID}, {"frame", Image_Manifest_Entry::FRAME},
      {"icon", Image_Manifest_Entry::ICON},   {"bar", Image_Manifest_Entry::BAR},
      {"button", Image_Manifest_Entry::BUTTON}, {"soft", Image_Manifest_Entry::SOFT},
      {"pointer", Image_Manifest_Entry::POINTER}, {"dash", Image_Manifest_Entry::DASH},
      {"tabs", Image_Manifest_Entry::TABS},
      {"gauge", Image_Manifest_Entry::GAUGE}, {"strip", Image_Manifest_Entry::STRIP},
  };
  // The comparison is exact, so "Solid" is refused, and kind is left alone when nothing matches.
  for (const auto &entry : kinds) {
    if (text == entry.name) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

bool Parse_Share(const std::string_view text, uint32_t &numerator, uint32_t &denominator) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos || !Manifest_Parse_Number(text.substr(0, slash), 10, numerator) ||
      !Manifest_Parse_Number(text.substr(slash + 1), 10, denominator)) {
    return false;
  }
  // Refusing a zero denominator comes first in importance, but both ends are allowed: 0/5 is an
  // empty ring and 5/5 a full one, while 6/5 fails.
  return denominator >= 1 && denominator <= Image_Manifest::MAX_SHARE_DENOMINATOR && numerator <= denominator;
}

bool Parse_Stock(const std::string_view name, Image_Manifest_Entry::Stock_Picture::Stock &stock) {
  using Picture = Image_Manifest_Entry::Stock_Picture;
  static const struct {
    const char *name;
    Picture::Stock stock;
  } stocks[] = {{"food", Picture::FOOD},
                {"wood", Picture::WOOD},
                {"gold", Picture::GOLD},
                {"stone", Picture::STONE}};
  for (const auto &entry : stocks) {
    if (name == entry.name) {
      stock = entry.stock;
      return true;
    }
  }
  return false;
}

// A strip's pictures from its label, each wholly inside the image.
bool Parse_Pictures(std::string_view label, Image_Manifest_Entry &entry) {
  // Derived from the height, so the size must be parsed before: height 64 gives a picture 64 * 9 /
  // 32 = 18 tall and 18 * 3 / 4 = 13 wide.
  const uint32_t width = entry.Picture_Width();
  for (const std::string_view word : Split(label, ' ')) {
    // Doubled spaces, or an empty label, yield empty words.
    if (word.empty()) {
      continue;
    }
    const size_t at = word.find('@');
    Image_Manifest_Entry::Stock_Picture picture;
    // Testing left against the width first keeps the unsigned subtraction from wrapping. In an
    // image 256 wide with pictures 13 wide, left 243 just fits and 244 does not, as only 12
    // columns remain.
    if (at == std::string_view::npos || !Parse_Stock(word.substr(0, at), picture.stock) ||
        !Manifest_Parse_Number(word.substr(at + 1), 10, picture.left) || picture.left > entry.width ||
        width > entry.width - picture.left) {
      return false;
    }
    entry.pictures.push_back(picture);
  }
  return !entry.pictures.empty();
}

bool Has_Image_Extension(const std::string_view path) {
  // Without this, size() - 4 would wrap for a shorter path.
  if (path.size() < 4) {
    return false;
  }
  std::string extension(path.substr(path.size() - 4));
  for (char &c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension == ".tga" || extension == ".pcx";
}

// Empty when the line is good, else what is wrong with it.
std::string Manifest_Parse_Line(const std::string_view line, Image_Manifest_Entry &entry) {
  const std::vector<std::string_view> fields = Split(line, '|');
  // A missing label still needs its "|", and a "|" inside a label makes a sixth field, so both are
  // refused.
  if (fields.size() != 5) {
    return "expected 5 fields split by '|'";
  }
  entry.path = std::string(fields[0]);
  if (Image_Manifest::Relative_Path(entry.path).empty()) {
    return "the path must be relative and stay inside the output tree";
  }
  if (!Has_Image_Extension(entry.path)) {
    return "the path must end in .tga or .pcx";
  }
  if (!Parse_Size(fields[1], entry.width, entry.height)) {
    return "the size must be WIDTHxHEIGHT, each side 1 to 4096";
  }
  if (!Parse_Kind(fields[2], entry.kind)) {
    return "the kind must be solid, frame, icon, bar, button, soft, pointer, dash, tabs, gauge or strip";
  }
  if (!Manifest_Parse_Colour(fields[3], entry.rgb)) {
    return "the colour must be #RRGGBB";
  }
  entry.label = std::string(fields[4]);
  if (entry.kind == Image_Manifest_Entry::GAUGE) {
    std::string_view share = fields[4];
    constexpr std::string_view INNER = " inner";
    // The strict comparison demands some text before the suffix. "3/4 inner" loses its last six
    // characters and leaves "3/4" for Parse_Share; entry.label keeps the full text.
    entry.innerRing = share.size() > INNER.size() && share.substr(share.size() - INNER.size()) == INNER;
    if (entry.innerRing) {
      share.remove_suffix(INNER.size());
    }
    if (!Parse_Share(share, entry.shareNumerator, entry.shareDenominator)) {
      return "a gauge's label must be its share N/D, D 1 to " +
             std::to_string(Image_Manifest::MAX_SHARE_DENOMINATOR) + " and N at most D, then \" inner\" or nothing";
    }
  }
  if (entry.kind == Image_Manifest_Entry::STRIP && !Parse_Pictures(fields[4], entry)) {
    return "a strip's label must place its pictures as NAME@LEFT (food, wood, gold or stone), "
           "each inside the image";
  }
  return std::string();
}

}  // namespace

bool Image_Manifest::Parse(std::string_view text, std::vector<Image_Manifest_Entry> &entries, std::string &error) {
  uint32_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Trimming also drops the "\r" of Windows line ends, which the binary read leaves in place.
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines and comments are skipped, so the number matches what an editor
    // shows.
    ++lineNumber;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    Image_Manifest_Entry entry;
    entry.line = lineNumber;
    const std::string problem = Manifest_Parse_Line(line, entry);
    if (!problem.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

std::string Image_Manifest::Relative_Path(const std::string_view path) {
  std::string relative;
  size_t start = 0;
  // Runs one step past the end, so the last name is closed like the others: for "a\b.tga", i = 1
  // closes "a" and i = 7 closes "b.tga".
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\' && path[i] != '/') {
      continue;
    }
    const std::string_view folder = path.substr(start, i - start);
    // A leading separator makes the first folder empty, so absolute paths fail here along with
    // doubled and trailing separators and an empty path.
    if (folder.empty() || folder == "." || folder == ".." || folder.find(':') != std::string_view::npos) {
      return std::string();
    }
    relative += relative.empty() ? "" : "/";
    relative += folder;
    start = i + 1;
  }
  return relative;
}

std::string Image_Manifest::With_Suffix(const std::string_view path, const std::string_view suffix) {
  // Without a dot, substr takes the whole path and the suffix simply goes at the end.
  const size_t dot = path.rfind('.');
  std::string result(path.substr(0, dot));
  result += suffix;
  if (dot != std::string_view::npos) {
    result += path.substr(dot);
  }
  return result;
}
