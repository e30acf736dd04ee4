/*
 * Reads and computes the kinds of position expression. Constructors take their operands in line
 * order through the shared Read_ helpers, which list them for Collect_References and clear OK at
 * the first failure. Compute then evaluates finders, numbers and nested positions against the
 * context object and writes the place, and for some kinds a direction, into the result. It uses
 * the operands without null checks, so an expression whose OK is false must be thrown away and not
 * computed.
 */
#include "gameset/Position_Kinds.h"

#include "clientserver/Server_Body.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Angle_Constants.h"
#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "core/Vec2.h"
#include "gameset/Attachment_Point_Trigger.h"
#include "gameset/Definition_References.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Operand_Sides.h"
#include "terrain/Landscape.h"
#include "v/Structures/Spatial.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float RADIANS_PER_DEGREE = 0.017453292f;

// Brings an angle into one turn from 0 up to 2 pi; the factor is 1 / (2 pi). For -1 the floor is
// -1, giving about 5.28; for 7 it is 1, giving about 0.72.
float Wrap(const float angle) { return angle - std::floor(angle * 0.15915494f) * TWO_PI; }

// The unit vector of (pitch, heading): the way behind a thing so turned.
Vec3<float> Angle_Vector(const float pitch, const float heading) {
  // Heading 0 with pitch 0 gives (0, 0, 1), so a thing at heading 0 faces towards negative z.
  // Callers scale by a negative distance to go forwards.
  return {-std::sin(heading), std::sin(pitch) * std::cos(heading), std::cos(pitch) * std::cos(heading)};
}

// Height is ignored, so a slope between two places does not affect the heading.
float Heading_Of(const Vec3<float> &offset) { return Vec2<float>{offset.x, offset.z}.Angle() + HALF_PI; }

// Onto the play area: the last whole unit inside its far edges.
Vec3<float> Clamp(Vec3<float> place) {
  // Without a landscape the place passes unchanged, and the height is not limited in either case.
  // With maxX at 256, an x of 300 becomes 255 while 255.5 stays. A coordinate that is not a number
  // fails both comparisons and passes through.
  const Landscape *const landscape = Landscape::Current();
  if (landscape == nullptr) {
    return place;
  }
  const Landscape::Box &box = landscape->Play_Area();
  place.x = place.x < box.minX ? box.minX : place.x >= box.maxX ? box.maxX - 1.0f : place.x;
  place.z = place.z < box.minZ ? box.minZ : place.z >= box.maxZ ? box.maxZ - 1.0f : place.z;
  return place;
}

void Set_Position(Spatial &result, const Vec3<float> &place) { result.set_position(place, 1); }

void Set_Direction(Spatial &result, const float pitch, const float heading) {
  // Pitch comes first in angle arrays, heading second.
  const float angles[2] = {pitch, heading};
  result.set_direction(angles);
}

float Ground_Height(const float x, const float z) {
  const Landscape *const landscape = Landscape::Current();
  return landscape != nullptr ? landscape->Height_At(false, x, z) : 0.0f;
}

// The model stands where its object stands when its points are taken.
void World_Points(const Server_Body &body, const uint32_t type, const Vec3<float> &position, const float pitch,
                  const float heading, std::vector<Vec3<float>> &points) {
  // Works on a copy, so moving it to the object's place leaves the body's own model where it was.
  Emulated_renderable placed = body.Model();
  placed.position = position;
  placed.pitch = pitch;
  placed.heading = heading;
  std::vector<Attachment_point_place> places;
  placed.Attachment_Points_By_Tag(places, type, nullptr);
  for (const Attachment_point_place &place : places) {
    points.push_back(place.position);
  }
}

}  // namespace

// The Read_ helpers fill these lists. Finders are added directly, while numbers and nested
// positions are asked in turn for what they refer to.
void Position_Kind::Collect_References(Definition_References &references) const {
  for (const Object_Finder_Blueprint *const finder : finders) {
    references.Add(finder);
  }
  for (const Value_Determination_Blueprint *const value : values) {
    value->Collect_References(references);
  }
  for (const Position_Determination_Blueprint *const position : positions) {
    position->Collect_References(references);
  }
}

// Once OK is false this and the other readers return at once without touching the parser, which
// lets constructors chain reads with no checks between them. A null return always goes with a
// cleared OK.
const Object_Finder_Blueprint *Position_Kind::Read_Finder(Text_File_Parser &parser) {
  if (!OK) {
    return nullptr;
  }
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    OK = false;
  } else {
    finders.push_back(finder);
  }
  return finder;
}

