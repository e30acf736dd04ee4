#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_User;
class Server_User;

// A kind of user: the person playing, with the interface's state.
class User_Blueprint : public Manifestor_Of<Client_User, Server_User> {
 public:
  explicit User_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<User_Blueprint, Client_User, Server_User> Registry;
};
