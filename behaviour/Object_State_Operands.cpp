/*
 * Answers script questions about found objects: whether they pass a test, how two groups compare,
 * how many there are, and what time the game clock shows. The constructors turn words into codes
 * and finders while the script is read, so an evaluation has only to run the finders and compare.
 * Shared templates serve both server objects and replicas. Questions asked of the server alone are
 * answered 0 for a replica before any finder runs.
 */
#include "behaviour/Object_State_Operands.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Name_Registry.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Object_Places.h"
#include "gameset/Operand_Sides.h"
#include "objects/Client_Physical_Object.h"
#include "objects/Server_Physical_Object.h"

#include <algorithm>
#include <array>

namespace {

// The interface that an object of each class answers, by class code.
constexpr std::array<int32_t, 14> CLASS_INTERFACES = {
    -1, 2015, 2013, 2018, 2016, 2019, 2017, 2001, 2021, 2014, 2007, 2020, 2006, 2027,
};

// A word's place in this list is its code, compared with Get_Building_Type, so the order must
// agree with the numbering used there: WALL_BUILDING is 5.
constexpr const char *BUILDING_TYPES[] = {
    "INDEPENDANT_BUILDING",     "RURAL_BUILDING",           "CIVIC_BUILDING",          "RURAL_CENTER_BUILDING",
    "CIVIC_CENTER_BUILDING",    "WALL_BUILDING",            "WALL_CORNER_IN_BUILDING", "WALL_CORNER_OUT_BUILDING",
    "WALL_CROSSROADS_BUILDING", "GATEHOUSE_BUILDING",       "AFFILIATED_BUILDING",     "TOWER_BUILDING",
    "TOWER_CORNER_IN_BUILDING", "TOWER_CORNER_OUT_BUILDING",
};

// The attachment points that mark where a building's workers stand.
constexpr const char *WORK_POINT_TYPE = "MF_";

// The part arrives untyped, so the flag alone picks the cast; it must tell truly which side the
// part came from.
__attribute__((no_sanitize("vptr"))) const Manifestor_Blueprint *Blueprint_Of(void *const part, const bool client) {
  return client ? static_cast<Client_Manifestation *>(part)->Blueprint()
                : static_cast<Server_Manifestation *>(part)->Blueprint();
}

// The flag tells an object without the manifestation part from one whose part has no blueprint;
// both return null, but the TYPE test treats them differently.
template <typename Object>
const Manifestor_Blueprint *Blueprint_Of(Object &object, bool &manifestation) {
  void *const part = Part_Of(object, Object_Interface::MANIFESTATION);
  manifestation = part != nullptr;
  return part != nullptr ? Blueprint_Of(part, std::is_same_v<Object, Client_Side_Object>) : nullptr;
}

__attribute__((no_sanitize("vptr"))) const Appearance_Blueprint *Appearance_Of(void *const part, const bool client) {
  return client ? static_cast<Client_Physical_Object *>(part)->Appearance()
                : static_cast<Server_Physical_Object *>(part)->Appearance();
}

// The points are gathered only because the call wants somewhere to put them; the returned number
// is the answer. The part must be a server object's.
__attribute__((no_sanitize("vptr"))) uint32_t Count_Points(void *const part, const uint32_t type) {
  std::vector<Attachment_point_place> points;
  return static_cast<Server_Physical_Object *>(part)->Model().Attachment_Points_By_Tag(points, type, nullptr);
}

// The two overloads let Passes compile for both sides. The replica's is never asked through
// Evaluate_Client, which answers IDLE itself.
bool Is_Idle(Server_Side_Object &object) { return object.Is_Idle(); }
bool Is_Idle(Client_Side_Object &) { return false; }

}  // namespace

