/*
 * Builds, looks up and tears down the one current game set. Load_Or_Reuse drops the old set,
 * constructs a new one with its preset names, adds the built-in terrain and events, and then loads
 * the files. The name registries are static, filled by the constructor and emptied by the
 * destructor, so two sets must not overlap. While the set lives, blueprints are found by their id
 * in its vector or by kind word through the registry of their kind. Animations and chat sounds
 * obtained through the services are given back when the set is destroyed.
 */
#include "gameset/Game_Set.h"

#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Blueprint.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Folder_Listing_Cache.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"

namespace {

// Add_Builtins adds these to every new game set in this order, before its files are loaded.
const char *const BUILT_IN_GAME_EVENTS[] = {
    "On Destruction",         "On Termination",         "On Conversion Begin",
    "On Conversion End",      "On Collision",           "On Share Tile",
    "On Seeing Object",       "On Stop Seeing Object",  "On First Seen",
    "On Not Seen Anymore",    "On Enter Zone",          "On Exit Zone",
    "On Object Enters",       "On Object Exits",        "On Idle",
    "On Busy",                "On Last Player Standing", "On All Players Terminated",
    "On Level Start",         "On Stampdown",           "On Spawn",
    "On Last Subordinate Released", "On Control Transferred", "On Formation Form Up",
    "On Formation Disband",   "On Form Up Failed",
};

// The name registries that the game set's constructor fills and its
// destructor empties, in that order.
Name_Registry *const NAME_REGISTRIES[] = {
    &Game_Set::Animation_Tags,  &Game_Set::Appearance_Tags,  &Game_Set::Type_Tags,
    &Game_Set::Value_Tags,      &Game_Set::Sound_Tags,       &Game_Set::Music_Tags,
    &Game_Set::Indicator_Tags,  &Game_Set::Special_Effect_Tags, &Game_Set::Task_Categories,
    &Game_Set::Order_Categories, &Game_Set::Game_Events,     &Game_Set::Defined_Value_Names,
    &Game_Set::Diplomatic_Statuses, &Game_Set::Attachment_Point_Types,
};

}  // namespace

const std::string &Game_Set::Get_Root_Folder() {
  // The trailing backslash is needed, because callers append folder and file names directly, as
  // the constructor does with "Textures\".
  static const std::string rootFolder = "Quellvane Game Set\\";
  return rootFolder;
}

bool Game_Set::Load_Or_Reuse(const std::string &rootPath) {
  // The paths are compared as exact text, so another spelling of the same file causes a full
  // reload. On a match the files are not read again.
  if (current != nullptr && current->Get_Root_File_Path() == rootPath) {
    return true;
  }
  // The old set has to go before the new one is constructed. Its destructor clears the static name
  // registries and would otherwise wipe the names the new constructor had just added.
  Unload();
  loadError.clear();
  // The pointer is set before anything is loaded, because parsing code reaches the set through it:
  // a formation, for example, hands its banner to the current game set.
  current = new Game_Set();
  current->Add_Builtins();
  if (current->Load(rootPath)) {
    return true;
  }
  // A set that failed to load is not kept, so current is null afterwards and the next call starts
  // afresh, even for the same path. Unload leaves loadError as it is.
  Unload();
  return false;
}

void Game_Set::Unload() {
  // Blueprints unregister from the current game set while it is deleted,
  // so the pointer is cleared only afterwards.
  delete current;
  current = nullptr;
}

Game_Set::Game_Set()
    : texturesFolder(Get_Root_Folder() + "Textures\\"),
      soundsFolder(Get_Root_Folder() + "Sounds\\"),
      musicFolder(Get_Root_Folder() + "Sounds\\") {
  OK = false;
  globalSoundMap.Set_Global(true);
  Add_Preset_Names();
  // This path is static and outlives a game set, so it is cleared here to keep the previous set's
  // level from carrying over.
  CGameTextWindowBlueprint::Restart_Level_Path.clear();
}

