#include "players/Server_Object_Kinds.h"

#include "clientserver/Server.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Current_Building_Marker.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "objects/Server_Container.h"
#include "objects/Server_Marker.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Prop.h"
#include "players/Server_Army.h"
#include "players/Server_City.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"
#include "players/Player_Commands.h"
#include "players/Server_Player.h"
#include "players/Server_Town.h"
#include "objects/Server_Terrain_Zone.h"

#include <string>

namespace {

template <typename Kind_Blueprint, typename Object_Class>
Server_Side_Object *Make_From_Blueprint(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  return new Object_Class(static_cast<int32_t>(networkId), &blueprint);
}

// An empty name takes the kind's first blueprint, and none when the kind has
// none; another name is looked up without case.
template <typename Kind_Blueprint, typename Object_Class>
Server_Persistent *Make_Child(const int32_t networkId, const std::string &name, bool &found) {
  Kind_Blueprint *blueprint = nullptr;
  if (name.empty()) {
    auto iterator = Kind_Blueprint::Registry.Begin();
    blueprint = Kind_Blueprint::Registry.Get_Next(iterator);
  } else {
    blueprint = Kind_Blueprint::Registry.Find_By_Name(name);
  }
  found = blueprint != nullptr || name.empty();
  return found ? new Object_Class(networkId, blueprint) : nullptr;
}

template <typename Kind_Blueprint, typename Object_Class>
void Install_Kind(const int32_t keyword, const int32_t interfaceId) {
  Kind_Blueprint::Make_Server = &Make_From_Blueprint<Kind_Blueprint, Object_Class>;
  Server_Persistent::Register_Child_Kind(
      {keyword, keyword + 50, interfaceId, &Make_Child<Kind_Blueprint, Object_Class>});
}

// A site's foundation goes down for the player who owns the site, where the
// site stands, when both the building and its foundation may stand there;
// the site itself is given up, the foundation takes its place.
Server_Side_Object *Raise_Site_Foundation(Server_Building_Marker &site) {
  const auto *const blueprint = dynamic_cast<const Building_Marker_Blueprint *>(site.Blueprint());
  Server *const server = Server::Instance();
  const Server_Side_Object *const owner = site.Owning_Player();
  auto *const player = owner != nullptr && server != nullptr
                           ? dynamic_cast<Server_Player *>(server->Find_Object(owner->Network_Id()))
                           : nullptr;
  if (blueprint == nullptr || blueprint->Get_Foundation() == nullptr || player == nullptr || site.Is_Terminated() ||
      !blueprint->Server_Position_Allowed(site.position, site.heading, player->Network_Id())) {
    return nullptr;
  }
  Server_Side_Object *made = nullptr;
  {
    const Current_Building_Marker::Scope joining(site);
    // The player makes objects of the game set's blueprints, which it does
    // not change.
    made = player->Create_Owned_Object(const_cast<Building_Blueprint *>(blueprint->Get_Foundation()), site.position,
                                       {site.pitch, site.heading});
  }
  if (made != nullptr) {
    made->Raise_Event(Player_Commands::EVENT_ON_STAMPDOWN, nullptr);
    server->Register_Destruction(&site);
  }
  return made;
}

}  // namespace

void Install_Server_Object_Kinds() {
  Server_Building_Marker::Install_Raiser(&Raise_Site_Foundation);
  Install_Kind<Missile_Blueprint, Server_Missile>(19000, Server_Missile::SERVER_MISSILE_ID);
  Install_Kind<Character_Blueprint, Server_Character>(19001, Server_Side_Object::SERVER_CHARACTER_ID);
  Install_Kind<Building_Blueprint, Server_Building>(19002, Server_Side_Object::SERVER_BUILDING_ID);
  Install_Kind<Prop_Blueprint, Server_Prop>(19003, Server_Prop::SERVER_PROP_ID);
  Install_Kind<Container_Blueprint, Server_Container>(19004, Server_Container::SERVER_CONTAINER_ID);
  Install_Kind<Formation_Blueprint, Server_Formation>(19005, Server_Side_Object::SERVER_FORMATION_ID);
  Install_Kind<Marker_Blueprint, Server_Marker>(19006, Server_Marker::SERVER_MARKER_ID);
  Install_Kind<City_Blueprint, Server_City>(19007, Server_City::SERVER_CITY_ID);
  Install_Kind<Building_Marker_Blueprint, Server_Building_Marker>(19008,
                                                                   Server_Building_Marker::SERVER_BUILDING_MARKER_ID);
  Install_Kind<Town_Blueprint, Server_Town>(19009, Server_Town::SERVER_TOWN_ID);
  Install_Kind<Army_Blueprint, Server_Army>(19010, Server_Army::SERVER_ARMY_ID);
  Player_Blueprint::Make_Server = &Make_From_Blueprint<Player_Blueprint, Server_Player>;
  Level_Blueprint::Make_Server = &Make_From_Blueprint<Level_Blueprint, Server_Level>;
  Terrain_Zone_Blueprint::Make_Server = &Make_From_Blueprint<Terrain_Zone_Blueprint, Server_Terrain_Zone>;
}