std::unique_ptr<Value_Determination_Blueprint> Position_Kind::Read_Value(Text_File_Parser &parser) {
  if (!OK) {
    return nullptr;
  }
  std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (value == nullptr) {
    OK = false;
  } else {
    // A bare pointer for Collect_References only. The caller owns the value and must keep it as
    // long as this object lives.
    values.push_back(value.get());
  }
  return value;
}

std::unique_ptr<Position_Determination_Blueprint> Position_Kind::Read_Position(Text_File_Parser &parser) {
  if (!OK) {
    return nullptr;
  }
  std::unique_ptr<Position_Determination_Blueprint> position = Create_From_Parser(parser);
  if (position == nullptr) {
    OK = false;
  } else {
    positions.push_back(position.get());
  }
  return position;
}

// A missing current game set counts as a failed read. The returned type means something only while
// OK holds.
uint32_t Position_Kind::Read_Attachment_Type(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  uint32_t type = 0;
  if (!OK || gameSet == nullptr || !gameSet->Parse_Attachment_Point_Type(parser, type)) {
    OK = false;
  }
  return type;
}

// Order on the line is x, y, z, pitch, heading. The angles are stored as written, with no
// conversion from degrees such as OUT_AT_ANGLE makes.
Absolute_Position_Blueprint::Absolute_Position_Blueprint(Text_File_Parser &parser) {
  parser.Read_Float(position.x, CONSUME);
  parser.Read_Float(position.y, CONSUME);
  parser.Read_Float(position.z, CONSUME);
  parser.Read_Float(direction[0], CONSUME);
  parser.Read_Float(direction[1], CONSUME);
}

bool Absolute_Position_Blueprint::Compute(Server_Side_Object &, Spatial &result) const {
  const Landscape *const landscape = Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  const Landscape::Box &box = landscape->Play_Area();
  // A place off the play area is refused, not pulled back in as the offset kinds do. The near
  // edges belong to the area and the far edges do not. The height is not checked.
  if (position.x < box.minX || position.x >= box.maxX || position.z < box.minZ || position.z >= box.maxZ) {
    return false;
  }
  Set_Position(result, position);
  Set_Direction(result, direction[0], direction[1]);
  return true;
}

Place_Of_Blueprint::Place_Of_Blueprint(Text_File_Parser &parser, const Kind kind) : kind(kind) {
  finder = Read_Finder(parser);
}

// LOCATION averages the found objects and gives a direction too. The other kinds use only the
// first object found and leave the result's direction as the caller had it.
bool Place_Of_Blueprint::Compute(Server_Side_Object &context, Spatial &result) const {
  if (kind == Kind::LOCATION) {
    Vec3<float> place{};
    float direction[2] = {0.0f, 0.0f};
    if (!finder->Average_Spatial_Server(context, place, direction)) {
      return false;
    }
    Set_Position(result, place);
    Set_Direction(result, direction[0], direction[1]);
    return true;
  }
  Server_Side_Object *const first = First_Found(*finder, context);
  if (first == nullptr) {
    return false;
  }
  Finder_Role_Sources &sources = Finder_Role_Sources::Current();
  Vec2<float> point{};
  if (kind == Kind::DESTINATION) {
    if (!sources.Claimed_Destination(*first, point)) {
      return false;
    }
    // The point's y is the world's z. The height is written as 0, not as the ground's height
    // there.
    Set_Position(result, {point.x, 0.0f, point.y});
    return true;
  }
  Vec3<float> own{};
  // The object's own position is required even when a spawn point is then used in its stead.
  if (!sources.Spawn_Point(*first, point) || !Position_Of(*first, own)) {
    return false;
  }
  // A building without a spawn point lets its units out where it stands.
  Set_Position(result, point.x == 0.0f && point.y == 0.0f ? own : Vec3<float>{point.x, Ground_Height(point.x, point.y), point.y});
  return true;
}

// Reads no operands: the place is the trigger's current attachment point, so this yields a place
// only while one is set.
bool Firing_Attachment_Point_Blueprint::Compute(Server_Side_Object &, Spatial &result) const {
  const Spatial *const point = Attachment_Point_Trigger::Get_Current_Attachment_Point();
  if (point == nullptr) {
    return false;
  }
  result.position = point->position;
  result.pitch = point->pitch;
  result.heading = point->heading;
  return true;
}

