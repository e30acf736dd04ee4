#pragma once

#include <cstdint>
#include <string_view>

class Manifestor_Blueprint;

// The class of a game object as the game set's class keywords name it.
enum Object_Class_Code : int32_t {
  OBJECT_CLASS_NONE = 0,
  OBJECT_CLASS_CHARACTER = 1,
  OBJECT_CLASS_BUILDING = 2,
  OBJECT_CLASS_MISSILE = 3,
  OBJECT_CLASS_CONTAINER = 4,
  OBJECT_CLASS_PROP = 5,
  OBJECT_CLASS_MARKER = 6,
  OBJECT_CLASS_FORMATION = 7,
  OBJECT_CLASS_CITY = 8,
  OBJECT_CLASS_BUILDING_MARKER = 9,
  OBJECT_CLASS_TOWN = 10,
  OBJECT_CLASS_ARMY = 11,
  OBJECT_CLASS_PLAYER = 12,
  OBJECT_CLASS_TERRAIN_ZONE = 13,
};

struct Object_Class {
  // The class of a class keyword; none for any other word.
  static Object_Class_Code From_Keyword(int32_t keyword);
  // The blueprint of that name (compared without case) among the class's
  // blueprints; null when the class has none of the name, or for none.
  static const Manifestor_Blueprint *Find_Blueprint(Object_Class_Code code, std::string_view name);
};
