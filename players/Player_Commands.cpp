/*
 * Carries out a player's command messages on the server. The handlers read their packet, keep only
 * the listed objects the player owns, and then give orders, place buildings or group units. In the
 * handlers written out here, false means that the message could not be read; one that reads well
 * but cannot be carried out still gives true. Issue_Command hands a group's move to
 * Pending_Group_Moves, to be turned into orders later by Give_Group_Orders, and serves other
 * orders object by object through Issue_To; both paths end in Give_Order.
 */
#include "players/Player_Commands.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Package.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Request_Policy.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Package_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Server_Building.h"
#include "objects/Server_Order_Processor.h"
#include "objects/Wall.h"
#include "orders/Group_Move.h"
#include "orders/Order_Processor.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "players/Pending_Group_Moves.h"
#include "players/Player_Messages.h"
#include "players/Server_Army.h"
#include "players/Server_Formation.h"
#include "players/Server_Player.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <memory>

namespace {

using Command_Messages = Player_Messages;

// Must name the same types as Handle serves. A type added here without a case there would be read
// as default order parameters.
constexpr uint8_t COMMANDS_HANDLED[] = {
    Command_Messages::BUILD_WALL,
    Command_Messages::ISSUE_COMMAND,
    Command_Messages::FORM_FORMATIONS,
    Command_Messages::STAMP_BUILDING,
    Command_Messages::PLACE_BUILDING,
    Command_Messages::MAKE_ARMY,
    Command_Messages::CANCEL_ORDERS_OF_KIND,
    Command_Messages::CANCEL_SPAWN_ORDERS,
    Command_Messages::SET_DEFAULT_ORDER_PARAMETERS,
};

// The query hands out the part's address as void, so Part has to be the class that interfaceId
// stands for. A wrong pair still compiles and gives a bad pointer.
template <typename Part>
Part *Commands_Part_Of(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

Server_Order_Processor *Processor_Of(Server_Side_Object &object) {
  return Commands_Part_Of<Server_Order_Processor>(object, Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID);
}

bool Commands_Is_Kind(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part);
}

uint8_t Read_Byte(Network_Packet &packet) {
  // Starts at zero, so that the result is defined even if the read does not fill it.
  uint8_t value = 0;
  packet.Read_Bytes(&value, 1);
  return value;
}

// A character whose blueprint does not offer the command may stand in its
// default attack for it.
const Command_Blueprint *Default_Attack_Instead(Server_Side_Object &object, const Command_Blueprint *command) {
  if (!Commands_Is_Kind(object, Server_Side_Object::SERVER_CHARACTER_ID)) {
    return nullptr;
  }
  void *part = nullptr;
  if (!object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    return nullptr;
  }
  const auto *const blueprint =
      dynamic_cast<const Character_Blueprint *>(static_cast<Server_Manifestation *>(part)->Blueprint());
  if (blueprint == nullptr || blueprint->Offers_Command(command)) {
    return nullptr;
  }
  return blueprint->Get_Default_Attack_Command();
}

}  // namespace

bool Player_Commands::Handles(const uint8_t type) {
  return std::find(std::begin(COMMANDS_HANDLED), std::end(COMMANDS_HANDLED), type) != std::end(COMMANDS_HANDLED);
}

// Call it only with a type that Handles accepts, since the default branch does not test what it
// gets.
bool Player_Commands::Handle(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case Command_Messages::BUILD_WALL:
      return Build_Wall(packet);
    case Command_Messages::ISSUE_COMMAND:
      return Issue_Command(packet);
    case Command_Messages::FORM_FORMATIONS:
      return Form_Formations(packet);
    case Command_Messages::STAMP_BUILDING:
      return Stamp_Building(packet);
    case Command_Messages::PLACE_BUILDING:
      return Place_Building(packet);
    case Command_Messages::MAKE_ARMY:
      return Make_Army(packet);
    case Command_Messages::CANCEL_ORDERS_OF_KIND:
      return Cancel_Orders_Of_Kind(packet);
    case Command_Messages::CANCEL_SPAWN_ORDERS:
      return Cancel_Spawn_Orders(packet);
    default:
      return Set_Default_Order_Parameters(packet);
  }
}

