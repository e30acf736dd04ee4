#pragma once

#include "gameset/Object_Finder.h"

// The objects of the first sub-finder that finds any; what a sub-finder
// appended while finding nothing stays.
class Object_Finder_Alternative : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;
};
