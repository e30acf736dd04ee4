/*
 * Turns the text of a system file into the three parts of a System_definition: the particle store,
 * the generation decision and the state generator, read in that fixed order. The reading goes down
 * block by block; a helper asks the parser for the next keyword, checks its id and then takes the
 * values from that line. A block's words are known to the parser only while its Table_scope lives.
 * The first failure stops the reading: the helpers return false, null or an empty value, and the
 * error text, with the place in the file, is passed up unchanged.
 */
#include "v/Particle_system/System_file_reader.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "v/Particle_system/Colour_gradient.h"
#include "v/Particle_system/Position_generator.h"
#include "v/Particle_system/Scale_gradient.h"
#include "v/Particle_system/System_definition.h"
#include "v/Particle_system/System_file_keywords.h"
#include "v/Particle_system/System_file_services.h"
#include "v/Particle_system/Velocity_generator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Particle_system {

namespace {

// Degrees to radians, as the files' cone angles have always been turned.
constexpr float RADIANS_PER_DEGREE = 0.017453292f;

// Ages are handed on as whole seconds in 32 bits; larger ones have no such
// number.
constexpr float AGE_LIMIT = 4294967296.0f;

// A block's keyword table, in use for the block's reading only.
class Table_scope {
 public:
  // The table is added on top of those already in use. Removal takes off the last one added, so
  // scopes must end in the reverse order of their making, and whoever removes a table inside a
  // scope must put it back before the scope ends.
  Table_scope(Text_File_Parser &parser, const Keyword_Table &table) : parser(parser) {
    parser.Add_Keyword_Table(&table);
  }
  ~Table_scope() { parser.Remove_Last_Keyword_Table(); }
  Table_scope(const Table_scope &) = delete;
  Table_scope &operator=(const Table_scope &) = delete;