// Keeps the order of first mention, so the front of the result is the first owned object in the
// list. False is only for a list that cannot be read; foreign and unknown ids are dropped, and
// callers must expect a shorter or even empty result.
bool Player_Commands::Read_Own_Objects(Network_Packet &packet, std::vector<Server_Side_Object *> &objects) const {
  std::vector<int32_t> ids;
  if (!Player_Messages::Read_Id_List(packet, ids)) {
    return false;
  }
  objects.clear();
  const Server *const server = Server::Instance();
  // Each object once: a list that names one again and again would give it
  // as many orders, and a group move as many members to plan. What is left
  // is what the player can select, its own objects, however long the list.
  std::unordered_set<int32_t> listed;
  size_t repeated = 0;
  for (const int32_t id : ids) {
    // For the ids 7, 7 and 9, where 7 is the player's and 9 is not, listed ends with two ids,
    // repeated with 1 and objects with one entry. The first trace then says 1 of 3, the second 1
    // of 2.
    if (!listed.insert(id).second) {
      ++repeated;
      continue;
    }
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    if (object != nullptr && object->Owning_Player() == &player) {
      objects.push_back(object);
    }
  }
  if (repeated > 0) {
    Diagnostic_Trace("Command of network id %d: %zu of %zu listed ids name an object listed before; each is taken once\n",
                     player.Network_Id(), repeated, ids.size());
  }
  if (objects.size() != listed.size()) {
    Diagnostic_Trace("Command of network id %d: %zu of %zu listed objects are not its own or do not exist\n",
                     player.Network_Id(), listed.size() - objects.size(), listed.size());
  }
  return true;
}

bool Player_Commands::Build_Wall(Network_Packet &packet) { return player.Wall_Layout().Handle_Build_Request(packet); }

// The reads follow the packet's layout, so their order must not change. Nothing takes effect until
// the whole message, the id list at its end included, has been read without error.
bool Player_Commands::Issue_Command(Network_Packet &packet) {
  Issue issue;
  issue.mode = packet.Read_Int32();
  issue.useDefaultAttack = Read_Byte(packet) != 0;
  issue.skipDuplicateMove = Read_Byte(packet) != 0;
  // The cap limits how often Issue_To gives the order to each object; a count of zero or less
  // passes and gives none.
  issue.repeat = std::min(packet.Read_Int32(), MAX_REPEAT);
  const uint8_t interfaceState = Read_Byte(packet);
  issue.parameters.Read_Packet(packet, true);
  const int32_t commandId = packet.Read_Int32();
  std::vector<Server_Side_Object *> objects;
  if (packet.Has_Error() || !Read_Own_Objects(packet, objects)) {
    return false;
  }
  // Taken over once the packet is read, even when the command is unknown or no object is left.
  player.Set_Interface_State(interfaceState);
  issue.command = Command_Blueprint::Registry.Find_By_Id(commandId);
  if (issue.command == nullptr || objects.empty()) {
    return true;
  }
  std::vector<int32_t> ids;
  for (const Server_Side_Object *const object : objects) {
    ids.push_back(object->Network_Id());
  }
  // Has to come before Group_Move, which adds a pending move: told afterwards, the notice would
  // meet the very move this command has just added.
  Pending_Group_Moves::Instance().Command_Given(player.Network_Id(), ids, issue.mode == MODE_APPEND);
  const Order_Blueprint *const order = issue.parameters.orderBlueprint;
  // Two or more objects get spots of their own; a single one moves through Issue_To like any other
  // order. The group's path does not look at the default attack flag.
  if (objects.size() > 1 && order != nullptr && order->Get_Class_Type() == ORDER_CLASS_MOVE) {
    Group_Move(issue, objects);
    return true;
  }
  // False means that the repair is dropped, not that the message was bad, hence the true given
  // back.
  if (!Repair_Walls_As_Walls(issue, *objects.front())) {
    return true;
  }
  size_t full = 0;
  for (Server_Side_Object *const object : objects) {
    // Issue_To gives false for a full queue and for nothing else, so this counts objects and not
    // refused orders.
    full += Issue_To(issue, *object) ? 0 : 1;
  }
  Trace_Full_Queues(player.Network_Id(), full);
  return true;
}