// The argument of the test, where it has one, is read before the finder, except for APPEARANCE,
// whose tag follows it. Moving either read would take the wrong words from the line.
Object_Test_Operand::Object_Test_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, const Test test)
    : Game_Operand(equation), test(test) {
  Pass_Word(parser);
  switch (test) {
    case Test::CLASS: {
      const Object_Class_Code objectClass = Object_Class::From_Keyword(Read_Keyword(parser));
      if (Reading() && objectClass == OBJECT_CLASS_NONE) {
        Fail();
      }
      // The class becomes an interface id here, so that Passes need only ask whether the object
      // answers it: class code 1 gives 2015.
      code = CLASS_INTERFACES[objectClass];
      break;
    }
    case Test::TYPE: {
      // The reference is resolved against the current game set while reading, and just the id is
      // kept. Without a game set or a match the operand fails.
      const Game_Set *const gameSet = Game_Set::Get_Current();
      const Blueprint *const blueprint = gameSet != nullptr ? gameSet->Parse_Blueprint_Reference(parser) : nullptr;
      if (blueprint == nullptr) {
        Fail();
      } else {
        code = blueprint->Get_Id();
      }
      break;
    }
    case Test::BUILDING_TYPE:
      if (Read_Word(parser, name)) {
        // Case does not matter here: wall_building is found at place 5. A word that is not in the
        // list fails the operand.
        const auto *const found = std::find_if(std::begin(BUILDING_TYPES), std::end(BUILDING_TYPES),
                                               [this](const char *word) { return Equal_Ignoring_Ascii_Case(word, name); });
        if (found == std::end(BUILDING_TYPES)) {
          Fail();
        }
        code = static_cast<int32_t>(found - std::begin(BUILDING_TYPES));
      }
      break;
    case Test::NAME:
      Read_Word(parser, name);
      break;
    case Test::ORDER:
      code = Read_Name_Index(parser, Game_Set::Order_Categories);
      break;
    case Test::TASK:
      code = Read_Name_Index(parser, Game_Set::Task_Categories);
      break;
    case Test::APPEARANCE:
    case Test::IDLE:
      break;
  }
  finder = Read_Finder(parser);
  if (test == Test::APPEARANCE) {
    code = Read_Name_Index(parser, Game_Set::Appearance_Tags);
  }
}

// Idleness and tasks are known to the server alone; the other tests run on replicas as they do
// there.
float Object_Test_Operand::Evaluate_Client(Client_Side_Object &context) {
  return test == Test::IDLE || test == Test::TASK ? 0.0f : Judge(context);
}

// Sets skipped when an object should count neither for nor against the answer, which happens only
// in the TYPE test.
template <typename Object>
bool Object_Test_Operand::Passes(Object &object, bool &skipped) const {
  constexpr bool CLIENT = std::is_same_v<Object, Client_Side_Object>;
  skipped = false;
  switch (test) {
    case Test::CLASS:
      return Answers(object, code);
    case Test::TYPE: {
      bool manifestation = false;
      const Manifestor_Blueprint *const blueprint = Blueprint_Of(object, manifestation);
      // An object without the manifestation part is left out rather than failed, so one matching
      // object and one such object still give 1.
      skipped = !manifestation;
      return blueprint != nullptr && blueprint->Get_Id() == code;
    }
    case Test::BUILDING_TYPE: {
      bool manifestation = false;
      // The interface is asked first, so anything but a building gives null, as does a building
      // whose blueprint is of another type.
      const auto *const building = Answers(object, Object_Interface::BUILDING)
                                       ? dynamic_cast<const Building_Blueprint *>(Blueprint_Of(object, manifestation))
                                       : nullptr;
      return building != nullptr && building->Get_Building_Type() == code;
    }
    case Test::NAME:
      // The name must match exactly, case included, unlike a building type.
      return object.Name() == name;
    case Test::APPEARANCE: {
      void *const part = Part_Of(object, Object_Interface::PHYSICAL);
      const Appearance_Blueprint *const appearance = part != nullptr ? Appearance_Of(part, CLIENT) : nullptr;
      return appearance != nullptr && appearance->Get_Tag() == code;
    }
    case Test::IDLE:
      return Is_Idle(object);
    case Test::ORDER:
      return Finder_Role_Sources::Current().Is_Doing_Order_Category(object, code);
    case Test::TASK:
      // The choice is made at compile time, so the task question is never compiled for a replica.
      if constexpr (CLIENT) {
        return false;
      } else {
        return Finder_Role_Sources::Current().Is_Doing_Task_Category(object, code);
      }
  }
  return false;
}

template <typename Object>
float Object_Test_Operand::Judge(Object &context) const {
  std::list<Object *> found;
  if (!Find_Objects(*finder, context, found)) {
    return 0.0f;
  }
  // BUILDING_TYPE and NAME need one object that passes; the other tests need every object that is
  // not skipped to pass. If one of three found objects passes, NAME gives 1 and CLASS gives 0.
  const bool any = test == Test::BUILDING_TYPE || test == Test::NAME;
  for (Object *const object : found) {
    bool skipped = false;
    const bool passes = Passes(*object, skipped);
    if (skipped) {
      continue;
    }
    if (any && passes) {
      return 1.0f;
    }
    if (!any && !passes) {
      return 0.0f;
    }
  }
  // Reached when no object settled the matter. A successful search with an empty or wholly skipped
  // list therefore gives 1 for the tests on every object and 0 for the other two.
  return any ? 0.0f : 1.0f;
}

Object_Pair_Operand::Object_Pair_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, const Test test)
    : Game_Operand(equation), test(test) {
  Pass_Word(parser);
  a = Read_Finder(parser);
  b = Read_Finder(parser);
}

