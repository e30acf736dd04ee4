/*
 * Carries out script actions that change who controls objects, how players stand toward one
 * another, which reactions objects have and which blueprint they are made from. The constructors
 * read their arguments in the order of the script text and clear OK when one cannot be resolved.
 * Transfers and diplomatic changes walk their finder results in Execute, while the other actions
 * supply Act for a single object. The two conversions differ at run time only in Target_For; the
 * shared Act decides whether the swap may happen and performs it.
 */
#include "gameset/Ownership_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "objects/Server_Physical_Object.h"
#include "players/Server_Player.h"

#include <string>
#include <typeinfo>

namespace {

// The object itself when it is a player, else the player that owns it.
Server_Player *Player_Of(Server_Side_Object &object) {
  void *part = nullptr;
  if (object.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    return static_cast<Server_Player *>(part);
  }
  Server_Side_Object *const owner = object.Owner();
  // An owner that is not itself a player gives null; the search goes one step up and no further.
  if (owner != nullptr && owner->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    return static_cast<Server_Player *>(part);
  }
  return nullptr;
}

}  // namespace

Transfer_Control_Blueprint::Transfer_Control_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  // The second finder follows the first in the text, so it is read only after the first has been
  // read successfully.
  if (OK) {
    controllerFinder = Read_Finder(parser);
  }
}

void Transfer_Control_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List controllers = Find_With(controllerFinder, context);
  Server *const server = Server::Instance();
  if (controllers.empty() || server == nullptr) {
    return;
  }
  // Further controllers found are ignored, so the finder's result order decides who receives the
  // objects.
  Server_Side_Object *const controller = controllers.front();
  for (Server_Side_Object *const object : Find(context)) {
    // Objects already under this controller are skipped, so no transfer is registered that would
    // change nothing.
    if (object->Controller() != controller) {
      server->Register_Transfer(object, controller);
    }
  }
}

Change_Diplomatic_Status_Blueprint::Change_Diplomatic_Status_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (OK) {
    secondFinder = Read_Finder(parser);
  }
  if (!OK) {
    return;
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  status = Game_Set::Diplomatic_Statuses.Find(name, true);
  // A negative index means the name is not a known status, and it must not reach Execute, which
  // sends the value as it is.
  if (status < 0) {
    OK = false;
  }
}

void Change_Diplomatic_Status_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List first = Find(context);
  const Server_Finder_Result_List second = Find_With(secondFinder, context);
  for (Server_Side_Object *const a : first) {
    Server_Player *const pa = Player_Of(*a);
    if (pa == nullptr) {
      continue;
    }
    for (Server_Side_Object *const b : second) {
      Server_Player *const pb = Player_Of(*b);
      // One player may be reached through objects in both lists; a status toward oneself is not
      // set.
      if (pb == nullptr || pb == pa) {
        continue;
      }
      // The change is one-way: pb's status toward pa is set, not the reverse. Players are not
      // deduplicated, so two objects of one player in the first list and one of another in the
      // second set the status and send the packet twice.
      pb->Set_Diplomatic_Status(pa, status);
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      // The message is the type byte, then the network id of the other player, then the status;
      // the receiver must read them in this order.
      packet.Write_Bytes(&MESSAGE_STATUS_CHANGED, 1);
      packet.Write_Int32(pa->Network_Id());
      packet.Write_Int32(status);
      pb->Send_Packet(packet);
    }
  }
}

Change_Reaction_Profile_Blueprint::Change_Reaction_Profile_Blueprint(Text_File_Parser &parser) {
  removes = parser.Read_Keyword(CONSUME) == GSK_REMOVE;
  reaction = Reaction_Blueprint::Registry.Find_From_Parser(parser);
  if (reaction == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Change_Reaction_Profile_Blueprint::Act(Server_Side_Object &object) const {
  if (removes) {
    object.Remove_Reaction(reaction);
  } else {
    object.Add_Reaction(reaction);
  }
}

void Conversion_Action_Blueprint::Act(Server_Side_Object &object) const {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    return;
  }
  Server_Manifestation &manifestation = *static_cast<Server_Manifestation *>(part);
  const Manifestor_Blueprint *const current = manifestation.Blueprint();
  if (current == nullptr) {
    return;
  }
  Manifestor_Blueprint *const target = Target_For(*current);
  // The typeid test demands exactly the same dynamic class, so even a target of a derived class is
  // refused.
  if (target == nullptr || target == current || typeid(*target) != typeid(*current)) {
    return;
  }
  // Raised before the swap, so that reactions to it still see the old blueprint; the end event
  // below sees the new one.
  object.Raise_Event(EVENT_ON_CONVERSION_BEGIN, nullptr);
  manifestation.Set_Blueprint(target);
  // The building query serves only as a test. The second query overwrites part, so the cast below
  // gets the physical object and the two queries must stay in this order.
  if (object.Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part) &&
      object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    static_cast<Server_Physical_Object *>(part)->Reset_Animation(true);
  }
  object.Raise_Event(EVENT_ON_CONVERSION_END, nullptr);
}

Direct_Conversion_Blueprint::Direct_Conversion_Blueprint(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // A reference to a blueprint that is not a manifestor casts to null and makes the action
  // invalid, as does the lack of a current game set.
  target = gameSet != nullptr ? dynamic_cast<Manifestor_Blueprint *>(gameSet->Parse_Blueprint_Reference(parser)) : nullptr;
  if (target == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Manifestor_Blueprint *Direct_Conversion_Blueprint::Target_For(const Manifestor_Blueprint &) const { return target; }

Adaptive_Conversion_Blueprint::Adaptive_Conversion_Blueprint(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  typeTag = Game_Set::Type_Tags.Find(name, true);
  if (typeTag < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Manifestor_Blueprint *Adaptive_Conversion_Blueprint::Target_For(const Manifestor_Blueprint &current) const {
  return current.Find_Type_Tag_Blueprint(typeTag);
}
