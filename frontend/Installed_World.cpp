/*
 * Installs the world from one table, in which each part pairs an installing step with a test of
 * whether it is there. The constructor walks the table in order and then registers a check that
 * runs the tests again whenever it is asked. Many parts are plain pointers in global slots to
 * members of this object, so the destructor has to empty those slots before the members die. A
 * test mostly looks at the global slot, not at who filled it, so a service put there by someone
 * else also counts as installed.
 */
#include "frontend/Installed_World.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Kinds.h"
#include "behaviour/Behaviour_Kinds.h"
#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "gameset/Action_Factory.h"
#include "gameset/Animation_Extents.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Building_Placement_Services.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Tile_Terrains.h"
#include "gameset/Placement_Check_Services.h"
#include "gameset/World_Making_Services.h"
#include "objects/Object_Task_Kinds.h"
#include "orders/Passable_Region_Map.h"
#include "orders/Region_Maps.h"
#include "orders/Terrain_Region_Map.h"
#include "players/Client_Object_Kinds.h"
#include "players/Computer_Player.h"
#include "players/Game_World_Making.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/World_Check.h"
#include "sound/Sound_Manager.h"
#include "terrain/Landscape_Tile_Keeper.h"
#include "terrain/Tile_Terrains.h"

namespace {

using Part = Installed_World::Part;

// Null when no server runs or when its level is not a Server_Level. It is handed over as a
// function, not called at installation, because the world is made before a server need exist.
Server_Level *Running_Server_Level() {
  Server *const server = Server::Instance();
  return server != nullptr ? dynamic_cast<Server_Level *>(server->World().Level()) : nullptr;
}

}  // namespace

// The table is static, so the span stays valid after the return and is shared by all worlds. The
// steps capture nothing, since they must convert to plain function pointers; the world they work
// on comes in as the argument. A new part needs a test that fails until its own step has run, or
// its absence goes unnoticed.
std::span<const Installed_World::Part> Installed_World::Parts() {
  // The computer player's kinds come before the behaviour's, so that a name
  // both know is looked up as it always was.
  static const Part PARTS[] = {
      {"computer player maker", [](Installed_World &) { AI_Controller::Install(); },
       [](const Installed_World &) { return Computer_Player::Has_Maker(); }},
      {"world making", [](Installed_World &) { Game_World_Making::Install(); },
       [](const Installed_World &) { return World_Making_Services::Get() != nullptr; }},
      {"computer player kinds", [](Installed_World &) { Add_AI_Kinds(); },
       [](const Installed_World &) { return Find_Block_Kind(GSK_PLAN) != nullptr; }},
      {"behaviour kinds", [](Installed_World &) { Add_Behaviour_Kinds(); },
       [](const Installed_World &) { return Find_Action_Row(GSK_ABORT_TASK) != nullptr; }},
      {"region maps", [](Installed_World &) { Install_Region_Maps(); },
       [](const Installed_World &) {
         // Both maps must have joined the keeper; one alone still reports the part as missing.
         return Landscape_Tile_Keeper::Has_Joined(Passable_Region_Map::Instance()) &&
                Landscape_Tile_Keeper::Has_Joined(Terrain_Region_Map::Instance());
       }},
      {"task makers", [](Installed_World &) { Add_Object_Task_Kinds(); },
       [](const Installed_World &) { return Object_Task_Kinds_Added(); }},
      {"tile terrains", [](Installed_World &) { Game_Set_Tile_Terrains::Install(); },
       [](const Installed_World &) { return Tile_Terrains::Installed() != nullptr; }},
      {"server object kinds", [](Installed_World &) { Install_Server_Object_Kinds(); },
       [](const Installed_World &) { return Server_Object_Kinds_Installed(); }},
      {"client object kinds", [](Installed_World &) { Install_Client_Object_Kinds(); },
       [](const Installed_World &) { return Client_Object_Kinds_Installed(); }},
      // A program with a sound card installs its manager before the world;
      // elsewhere the world hears its sounds without one.
      {"sound",
       [](Installed_World &world) {
         // Filled only when the slot is empty, so a manager the program installed earlier stays in
         // use and Sound() returns null.
         if (Sound_Manager::Instance() == nullptr) {
           world.sound.emplace();
         }
       },
       [](const Installed_World &) { return Sound_Manager::Instance() != nullptr; }},
      {"model services", [](Installed_World &world) { world.Models().Install(); },
       [](const Installed_World &) {
         // Installing the models sets two things, the game sets' services and the reader of
         // extents, and losing either one counts as missing.
         return Game_Set::Get_Services() != nullptr && Animation_Extents::Read != nullptr;
       }},
      {"manifestor services", [](Installed_World &world) { Manifestor_Services::Install(&world.manifestors); },
       [](const Installed_World &) { return Manifestor_Services::Installed() != nullptr; }},
      {"placement checks", [](Installed_World &world) { Placement_Check_Services::Install(&world.placement); },
       [](const Installed_World &) { return Placement_Check_Services::Get() != nullptr; }},
      {"building placement", [](Installed_World &world) { Building_Placement_Services::Install(&world.placement); },
       [](const Installed_World &) { return Building_Placement_Services::Get() != nullptr; }},
      {"association categories", [](Installed_World &world) { Association_Categories::Install(&world.categories); },
       [](const Installed_World &) { return Association_Categories::Is_Installed(); }},
      {"reaction services", [](Installed_World &world) { Reaction_Services::Install(&world.reactions); },
       [](const Installed_World &) { return Reaction_Services::Installed() != nullptr; }},
      {"presentation", [](Installed_World &world) { world.presentation.emplace(); },
       [](const Installed_World &) { return Manifestation_Presentation::Installed() != nullptr; }},
      // A game's world stands in for the sources while it runs, and they
      // answer again when it goes.
      {"finder sources",
       [](Installed_World &world) { world.sources.emplace(&Running_Server_Level, [] { return nullptr; }); },
       [](const Installed_World &world) {
         // Unlike the other tests this one also asks the world itself: sources installed by
         // another object do not count when this world has made none.
         return world.sources.has_value() && Finder_Role_Sources::Installed() != nullptr;
       }},
  };

  return PARTS;
}