 private:
  // Borrowed; the parser must outlive the scope, whose destructor still uses it.
  Text_File_Parser &parser;
};

// Always returns false, so that a bool reader can return the call itself; readers that return
// pointers or optionals call it for the message and then return their own empty value.
bool Fail(const Text_File_Parser &parser, const std::string &reason, std::string &error) {
  error = reason + " at " + parser.Get_Located_Line();
  return false;
}

// Reads the next keyword line. False, with the error, at the end of the
// file (or when the reading stopped on an error of its own).
bool Next(Text_File_Parser &parser, const char *expected, std::string &error) {
  if (parser.Next_Keyword()) {
    return true;
  }
  // The parser's own error comes first, as it says more than the end of the file would.
  if (!parser.Get_Error().empty()) {
    error = parser.Get_Error();
  } else {
    error = std::string("the file ends where ") + expected + " is expected, after " + parser.Get_Located_Line();
  }
  return false;
}

// The next keyword line must be the word's.
bool Expect(Text_File_Parser &parser, const int32_t id, const char *word, std::string &error) {
  // The word serves the messages alone; the match is made on the id. The two must therefore name
  // the same entry of the table in use.
  const std::string quoted = std::string("\"") + word + "\"";
  if (!Next(parser, quoted.c_str(), error)) {
    return false;
  }
  if (parser.Get_Keyword() != id) {
    return Fail(parser, quoted + " expected", error);
  }
  return true;
}

// The next value of the line, which must be there; a word that is no
// number reads as 0.
bool Read_Number(Text_File_Parser &parser, float &value, const char *what, std::string &error) {
  // A null character here means that the line has no more values. Without this test a missing
  // number could not be told from a written 0.
  if (parser.Peek_Character() == '\0') {
    return Fail(parser, std::string(what) + " missing", error);
  }
  parser.Read_Float(value, CONSUME);
  return true;
}

// The type of the variable picks the overload, so the capacity, the detail level and the count of
// a decision are read as whole numbers and the rest as floats.
bool Read_Number(Text_File_Parser &parser, int32_t &value, const char *what, std::string &error) {
  if (parser.Peek_Character() == '\0') {
    return Fail(parser, std::string(what) + " missing", error);
  }
  parser.Read_Int(value, CONSUME);
  return true;
}

// Ties to even, as the store's whole seconds have always been rounded.
uint32_t Whole_Seconds(const float seconds) { return static_cast<uint32_t>(std::nearbyint(seconds)); }

// The current line is "Colour" or "Blend_Player_Colour"; the player's share
// is read and has no effect.
bool Read_Colour_Values(Text_File_Parser &parser, Colour &colour, std::string &error) {
  // The share stands before the colour values and must be taken off the line, or the colour would
  // start reading one value too early.
  if (parser.Get_Keyword() == KW_BLEND_PLAYER_COLOUR) {
    float share = 0.0f;
    if (!Read_Number(parser, share, "the player colour's share", error)) {
      return false;
    }
  } else if (parser.Get_Keyword() != KW_COLOUR) {
    return Fail(parser, "\"Colour\" or \"Blend_Player_Colour\" expected", error);
  }
  if (!colour.Read_Text(parser)) {
    return Fail(parser, "four colour values from 0 to 255 expected", error);
  }
  return true;
}

// For a colour on a line of its own: moves to that line first, where Read_Colour_Values expects to
// be on it already.
bool Read_Colour_Line(Text_File_Parser &parser, Colour &colour, std::string &error) {
  return Next(parser, "\"Colour\"", error) && Read_Colour_Values(parser, colour, error);
}

// Reads "Gradient", an opening brace, then pairs of a Time line with the key and a colour line, up
// to the closing brace. The entries keep the order of the file; keys are neither sorted nor
// compared here.
std::optional<Colour_gradient> Read_Colour_Gradient(Text_File_Parser &parser, std::string &error) {
  if (!Expect(parser, KW_GRADIENT, "Gradient", error) || !Expect(parser, KW_PARTICLES_OPEN, "{", error)) {
    return std::nullopt;
  }
  std::vector<Colour_gradient::Entry> entries;
  while (true) {
    if (!Next(parser, "\"Time\"", error)) {
      return std::nullopt;
    }
    // Tested before the word Time, so an empty block leaves the loop normally and is refused by
    // the count below, with a message that says why.
    if (parser.Get_Keyword() == KW_PARTICLES_CLOSE) {
      break;
    }
    if (parser.Get_Keyword() != KW_TIME) {
      Fail(parser, "\"Time\" or \"}\" expected", error);
      return std::nullopt;
    }
    float key = 0.0f;
    Colour colour;
    if (!Read_Number(parser, key, "the key", error) || !Read_Colour_Line(parser, colour, error)) {
      return std::nullopt;
    }
    entries.push_back({Constant_colour(colour), key});
  }
  // One entry would make no span to blend across. The scale gradient below is less strict and
  // takes a single entry.
  if (entries.size() < 2) {
    Fail(parser, "a colour gradient needs two entries at least", error);
    return std::nullopt;
  }
  return Colour_gradient(std::move(entries));
}

// The same layout as the colour gradient, with a Scale line in place of the colour line. The pair
// is stored scale first, key second, as Scale_gradient::Entry declares it.
std::optional<Scale_gradient> Read_Scale_Gradient(Text_File_Parser &parser, std::string &error) {
  if (!Expect(parser, KW_GRADIENT, "Gradient", error) || !Expect(parser, KW_PARTICLES_OPEN, "{", error)) {
    return std::nullopt;
  }
  std::vector<Scale_gradient::Entry> entries;
  while (true) {
    if (!Next(parser, "\"Time\"", error)) {
      return std::nullopt;
    }
    if (parser.Get_Keyword() == KW_PARTICLES_CLOSE) {
      break;
    }
    if (parser.Get_Keyword() != KW_TIME) {
      Fail(parser, "\"Time\" or \"}\" expected", error);
      return std::nullopt;
    }
    float key = 0.0f;
    float scale = 0.0f;
    if (!Read_Number(parser, key, "the key", error) || !Expect(parser, KW_SCALE, "Scale", error) ||
        !Read_Number(parser, scale, "the scale", error)) {
      return std::nullopt;
    }
    entries.push_back({scale, key});
  }
  // A single entry is enough for a constant size: Scale_gradient::At then returns its scale for
  // whatever key it is asked. An empty gradient would give size 0 instead.
  if (entries.empty()) {
    Fail(parser, "a scale gradient needs one entry at least", error);
    return std::nullopt;
  }
  return Scale_gradient(std::move(entries));
}

// The gradient comes before the line that says what drives it, so it is held until Input_Age or
// Input_Speed picks the class and is then moved into it.
std::unique_ptr<Colour_fn> Read_Dynamic_Colour(Text_File_Parser &parser, std::string &error) {
  if (!Expect(parser, KW_PARTICLES_OPEN, "{", error)) {
    return nullptr;
  }
  std::optional<Colour_gradient> gradient = Read_Colour_Gradient(parser, error);
  if (!gradient || !Next(parser, "\"Input_Age\" or \"Input_Speed\"", error)) {
    return nullptr;
  }
  std::unique_ptr<Colour_fn> colour;
  if (parser.Get_Keyword() == KW_INPUT_AGE) {
    colour = std::make_unique<Age_modified_colour>(std::move(*gradient));
  } else if (parser.Get_Keyword() == KW_INPUT_SPEED) {
    colour = std::make_unique<Speed_modified_colour>(std::move(*gradient));
  } else {
    Fail(parser, "\"Input_Age\" or \"Input_Speed\" expected", error);
    return nullptr;
  }
  if (!Expect(parser, KW_PARTICLES_CLOSE, "}", error)) {
    return nullptr;
  }
  return colour;
}

// Reads the whole Colour_Fn block. Both branches consume their own inner braces, so the brace
// expected at the end is that of Colour_Fn itself. Nothing is returned until that brace is found.
std::unique_ptr<Colour_fn> Read_Colour_Fn(Text_File_Parser &parser, std::string &error) {
  if (!Expect(parser, KW_COLOUR_FN, "Colour_Fn", error) || !Expect(parser, KW_PARTICLES_OPEN, "{", error) ||
      !Next(parser, "\"Static\" or \"Dynamic\"", error)) {
    return nullptr;
  }
  std::unique_ptr<Colour_fn> colour;
  if (parser.Get_Keyword() == KW_STATIC) {
    Colour constant;
    if (!Expect(parser, KW_PARTICLES_OPEN, "{", error) || !Read_Colour_Line(parser, constant, error) ||
        !Expect(parser, KW_PARTICLES_CLOSE, "}", error)) {
      return nullptr;
    }
    colour = std::make_unique<Static_colour>(Constant_colour(constant));
  } else if (parser.Get_Keyword() == KW_DYNAMIC) {
    // The error is already set by the callee, so null is just passed on.
    colour = Read_Dynamic_Colour(parser, error);
    if (!colour) {
      return nullptr;
    }
  } else {
    Fail(parser, "\"Static\" or \"Dynamic\" expected", error);
    return nullptr;
  }
  if (!Expect(parser, KW_PARTICLES_CLOSE, "}", error)) {
    return nullptr;
  }
  return colour;
}

// The store's size: from 1 to the reader's maximum; smaller stores are
// raised to the store's own minimum.
bool Read_Capacity(Text_File_Parser &parser, uint32_t &capacity, std::string &error) {
  // Read as a signed number so that a negative one is refused below; converted unchecked, -1 would
  // become 4294967295.
  int32_t requested = 0;
  if (!Expect(parser, KW_MAX_PARTICLES, "Max_Particles", error) ||
      !Read_Number(parser, requested, "the number of particles", error)) {
    return false;
  }
  if (requested <= 0 || requested > System_file_reader::MAXIMUM_PARTICLES) {
    return Fail(parser,
                "Max_Particles " + std::to_string(requested) + " is not from 1 to " +
                    std::to_string(System_file_reader::MAXIMUM_PARTICLES),
                error);
  }
  // The conversion cannot wrap, as the number is at least 1 by now. The minimum is applied
  // silently: a file that asks for fewer particles than the store's minimum gets the minimum, not
  // an error.
  capacity = std::max(static_cast<uint32_t>(requested), Particles::MINIMUM_CAPACITY);
  return true;
}

bool Read_Ages(Text_File_Parser &parser, Store_request &request, std::string &error) {
  // The two ages may stand in either order in the file; they are sorted when stored.
  float ages[2] = {};
  if (!Expect(parser, KW_MAX_AGE_RANGE, "Max_Age_Range", error) ||
      !Read_Number(parser, ages[0], "the shortest life", error) ||
      !Read_Number(parser, ages[1], "the longest life", error)) {
    return false;
  }
  for (const float age : ages) {
    // Written so that NaN fails too.
    if (!(age >= 0.0f && age < AGE_LIMIT)) {
      return Fail(parser, "Max_Age_Range needs two ages of 0 seconds or more", error);
    }
  }
  // Rounded after sorting, which keeps the minimum at or below the maximum. Ages of 3.5 and 2.5
  // become a minimum of 2 and a maximum of 4, since ties go to the even number. The limit tested
  // above keeps the conversion in range: the largest float below it is already a whole number, so
  // rounding cannot carry it up to the limit.
  request.minimumAge = Whole_Seconds(std::min(ages[0], ages[1]));
  request.maximumAge = Whole_Seconds(std::max(ages[0], ages[1]));
  return true;
}

// Serves sprites and meshes, which both spin and change size; points and streaks never come here.
bool Read_Rotation_And_Scales(Text_File_Parser &parser, Store_request &request, std::string &error) {
  float rates[2] = {};
  if (!Expect(parser, KW_ROTATIONS_PER_SECOND, "Rotations_Per_Second", error) ||
      !Read_Number(parser, rates[0], "a rotation rate", error) ||
      !Read_Number(parser, rates[1], "a rotation rate", error)) {
    return false;
  }
  // Stored as a lowest rate and a width, whatever the order written: rates of 2 and -1 give a
  // minimum of -1 and a range of 3. Speeds, in Read_Velocity, are treated differently and keep
  // their order.
  request.rateMinimum = std::min(rates[0], rates[1]);
  request.rateRange = std::max(rates[0], rates[1]) - request.rateMinimum;
  std::optional<Scale_gradient> scales = Read_Scale_Gradient(parser, error);
  if (!scales) {
    return false;
  }
  request.scales = std::move(*scales);
  return true;
}

// What a request holds that must be given back when no store takes it.
void Release_Request(Store_request &request, System_file_services &services) {
  // Points and streaks load neither an image nor a mesh, hence the tests for null. Must not be
  // called once a store has been made from the request, as the store has then taken these over.
  if (request.sprite != nullptr) {
    services.Free_Sprite(request.sprite);
  }
  if (request.mesh != nullptr) {
    services.Release_Mesh(request.mesh);
  }
}

// The current line names the kind; sprites and meshes load their image or
// mesh and read their spin and scales.
bool Read_Kind(Text_File_Parser &parser, Store_request &request, System_file_services &services,
               std::string &error) {
  // Does not ask for a new line: the force loop in Read_Particles has already read the one that
  // names the kind, as that is how the loop knows it is done.
  switch (parser.Get_Keyword()) {
    case KW_POINTS:
      request.kind = Store_kind::POINTS;
      return true;
    case KW_STREAKS:
      request.kind = Store_kind::STREAKS;
      return true;
    case KW_SPRITES:
    case KW_MESH: {
      const bool sprites = parser.Get_Keyword() == KW_SPRITES;
      request.kind = sprites ? Store_kind::SPRITES : Store_kind::MESHES;
      std::string name;
      parser.Read_Quoted_String(name, CONSUME);
      // Kept apart from the caller's error so that Fail can add the place in the file to what the
      // loader says.
      std::string loadError;
      if (sprites) {
        request.sprite = services.Load_Sprite(name, loadError);
      } else {
        request.mesh = services.Load_Mesh(name, loadError);
      }
      // One test serves both kinds, as just one of the two was asked for and the other pointer is
      // still null.
      if (request.sprite == nullptr && request.mesh == nullptr) {
        return Fail(parser, loadError, error);
      }
      // When this fails, the image or mesh just loaded stays in the request, and Read_Particles
      // gives it back.
      return Read_Rotation_And_Scales(parser, request, error);
    }
    default:
      return Fail(parser, "\"Force\", \"Points\", \"Streaks\", \"Sprites\" or \"Mesh\" expected", error);
  }
}

}  // namespace