void Player_Commands::Trace_Full_Queues(const int32_t playerId, const size_t full) {
  if (full > 0) {
    Diagnostic_Trace("Command of network id %d: %zu objects' order queues hold the most orders they take (%zu); "
                     "the orders past it are refused\n",
                     playerId, full, Order_Processor::MOST_ORDERS);
  }
}

// A plain repair aimed at a piece of wall becomes the wall repair for
// every listed object, which mends the wall's pieces as one; a repair
// whose target cannot be told is dropped for all of them.
bool Player_Commands::Repair_Walls_As_Walls(Issue &issue, Server_Side_Object &first) {
  const Order_Blueprint *const order = issue.parameters.orderBlueprint;
  // A plain repair is told by its class and its exact name together, and only while the message
  // names no object. Any other order passes unchanged.
  if (issue.parameters.serverObject != nullptr || order == nullptr || order->Get_Class_Type() != ORDER_CLASS_REPAIR ||
      order->Get_Name() != "Repair" || order->Get_Task(0) == nullptr) {
    return true;
  }
  // With no object in the message, the target comes from the order's first task, worked out for
  // the first listed object alone; the outcome then holds for the whole list.
  Server_Side_Object *const target = order->Get_Task(0)->Find_Target_Server(first);
  auto *const manifestation =
      target != nullptr ? Commands_Part_Of<Server_Manifestation>(*target, Server_Manifestation::SERVER_MANIFESTATION_ID)
                        : nullptr;
  if (manifestation == nullptr) {
    return false;
  }
  if (!Wall::Is_Wall_Section(dynamic_cast<const Building_Blueprint *>(manifestation->Blueprint()))) {
    return true;
  }
  if (Well_Known_Blueprints::Repair_Wall_Order == nullptr) {
    return false;
  }
  // Only the order is exchanged. The issue keeps its command, so the sequences that run are still
  // those of the command the player gave.
  issue.parameters.orderBlueprint = Well_Known_Blueprints::Repair_Wall_Order;
  return true;
}

// Every member walks to a spot of its own around the destination; one
// order each, whatever the repeat count. A large group's spots take some
// ticks to plan, and its members are given their orders when they are known.
void Player_Commands::Group_Move(const Issue &issue, const std::vector<Server_Side_Object *> &objects) {
  // The members are listed by network id and not by pointer, because they may be gone or have
  // changed hands by the time the orders are given; Give_Group_Orders looks each one up again.
  auto move = std::make_unique<Pending_Group_Move>();
  move->playerId = player.Network_Id();
  move->mode = issue.mode;
  move->skipDuplicateMove = issue.skipDuplicateMove;
  move->parameters = issue.parameters;
  move->command = issue.command;
  std::vector<Server_Movable *> movables;
  for (Server_Side_Object *const object : objects) {
    move->objectIds.push_back(object->Network_Id());
    Server_Movable *const movable = Commands_Part_Of<Server_Movable>(*object, Server_Movable::SERVER_MOVABLE_ID);
    // Runs parallel to objectIds and holds each object's index among the movables, or -1. For
    // three objects of which the second cannot move it reads 0, -1, 1, so the third object takes
    // the plan's second spot.
    move->planned.push_back(movable != nullptr ? static_cast<int32_t>(movables.size()) : -1);
    if (movable != nullptr) {
      movables.push_back(movable);
    }
  }
  // (0, 0) is no point at all: spots around it would send the group to the
  // map's corner instead of leaving the order without a destination.
  const Vec2<float> &target = issue.parameters.destination;
  // One coordinate other than zero is enough: (0, 5) is a real destination. Without a plan the
  // members are later given the parameters' destination unchanged.
  if (target.x != 0.0f || target.y != 0.0f) {
    move->plan = std::make_unique<Group_Move_Plan>(movables, target);
  }
  Pending_Group_Moves::Instance().Add(std::move(move));
}

