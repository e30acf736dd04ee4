/*
 * Creates, re-forms, disbands and leaves formations, and runs named object creations for found
 * objects. A formation is reached as the controller of its member, through Formation_Of, and its
 * own methods through Formation_Part once the interface has been checked. A new shape is only set
 * as a pending type, and only after Stop_Formation has confirmed that the walk has ended. New
 * formations are made by the owning player.
 */
#include "behaviour/Formation_Action_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Object_Creation_Blueprint.h"
#include "gameset/Object_Places.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Server_Movable.h"
#include "players/Server_Formation.h"
#include "players/Server_Player.h"

#include <vector>

namespace {

// The formation the object is a member of; null when its controller is no
// formation.
Server_Side_Object *Formation_Of(const Server_Side_Object &character) {
  Server_Side_Object *const controller = character.Controller();
  return controller != nullptr && Answers(*controller, Server_Side_Object::SERVER_FORMATION_ID) ? controller : nullptr;
}

// Stops the formation's walk; true when it then has no instructor and no
// path search under way, so that it may take a new shape. A formation held
// inside its own call keeps walking.
bool Stop_Formation(Server_Side_Object &formation) {
  void *part = nullptr;
  if (!formation.Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
    // An object that cannot move has no walk to stop, so it may change shape at once.
    return true;
  }
  auto &movable = *static_cast<Server_Movable *>(part);
  movable.Stop();
  return movable.Instructor() == nullptr && !movable.Request_Pending();
}

// Only called on an object that answers the formation interface.
Server_Formation &Formation_Part(Server_Side_Object &formation) {
  return *static_cast<Server_Formation *>(Part_Of(formation, Server_Side_Object::SERVER_FORMATION_ID));
}

void Cancel_All_Orders_Of(Server_Side_Object &object) {
  void *part = nullptr;
  if (object.Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
    static_cast<Server_Order_Processor *>(part)->Cancel_All_Orders();
  }
}

}  // namespace

Create_Formation_Blueprint::Create_Formation_Blueprint(Text_File_Parser &parser) {
  const Command_Blueprint *const command = Command_Blueprint::Registry.Find_From_Parser(parser);
  if (command == nullptr) {
    OK = false;
    return;
  }
  // Only the formation type is kept; the command is not needed after loading.
  formationType = command->Get_Formation_Type();
  Read_Own_Finder(parser);
}

void Create_Formation_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  bool allInOne = true;
  Server_Side_Object *common = nullptr;
  std::vector<Server_Side_Object *> characters;
  for (Server_Side_Object *const object : found) {
    if (Answers(*object, Server_Side_Object::SERVER_CHARACTER_ID)) {
      characters.push_back(object);
      Server_Side_Object *const formation = Formation_Of(*object);
      // The first formation met becomes the common one. A character without a formation clears
      // allInOne for good: none, F, F fails at the first, and F, F, G fails at the third.
      if (common == nullptr) {
        common = formation;
        allInOne = allInOne && formation != nullptr;
      } else if (formation != common) {
        allInOne = false;
      }
    } else if (Answers(*object, Server_Side_Object::SERVER_FORMATION_ID) && Stop_Formation(*object)) {
      Formation_Part(*object).Set_Pending_Type(formationType);
    }
  }
  if (characters.empty()) {
    return;
  }
  // With at least one character, allInOne still being true means common is not null, so it can be
  // dereferenced.
  if (allInOne) {
    if (Stop_Formation(*common)) {
      Formation_Part(*common).Set_Pending_Type(formationType);
    }
    return;
  }
  // The count covers everything found, not just characters: six characters and two formations
  // reach the eight.
  if (found.size() < FORMATION_SIZE) {
    return;
  }
  Server_Player *player = nullptr;
  for (Server_Side_Object *const character : characters) {
    // The first character owned by a player decides who gets the new formation, even if later ones
    // have other owners.
    if ((player = dynamic_cast<Server_Player *>(character->Owner())) != nullptr) {
      break;
    }
  }
  if (player == nullptr) {
    return;
  }
  // Orders are cancelled only once all checks have passed, so a refused request leaves the
  // characters' orders as they were.
  for (Server_Side_Object *const character : characters) {
    Cancel_All_Orders_Of(*character);
  }
  player->Create_Formation(characters, formationType, player);
}

void Disband_Formation_Blueprint::Act(Server_Side_Object &object) const {
  if (!Answers(object, Server_Side_Object::SERVER_FORMATION_ID)) {
    return;
  }
  // The event comes before the disbanding, while the formation still has its members.
  object.Raise_Event(EVENT_ON_FORMATION_DISBAND, nullptr);
  Formation_Part(object).Disband();
}

void Leave_Formation_Blueprint::Act(Server_Side_Object &object) const {
  if (!Answers(object, Server_Side_Object::SERVER_CHARACTER_ID)) {
    return;
  }
  if (Server_Side_Object *const formation = Formation_Of(object)) {
    Formation_Part(*formation).Release_Unit(&object);
  }
}

Create_Object_Via_Blueprint::Create_Object_Via_Blueprint(Text_File_Parser &parser)
    : creation(Object_Creation_Blueprint::Registry.Find_From_Parser(parser)) {
  if (creation == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Create_Object_Via_Blueprint::Execute(Server_Side_Object *const context) {
  // The finder runs once, before the first object is created.
  for (Server_Side_Object *const object : Find(context)) {
    creation->Create_Objects(*object);
  }
}
