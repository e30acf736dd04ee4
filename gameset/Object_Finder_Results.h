#pragma once

#include "gameset/Object_Finder.h"

// What another named finder finds, evaluated as a named finder of its own
// (its context pushed for the nested evaluation).
class Object_Finder_Results : public Object_Finder {
 public:
  // The quoted name of a defined finder.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Collect_References(Definition_References &references) const override;

 private:
  const Object_Finder_Blueprint *named = nullptr;
};
