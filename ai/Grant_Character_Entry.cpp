/*
 * Creates a character at a building and reports it as trained. Each tick runs the character type's
 * own selector over the settlement, takes the first object found, works out where that building
 * lets units out, and asks the building's player to create the character there. Missing set-up
 * ends the entry as impossible, while an empty search or a refused creation is tried again later.
 * The character made is held until Cancel or until its reference is released.
 */
#include "ai/Grant_Character_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Entry_World.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "objects/Server_Building.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "terrain/Landscape.h"

namespace {

// Where the building lets its units out, on the ground: the point that
// SPAWN_TILE_POSITION names, or the building's own place without one.
Vec3<float> Spawn_Position(Server_Building &building) {
  Vec2<float> point{};
  // A point of exactly (0, 0) is treated as no point at all, so the building's own position is
  // used instead.
  if (!Finder_Role_Sources::Current().Spawn_Point(building, point) || (point.x == 0.0f && point.y == 0.0f)) {
    return building.position;
  }
  const Landscape *const landscape = Landscape::Current();
  // The ground point's y becomes the world's z, and the height goes in between: point (12, 30) on
  // ground of height 5 gives (12, 5, 30). Without a landscape the height is 0.
  return {point.x, landscape != nullptr ? landscape->Height_At(false, point.x, point.y) : 0.0f, point.y};
}

}  // namespace

Grant_Character_Entry::~Grant_Character_Entry() { Cancel(); }

bool Grant_Character_Entry::Init(const Character_Blueprint &value, Schedule *const owner) {
  characterType = &value;
  Set_Schedule(owner);
  return true;
}

int32_t Grant_Character_Entry::Tick(Server_Settlement &settlement) {
  const Object_Finder_Blueprint *const selector =
      characterType != nullptr ? characterType->Get_Spawn_Location_Selector() : nullptr;
  if (selector == nullptr) {
    return TICK_IMPOSSIBLE;
  }
  Server_Finder_Result_List found;
  if (!selector->Find_Server(settlement, found)) {
    // Unlike a missing selector, an empty search waits, since a suitable building may turn up
    // later.
    return TICK_WAITING;
  }
  void *part = nullptr;
  // Only the first result counts. If it is no building the entry is impossible, even when a later
  // result is one. This relies on a successful search leaving at least one object in the list.
  if (!found.front()->Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part)) {
    return TICK_IMPOSSIBLE;
  }
  Server_Building &building = *static_cast<Server_Building *>(part);
  // The owner is taken from the building found, not from the settlement being ticked.
  Server_Player *const player = Entry_World::Player_Of(building);
  // The game set's blueprint is not changed by making a character of it.
  Server_Side_Object *const made =
      player != nullptr ? player->Try_Create_Owned_Object(const_cast<Character_Blueprint *>(characterType),
                                                          Spawn_Position(building), {building.pitch, building.heading})
                        : nullptr;
  // A character that cannot stand there now may later, when the way out
  // has cleared.
  if (made == nullptr) {
    return TICK_WAITING;
  }
  // Reached only with a character in hand, so a waiting tick leaves the held reference as it was.
  Hold(character, made);
  Entry_World::Report_Trained(*made);
  return TICK_FINISHED;
}

void Grant_Character_Entry::Cancel() { Let_Go(character); }

bool Grant_Character_Entry::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  return Let_Go_If_Held(character, target, reason) || Report_Unknown_Safe_Reference(reason);
}

bool Grant_Character_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Grant_Character_Entry *>(&other);
  // Entries for the same character blueprint are alike, whichever character each has already made.
  return like != nullptr && like->characterType == characterType;
}

bool Grant_Character_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::GRANT_CHARACTER,
                              characterType != nullptr ? characterType->Get_Name() : "", LINE_END);
  writer.Indent();
  if (character != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::CHARACTER_GRANTED, NO_LINE_END);
    writer.Write_Int(character->Network_Id(), LINE_END);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_GRANT_CHARACTER, LINE_END);
  return true;
}

bool Grant_Character_Entry::Load(Text_File_Parser &parser) {
  // The character type comes before the block, as Save writes it. The granted character is
  // optional, and a block that never ends gives false.
  characterType = Character_Blueprint::Registry.Find_From_Parser(parser);
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::CHARACTER_GRANTED:
        Hold(character, Read_Object(parser));
        break;
      default:
        break;
    }
  }
  return false;
}
