/*
 * Connects the game set's blueprints to the server classes built from them, and building sites to
 * the code that turns them into foundations. Install_Server_Object_Kinds fills in the factories
 * and hands Server_Building_Marker a plain function pointer, so the marker code can have a
 * foundation raised without knowing the player class. The factories are static and shared by the
 * whole process, so installation has to come before the first object is built from a blueprint.
 */
#include "players/Server_Object_Kinds.h"

#include "clientserver/Server.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "objects/Current_Building_Marker.h"
#include "objects/Object_Kinds.h"
#include "objects/Server_Building_Marker.h"
#include "players/Server_Army.h"
#include "players/Server_City.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"
#include "players/Player_Commands.h"
#include "players/Server_Player.h"
#include "players/Server_Town.h"

namespace {

// A site's foundation goes down for the player who owns the site, where the
// site stands, when both the building and its foundation may stand there;
// the site itself is given up, the foundation takes its place.
Server_Side_Object *Raise_Site_Foundation(Server_Building_Marker &site) {
  const auto *const blueprint = dynamic_cast<const Building_Marker_Blueprint *>(site.Blueprint());
  Server *const server = Server::Instance();
  const Server_Side_Object *const owner = site.Owning_Player();
  // The owner is looked up again by id in the server's table and must prove to be a player; an
  // owner of another class gives null and the site is refused.
  auto *const player = owner != nullptr && server != nullptr
                           ? dynamic_cast<Server_Player *>(server->Find_Object(owner->Network_Id()))
                           : nullptr;
  if (blueprint == nullptr || blueprint->Get_Foundation() == nullptr || player == nullptr || site.Is_Terminated() ||
      !blueprint->Server_Position_Allowed(site.position, site.heading, player->Network_Id())) {
    return nullptr;
  }
  Server_Side_Object *made = nullptr;
  {
    // The site is current only inside this block, while the foundation is being made; the scope
    // has ended before the stamp-down event is raised.
    const Current_Building_Marker::Scope joining(site);
    // The player makes objects of the game set's blueprints, which it does
    // not change.
    made = player->Create_Owned_Object(const_cast<Building_Blueprint *>(blueprint->Get_Foundation()), site.position,
                                       {site.pitch, site.heading});
  }
  // A refused creation returns null and leaves the site standing, so it can be tried again.
  if (made != nullptr) {
    made->Raise_Event(Player_Commands::EVENT_ON_STAMPDOWN, nullptr);
    server->Register_Destruction(&site);
  }
  return made;
}

}  // namespace

void Install_Server_Object_Kinds() {
  Install_Object_Kinds();
  Server_Building_Marker::Install_Raiser(&Raise_Site_Foundation);
  Install_Object_Kind<Formation_Blueprint, Server_Formation>(19005, Server_Side_Object::SERVER_FORMATION_ID);
  Install_Object_Kind<City_Blueprint, Server_City>(19007, Server_City::SERVER_CITY_ID);
  Install_Object_Kind<Town_Blueprint, Server_Town>(19009, Server_Town::SERVER_TOWN_ID);
  Install_Object_Kind<Army_Blueprint, Server_Army>(19010, Server_Army::SERVER_ARMY_ID);
  // Players and the level get a factory alone, without the number and interface id that the child
  // kinds are installed with.
  Player_Blueprint::Make_Server = &Make_Object_Of_Blueprint<Player_Blueprint, Server_Player>;
  Level_Blueprint::Make_Server = &Make_Object_Of_Blueprint<Level_Blueprint, Server_Level>;
}

bool Server_Object_Kinds_Installed() {
  // Character_Blueprint has no line of its own in the installer above, so testing it also covers
  // kinds that are installed elsewhere.
  return Level_Blueprint::Make_Server != nullptr && Player_Blueprint::Make_Server != nullptr &&
         Army_Blueprint::Make_Server != nullptr && Character_Blueprint::Make_Server != nullptr &&
         Server_Building_Marker::Has_Raiser();
}
