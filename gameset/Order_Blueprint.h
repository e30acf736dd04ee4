#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>

// What kind of thing an order does; the CLASS_TYPE word of the block.
enum Order_Class_Type : int32_t {
  ORDER_CLASS_NONE = -1,
  ORDER_CLASS_OBJECT_REFERENCE = 0,
  ORDER_CLASS_ATTACK = 1,
  ORDER_CLASS_MOVE = 2,
  ORDER_CLASS_FACE_TOWARDS = 3,
  ORDER_CLASS_SPAWN = 4,
  ORDER_CLASS_MISSILE = 5,
  ORDER_CLASS_UPGRADE = 6,
  ORDER_CLASS_BUILD = 7,
  ORDER_CLASS_REPAIR = 8,
  ORDER_CLASS_FORMATION_CREATE = 9,
  ORDER_CLASS_FORMATION_DISBAND = 10,
  ORDER_CLASS_UNKNOWN = 11,
};

// An order: what an object does, as a sequence of tasks.
class Order_Blueprint : public Named_Blueprint {
 public:
  // Behaviour flags of the FLAG lines.
  static constexpr uint32_t CYCLE_ORDER = 1;
  static constexpr uint32_t CANNOT_INTERRUPT_ORDER = 2;
  static constexpr uint32_t OVERRIDE_NON_INTERRUPTIBLE_ORDERS = 4;
  static constexpr uint32_t OFFERED_BY_BUILDINGS = 8;
  // What the server's and the client's assessment of an order answer when
  // the object may take it.
  static constexpr int32_t ASSESSMENT_ACCEPTED = 3;

  explicit Order_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // CLASS_TYPE, FLAG and IN_ORDER_CATEGORY, then the named blueprint's
  // keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // ORDER_CLASS_NONE until a CLASS_TYPE line is read.
  Order_Class_Type Get_Class_Type() const { return classType; }
  // The index of the IN_ORDER_CATEGORY name in the game set's order
  // categories; 0 when none was given.
  int32_t Get_Category() const { return category; }
  uint32_t Get_Flags() const { return flags; }
  bool Has_Flag(const uint32_t flag) const { return (flags & flag) != 0; }
  // The conditions under which an order may be given come with the
  // behaviour blueprints; until an order has some, every object may take it.
  int32_t Assess_Server() const { return ASSESSMENT_ACCEPTED; }
  int32_t Assess_Client() const { return ASSESSMENT_ACCEPTED; }

  static inline Named_Blueprint_Mapper<Order_Blueprint> Registry;

 private:
  void Parse_Class_Type(Text_File_Parser &parser);
  void Parse_Flag(Text_File_Parser &parser);
  void Parse_Category(Text_File_Parser &parser);

  Order_Class_Type classType = ORDER_CLASS_NONE;
  uint32_t flags = 0;
  int32_t category = 0;
};