System_file_reader::System_file_reader(System_file_services &services) : services(services) {}

// Opens the file and leaves the rest to the overload that takes a parser. The parser lives for
// this call alone, so what is built must not keep hold of it.
bool System_file_reader::Read(const std::string &path, System_definition &definition, std::string &error) {
  Text_File_Parser parser(path, &Header_Keyword_Table(), false);
  if (!parser.OK) {
    // The path is named here when the parser has no message of its own, so that the error is never
    // empty.
    error = parser.Get_Error().empty() ? "'" + path + "' : file cannot be opened" : parser.Get_Error();
    return false;
  }
  return Read(parser, definition, error);
}

// Hands each part to the definition as soon as it is read. After a failure the earlier parts stay
// there: if the decision is bad, a definition that began empty has its store but is not complete.
// The caller must therefore go by the result before using it. Text after the third block is not
// looked at.
bool System_file_reader::Read(Text_File_Parser &parser, System_definition &definition, std::string &error) {
  Counted_reference<Particles> store = Read_Particles(parser, definition.Owner(), error);
  if (!store) {
    return false;
  }
  definition.Set_Store(std::move(store));
  std::unique_ptr<Generation_decision> decision = Read_Decision(parser, error);
  if (!decision) {
    return false;
  }
  definition.Set_Decision(std::move(decision));
  std::unique_ptr<State_generator> states = Read_State_Generator(parser, error);
  if (!states) {
    return false;
  }
  definition.Set_State_Generator(std::move(states));
  return true;
}

