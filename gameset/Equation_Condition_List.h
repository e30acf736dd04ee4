#pragma once

#include <vector>

class Client_Side_Object;
class Equation_Blueprint;
class Server_Side_Object;
class Text_File_Parser;

// Equations that must all be above 0 for a condition to hold, in the order
// read; the game set owns them.
class Equation_Condition_List {
 public:
  // Reads a quoted equation name (consuming it) and appends that equation;
  // false, with nothing appended, when no equation has the name.
  bool Add_From_Parser(Text_File_Parser &parser);

  // True when every equation is above 0 for the object; the evaluation
  // stops at the first that is not. An empty list holds.
  bool All_Positive_Server(Server_Side_Object &object) const;
  bool All_Positive_Client(Client_Side_Object &object) const;

  const std::vector<const Equation_Blueprint *> &Get_Equations() const { return equations; }

 private:
  std::vector<const Equation_Blueprint *> equations;
};
