#pragma once

#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_User;
class Server_User;

// A kind of user: what a person carries from level to level, as items.
class User_Blueprint : public Manifestor_Of<Client_User, Server_User>, public Item_Bearer_Blueprint {
 public:
  explicit User_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Item_Bearer_Blueprint(parser) {}

  // The manifestor's words, then the items'.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  static inline Manifestor_Mapper<User_Blueprint, Client_User, Server_User> Registry;
};
