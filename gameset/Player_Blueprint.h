#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

class Client_Player;
class Server_Player;

// A kind of player of a level.
class Player_Blueprint : public Manifestor_Of<Client_Player, Server_Player>, public Order_Processor_Blueprint {
 public:
  explicit Player_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Player"; }
  // The words of every entity kind come before the commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
  }

  static inline Manifestor_Mapper<Player_Blueprint, Client_Player, Server_Player> Registry;
};