// Collects everything in a Store_request first and makes the store last, because the capacity,
// ages, colour, forces and kind must all be known before the services can build it. The order of
// the lines in the block is fixed by the order of the calls.
Counted_reference<Particles> System_file_reader::Read_Particles(Text_File_Parser &parser, Manager &manager,
                                                                std::string &error) {
  Table_scope scope(parser, Particle_keywords());
  Store_request request;
  if (!Expect(parser, KW_PARTICLES, "Particles", error) || !Expect(parser, KW_PARTICLES_OPEN, "{", error) ||
      !Read_Capacity(parser, request.capacity, error) || !Read_Ages(parser, request, error)) {
    // A plain return is enough here and up to Read_Kind: nothing has been loaded yet that needs
    // giving back, and the colour and forces free themselves.
    return {};
  }
  request.colour = Read_Colour_Fn(parser, error);
  if (!request.colour) {
    return {};
  }
  // Takes any number of Force blocks, none included. The first other keyword ends the loop and
  // stays the parser's current one, for Read_Kind to examine.
  while (true) {
    if (!Next(parser, "\"Force\" or the kind of particles", error)) {
      return {};
    }
    if (parser.Get_Keyword() != KW_FORCE) {
      break;
    }
    if (!Expect(parser, KW_PARTICLES_OPEN, "{", error)) {
      return {};
    }
    // The braces belong to this block's table, so they are read here, on either side of
    // Read_Force, which puts its own table on top just for the force's line.
    std::unique_ptr<Force> force = Read_Force(parser, error);
    if (!force || !Expect(parser, KW_PARTICLES_CLOSE, "}", error)) {
      return {};
    }
    request.forces.push_back(std::move(force));
  }
  // A missing closing brace must release the request as well, because the image or mesh is loaded
  // by then.
  if (!Read_Kind(parser, request, services, error) || !Expect(parser, KW_PARTICLES_CLOSE, "}", error)) {
    Release_Request(request, services);
    return {};
  }
  std::string storeError;
  Particles *store = services.Create_Store(request, manager, storeError);
  if (store == nullptr) {
    Release_Request(request, services);
    // The kind is named in the message because the services' error alone may not tell which sort
    // of store was wanted.
    Fail(parser, "no " + std::string(Store_kind_name(request.kind)) + " store: " + storeError, error);
    return {};
  }
  // Adopt and not Share: a new store already counts the maker's reference as 1. Sharing would
  // raise it to 2 with one holder, and the count would never fall to 0.
  return Counted_reference<Particles>::Adopt(store);
}