float Object_Pair_Operand::Evaluate_Server(Server_Side_Object &context) {
  if (test != Test::SAME_ORDER) {
    return Compare(context);
  }
  Server_Side_Object *const first = First_Found(*a, context);
  Server_Side_Object *const second = First_Found(*b, context);
  const Order_Blueprint *firstOrder = nullptr;
  const Order_Blueprint *secondOrder = nullptr;
  Finder_Role_Sources &sources = Finder_Role_Sources::Current();
  // Both objects need an active order, so two objects without one do not count as having the same.
  if (first == nullptr || second == nullptr || !sources.Active_Order_Blueprint(*first, firstOrder) ||
      !sources.Active_Order_Blueprint(*second, secondOrder)) {
    return 0.0f;
  }
  // The blueprints are compared by address: two objects carrying out separate orders from one
  // blueprint match.
  return firstOrder == secondOrder ? 1.0f : 0.0f;
}

float Object_Pair_Operand::Evaluate_Client(Client_Side_Object &context) {
  return test == Test::SAME_ORDER ? 0.0f : Compare(context);
}

template <typename Object>
float Object_Pair_Operand::Compare(Object &context) const {
  std::list<Object *> first;
  const bool foundFirst = Find_Objects(*a, context, first);
  std::list<Object *> second;
  const bool foundSecond = Find_Objects(*b, context, second);
  // An empty group gives 0 on either side; without this check an empty first group would pass the
  // loop below.
  if (!foundFirst || !foundSecond || first.empty() || second.empty()) {
    return 0.0f;
  }
  // SAME_ID looks at the first object of each group and ignores the rest.
  if (test == Test::SAME_ID) {
    return first.front()->Network_Id() == second.front()->Network_Id() ? 1.0f : 0.0f;
  }
  // The test runs one way: each object of the first group must be in the second. Groups {1, 2} and
  // {1, 2, 3} give 1, but swapped they give 0, since 3 is missing.
  for (Object *const object : first) {
    if (std::find(second.begin(), second.end(), object) == second.end()) {
      return 0.0f;
    }
  }
  return 1.0f;
}

Object_Count_Operand::Object_Count_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, const Count count)
    : Game_Operand(equation), count(count) {
  // The word and the quoted name that follows it are one reference to the
  // named finder.
  if (count == Count::FINDER_RESULTS) {
    named = Read_Finder(parser);
  } else {
    Pass_Word(parser);
  }
  finder = Read_Finder(parser);
}

float Object_Count_Operand::Evaluate_Server(Server_Side_Object &context) {
  if (count != Count::ATTACHMENT_POINTS) {
    return Total(context);
  }
  Server_Finder_Result_List found;
  // The result needs no check, as an empty list adds up to 0.
  Find_Objects(*finder, context, found);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  uint32_t type = 0;
  // The type number is looked up by name in the current game set at each evaluation; an unknown
  // name gives 0.
  if (gameSet == nullptr || !gameSet->Find_Attachment_Point_Type(WORK_POINT_TYPE, type)) {
    return 0.0f;
  }
  float sum = 0.0f;
  for (Server_Side_Object *const object : found) {
    // Objects without a physical part have no model to count on and add nothing.
    if (void *const part = Part_Of(*object, Object_Interface::PHYSICAL)) {
      sum += static_cast<float>(Count_Points(part, type));
    }
  }
  return sum;
}

float Object_Count_Operand::Evaluate_Client(Client_Side_Object &context) {
  return count == Count::ATTACHMENT_POINTS ? 0.0f : Total(context);
}

template <typename Object>
float Object_Count_Operand::Total(Object &context) const {
  std::list<Object *> found;
  if (!Find_Objects(*finder, context, found)) {
    return 0.0f;
  }
  // This returns before the loop, which uses the named finder that the constructor sets for
  // FINDER_RESULTS alone.
  if (count == Count::OBJECTS) {
    return static_cast<float>(found.size());
  }
  size_t total = 0;
  for (Object *const object : found) {
    std::list<Object *> each;
    // The named finder runs with each found object as its context, and the sizes are added. If two
    // objects yield 3 and 2 results the total is 5, even when the same object appears in both.
    Find_Objects(*named, *object, each);
    total += each.size();
  }
  return static_cast<float>(total);
}

Game_Time_Operand::Game_Time_Operand(Text_File_Parser &parser, Game_Set_Equation &equation)
    : Game_Operand(equation) {
  Pass_Word(parser);
}

float Game_Time_Operand::Evaluate_Server(Server_Side_Object &) {
  // A float holds each whole millisecond exactly up to 16,777,216, a little over four and a half
  // hours; later times are rounded.
  return static_cast<float>(Time_Manager::Server_Clock().Current_Milliseconds());
}

float Game_Time_Operand::Evaluate_Client(Client_Side_Object &) {
  // A replica reads the client's own clock, so its answer need not equal the server's at the same
  // moment.
  return static_cast<float>(Time_Manager::Client_Clock().Current_Milliseconds());
}
