/*
 * Gives the schedule entries their access to the game world: finding an object's player or marker,
 * testing and placing buildings, and assessing and ordering workers. Assess_Party produces the
 * worker list that Give_Orders consumes, and Found and Give_Orders tell the activity listener what
 * they did. Most failures come back as null or as an answer value for the caller to act on.
 */
#include "ai/Entry_World.h"

#include "ai/AI_Activity.h"
#include "clientserver/Server.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Current_Building_Marker.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Order_Processor.h"
#include "players/Player_Commands.h"
#include "players/Server_Player.h"

#include <optional>

namespace Entry_World {

// Goes from the owner to its network id and looks that up in the server. The result is null
// without an owner or a server, or when the object found is not a Server_Player.
Server_Player *Player_Of(const Server_Side_Object &object) {
  const Server_Side_Object *const owner = object.Owning_Player();
  Server *const server = Server::Instance();
  if (owner == nullptr || server == nullptr) {
    return nullptr;
  }
  return dynamic_cast<Server_Player *>(server->Find_Object(owner->Network_Id()));
}

Server_Building_Marker *Marker_Of(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Building_Marker::SERVER_BUILDING_MARKER_ID, &part)
             ? static_cast<Server_Building_Marker *>(part)
             : nullptr;
}

const Building_Marker_Blueprint *Site_Blueprint(Server_Side_Object &marker) {
  const Server_Building_Marker *const site = Marker_Of(marker);
  return site != nullptr ? dynamic_cast<const Building_Marker_Blueprint *>(site->Blueprint()) : nullptr;
}

bool Fits(const Building_Blueprint *const building, Server_Side_Object &marker, const Server_Player *const player) {
  const Server_Building_Marker *const site = Marker_Of(marker);
  // The null checks come first and count as a refusal, so callers can pass a missing foundation
  // blueprint or player as it is.
  return building != nullptr && site != nullptr && player != nullptr &&
         building->Server_Position_Allowed(site->position, site->heading, player->Network_Id());
}

Server_Side_Object *Found(const Building_Blueprint &building, Server_Side_Object &marker, Server_Player &player,
                          const bool asFoundation) {
  const Server_Building_Marker *const site = Marker_Of(marker);
  if (site == nullptr) {
    return nullptr;
  }
  // The optional lets the scope start under a condition and still last through
  // Create_Owned_Object; a plain local inside the if would end at its closing brace, before the
  // object is made.
  std::optional<Current_Building_Marker::Scope> joining;
  if (asFoundation) {
    joining.emplace(marker);
  }
  // The player makes objects of the game set's blueprints, which it does
  // not change.
  Server_Side_Object *const made = player.Create_Owned_Object(const_cast<Building_Blueprint *>(&building),
                                                              site->position, {site->pitch, site->heading});
  // Ends the scope before the event is raised, so whatever handles the event runs outside it.
  joining.reset();
  if (made != nullptr) {
    made->Raise_Event(Player_Commands::EVENT_ON_STAMPDOWN, nullptr);
    Report_Founded(*made);
  }
  return made;
}

// One worker's IMPOSSIBLE or WAIT decides for the whole party. With the answers AVAILABLE,
// AVAILABLE, WAIT, two workers are accepted, then the list is cleared and WAIT returned; a fourth
// would not be asked. An answer outside the named cases drops just that worker.
Party_Answer Assess_Party(Server_Side_Object &marker, Server_Side_Object *const foundation,
                          std::vector<Worker> &accepted) {
  accepted.clear();
  const Building_Marker_Blueprint *const site = Site_Blueprint(marker);
  const Object_Finder_Blueprint *const party = site != nullptr ? site->Get_Construction_Party() : nullptr;
  Server_Finder_Result_List found;
  if (party == nullptr || !party->Find_Server(marker, found)) {
    return Party_Answer::NONE_FOUND;
  }
  for (Server_Side_Object *const object : found) {
    Server_Order_Processor *const queue = Queue_Of(*object);
    if (queue == nullptr) {
      continue;
    }
    // Starts anew for each worker, and its value after the evaluation is stored with the queue for
    // Give_Orders to issue the order in.
    int32_t mode = Order_Processor::MODE_REPLACE;
    switch (queue->Evaluate_Order(site->Get_Construction_Order(), mode, foundation, nullptr, false)) {
      case ORDER_IMPOSSIBLE:
        accepted.clear();
        return Party_Answer::IMPOSSIBLE;
      case ORDER_WAIT:
        accepted.clear();
        return Party_Answer::WAIT;
      case ORDER_WARNING:
      case ORDER_AVAILABLE:
        accepted.push_back({queue, mode});
        break;
      default:
        break;
    }
  }
  return Party_Answer::ASSESSED;
}

std::vector<Server_Order *> Give_Orders(const std::vector<Worker> &workers, const Order_Blueprint &order,
                                        Server_Side_Object *const target) {
  std::vector<Server_Order *> made;
  for (const Worker &worker : workers) {
    // A worker whose queue gives no order is left out, so the result can be shorter than the
    // worker list, or empty.
    if (Server_Order *const given = worker.queue->Issue_Order_On(&order, worker.mode, target)) {
      made.push_back(given);
      Report_Order(*worker.queue, order, target);
    }
  }
  return made;
}

Server_Order_Processor *Queue_Of(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)
             ? static_cast<Server_Order_Processor *>(part)
             : nullptr;
}

void Destroy(Server_Side_Object &object) {
  if (Server *const server = Server::Instance()) {
    // Registers the object for destruction with the server instead of deleting it here; without a
    // server nothing happens.
    server->Register_Destruction(&object);
  }
}

void Report_Order(const Server_Side_Object &worker, const Order_Blueprint &order, const Server_Side_Object *target) {
  AI_Activity_Listener *const listener = AI_Activity::Listener();
  // The listener is checked first, so the player lookup is skipped when nobody listens.
  const Server_Player *const player = listener != nullptr ? Player_Of(worker) : nullptr;
  if (player != nullptr) {
    listener->Order_Given(*player, worker, order, target);
  }
}

void Report_Founded(const Server_Side_Object &object) {
  AI_Activity_Listener *const listener = AI_Activity::Listener();
  const Server_Player *const player = listener != nullptr ? Player_Of(object) : nullptr;
  if (player != nullptr) {
    listener->Founded(*player, object);
  }
}

void Report_Trained(const Server_Side_Object &character) {
  AI_Activity_Listener *const listener = AI_Activity::Listener();
  const Server_Player *const player = listener != nullptr ? Player_Of(character) : nullptr;
  if (player != nullptr) {
    listener->Trained(*player, character);
  }
}

}  // namespace Entry_World
