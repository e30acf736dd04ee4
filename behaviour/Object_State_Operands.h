#pragma once

#include "gameset/Game_Operand.h"

#include <string>

// What class, blueprint and state the found objects have and how many
// there are. "Every" operands need all found objects to pass, "any"
// operands one; a finder that finds nothing answers 0.

// OBJECT_CLASS class F (every), OBJECT_TYPE kind name F (every
// manifestation), BUILDING_TYPE_OPERAND word F (any building), OBJECT_NAME
// word F (any, case counts), HAS_APPEARANCE F tag (every physical object),
// IS_IDLE F (every; server), CURRENTLY_DOING_ORDER category F (every) and
// CURRENTLY_DOING_TASK category F (every; server).
class Object_Test_Operand : public Game_Operand {
 public:
  enum class Test { CLASS, TYPE, BUILDING_TYPE, NAME, APPEARANCE, IDLE, ORDER, TASK };
  Object_Test_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Test test);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Judge(context); }
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  template <typename Object>
  float Judge(Object &context) const;
  // Whether one found object passes; skipped: the object does not count.
  template <typename Object>
  bool Passes(Object &object, bool &skipped) const;

  const Test test;
  const Object_Finder_Blueprint *finder = nullptr;
  // The interface, blueprint id, building type, appearance tag or category.
  int32_t code = -1;
  std::string name;
};

// OBJECT_ID A B, DOING_SAME_ORDER A B (server) and IS_SUBSET_OF A B: two
// finders compared.
class Object_Pair_Operand : public Game_Operand {
 public:
  enum class Test { SAME_ID, SAME_ORDER, SUBSET };
  Object_Pair_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Test test);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  template <typename Object>
  float Compare(Object &context) const;

  const Test test;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
};

// NUM_OBJECTS F, FINDER_RESULTS_COUNT name F (the named finder's count on
// each of F's objects, summed) and ATTACHMENT_POINT_COUNT F (the "MF_"
// points of the found bodies; server).
class Object_Count_Operand : public Game_Operand {
 public:
  enum class Count { OBJECTS, FINDER_RESULTS, ATTACHMENT_POINTS };
  Object_Count_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Count count);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  template <typename Object>
  float Total(Object &context) const;

  const Count count;
  const Object_Finder_Blueprint *named = nullptr;
  const Object_Finder_Blueprint *finder = nullptr;
};

// GAME_TIME: the side's game clock in milliseconds.
class Game_Time_Operand : public Game_Operand {
 public:
  Game_Time_Operand(Text_File_Parser &parser, Game_Set_Equation &equation);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;
};
