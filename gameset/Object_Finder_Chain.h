#pragma once

#include "gameset/Object_Finder.h"

// Each step evaluated on every object that the previous step found, from
// the context on; duplicates are kept and used as contexts again. A step
// that meets no object empties the caller's list.
class Object_Finder_Chain : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;
};
