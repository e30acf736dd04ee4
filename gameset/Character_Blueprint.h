#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Character;
class Server_Character;

// A kind of character: a unit that moves, works and fights.
class Character_Blueprint : public Manifestor_Of<Client_Character, Server_Character> {
 public:
  explicit Character_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Character_Blueprint, Client_Character, Server_Character> Registry;
};
