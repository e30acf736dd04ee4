#pragma once

#include "gameset/Object_Finder.h"

class Equation_Blueprint;

// The live players of the current level for which the equation holds, in
// the level's order; nothing without a level.
class Object_Finder_Players : public Object_Finder {
 public:
  // The quoted equation name; no sub-finder.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Collect_References(Definition_References &references) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;

  const Equation_Blueprint *equation = nullptr;
};