// The command's sequences run for every member in any mode, the second
// only once its order was taken.
void Player_Commands::Give_Group_Orders(const Pending_Group_Move &move) {
  Server *const server = Server::Instance();
  const Server_Side_Object *const owner = server != nullptr ? server->Find_Object(move.playerId) : nullptr;
  if (owner == nullptr || move.command == nullptr) {
    return;
  }
  Order_Parameters given = move.parameters;
  // Found again by its id, since the pointer stored with the move may have gone stale while the
  // spots were planned. A negative id stands for no target object.
  given.serverObject = given.objectId >= 0 ? server->Find_Object(given.objectId) : nullptr;
  size_t full = 0;
  for (size_t i = 0; i < move.objectIds.size(); ++i) {
    Server_Side_Object *const object = move.objectIds[i] >= 0 ? server->Find_Object(move.objectIds[i]) : nullptr;
    // A member lost or handed to another player during the planning is passed over. The index
    // still moves on, so objectIds and planned stay in step.
    if (object == nullptr || object->Owning_Player() != owner) {
      continue;
    }
    // A fresh copy for each member; with a shared one, a member without a planned spot would take
    // the spot of the member before it.
    Order_Parameters parameters = given;
    if (move.plan != nullptr && move.planned[i] >= 0) {
      parameters.destination = move.plan->Destinations()[static_cast<size_t>(move.planned[i])];
    }
    Server_Order_Processor *const processor = Processor_Of(*object);
    // The destination is the member's own spot by now, so a move counts as a duplicate by that
    // spot and not by the group's common target.
    if (processor == nullptr || (move.skipDuplicateMove && processor->Has_Move_Order_Near(parameters.destination))) {
      continue;
    }
    // Asked before the start sequence, so that a member with a full queue runs none of the
    // command's sequences.
    if (processor->Is_Full(move.mode)) {
      ++full;
      continue;
    }
    Command_Blueprint::Run_Sequence(object, move.command->Get_Start_Sequence(), "start");
    // No command is attached to the order, because its sequences run right here in every mode; an
    // appended order that carried it would run them again when it starts.
    if (Give_Order(*processor, parameters.orderBlueprint, move.mode, parameters, true, nullptr)) {
      Command_Blueprint::Run_Sequence(object, move.command->Get_Post_Order_Sequence(), "post order");
    }
  }
  Trace_Full_Queues(move.playerId, full);
}

// False only when the queue is full. An object without an order processor, or one that already has
// a move order near the destination, counts as served.
bool Player_Commands::Issue_To(const Issue &issue, Server_Side_Object &object) {
  Server_Order_Processor *const processor = Processor_Of(object);
  if (processor == nullptr ||
      (issue.skipDuplicateMove && processor->Has_Move_Order_Near(issue.parameters.destination))) {
    return true;
  }
  // A full queue takes nothing: neither the command's sequences run nor
  // its orders are weighed.
  if (processor->Is_Full(issue.mode)) {
    return false;
  }
  const Command_Blueprint *command = issue.command;
  const Order_Blueprint *order = issue.parameters.orderBlueprint;
  if (issue.useDefaultAttack) {
    if (const Command_Blueprint *const attack = Default_Attack_Instead(object, command)) {
      command = attack;
      order = attack->Get_Order();
    }
  }
  // A queued command's sequences run when its order starts; any other runs
  // them around the giving, whether or not the order was taken.
  const bool queued = issue.mode == MODE_APPEND;
  if (!queued && command != nullptr) {
    Command_Blueprint::Run_Sequence_For_Target(&object, command->Get_Start_Sequence(), issue.parameters.serverObject);
  }
  const Command_Blueprint *const remembered = queued ? command : nullptr;
  bool room = true;
  if (order != nullptr) {
    for (int32_t i = 0; i < issue.repeat && room; ++i) {
      // Room is asked for again before each repetition, as every order taken fills the queue
      // further. With a repeat of 5 and space for 2 more orders, the third round finds the queue
      // full, room turns false and the loop ends; with space for exactly 5, room stays true.
      room = !processor->Is_Full(issue.mode);
      if (room) {
        // The result is not looked at: an order refused by its assessment neither ends the
        // repetitions nor counts as a full queue.
        Give_Order(*processor, order, issue.mode, issue.parameters, true, remembered);
      }
    }
  } else if (queued && Well_Known_Blueprints::Appended_Command_Order != nullptr) {
    // A queued command without an order of its own still needs a place in the queue to wait for
    // its turn, so this order takes the place and carries the command.
    Give_Order(*processor, Well_Known_Blueprints::Appended_Command_Order, issue.mode, issue.parameters, true,
               remembered);
  }
  if (!queued && command != nullptr) {
    Command_Blueprint::Run_Sequence_For_Target(&object, command->Get_Post_Order_Sequence(),
                                               issue.parameters.serverObject);
  }
  return room;
}