// Reads one line, a force's name and its strength, and is used both for the forces on particles
// and for the conditions of a decision. It consumes no braces, which have different ids in those
// two blocks.
std::unique_ptr<Force> System_file_reader::Read_Force(Text_File_Parser &parser, std::string &error) {
  Table_scope scope(parser, Force_keywords());
  if (!Next(parser, "a force", error)) {
    return nullptr;
  }
  const int32_t kind = parser.Get_Keyword();
  // Checked before the strength is read, so that an unknown word is reported as such and not as a
  // missing number. It also leaves the attractor as the one kind that can reach the default below.
  if (kind != KW_GRAVITY && kind != KW_WIND && kind != KW_RESISTANCE && kind != KW_ATTRACTOR) {
    Fail(parser, "\"Gravity\", \"Wind\", \"Resistance\" or \"Attractor\" expected", error);
    return nullptr;
  }
  float strength = 0.0f;
  if (!Read_Number(parser, strength, "the strength", error)) {
    return nullptr;
  }
  switch (kind) {
    case KW_GRAVITY:
      // The world's gravity as it is now: loaded systems keep it.
      return std::make_unique<Gravity>(strength * services.Gravity());
    case KW_WIND:
      return std::make_unique<Wind>(strength);
    case KW_RESISTANCE:
      return std::make_unique<Resistance>(strength);
    default:
      return std::make_unique<Attractor>(strength);
  }
}

