#pragma once

#include "gameset/Object_Finder.h"

class Equation_Blueprint;

// Those of its sub-finder's objects for which the equation holds, in the
// sub-finder's order.
class Object_Finder_Filter : public Object_Finder {
 public:
  // The quoted equation name, then the sub-finder's line.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  // The equation as well as the sub-finder's definitions.
  void Collect_References(Definition_References &references) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;

  const Equation_Blueprint *equation = nullptr;
};
