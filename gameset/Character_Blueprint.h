#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Unit_Blueprint.h"

class Client_Character;
class Server_Character;

// A kind of character: a unit that moves, works and fights.
class Character_Blueprint : public Manifestor_Of<Client_Character, Server_Character>, public Unit_Blueprint {
 public:
  explicit Character_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Unit_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Character"; }

  static inline Manifestor_Mapper<Character_Blueprint, Client_Character, Server_Character> Registry;
};