// Reads the detail level, any number of Greater_Than_Force conditions, and then the line that
// settles the kind of decision. The conditions are gathered first and moved into whichever
// decision is made.
std::unique_ptr<Generation_decision> System_file_reader::Read_Decision(Text_File_Parser &parser,
                                                                       std::string &error) {
  Table_scope scope(parser, Decision_keywords());
  int32_t detailLevel = 0;
  if (!Expect(parser, KW_GENERATION_DECISION, "Generation_Decision", error) ||
      !Expect(parser, KW_DECISION_OPEN, "{", error) || !Expect(parser, KW_DETAIL_LEVEL, "Detail_Level", error) ||
      !Read_Number(parser, detailLevel, "the detail level", error)) {
    return nullptr;
  }
  std::vector<Threshold_condition> conditions;
  while (true) {
    if (!Next(parser, "\"Interval\" or \"Probability\"", error)) {
      return nullptr;
    }
    // As with the forces of a store, the first keyword that is no condition ends the loop and
    // remains current for the choice below.
    if (parser.Get_Keyword() != KW_GREATER_THAN_FORCE) {
      break;
    }
    Threshold_condition condition;
    if (!Read_Number(parser, condition.threshold, "the threshold", error) ||
        !Expect(parser, KW_DECISION_OPEN, "{", error)) {
      return nullptr;
    }
    // The force line is read with the decision's words out of the way.
    parser.Remove_Last_Keyword_Table();
    // The result is not tested until the decision's table is back. Returning before that would
    // leave the scope's destructor to remove a table that is not its own, and the closing brace is
    // known only through the decision's table.
    condition.force = Read_Force(parser, error);
    parser.Add_Keyword_Table(&Decision_keywords());
    if (!condition.force || !Expect(parser, KW_DECISION_CLOSE, "}", error)) {
      return nullptr;
    }
    // Moved, as a condition owns its force through a unique pointer.
    conditions.push_back(std::move(condition));
  }
  std::unique_ptr<Generation_decision> decision;
  // Still the line that ended the loop above; no new one is read.
  if (parser.Get_Keyword() == KW_INTERVAL) {
    float interval = 0.0f;
    if (!Read_Number(parser, interval, "the interval", error)) {
      return nullptr;
    }
    // Written so that NaN fails too; the count of emissions divides by it.
    if (!(interval > 0.0f) || !std::isfinite(interval)) {
      // Infinity passes the first half of the test and is caught by the second; 0, negative
      // numbers and NaN fail the first.
      Fail(parser, "the interval must be above 0 seconds", error);
      return nullptr;
    }
    decision = std::make_unique<Interval_decision>(detailLevel, std::move(conditions), interval);
  } else if (parser.Get_Keyword() == KW_PROBABILITY) {
    int32_t count = 0;
    float probability = 0.0f;
    if (!Read_Number(parser, count, "the count", error) ||
        !Read_Number(parser, probability, "the probability", error)) {
      return nullptr;
    }
    decision = std::make_unique<Probability_decision>(detailLevel, std::move(conditions), count, probability);
  } else {
    Fail(parser, "\"Greater_Than_Force\", \"Interval\" or \"Probability\" expected", error);
    return nullptr;
  }
  // The brace that ends the whole block, for both kinds of decision. A decision already made is
  // destroyed if it is missing.
  if (!Expect(parser, KW_DECISION_CLOSE, "}", error)) {
    return nullptr;
  }
  return decision;
}

