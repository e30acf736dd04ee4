#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

#include <vector>

class Client_Player;
class Condition_Blueprint;
class Server_Player;

// A kind of player of a level, with the conditions under which it may send
// tributes; the player objects decide how they gate them.
class Player_Blueprint : public Manifestor_Of<Client_Player, Server_Player>, public Order_Processor_Blueprint {
 public:
  explicit Player_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Player"; }
  // ALLOW_TRIBUTE_CONDITION, then the words of every entity kind, then the
  // commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  int32_t Get_Allow_Tribute_Condition_Count() const { return static_cast<int32_t>(allowTributeConditions.size()); }
  // Null outside 0 .. count - 1.
  const Condition_Blueprint *Get_Allow_Tribute_Condition(int32_t index) const;

  static inline Manifestor_Mapper<Player_Blueprint, Client_Player, Server_Player> Registry;

 private:
  // In file order; the game set owns them.
  std::vector<const Condition_Blueprint *> allowTributeConditions;
};
