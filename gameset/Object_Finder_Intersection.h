#pragma once

#include "gameset/Object_Finder.h"

// What the first sub-finder finds, then for each sub-finder, the first
// included again, further copies of the objects it finds that the list
// holds.
class Object_Finder_Intersection : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;
};