namespace {

// Reads the Position block under the table that Read_State_Generator has put in place; it adds
// none, so it must be called within that scope.
std::unique_ptr<Position_generator> Read_Position(Text_File_Parser &parser, std::string &error) {
  if (!Expect(parser, KW_POSITION, "Position", error) || !Expect(parser, KW_STATE_OPEN, "{", error) ||
      !Next(parser, "\"Point\", \"Sphere\" or \"XZ_Circle\"", error)) {
    return nullptr;
  }
  std::unique_ptr<Position_generator> position;
  float radius = 0.0f;
  // A point takes no number; a sphere and a circle need their radius on the same line.
  switch (parser.Get_Keyword()) {
    case KW_POINT:
      position = std::make_unique<Point_generator>();
      break;
    case KW_SPHERE:
      if (!Read_Number(parser, radius, "the radius", error)) {
        return nullptr;
      }
      position = std::make_unique<Sphere_generator>(radius);
      break;
    case KW_XZ_CIRCLE:
      if (!Read_Number(parser, radius, "the radius", error)) {
        return nullptr;
      }
      position = std::make_unique<XZ_circle_generator>(radius);
      break;
    default:
      Fail(parser, "\"Point\", \"Sphere\" or \"XZ_Circle\" expected", error);
      return nullptr;
  }
  // Shared by the three shapes, which is why they break out of the switch instead of returning.
  if (!Expect(parser, KW_STATE_CLOSE, "}", error)) {
    return nullptr;
  }
  return position;
}

// The direction's line, with the speed and frame already read.
std::unique_ptr<Velocity_generator> Read_Direction_Kind(Text_File_Parser &parser, const float minimum,
                                                        const float range, const bool parentRelative,
                                                        std::string &error) {
  // Reads the last line inside the Direction block. The closing braces are left to Read_Velocity,
  // so the cases can return what they make at once.
  if (!Next(parser, "\"Vector\", \"Any\", \"Cone\" or \"Double_Cone\"", error)) {
    return nullptr;
  }
  switch (parser.Get_Keyword()) {
    case KW_VECTOR: {
      Vec3<float> vector = {};
      if (!Read_Number(parser, vector.x, "x", error) || !Read_Number(parser, vector.y, "y", error) ||
          !Read_Number(parser, vector.z, "z", error)) {
        return nullptr;
      }
      // The vector is not brought to length 1 here; State_generator::Generate divides the
      // direction it gets by its length.
      return std::make_unique<Velocity_vector>(minimum, range, parentRelative, vector);
    }
    case KW_ANY:
      return std::make_unique<Velocity_any>(minimum, range, parentRelative);
    case KW_CONE: {
      float degrees = 0.0f;
      if (!Read_Number(parser, degrees, "the angle", error)) {
        return nullptr;
      }
      // The file has degrees and the generator gets radians: 90 becomes about 1.5708.
      return std::make_unique<Velocity_cone>(minimum, range, parentRelative, degrees * RADIANS_PER_DEGREE);
    }
    case KW_DOUBLE_CONE: {
      float degrees[2] = {};
      if (!Read_Number(parser, degrees[0], "an angle", error) ||
          !Read_Number(parser, degrees[1], "an angle", error)) {
        return nullptr;
      }
      // The angles may be written in either order; the smaller goes first. Both 30 60 and 60 30
      // give about 0.5236 and 1.0472.
      return std::make_unique<Velocity_double_cone>(minimum, range, parentRelative,
                                                    std::min(degrees[0], degrees[1]) * RADIANS_PER_DEGREE,
                                                    std::max(degrees[0], degrees[1]) * RADIANS_PER_DEGREE);
    }
    default:
      Fail(parser, "\"Vector\", \"Any\", \"Cone\" or \"Double_Cone\" expected", error);
      return nullptr;
  }
}

// Reads the speeds, then the nested Direction block with its frame and kind, all under the state
// generation table of the caller. The generator is made last, since its constructor takes speeds,
// frame and direction together.
std::unique_ptr<Velocity_generator> Read_Velocity(Text_File_Parser &parser, std::string &error) {
  // Turned into a start and a signed width: speeds of 5 and 2 give a minimum of 5 and a range of
  // -3, so a draw of 0.5 in State_generator::Generate yields 5 - 1.5 = 3.5.
  float low = 0.0f;
  float high = 0.0f;
  if (!Expect(parser, KW_VELOCITY, "Velocity", error) || !Expect(parser, KW_STATE_OPEN, "{", error) ||
      !Expect(parser, KW_MAGNITUDE_RANGE, "Magnitude_Range", error) ||
      !Read_Number(parser, low, "the first speed", error) || !Read_Number(parser, high, "the second speed", error) ||
      !Expect(parser, KW_DIRECTION, "Direction", error) || !Expect(parser, KW_STATE_OPEN, "{", error) ||
      !Next(parser, "\"Parent_Relative\" or \"World_Relative\"", error)) {
    return nullptr;
  }
  // Decides whether the velocity is later turned with the generator: the flag passed on is true
  // for Parent_Relative and false for World_Relative.
  const int32_t frame = parser.Get_Keyword();
  if (frame != KW_PARENT_RELATIVE && frame != KW_WORLD_RELATIVE) {
    Fail(parser, "\"Parent_Relative\" or \"World_Relative\" expected", error);
    return nullptr;
  }
  // Kept in the order written: the range may be negative.
  std::unique_ptr<Velocity_generator> velocity =
      Read_Direction_Kind(parser, low, high - low, frame == KW_PARENT_RELATIVE, error);
  // Two braces with the same id: the first ends Direction, the second Velocity.
  if (!velocity || !Expect(parser, KW_STATE_CLOSE, "}", error) || !Expect(parser, KW_STATE_CLOSE, "}", error)) {
    return nullptr;
  }
  return velocity;
}

}  // namespace

std::unique_ptr<State_generator> System_file_reader::Read_State_Generator(Text_File_Parser &parser,
                                                                          std::string &error) {
  // Must be in place before Read_Position and Read_Velocity, which rely on it for their words and
  // braces.
  Table_scope scope(parser, State_generation_keywords());
  if (!Expect(parser, KW_STATE_GENERATION, "State_Generation", error) ||
      !Expect(parser, KW_STATE_OPEN, "{", error)) {
    return nullptr;
  }
  std::unique_ptr<Position_generator> position = Read_Position(parser, error);
  if (!position) {
    return nullptr;
  }
  std::unique_ptr<Velocity_generator> velocity = Read_Velocity(parser, error);
  // This brace ends State_Generation; those of the two inner blocks are already consumed.
  if (!velocity || !Expect(parser, KW_STATE_CLOSE, "}", error)) {
    return nullptr;
  }
  // Neither part can be null here, which State_generator depends on, as it uses both without
  // testing them.
  return std::make_unique<State_generator>(std::move(position), std::move(velocity));
}

}  // namespace Particle_system