// Runs in the constructor, before any file is read, so the names from the files are added after
// these.
void Game_Set::Add_Preset_Names() {
  Animation_Tags.Add("Default");
  Animation_Tags.Add("Idle");
  Appearance_Tags.Add("Default");
  for (const char *name : {"On_Click", "Selected", "Move", "Death", "On_Idle", "Building Destroyed", "On Creation"}) {
    Sound_Tags.Add(name);
  }
  spawningOrderReasonId = Safe_Reference_Reason_Table::Register("Spawning Order set by building");
  Add_Task_Category("Unspecified");
  Add_Task_Category("Any");
  Order_Categories.Add("Unspecified");
  Order_Categories.Add("Any");
  Indicator_Tags.Add("Default");
  // Every game set starts from the same ladder. The default status is the
  // run's, not the game set's: it stays as the last game set that named one
  // left it.
  Diplomatic_Statuses.Add("Default");
}

void Game_Set::Add_Builtins() {
  // Every game set numbers its terrain bits afresh: the built-in terrain has
  // the first bit and so does the first terrain of the files.
  Terrain_Blueprint::Reset_Mask_Counter();
  Terrain_Blueprint *const terrain = new Terrain_Blueprint(std::string("Default"));
  // Once added, the terrain belongs to the registry and also gets a texture group of its own name.
  // A refused terrain is still owned here and has to be deleted.
  if (Terrain_Blueprint::Registry.Add_With_Name(terrain)) {
    Terrain_Blueprint::Register_Texture_Group("Default", *terrain);
  } else {
    delete terrain;
  }
  Terrain_Blueprint::Reset_Mask_Counter();
  for (const char *name : BUILT_IN_GAME_EVENTS) {
    Add_Game_Event(name);
  }
}

Game_Set::~Game_Set() {
  for (Name_Registry *registry : NAME_REGISTRIES) {
    registry->Clear();
  }
  Alias_Registry::Clear();
  Associate_Category_Registry::Clear();
  // Formations still hold plain pointers to their banners after this, so a blueprint's destructor
  // must not use an animation it got from the game set.
  Release_Animations();
  // This has to happen in the destructor's body, while the blueprints vector still exists, because
  // blueprints clear their slots in it as they are deleted.
  Destroy_Blueprints();
  End_Progress();
  valueTagInterpretations.clear();
  Well_Known_Blueprints::Clear();
  // Without services there is nothing to give the sounds back to, and the entries simply go with
  // the set.
  if (services != nullptr) {
    for (const auto &entry : chatKeywords) {
      services->Release_Sound(entry.second);
    }
  }
}

void Game_Set::Release_Animations() {
  if (services == nullptr) {
    return;
  }
  if (defaultAnimation != nullptr) {
    services->Release_Animation(defaultAnimation);
    defaultAnimation = nullptr;
  }
  for (const auto &entry : globalSpecialEffects) {
    services->Release_Animation(entry.second);
  }
  // Emptied after the release, so that a second call cannot give the same animations back twice.
  globalSpecialEffects.clear();
  for (const auto &entry : indicatorAnimations) {
    services->Release_Animation(entry.second);
  }
  indicatorAnimations.clear();
}

void Game_Set::Destroy_Blueprints() {
  // Deletion goes through the table of kinds. The blueprints vector only points at the blueprints
  // and deletes none of them.
  for (const Blueprint_Kind &kind : Blueprint_Kinds()) {
    kind.destroyAll();
  }
}

// The id is the blueprint's index in the vector: with five slots in use, the next blueprint gets
// 5. Slots are not reused, even after their blueprint has gone.
int32_t Game_Set::Register_Blueprint(Blueprint *blueprint) {
  blueprints.push_back(blueprint);
  return Get_Blueprint_Count() - 1;
}

void Game_Set::Unregister_Blueprint(const Blueprint *blueprint) {
  const int32_t id = blueprint->Get_Id();
  // The slot is cleared only if it holds this very blueprint, so one whose id is unset or belongs
  // to another set cannot knock out a stranger. It is set to null rather than erased, which keeps
  // later ids valid: after removing id 3 of five, id 4 still finds its blueprint and the count
  // stays 5.
  if (id >= 0 && id < Get_Blueprint_Count() && blueprints[static_cast<size_t>(id)] == blueprint) {
    blueprints[static_cast<size_t>(id)] = nullptr;
  }
}

