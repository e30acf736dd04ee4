#pragma once

#include "gameset/Object_Finder.h"

// The live object of one network id.
class Object_Finder_By_Id : public Object_Finder {
 public:
  // The id on the line; false when the line holds none.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  bool Find_Single_Server(Server_Side_Object &context, Server_Side_Object *&found) const override;
  bool Find_Single_Client(Client_Side_Object &context, Client_Side_Object *&found) const override;
  void Describe() override;

 private:
  int32_t networkId = -1;
};