// Operands after the finder depend on the kind: a distance for IN_FRONT_OF and BEHIND, angle then
// distance for OUT_AT_ANGLE, and x, height, z for OFFSET_FROM.
Facing_Offset_Blueprint::Facing_Offset_Blueprint(Text_File_Parser &parser, const Kind kind) : kind(kind) {
  finder = Read_Finder(parser);
  first = Read_Value(parser);
  if (kind == Kind::OUT_AT_ANGLE || kind == Kind::OFFSET_FROM) {
    second = Read_Value(parser);
  }
  if (kind == Kind::OFFSET_FROM) {
    third = Read_Value(parser);
  }
}

bool Facing_Offset_Blueprint::Compute(Server_Side_Object &context, Spatial &result) const {
  Vec3<float> place{};
  float direction[2] = {0.0f, 0.0f};
  if (!finder->Average_Spatial_Server(context, place, direction)) {
    return false;
  }
  const float pitch = direction[0];
  float heading = direction[1];
  if (kind == Kind::OFFSET_FROM) {
    // The sideways and lengthwise offsets are turned with the found objects' heading, while the
    // height offset is added unturned. The heading itself is kept.
    Vec2<float> turned{first->Evaluate_Server(context), third->Evaluate_Server(context)};
    turned.Rotate(heading);
    place = Clamp({place.x + turned.x, place.y, place.z + turned.y});
    place.y += second->Evaluate_Server(context);
  } else {
    // OUT_AT_ANGLE reads its angle first and its distance second.
    const float distance = (kind == Kind::OUT_AT_ANGLE ? second : first)->Evaluate_Server(context);
    // At distance 0 the mean place is used unclamped and the heading is not turned, whatever the
    // kind.
    if (distance != 0.0f) {
      Vec3<float> way{};
      if (kind == Kind::IN_FRONT_OF) {
        way = Angle_Vector(pitch, heading).Scaled(-distance);
      } else if (kind == Kind::BEHIND) {
        way = Angle_Vector(pitch, heading).Scaled(distance);
        // Half a turn makes the result face away from the found objects, along the offset.
        heading += PI;
      } else {
        // The angle is in degrees. From heading 0 and pitch 0, an angle of 90 and a distance of 10
        // give heading pi / 2 and an offset of (-10, 0, 0). The half turn makes angle 0 land in
        // front, with the result facing back at the found objects.
        heading = heading - first->Evaluate_Server(context) * RADIANS_PER_DEGREE + PI;
        way = Angle_Vector(pitch, heading).Scaled(distance);
      }
      place = Clamp({place.x + way.x, place.y + way.y, place.z + way.z});
    }
  }
  Set_Position(result, place);
  Set_Direction(result, pitch, heading);
  return true;
}

Two_Places_Blueprint::Two_Places_Blueprint(Text_File_Parser &parser, const Kind kind) : kind(kind) {
  a = Read_Finder(parser);
  b = Read_Finder(parser);
  amount = Read_Value(parser);
}

// Along one axis with A at 10, B at 30 and an amount of 5, AWAY_FROM gives 5, TOWARDS 15,
// THIS_SIDE_OF 25 and THE_OTHER_SIDE_OF 35. The first two measure from A, the last two from B. A
// negative amount swaps the side.
bool Two_Places_Blueprint::Compute(Server_Side_Object &context, Spatial &result) const {
  Vec3<float> from{};
  Vec3<float> to{};
  if (!a->Average_Position_Server(context, from) || !b->Average_Position_Server(context, to)) {
    return false;
  }
  const float value = amount->Evaluate_Server(context);
  const Vec3<float> ahead{to.x - from.x, to.y - from.y, to.z - from.z};
  // Here the amount is a fraction of the way, not a distance: with A at 10 and B at 30, 0.25 gives
  // 15. Values outside 0 to 1 go past the ends, and the place is not clamped.
  if (kind == Kind::BETWEEN) {
    Set_Position(result, {from.x + value * ahead.x, from.y + value * ahead.y, from.z + value * ahead.z});
    Set_Direction(result, 0.0f, Heading_Of(ahead));
    return true;
  }
  const bool fromA = kind == Kind::AWAY_FROM || kind == Kind::TOWARDS;
  const Vec3<float> &base = fromA ? from : to;
  // With no offset there is no way to face, so the result's direction stays as the caller had it.
  if (value == 0.0f) {
    Set_Position(result, base);
    return true;
  }
  const Vec3<float> unit = kind == Kind::THIS_SIDE_OF ? Vec3<float>{-ahead.x, -ahead.y, -ahead.z}.Normalised()
                                                      : ahead.Normalised();
  const Vec3<float> offset = unit.Scaled(kind == Kind::AWAY_FROM ? -value : value);
  Set_Position(result, Clamp({base.x + offset.x, base.y + offset.y, base.z + offset.z}));
  // The heading follows the offset actually taken, so AWAY_FROM with a positive amount faces away
  // from B.
  Set_Direction(result, 0.0f, Heading_Of(offset));
  return true;
}