bool Player_Commands::Give_Order(Server_Order_Processor &processor, const Order_Blueprint *const order, int32_t mode,
                                 const Order_Parameters &parameters, const bool issuedByCommand,
                                 const Command_Blueprint *const command) {
  // The assessment gets the parameters by address, so it works on a copy; the caller's own stay as
  // they were for the next repetition.
  Order_Parameters copy = parameters;
  copy.orderBlueprint = order;
  const int32_t assessment = processor.Evaluate_Order(order, mode, copy.serverObject, &copy, true);
  // Only the assessments 3 and 4 let an order through, here as in Place_Building; the two tests
  // have to be kept alike.
  if (assessment != 3 && assessment != 4) {
    return false;
  }
  Server_Order *const made = processor.Issue_Order(order, mode, copy, issuedByCommand);
  if (made == nullptr) {
    return false;
  }
  // Null for an order whose command sequences the caller runs itself.
  made->Set_Command(command);
  return true;
}

bool Player_Commands::Form_Formations(Network_Packet &packet) {
  std::vector<Server_Side_Object *> listed;
  if (!Read_Own_Objects(packet, listed)) {
    return false;
  }
  std::vector<Server_Side_Object *> units;
  for (Server_Side_Object *const object : Server_Formation::Candidates(listed)) {
    const auto *const character = dynamic_cast<const Character_Blueprint *>(
        Commands_Part_Of<Server_Manifestation>(*object, Server_Manifestation::SERVER_MANIFESTATION_ID)->Blueprint());
    if (character != nullptr && character->Offers_Command(Well_Known_Blueprints::Formation_Command)) {
      units.push_back(object);
    }
  }
  // Too few units in all: this returns before any unit's orders are cancelled.
  if (units.size() < FORMATION_SIZE) {
    return true;
  }
  // Groups too small for a formation still come out of the list, so that
  // the units of the next kind can form; once a formation stands, a
  // remainder too small for another ends the message.
  bool formed = false;
  const int16_t military = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_IM_A_MILITARY_UNIT);
  // Each round takes the first unit and those of its kind out of the list, so the list shrinks and
  // the loop ends. With one lone unit of a first kind and a full formation of a second, round one
  // forms nothing and round two forms the second kind.
  while (!units.empty() && !(formed && units.size() < FORMATION_SIZE)) {
    Server_Side_Object *const first = units.front();
    const float value =
        Commands_Part_Of<Server_Item_Bearer>(*first, Server_Side_Object::SERVER_ITEM_BEARER_ID)->Get_Item(military);
    std::vector<Server_Side_Object *> group = {first};
    std::vector<Server_Side_Object *> rest;
    for (size_t i = 1; i < units.size(); ++i) {
      Server_Side_Object *const unit = units[i];
      auto *const bearer = Commands_Part_Of<Server_Item_Bearer>(*unit, Server_Side_Object::SERVER_ITEM_BEARER_ID);
      // Two units are of one kind when their values of this item are exactly equal.
      if (bearer->Get_Item(military) != value) {
        rest.push_back(unit);
        continue;
      }
      if (Server_Order_Processor *const processor = Processor_Of(*unit)) {
        processor->Cancel_All_Orders();
      }
      group.push_back(unit);
    }
    // The rest keeps its order, so the next round starts with the first listed unit of another
    // kind.
    units = std::move(rest);
    if (group.size() >= FORMATION_SIZE) {
      player.Create_Formation(group, 1, &player);
      formed = true;
    }
  }
  return true;
}