// The steps run in the body, when all members are built, so the addresses they hand out belong to
// finished objects. A withoutPart that matches no name in the table leaves nothing out.
Installed_World::Installed_World(const bool highQualityAnimations, const std::string &withoutPart)
    : models(highQualityAnimations, 1) {
  for (const Part &part : Parts()) {
    if (part.name != withoutPart) {
      part.install(*this);
    }
  }
  // Registered last, so that no check sees a half-installed world. It captures this, which is why
  // the world can be neither copied nor moved.
  World_Check::Install([this] { return Missing(); });
}

// Only what is still this world's own is taken out.
Installed_World::~Installed_World() {
  // Goes first: the check calls Missing on this object, which must not happen once its parts are
  // being taken away.
  World_Check::Install(nullptr);
  // The three optional parts go in the reverse of the order in which they were made.
  sources.reset();
  presentation.reset();
  sound.reset();
  // The slot may hold another object's services by now, and those must stay. Ours are cleared
  // because the member dies right after this body.
  if (Reaction_Services::Installed() == &reactions) {
    Reaction_Services::Install(nullptr);
  }
  Association_Categories::Install(nullptr);
  // One placement object fills two slots, which can be replaced separately, so each is compared on
  // its own.
  if (Building_Placement_Services::Get() == &placement) {
    Building_Placement_Services::Install(nullptr);
  }
  if (Placement_Check_Services::Get() == &placement) {
    Placement_Check_Services::Install(nullptr);
  }
  if (Manifestor_Services::Installed() == &manifestors) {
    Manifestor_Services::Install(nullptr);
  }
}

// Tests in installation order and stops at the first failure, so with several parts gone only the
// earliest is named. Nothing is cached: a part taken out later shows at the next call.
std::string Installed_World::Missing() const {
  for (const Part &part : Parts()) {
    if (!part.installed(*this)) {
      return part.name;
    }
  }
  return {};
}
