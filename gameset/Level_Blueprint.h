#pragma once

#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

#include <vector>

class Client_Level;
class Equation_Blueprint;
class Server_Level;
class Server_Side_Object;

// A kind of level: the frame of one game and the rules that decide who has
// won it.
class Level_Blueprint : public Manifestor_Of<Client_Level, Server_Level>, public Item_Bearer_Blueprint {
 public:
  explicit Level_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Item_Bearer_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Level"; }
  // The victory words, then the words of every entity kind, then the items.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Whether the object has won outright, ending the game at once; never
  // without an immediate criterion.
  bool Victor_Criterion_Immediate(Server_Side_Object &object) const;
  // Whether the object passes the check made before a victory stands;
  // always without a final criterion.
  bool Victor_Criterion_Final(Server_Side_Object &object) const;
  // The one candidate with the highest positive grade under the first
  // grading equation that has one; a tie at the top defers to the next
  // equation. Null when no equation decides.
  Server_Side_Object *Select_Victorious_Player(const std::vector<Server_Side_Object *> &candidates) const;

  const Equation_Blueprint *Get_Immediate_Criterion() const { return immediateCriterion; }
  const Equation_Blueprint *Get_Final_Criterion() const { return finalCriterion; }
  int32_t Get_Grading_Equation_Count() const { return static_cast<int32_t>(gradingEquations.size()); }
  // Null outside 0 .. count - 1.
  const Equation_Blueprint *Get_Grading_Equation(int32_t index) const;

  static inline Manifestor_Mapper<Level_Blueprint, Client_Level, Server_Level> Registry;

 private:
  bool Parse_Victory_Keyword(Text_File_Parser &parser);
  static Server_Side_Object *Single_Best(const Equation_Blueprint &equation,
                                         const std::vector<Server_Side_Object *> &candidates);

  const Equation_Blueprint *immediateCriterion = nullptr;
  const Equation_Blueprint *finalCriterion = nullptr;
  // In file order; the game set owns them.
  std::vector<const Equation_Blueprint *> gradingEquations;
};