// The part that stamping and placing have in common. What follows differs: stamping may add the id
// of a building to move, placing adds the queue flag and the builders. The values are taken as
// they come and are tested in Placed_Blueprint.
bool Player_Commands::Read_Placement(Network_Packet &packet, Placement &placement) {
  placement.blueprintId = packet.Read_Int32();
  placement.position.x = packet.Read_Float();
  placement.position.y = packet.Read_Float();
  placement.position.z = packet.Read_Float();
  placement.pitch = packet.Read_Float();
  placement.facing = packet.Read_Float();
  placement.wallStep = packet.Read_Int32();
  placement.wallStyle = packet.Read_Int32();
  placement.flag = Read_Byte(packet);
  return !packet.Has_Error();
}

Manifestor_Blueprint *Player_Commands::Placed_Blueprint(const Placement &placement) {
  // Floats from a packet can hold NaN or infinity, which would spread into whatever is computed
  // from them. Both callers get null for such a placement and create nothing.
  const bool finite = std::isfinite(placement.position.x) && std::isfinite(placement.position.y) &&
                      std::isfinite(placement.position.z) && std::isfinite(placement.pitch) &&
                      std::isfinite(placement.facing);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (!finite || gameSet == nullptr || placement.blueprintId < 0) {
    return nullptr;
  }
  return dynamic_cast<Manifestor_Blueprint *>(gameSet->Get_Blueprint(placement.blueprintId));
}

// The developer's stamp: a building for nothing, or a building moved. The
// id of the building to move follows whenever the replace flag is set, so
// it is read whatever becomes of the message.
bool Player_Commands::Stamp_Building(Network_Packet &packet) {
  Placement placement;
  if (!Read_Placement(packet, placement)) {
    return false;
  }
  const bool replace = placement.flag == 1;
  const int32_t movedId = replace ? packet.Read_Int32() : -1;
  if (packet.Has_Error()) {
    return false;
  }
  // Asked after the message is read but before anything is changed. The refusal is counted and
  // traced, and still gives true, because the message itself was well formed.
  if (!Server_Request_Policy::Current().Allows_Developer_Request(sender)) {
    Server_Side_Object::Count_Refusal();
    Diagnostic_Trace("Stamp of blueprint %d for network id %d refused: not the host's developer\n",
                     placement.blueprintId, player.Network_Id());
    return true;
  }
  // The wall step and the style have to be set before the building is created, since the creating
  // call below is given neither of them.
  Footprint_Placement_State::Get().wallExtensionStep = placement.wallStep;
  player.Wall_Layout().Select_Style(placement.wallStyle);
  Manifestor_Blueprint *const blueprint = Placed_Blueprint(placement);
  if (blueprint == nullptr) {
    return true;
  }
  if (replace) {
    Move_Building(*blueprint, placement, movedId);
    return true;
  }
  if (Server_Side_Object *const made =
          player.Try_Create_Owned_Object(blueprint, placement.position, {placement.pitch, placement.facing})) {
    made->Raise_Event(EVENT_ON_STAMPDOWN, nullptr);
  }
  return true;
}

