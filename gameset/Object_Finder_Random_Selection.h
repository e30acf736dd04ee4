#pragma once

#include "gameset/Object_Finder.h"

#include <memory>

class Value_Determination_Blueprint;

// A number of its sub-finder's objects drawn at random, without drawing one
// twice, in the order drawn. A count above the candidates takes them all
// (a negative one too); without a count nothing is drawn. Both sides draw
// from the game rules' one generator.
class Object_Finder_Random_Selection : public Object_Finder {
 public:
  Object_Finder_Random_Selection();
  ~Object_Finder_Random_Selection() override;
  // The count value, then the sub-finder's line.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  // The count's definitions as well as the sub-finder's.
  void Collect_References(Definition_References &references) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;

  std::unique_ptr<Value_Determination_Blueprint> count;
};