Matching_Offset_Blueprint::Matching_Offset_Blueprint(Text_File_Parser &parser) {
  p = Read_Position(parser);
  q = Read_Position(parser);
  r = Read_Position(parser);
}

// Places something relative to P as R stands relative to Q. The nested results go into local
// objects, so a failure leaves the caller's result untouched.
bool Matching_Offset_Blueprint::Compute(Server_Side_Object &context, Spatial &result) const {
  Spatial placeP;
  Spatial placeQ;
  Spatial placeR;
  if (!p->Compute(context, placeP) || !q->Compute(context, placeQ) || !r->Compute(context, placeR)) {
    return false;
  }
  Vec2<float> offset{placeR.position.x - placeQ.position.x, placeR.position.z - placeQ.position.z};
  // Undoes Q's heading, then applies P's. With equal headings the turns cancel: Q at (10, 10), R
  // at (15, 10) and P at (100, 100) in x and z give (105, 100). The height stays P's.
  offset.Rotate(Wrap(-placeQ.heading));
  offset.Rotate(placeP.heading);
  Set_Position(result, Clamp({placeP.position.x + offset.x, placeP.position.y, placeP.position.z + offset.y}));
  float turn = Wrap(placeQ.heading) - Wrap(placeR.heading);
  // Both headings are already within one turn, so their difference is more than -2 pi and a single
  // addition is enough.
  if (turn < 0.0f) {
    turn += TWO_PI;
  }
  Set_Direction(result, placeP.pitch, Wrap(placeP.heading + turn));
  return true;
}

Attachment_Point_Blueprint::Attachment_Point_Blueprint(Text_File_Parser &parser, const Kind kind) : kind(kind) {
  type = Read_Attachment_Type(parser);
  finder = Read_Finder(parser);
  if (kind == Kind::NEAREST) {
    near = Read_Position(parser);
    // The count is optional. Without the word, number stays null and Compute takes the single
    // nearest point.
    if (OK && parser.Read_Keyword(CONSUME) == GSK_CHOOSE_FROM_NEAREST) {
      number = Read_Value(parser);
    }
  } else if (kind == Kind::BY_INDEX) {
    number = Read_Value(parser);
  }
}