// A stand-in of the building's kind is started at the new place, so that
// the building lands where a new one would (on the ground there), and is
// dropped again; the building itself takes its place and puts its
// footprint down there without being made again.
void Player_Commands::Move_Building(Manifestor_Blueprint &blueprint, const Placement &placement,
                                    const int32_t movedId) {
  if (dynamic_cast<Building_Blueprint *>(&blueprint) == nullptr) {
    return;
  }
  const int32_t networkId = Player_Messages::Take_Unique_Id(player);
  if (networkId < 0) {
    return;
  }
  const std::unique_ptr<Server_Side_Object> made(blueprint.Create_Server_Object(static_cast<uint32_t>(networkId)));
  auto *const stand =
      made != nullptr ? Commands_Part_Of<Server_Building>(*made, Server_Side_Object::SERVER_BUILDING_ID) : nullptr;
  Server *const server = Server::Instance();
  Server_Side_Object *const found = server != nullptr ? server->Find_Object(movedId) : nullptr;
  auto *const moved =
      found != nullptr ? Commands_Part_Of<Server_Building>(*found, Server_Side_Object::SERVER_BUILDING_ID) : nullptr;
  // Both buildings are settled before anything changes, so a failed lookup leaves the old
  // footprint where it lies.
  if (stand == nullptr || moved == nullptr) {
    return;
  }
  moved->Remove_Footprint();
  stand->Set_Position(placement.position, true);
  stand->Set_Heading(placement.pitch, placement.facing, true);
  stand->Set_Idle(false);
  stand->Start();
  moved->Set_Position(stand->position, false);
  moved->Set_Heading(stand->pitch, stand->heading, false);
  stand->Remove_Footprint();
  moved->Place_Footprint();
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  const uint8_t type = Command_Messages::BUILDING_MOVED;
  answer.Write_Bytes(&type, 1);
  // The twelve bytes are x, y and z copied as they lie in memory, so the position must stay three
  // packed floats of four bytes.
  answer.Write_Bytes(&moved->position, 12);
  answer.Write_Float(moved->pitch);
  answer.Write_Float(moved->heading);
  // The server cannot be null here: without it no building to move would have been found and the
  // method would have returned.
  server->Send_To_Player(&player, player.Network_Id(), answer);
}

bool Player_Commands::Place_Building(Network_Packet &packet) {
  Placement placement;
  if (!Read_Placement(packet, placement)) {
    return false;
  }
  const bool queue = Read_Byte(packet) != 0;
  std::vector<Server_Side_Object *> builders;
  if (packet.Has_Error() || !Read_Own_Objects(packet, builders)) {
    return false;
  }
  const auto *const building = dynamic_cast<const Item_Bearer_Blueprint *>(Placed_Blueprint(placement));
  // The means are tested before the building is created, but the payment is taken only afterwards,
  // so a building that cannot be created costs nothing.
  if (building == nullptr || !player.Can_Afford(*building)) {
    return true;
  }
  player.Wall_Layout().Select_Style(placement.wallStyle);
  Server_Side_Object *const made = player.Try_Create_Owned_Object(const_cast<Item_Bearer_Blueprint *>(building),
                                                                  placement.position,
                                                                  {placement.pitch, placement.facing});
  if (made == nullptr) {
    return true;
  }
  made->Raise_Event(EVENT_ON_STAMPDOWN, nullptr);
  Pay_For(*made);
  const Command_Blueprint *const build = Well_Known_Blueprints::Build_Command;
  const Order_Blueprint *const order = build != nullptr ? build->Get_Order() : nullptr;
  // Without a build order the new building still stands and has been paid for; only the builders
  // get nothing to do.
  if (order == nullptr) {
    return true;
  }
  Order_Parameters parameters;
  parameters.orderBlueprint = order;
  parameters.objectId = made->Network_Id();
  parameters.serverObject = made;
  const int32_t mode = queue ? Order_Processor::MODE_APPEND : Order_Processor::MODE_REPLACE;
  for (Server_Side_Object *const builder : builders) {
    Server_Order_Processor *const processor = Processor_Of(*builder);
    if (processor == nullptr) {
      continue;
    }
    // A copy of the mode for each builder, so that nothing done to it for one reaches the next.
    int32_t given = mode;
    const int32_t assessment = processor->Evaluate_Order(order, given, made, &parameters, false);
    if (assessment == 3 || assessment == 4) {
      // Issued directly and not through Give_Order, which passes true for the last flag of both
      // calls and attaches a command; here both flags are false and no command is set.
      processor->Issue_Order(order, given, parameters, false);
    }
  }
  return true;
}

// The game set decides what a building costs its player: the package it
// names for the purpose takes the cost from the stocks. Without one, a
// building costs nothing.
void Player_Commands::Pay_For(Server_Side_Object &building) {
  const Package_Blueprint *const payment = Package_Blueprint::Registry.Find_By_Name(PAYMENT_PACKAGE);
  if (payment == nullptr) {
    return;
  }
  Package package(&building);
  if (payment->Fill_Package(package)) {
    player.Receive_Package(package);
  }
}

