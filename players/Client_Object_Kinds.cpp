/*
 * Points the static Make_Client hook of the game set's blueprint classes at functions that build
 * the matching client replicas. Two templates supply those functions: one hands the blueprint on
 * as its base class, the other first casts it to the class the replica's constructor takes.
 * Install_Client_Object_Kinds sets the hooks group by group and then installs the group rules;
 * Client_Object_Kinds_Installed samples some hooks to tell whether that has happened. The hooks
 * are shared by the whole process, so they must be set before a blueprint is asked for a replica.
 */
#include "players/Client_Object_Kinds.h"

#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Landscape_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "gameset/User_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Building_Marker.h"
#include "objects/Client_Character.h"
#include "objects/Client_Container.h"
#include "objects/Client_Marker.h"
#include "objects/Client_Missile.h"
#include "objects/Client_Prop.h"
#include "players/Client_Army.h"
#include "players/Client_City.h"
#include "players/Client_Formation.h"
#include "players/Client_Group_Rules.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "players/Client_Town.h"
#include "players/Client_User.h"
#include "terrain/Client_Landscape.h"
#include "objects/Client_Terrain_Zone.h"

#include <cstdint>

namespace {

// For kinds whose constructor is content with the plain Manifestor_Blueprint pointer. The replica
// comes from new, and the caller gets the bare pointer.
template <typename Object_Class>
Client_Side_Object *Make_Replica(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  // The id arrives unsigned and is kept signed with the same bits, so 0xFFFFFFFF becomes -1.
  return new Object_Class(static_cast<int32_t>(networkId), &blueprint);
}

// The kinds' constructors take their own blueprint class; the game set
// only asks a blueprint of that class for its kind's replica.
template <typename Object_Class, typename Blueprint_Class>
Client_Side_Object *Make_World_Replica(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  // The cast is to a reference: a blueprint of another class throws std::bad_cast here, so no
  // replica is ever built on the wrong blueprint class.
  return new Object_Class(static_cast<int32_t>(networkId), &dynamic_cast<Blueprint_Class &>(blueprint));
}

// The replicas of the objects that stand in the world.
void Install_World_Object_Kinds() {
  Character_Blueprint::Make_Client = &Make_World_Replica<Client_Character, Character_Blueprint>;
  Building_Blueprint::Make_Client = &Make_World_Replica<Client_Building, Building_Blueprint>;
  Prop_Blueprint::Make_Client = &Make_World_Replica<Client_Prop, Prop_Blueprint>;
  Container_Blueprint::Make_Client = &Make_World_Replica<Client_Container, Container_Blueprint>;
  Marker_Blueprint::Make_Client = &Make_World_Replica<Client_Marker, Marker_Blueprint>;
  Missile_Blueprint::Make_Client = &Make_World_Replica<Client_Missile, Missile_Blueprint>;
  Building_Marker_Blueprint::Make_Client =
      &Make_World_Replica<Client_Building_Marker, Building_Marker_Blueprint>;
}

// The replicas of the groups a player keeps: they stand nowhere of their
// own and hold the replicas of their members.
void Install_Group_Kinds() {
  Army_Blueprint::Make_Client = &Make_World_Replica<Client_Army, Army_Blueprint>;
  Formation_Blueprint::Make_Client = &Make_World_Replica<Client_Formation, Formation_Blueprint>;
  Town_Blueprint::Make_Client = &Make_World_Replica<Client_Town, Town_Blueprint>;
  City_Blueprint::Make_Client = &Make_World_Replica<Client_City, City_Blueprint>;
}

// The ground the level is played on, which the world's replicas stand on,
// and the zones marked on it.
void Install_Landscape_Kind() {
  Landscape_Blueprint::Make_Client = &Make_Replica<Client_Landscape>;
  // The landscape replica is given its blueprint check as a function. A null blueprint fails it,
  // since dynamic_cast of null gives null.
  Client_Landscape::Install_Blueprint_Test(
      [](const Manifestor_Blueprint *blueprint) { return dynamic_cast<const Landscape_Blueprint *>(blueprint) != nullptr; });
  Terrain_Zone_Blueprint::Make_Client = &Make_Replica<Client_Terrain_Zone>;
}

}  // namespace

// Each step stores plain function pointers, so a second call puts the same hooks in place again. A
// new kind needs its hook set in one of these steps.
void Install_Client_Object_Kinds() {
  Level_Blueprint::Make_Client = &Make_Replica<Client_Level>;
  Player_Blueprint::Make_Client = &Make_Replica<Client_Player>;
  User_Blueprint::Make_Client = &Make_Replica<Client_User>;
  Install_World_Object_Kinds();
  Install_Group_Kinds();
  Install_Landscape_Kind();
  Install_Client_Group_Rules();
}

// Samples five hooks: the level, the player, one world object, one group and the landscape. They
// stand for the rest because the installation sets them all in one go; the group rules are not
// looked at.
bool Client_Object_Kinds_Installed() {
  return Level_Blueprint::Make_Client != nullptr && Player_Blueprint::Make_Client != nullptr &&
         Character_Blueprint::Make_Client != nullptr && Army_Blueprint::Make_Client != nullptr &&
         Landscape_Blueprint::Make_Client != nullptr;
}
