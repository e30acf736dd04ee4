#pragma once

#include "core/Vec3.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cstdint>
#include <vector>

class Object_Finder_Blueprint;

// What every kind shares: reading its parts, each failure clearing the
// valid flag and ending the reading, and naming the definitions they use.
class Position_Kind : public Position_Determination_Blueprint {
 public:
  void Collect_References(Definition_References &references) const override;

 protected:
  const Object_Finder_Blueprint *Read_Finder(Text_File_Parser &parser);
  std::unique_ptr<Value_Determination_Blueprint> Read_Value(Text_File_Parser &parser);
  std::unique_ptr<Position_Determination_Blueprint> Read_Position(Text_File_Parser &parser);
  // A quoted attachment point type, compared byte for byte.
  uint32_t Read_Attachment_Type(Text_File_Parser &parser);

 private:
  std::vector<const Object_Finder_Blueprint *> finders;
  std::vector<const Value_Determination_Blueprint *> values;
  std::vector<const Position_Determination_Blueprint *> positions;
};

// ABSOLUTE_POSITION x y z pitch heading: the place itself, when it lies on
// the play area.
class Absolute_Position_Blueprint : public Position_Kind {
 public:
  explicit Absolute_Position_Blueprint(Text_File_Parser &parser);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  Vec3<float> position{};
  float direction[2] = {0.0f, 0.0f};
};

// LOCATION_OF F (the mean place and facing of F's objects), DESTINATION_OF
// F (where F's first character means to stop, on the ground at height 0)
// and SPAWN_TILE_POSITION F (where F's first building lets its units out).
class Place_Of_Blueprint : public Position_Kind {
 public:
  enum class Kind { LOCATION, DESTINATION, SPAWN_TILE };
  Place_Of_Blueprint(Text_File_Parser &parser, Kind kind);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  const Kind kind;
  const Object_Finder_Blueprint *finder = nullptr;
};

// FIRING_ATTACHMENT_POINT: the attachment point whose switch is firing.
class Firing_Attachment_Point_Blueprint : public Position_Kind {
 public:
  bool Compute(Server_Side_Object &context, Spatial &result) const override;
};

// IN_FRONT_OF F d, BEHIND F d, OUT_AT_ANGLE F angle d and OFFSET_FROM F
// across up along: a place set off from F's mean place along its facing.
class Facing_Offset_Blueprint : public Position_Kind {
 public:
  enum class Kind { IN_FRONT_OF, BEHIND, OUT_AT_ANGLE, OFFSET_FROM };
  Facing_Offset_Blueprint(Text_File_Parser &parser, Kind kind);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  const Kind kind;
  const Object_Finder_Blueprint *finder = nullptr;
  // IN_FRONT_OF and BEHIND: the distance; OUT_AT_ANGLE: the angle, then the
  // distance; OFFSET_FROM: across, up and along.
  std::unique_ptr<Value_Determination_Blueprint> first;
  std::unique_ptr<Value_Determination_Blueprint> second;
  std::unique_ptr<Value_Determination_Blueprint> third;
};

// AWAY_FROM A B d, TOWARDS A B d, THIS_SIDE_OF A B d, THE_OTHER_SIDE_OF A B
// d and POSITION_BETWEEN A B fraction: a place on the line through the two
// mean places.
class Two_Places_Blueprint : public Position_Kind {
 public:
  enum class Kind { AWAY_FROM, TOWARDS, THIS_SIDE_OF, THE_OTHER_SIDE_OF, BETWEEN };
  Two_Places_Blueprint(Text_File_Parser &parser, Kind kind);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  const Kind kind;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
  std::unique_ptr<Value_Determination_Blueprint> amount;
};

// MATCHING_OFFSET P Q R: R's offset from Q, turned as P is turned from Q,
// laid off from P.
class Matching_Offset_Blueprint : public Position_Kind {
 public:
  explicit Matching_Offset_Blueprint(Text_File_Parser &parser);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> p;
  std::unique_ptr<Position_Determination_Blueprint> q;
  std::unique_ptr<Position_Determination_Blueprint> r;
};

// NEAREST_ATTACHMENT_POINT type F position [CHOOSE_FROM_NEAREST n],
// RANDOM_ATTACHMENT_POINT type F and ATTACHMENT_POINT_BY_INDEX type F i:
// one of the points of a type on F's first body.
class Attachment_Point_Blueprint : public Position_Kind {
 public:
  enum class Kind { NEAREST, RANDOM, BY_INDEX };
  Attachment_Point_Blueprint(Text_File_Parser &parser, Kind kind);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  bool Points(Server_Side_Object &context, Server_Side_Object *&body, std::vector<Vec3<float>> &points) const;

  const Kind kind;
  uint32_t type = 0;
  const Object_Finder_Blueprint *finder = nullptr;
  std::unique_ptr<Position_Determination_Blueprint> near;
  // The choice count of NEAREST (null when absent), the index of BY_INDEX.
  std::unique_ptr<Value_Determination_Blueprint> number;
};

// NEAREST_VALID_POSITION_FOR F position and NEAREST_VALID_POSITION_TOWARDS
// F from towards: where F's first character may stop near a place.
class Nearest_Valid_Position_Blueprint : public Position_Kind {
 public:
  Nearest_Valid_Position_Blueprint(Text_File_Parser &parser, bool towards);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  const bool towards;
  const Object_Finder_Blueprint *finder = nullptr;
  std::unique_ptr<Position_Determination_Blueprint> from;
  std::unique_ptr<Position_Determination_Blueprint> to;
};

// POINT_ALONG_PATH F position position value: read, and never a place.
class Point_Along_Path_Blueprint : public Position_Kind {
 public:
  explicit Point_Along_Path_Blueprint(Text_File_Parser &parser);
  bool Compute(Server_Side_Object &context, Spatial &result) const override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> start;
  std::unique_ptr<Position_Determination_Blueprint> end;
  std::unique_ptr<Value_Determination_Blueprint> value;
};
