#pragma once

#include "gameset/Object_Finder.h"

// Every object its sub-finders find, once: an object already in the list,
// even from before the call, is not appended again.
class Object_Finder_Union : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;
};
