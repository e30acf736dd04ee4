/*
 * Turns recipe text into Model_Recipe values and checks the links between them.
 * Parse_Model_Recipes cuts each line into words and hands both to Recipe_Parse_Line, which opens a
 * new recipe at MESH and adds what any other line holds to the recipe opened last, so the order of
 * lines matters. The helpers only answer false on words they cannot read; the two public functions
 * word the error. Check_Carried_Models is a separate pass, for when all the recipes are known.
 */
#include "tools/qvgen/Model_Recipe.h"

#include <charconv>
#include <set>
#include <sstream>

namespace {

constexpr const char *BLANKS = " \t\r";

// The whole word has to be the number: "1.5" passes, while "1.5m" stops short of the word's end
// and is refused. from_chars ignores the locale, so the decimal mark is a point on every machine.
bool Recipe_Number(const std::string &word, float &value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

// A minus sign, a fraction or a value past 4294967295 fails here, so callers only have to check
// their own upper or lower limit.
bool Whole(const std::string &word, uint32_t &value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

bool Vector(const std::vector<std::string> &words, size_t at, Vec3<float> &v) {
  return words.size() >= at + 3 && Recipe_Number(words[at], v.x) && Recipe_Number(words[at + 1], v.y) &&
         Recipe_Number(words[at + 2], v.z);
}

bool Shape_Named(const std::string &word, Model_Recipe::Shape &shape) {
  const struct {
    const char *word;
    Model_Recipe::Shape shape;
  } shapes[] = {{"box", Model_Recipe::Shape::BOX},
                {"cylinder", Model_Recipe::Shape::CYLINDER},
                {"cone", Model_Recipe::Shape::CONE},
                {"sphere", Model_Recipe::Shape::SPHERE}};
  for (const auto &entry : shapes) {
    if (word == entry.word) {
      shape = entry.shape;
      return true;
    }
  }
  return false;
}

bool Motion_Named(const std::string &word, Model_Recipe::Motion &motion) {
  const struct {
    const char *word;
    Model_Recipe::Motion motion;
  } motions[] = {{"idle", Model_Recipe::Motion::IDLE},     {"move", Model_Recipe::Motion::MOVE},
                 {"attack", Model_Recipe::Motion::ATTACK}, {"work", Model_Recipe::Motion::WORK},
                 {"die", Model_Recipe::Motion::DIE},       {"build", Model_Recipe::Motion::BUILD}};
  for (const auto &entry : motions) {
    if (word == entry.word) {
      motion = entry.motion;
      return true;
    }
  }
  return false;
}

// A MESH path keeps its blanks ("Quellvane Game Set/..."): it is the rest
// of the line.
std::string Rest_Of_Line(const std::string &line, const std::string &keyword) {
  const size_t from = line.find_first_not_of(BLANKS, line.find(keyword) + keyword.size());
  if (from == std::string::npos) {
    return {};
  }
  const size_t to = line.find_last_not_of(BLANKS);
  return line.substr(from, to - from + 1);
}

// Where the line's word of that number (from 0) starts.
size_t Word_Offset(const std::string &line, size_t number) {
  // Each round goes to the blank after the current word, then to the next word. In "POINT AB_C 1 2
  // 3", word 1 is found by going from 0 to the blank at 5 and on to 6. With too few words the
  // result is npos.
  size_t at = line.find_first_not_of(BLANKS);
  for (; number > 0 && at != std::string::npos; --number) {
    at = line.find_first_not_of(BLANKS, line.find_first_of(BLANKS, at));
  }
  return at;
}

// A hidden stretch lies within one run of the animation and is not empty.
bool Stretch(const std::vector<std::string> &words, const size_t at, Model_Recipe::Point &point) {
  return words.size() >= at + 2 && Recipe_Number(words[at], point.hiddenFrom) &&
         Recipe_Number(words[at + 1], point.hiddenTo) && point.hiddenFrom >= 0.0f &&
         point.hiddenFrom < point.hiddenTo && point.hiddenTo <= 1.0f;
}

// The point is built aside and joins the recipe only when every word of the line has been used, so
// a refused line adds nothing. HIDDEN has to come before CARRY, because CARRY takes all that is
// left.
bool Parse_Point(const std::string &line, const std::vector<std::string> &words, Model_Recipe &recipe) {
  Model_Recipe::Point point;
  // A line too short for a tag and three coordinates gets an empty tag, which the length test
  // below refuses before tag[2] is read.
  point.tag = words.size() >= 5 ? words[1] : "";
  if (point.tag.size() < 3 || point.tag[2] != '_' || !Vector(words, 2, point.position)) {
    return false;
  }
  // Words 0 to 4 are the keyword, the tag and the position. HIDDEN with its two numbers takes
  // words 5 to 7, which puts CARRY at 8 and its path at 9.
  size_t next = 5;
  if (next < words.size() && words[next] == "HIDDEN") {
    if (!Stretch(words, next + 1, point)) {
      return false;
    }
    next += 3;
  }
  if (next < words.size() && words[next] == "CARRY") {
    if (next + 1 == words.size()) {
      return false;
    }
    // The path is cut from the line and not joined from the words, so that blanks inside it stay
    // as written. It is trimmed at the end as Rest_Of_Line trims a MESH path, since
    // Check_Carried_Models compares the two exactly.
    const size_t from = Word_Offset(line, next + 1);
    point.carried = line.substr(from, line.find_last_not_of(BLANKS) + 1 - from);
    next = words.size();
  }
  if (next != words.size()) {
    return false;
  }
  recipe.points.push_back(point);
  return true;
}

// A palette colour, 0 to 15, or "player".
bool Colour_Named(const std::string &word, uint32_t &colour) {
  if (word == "player") {
    colour = Model_Recipe::PLAYER_COLOUR;
    return true;
  }
  return Whole(word, colour) && colour < Model_Recipe::PLAYER_COLOUR;
}

// Expects at least one word, which the caller sees to by skipping blank lines.
bool Recipe_Parse_Line(const std::string &line, const std::vector<std::string> &words,
                       std::vector<Model_Recipe> &recipes) {
  const std::string &keyword = words[0];
  if (keyword == "MESH") {
    recipes.emplace_back().meshPath = Rest_Of_Line(line, keyword);
    return !recipes.back().meshPath.empty();
  }
  if (recipes.empty()) {
    return false;
  }
  Model_Recipe &recipe = recipes.back();
  if (keyword == "PART") {
    Model_Recipe::Part part;
    // Nine words: keyword, shape, three for the centre, three for the size, and the colour. The
    // push is the last term of the chain, so it happens only when everything before it was read.
    return words.size() == 9 && Shape_Named(words[1], part.shape) && Vector(words, 2, part.centre) &&
           Vector(words, 5, part.size) && Colour_Named(words[8], part.colour) &&
           (recipe.parts.push_back(part), true);
  }
  if (keyword == "POINT") {
    return Parse_Point(line, words, recipe);
  }
  if (keyword == "ANIMATE") {
    Model_Recipe::Animation animation;
    animation.name = words.size() == 4 ? words[1] : "";
    return !animation.name.empty() && Motion_Named(words[2], animation.motion) && Whole(words[3], animation.length) &&
           animation.length > 0 && (recipe.animations.push_back(animation), true);
  }
  return false;
}

}  // namespace

bool Parse_Model_Recipes(const std::string &text, std::vector<Model_Recipe> &recipes, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  for (uint32_t number = 1; std::getline(lines, line); ++number) {
    // The cut comes before the split into words, so no path can hold a '#', and the line quoted in
    // an error ends where its remark began.
    line = line.substr(0, line.find('#'));
    std::istringstream wordStream(line);
    std::vector<std::string> words;
    for (std::string word; wordStream >> word;) {
      words.push_back(word);
    }
    if (words.empty()) {
      continue;
    }
    if (!Recipe_Parse_Line(line, words, recipes)) {
      error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  // This has to wait for the end of the text, as a PART may follow the POINT and ANIMATE lines of
  // its recipe.
  for (const Model_Recipe &recipe : recipes) {
    if (recipe.parts.empty()) {
      error = recipe.meshPath + " has no part";
      return false;
    }
  }
  return true;
}

bool Check_Carried_Models(const std::vector<Model_Recipe> &recipes, std::string &error) {
  // All paths are gathered before any is looked up, so a recipe may carry a model that comes later
  // in the text.
  std::set<std::string> made;
  for (const Model_Recipe &recipe : recipes) {
    made.insert(recipe.meshPath);
  }
  for (const Model_Recipe &recipe : recipes) {
    for (const Model_Recipe::Point &point : recipe.points) {
      if (!point.carried.empty() && made.count(point.carried) == 0) {
        error = recipe.meshPath + " carries " + point.carried + ", which no recipe makes";
        return false;
      }
    }
  }
  return true;
}