bool Player_Commands::Make_Army(Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  std::vector<Server_Side_Object *> listed;
  if (packet.Has_Error() || !Read_Own_Objects(packet, listed)) {
    return false;
  }
  // By network id, so that the army takes its members in a fixed order.
  std::map<int32_t, Server_Side_Object *> members;
  for (Server_Side_Object *const object : listed) {
    Server_Side_Object *const controller = object->Controller();
    if (controller == nullptr) {
      continue;
    }
    // A unit in a formation is stood for by the formation, which the army takes as a whole. Three
    // listed units of one formation give one member, as emplace keeps the first entry of an id.
    const bool inFormation = Commands_Is_Kind(*controller, Server_Side_Object::SERVER_FORMATION_ID);
    Server_Side_Object *const member = inFormation ? controller : object;
    members.emplace(member->Network_Id(), member);
  }
  // Tested before an id is taken, so that a list without usable members uses none up.
  if (members.empty()) {
    return true;
  }
  const int32_t networkId = Player_Messages::Take_Unique_Id(player);
  if (networkId < 0) {
    return true;
  }
  auto *const army = new Server_Army(networkId, Army_Blueprint::Registry.Find_By_Id(blueprintId));
  for (const auto &member : members) {
    army->Adopt(member.second);
  }
  // Once the player has adopted the army it is the player's. After a refusal it still belongs to
  // this method, which has to delete it.
  if (!player.Adopt(army)) {
    delete army;
    return true;
  }
  // Started and put in its place first, so that the army is announced in its settled state.
  army->Start();
  army->Recompute_Position();
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*army);
  }
  return true;
}

bool Player_Commands::Cancel_Orders_Of_Kind(Network_Packet &packet) {
  const int32_t orderId = packet.Read_Int32();
  std::vector<Server_Side_Object *> objects;
  if (packet.Has_Error() || !Read_Own_Objects(packet, objects)) {
    return false;
  }
  const Order_Blueprint *const order = Order_Blueprint::Registry.Find_By_Id(orderId);
  for (Server_Side_Object *const object : objects) {
    object->Cancel_Orders_Of_Type(order);
  }
  return true;
}

bool Player_Commands::Cancel_Spawn_Orders(Network_Packet &packet) {
  const int32_t taskId = packet.Read_Int32();
  const int32_t count = packet.Read_Int32();
  std::vector<Server_Side_Object *> objects;
  if (packet.Has_Error() || !Read_Own_Objects(packet, objects)) {
    return false;
  }
  for (Server_Side_Object *const object : objects) {
    Server_Order_Processor *const processor = Processor_Of(*object);
    if (processor == nullptr) {
      continue;
    }
    // Each round cancels at most one order: more rounds than orders find
    // nothing more to cancel.
    const int32_t rounds = std::min(count, processor->Order_Count());
    for (int32_t i = 0; i < rounds; ++i) {
      processor->Cancel_Spawn_Order_By_Task_Id(taskId);
      // Purged within the round, so that the next search does not meet the order just cancelled.
      processor->Purge_Finished_Orders();
    }
  }
  return true;
}

bool Player_Commands::Set_Default_Order_Parameters(Network_Packet &packet) {
  std::vector<Server_Side_Object *> listed;
  Order_Parameters parameters;
  // The id list comes before the parameters here, the reverse of Issue_Command. The two reads must
  // stay in this order, and the second is made only when the first went well.
  if (!Read_Own_Objects(packet, listed) || !parameters.Read_Packet(packet, true)) {
    return false;
  }
  for (Server_Side_Object *const object : listed) {
    // Listed objects that are not buildings are passed over without a trace.
    if (auto *const building = Commands_Part_Of<Server_Building>(*object, Server_Side_Object::SERVER_BUILDING_ID)) {
      building->Set_Default_Order_Parameters(parameters);
    }
  }
  return true;
}
