/*
 * Turns a position keyword and its operands into a tree of blueprint objects. Create_From_Parser
 * consumes the keyword and Make_Kind builds the matching kind, whose constructor may come back to
 * Create_From_Parser for nested positions. Only the outermost expression is wrapped in the
 * finite-number check, so inner results reach their parents unchecked and the final place is
 * tested once.
 */
#include "gameset/Position_Determination_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Position_Kinds.h"
#include "v/Structures/Spatial.h"

#include <cmath>
#include <string>

namespace {

using Kind = std::unique_ptr<Position_Determination_Blueprint>;

// The keyword is already consumed; the chosen constructor reads the operands after it. Null means
// an unknown word, while bad operands show only as a cleared OK, so the caller must test both.
Kind Make_Kind(const int32_t keyword, Text_File_Parser &parser) {
  using Place = Place_Of_Blueprint::Kind;
  using Facing = Facing_Offset_Blueprint::Kind;
  using Two = Two_Places_Blueprint::Kind;
  using Point = Attachment_Point_Blueprint::Kind;
  switch (keyword) {
    case GSK_ABSOLUTE_POSITION:
      return std::make_unique<Absolute_Position_Blueprint>(parser);
    case GSK_LOCATION_OF:
      return std::make_unique<Place_Of_Blueprint>(parser, Place::LOCATION);
    case GSK_DESTINATION_OF:
      return std::make_unique<Place_Of_Blueprint>(parser, Place::DESTINATION);
    case GSK_SPAWN_TILE_POSITION:
      return std::make_unique<Place_Of_Blueprint>(parser, Place::SPAWN_TILE);
    case GSK_FIRING_ATTACHMENT_POINT:
      return std::make_unique<Firing_Attachment_Point_Blueprint>();
    case GSK_IN_FRONT_OF:
      return std::make_unique<Facing_Offset_Blueprint>(parser, Facing::IN_FRONT_OF);
    case GSK_BEHIND:
      return std::make_unique<Facing_Offset_Blueprint>(parser, Facing::BEHIND);
    case GSK_OUT_AT_ANGLE:
      return std::make_unique<Facing_Offset_Blueprint>(parser, Facing::OUT_AT_ANGLE);
    case GSK_OFFSET_FROM:
      return std::make_unique<Facing_Offset_Blueprint>(parser, Facing::OFFSET_FROM);
    case GSK_AWAY_FROM:
      return std::make_unique<Two_Places_Blueprint>(parser, Two::AWAY_FROM);
    case GSK_TOWARDS:
      return std::make_unique<Two_Places_Blueprint>(parser, Two::TOWARDS);
    case GSK_THIS_SIDE_OF:
      return std::make_unique<Two_Places_Blueprint>(parser, Two::THIS_SIDE_OF);
    case GSK_THE_OTHER_SIDE_OF:
      return std::make_unique<Two_Places_Blueprint>(parser, Two::THE_OTHER_SIDE_OF);
    case GSK_POSITION_BETWEEN:
      return std::make_unique<Two_Places_Blueprint>(parser, Two::BETWEEN);
    case GSK_MATCHING_OFFSET:
      return std::make_unique<Matching_Offset_Blueprint>(parser);
    case GSK_NEAREST_ATTACHMENT_POINT:
      return std::make_unique<Attachment_Point_Blueprint>(parser, Point::NEAREST);
    case GSK_RANDOM_ATTACHMENT_POINT:
      return std::make_unique<Attachment_Point_Blueprint>(parser, Point::RANDOM);
    case GSK_ATTACHMENT_POINT_BY_INDEX:
      return std::make_unique<Attachment_Point_Blueprint>(parser, Point::BY_INDEX);
    case GSK_NEAREST_VALID_POSITION_FOR:
      return std::make_unique<Nearest_Valid_Position_Blueprint>(parser, false);
    case GSK_NEAREST_VALID_POSITION_TOWARDS:
      return std::make_unique<Nearest_Valid_Position_Blueprint>(parser, true);
    case GSK_POINT_ALONG_PATH:
      return std::make_unique<Point_Along_Path_Blueprint>(parser);
    default:
      return nullptr;
  }
}

// Position expressions nest (MATCHING_OFFSET holds three); no game set
// nests them anywhere near this deep, and past it the line is no position.
constexpr int32_t MAX_NESTING = 32;

// A game set's numbers may be infinite, and sums of them not a number: such
// a place or heading would be given to objects, sent packed to the clients
// and written into a save that cannot be read back. The place is refused
// instead, with one warning naming the line that computed it.
class Finite_Place_Blueprint : public Position_Determination_Blueprint {
 public:
  // The computed expression must not be null, as it is used unchecked below.
  Finite_Place_Blueprint(Kind computed, std::string line) : computed(std::move(computed)), line(std::move(line)) {}

  bool Compute(Server_Side_Object &context, Spatial &result) const override {
    // Kept so that a refused result can be undone; the inner expression writes straight into the
    // caller's object.
    const Vec3<float> position = result.position;
    const float pitch = result.pitch;
    const float heading = result.heading;
    // A plain failure is passed on as it is; the saved values are put back only for a result that
    // is not finite.
    if (!computed->Compute(context, result)) {
      return false;
    }
    if (std::isfinite(result.position.x) && std::isfinite(result.position.y) && std::isfinite(result.position.z) &&
        std::isfinite(result.pitch) && std::isfinite(result.heading)) {
      return true;
    }
    if (!warned) {
      // Mutable because Compute is const. The flag belongs to this expression, so another bad line
      // still gets its own warning.
      warned = true;
      Diagnostic_Trace("Warning: %s: the place or heading is not a finite number and is not used\n", line.c_str());
    }
    result.position = position;
    result.pitch = pitch;
    result.heading = heading;
    return false;
  }
  void Collect_References(Definition_References &references) const override {
    computed->Collect_References(references);
  }

 private:
  Kind computed;
  std::string line;
  mutable bool warned = false;
};

// Drops trailing line ends so that the warning, which continues after the line's text, stays on
// one line.
std::string Trimmed_Located_Line(Text_File_Parser &parser) {
  std::string located = parser.Get_Located_Line();
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  return located;
}

}  // namespace

std::unique_ptr<Position_Determination_Blueprint> Position_Determination_Blueprint::Create_From_Parser(
    Text_File_Parser &parser) {
  // Counts the calls now in progress. The outermost enters at 0 and the 32nd level at 31; a 33rd
  // would see 32 and get null, which clears OK in its parent and so on outwards until the whole
  // expression is refused.
  static int32_t nesting = 0;
  if (nesting >= MAX_NESTING) {
    return nullptr;
  }
  ++nesting;
  // Taken before the keyword is consumed, and only for the outermost expression, the one that
  // needs it for its warning.
  std::string line = nesting == 1 ? Trimmed_Located_Line(parser) : std::string();
  Kind position = Make_Kind(parser.Read_Keyword(CONSUME), parser);
  // Must come before the returns below; a missed decrement would make later lines look nested and
  // lose their finite check.
  --nesting;
  if (position == nullptr || !position->OK) {
    return nullptr;
  }
  // The outermost expression's result is the one used.
  if (nesting == 0) {
    return std::make_unique<Finite_Place_Blueprint>(std::move(position), std::move(line));
  }
  return position;
}