// On success the body is not null and there is at least one point, which the callers rely on for
// evaluating numbers and picking an index. On failure the body may be either, so it must not be
// used.
bool Attachment_Point_Blueprint::Points(Server_Side_Object &context, Server_Side_Object *&body,
                                        std::vector<Vec3<float>> &points) const {
  body = First_Found(*finder, context);
  const Server_Body *const model =
      body != nullptr && Answers(*body, Object_Interface::PHYSICAL) ? body->Body() : nullptr;
  Vec3<float> position{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (model == nullptr || !Spatial_Of(*body, position, pitch, heading)) {
    return false;
  }
  World_Points(*model, type, position, pitch, heading, points);
  return !points.empty();
}

bool Attachment_Point_Blueprint::Compute(Server_Side_Object &context, Spatial &result) const {
  Server_Side_Object *body = nullptr;
  std::vector<Vec3<float>> points;
  if (kind == Kind::NEAREST) {
    // The position is cleared before anything can fail, so a failed NEAREST leaves the origin in
    // the result, not the caller's place.
    Set_Position(result, Vec3<float>::Zero);
    Spatial from;
    if (!near->Compute(context, from) || !Points(context, body, points)) {
      return false;
    }
    // Squared distances order the points as well as real ones would. The stable sort keeps equally
    // distant points in the model's order.
    std::stable_sort(points.begin(), points.end(), [&from](const Vec3<float> &one, const Vec3<float> &other) {
      const Vec3<float> d1{one.x - from.position.x, one.y - from.position.y, one.z - from.position.z};
      const Vec3<float> d2{other.x - from.position.x, other.y - from.position.y, other.z - from.position.z};
      return d1.Dot(d1) < d2.Dot(d2);
    });
    int32_t choices = 1;
    if (number != nullptr) {
      // Evaluated with the found object as context, not the caller's. With 5 points, 3.7 is cut to
      // 3, while 0 becomes 1 and 9 becomes 5. The lower bound needs the list to be non-empty,
      // which Points has ensured.
      choices = std::clamp(static_cast<int32_t>(number->Evaluate_Server(*body)), 1, static_cast<int32_t>(points.size()));
    }
    // With 3 choices a draw of 0.9 gives index 2, the third nearest. A number is drawn even when
    // there is one choice; the minimum below keeps the index in the list should the product reach
    // the count.
    const auto k = static_cast<size_t>(std::floor(Global_Random.Next_Float() * static_cast<float>(choices)));
    Set_Position(result, points[std::min(k, points.size() - 1)]);
    return true;
  }
  if (!Points(context, body, points)) {
    return false;
  }
  if (kind == Kind::RANDOM) {
    const auto k = static_cast<size_t>(std::floor(Global_Random.Next_Float() * static_cast<float>(points.size())));
    Set_Position(result, points[std::min(k, points.size() - 1)]);
    return true;
  }
  const float index = number->Evaluate_Server(*body);
  // Written as a negation so that a value that is not a number is refused too. It must come before
  // the cast, which is undefined for values outside the integer's range. Index 2.9 takes point 2,
  // while -0.5 is refused.
  if (!(index >= 0.0f && index < static_cast<float>(points.size()))) {
    return false;
  }
  Set_Position(result, points[static_cast<size_t>(index)]);
  return true;
}

Nearest_Valid_Position_Blueprint::Nearest_Valid_Position_Blueprint(Text_File_Parser &parser, const bool towards)
    : towards(towards) {
  finder = Read_Finder(parser);
  from = Read_Position(parser);
  if (towards) {
    to = Read_Position(parser);
  }
}

// Searches a free place for the first object found. The result is also an input here: TOWARDS
// compares the position the caller passed in with the object's own. On success TOWARDS leaves the
// direction alone, whereas FOR keeps what its nested position wrote.
bool Nearest_Valid_Position_Blueprint::Compute(Server_Side_Object &context, Spatial &result) const {
  Server_Finder_Result_List found;
  if (!finder->Find_Server(context, found) || found.empty()) {
    return false;
  }
  Server_Side_Object &character = *found.front();
  Vec3<float> own{};
  Position_Of(character, own);
  const Vec3<float> asked = result.position;
  Vec2<float> start{};
  Vec2<float> goal{};
  if (towards) {
    Spatial placeFrom;
    Spatial placeTo;
    if (!from->Compute(context, placeFrom) || !to->Compute(context, placeTo)) {
      // A failed TOWARDS clears both place and direction, while a failed FOR returns with whatever
      // its nested position left.
      Set_Position(result, Vec3<float>::Zero);
      Set_Direction(result, 0.0f, 0.0f);
      return false;
    }
    start = {placeFrom.position.x, placeFrom.position.z};
    goal = {placeTo.position.x, placeTo.position.z};
  } else {
    if (!from->Compute(context, result)) {
      return false;
    }
    start = {result.position.x, result.position.z};
  }
  // FOR compares the place it was given, TOWARDS the one the caller passed.
  const bool fromOwnPlace = (towards ? asked : result.position) == own;
  Vec2<float> place{};
  // The goal is passed only for TOWARDS; null tells the search that there is none.
  if (!Finder_Role_Sources::Current().Free_Place_For(character, start, towards ? &goal : nullptr, fromOwnPlace,
                                                     place)) {
    return false;
  }
  // The search works on the ground plane, so the height is looked up afresh for the place it
  // chose.
  Set_Position(result, {place.x, Ground_Height(place.x, place.y), place.y});
  return true;
}

Point_Along_Path_Blueprint::Point_Along_Path_Blueprint(Text_File_Parser &parser) {
  Read_Finder(parser);
  start = Read_Position(parser);
  end = Read_Position(parser);
  value = Read_Value(parser);
}

bool Point_Along_Path_Blueprint::Compute(Server_Side_Object &, Spatial &) const { return false; }
