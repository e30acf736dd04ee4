#include "players/Client_Object_Kinds.h"

#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/User_Blueprint.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "players/Client_User.h"

#include <cstdint>

namespace {

template <typename Object_Class>
Client_Side_Object *Make_Replica(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  return new Object_Class(static_cast<int32_t>(networkId), &blueprint);
}

}  // namespace

void Install_Client_Object_Kinds() {
  Level_Blueprint::Make_Client = &Make_Replica<Client_Level>;
  Player_Blueprint::Make_Client = &Make_Replica<Client_Player>;
  User_Blueprint::Make_Client = &Make_Replica<Client_User>;
}