// Null means either an id out of range or a blueprint that has been unregistered, so callers have
// to check even an id that was once good.
Blueprint *Game_Set::Get_Blueprint(const int32_t id) const {
  if (id < 0 || id >= Get_Blueprint_Count()) {
    return nullptr;
  }
  return blueprints[static_cast<size_t>(id)];
}

Client_Side_Object *Game_Set::Create_Client_Manifestation(const int32_t blueprintId, const uint32_t networkId) const {
  // The cast passes null through, so an unknown id, an emptied slot and a blueprint that is no
  // manifestor all end in a null result.
  Manifestor_Blueprint *const manifestor = dynamic_cast<Manifestor_Blueprint *>(Get_Blueprint(blueprintId));
  return manifestor == nullptr ? nullptr : manifestor->Create_Client_Object(networkId);
}

namespace {

// The saved-object table's kind words, which a reference may use when the
// caller's parser has that table first.
enum Saved_Object_Kind_Word : int32_t {
  // These numbers are case labels beside the GSK words in Parse_Blueprint_Reference, so none may
  // equal a GSK word used there.
  SAVED_MISSILE = 19000,
  SAVED_CHARACTER = 19001,
  SAVED_BUILDING = 19002,
  SAVED_PROP = 19003,
  SAVED_CONTAINER = 19004,
  SAVED_FORMATION = 19005,
  SAVED_MARKER = 19006,
  SAVED_CITY = 19007,
  SAVED_BUILDING_MARKER = 19008,
  SAVED_TOWN = 19009,
  SAVED_ARMY = 19010,
};

}  // namespace

// A reference is a kind word followed by whatever the registry of that kind reads. The kind word
// is consumed even when it is unknown, so after a null result the caller cannot read it again.
Blueprint *Game_Set::Parse_Blueprint_Reference(Text_File_Parser &parser) const {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_BUILDING:
    case SAVED_BUILDING:
      return Building_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_CHARACTER:
    case SAVED_CHARACTER:
      return Character_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_MISSILE:
    case SAVED_MISSILE:
      return Missile_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_CONTAINER:
    case SAVED_CONTAINER:
      return Container_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_PROP:
    case SAVED_PROP:
      return Prop_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_FORMATION:
    case SAVED_FORMATION:
      return Formation_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_MARKER:
    case SAVED_MARKER:
      return Marker_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_CITY:
    case SAVED_CITY:
      return City_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_BUILDING_MARKER:
    case SAVED_BUILDING_MARKER:
      return Building_Marker_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_TOWN:
    case SAVED_TOWN:
      return Town_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_ARMY:
    case SAVED_ARMY:
      return Army_Blueprint::Registry.Find_From_Parser(parser);
    // From here on the kinds have no saved-object word and are recognised by their game-set word
    // alone.
    case GSK_PLAYER:
      return Player_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_LEVEL:
      return Level_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_PACKAGE_RECEIPT_TRIGGER:
      return Package_Receipt_Trigger_Blueprint::Registry.Find_From_Parser(parser);
    case GSK_REACTION:
      return Reaction_Blueprint::Registry.Find_From_Parser(parser);
    default:
      return nullptr;
  }
}

const std::string &Game_Set::Get_Root_File_Path() const {
  static const std::string none;
  // The root file has to stay first in files, since Load_Or_Reuse compares this path to decide
  // whether to reload. The static empty string gives the returned reference something lasting to
  // refer to when there are no files.
  return files.empty() ? none : files.front()->path;
}

const std::string &Game_Set::Get_Current_Folder() const {
  static const std::string none;
  // The folder is that of the file in currentFile, and empty when there is none.
  return currentFile == nullptr ? none : currentFile->folder;
}

bool Game_Set::Apply_Object_Scale(Vec3<float> &vector) const {
  // Without a declared scale the vector is left untouched and the caller is told so. With a scale
  // of (2, 1, 2), the vector (3, 4, 5) becomes (6, 4, 10).
  if (!scaleDeclared) {
    return false;
  }
  vector.x *= objectScale.x;
  vector.y *= objectScale.y;
  vector.z *= objectScale.z;
  return true;
}
