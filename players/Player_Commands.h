#pragma once

#include "core/Vec3.h"
#include "orders/Order_Parameters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Command_Blueprint;
class Manifestor_Blueprint;
class Network_Packet;
class Order_Blueprint;
struct Pending_Group_Move;
class Server_Order_Processor;
class Server_Player;
class Server_Side_Object;

// What a client tells its own player's objects to do: orders with their
// commands, formations, armies, walls, buildings stamped down, moved or
// paid for, cancelled orders and buildings' default order parameters. Every list a
// client sends keeps only the objects the player owns.
class Player_Commands {
 public:
  // A queued command repeats at most this often: a queue of spawns, never
  // a loop the client can make as long as it likes.
  static constexpr int32_t MAX_REPEAT = 100;
  // Fewer characters than this make no formation.
  static constexpr size_t FORMATION_SIZE = 8;
  // The queue flag of message 3 that keeps the command for the order.
  static constexpr int32_t MODE_APPEND = 1;
  // Game event raised on a building a player has put down.
  static constexpr int32_t EVENT_ON_STAMPDOWN = 19;
  // The package that takes a placed building's cost from its player.
  static constexpr const char *PAYMENT_PACKAGE = "Reduction of global stocks by constructing a building";

  // sender is the client's player object: the player itself.
  Player_Commands(Server_Player &player, Server_Side_Object *sender) : player(player), sender(sender) {}

  static bool Handles(uint8_t type);
  // The orders of a group move whose spots are planned, to the members that
  // are still there and still the player's.
  static void Give_Group_Orders(const Pending_Group_Move &move);
  // False when the body did not fit what was left of the message.
  bool Handle(uint8_t type, Network_Packet &packet);

 private:
  struct Issue {
    int32_t mode = 0;
    bool useDefaultAttack = false;
    // Objects already walking near the destination leave the command out.
    bool skipDuplicateMove = false;
    int32_t repeat = 0;
    Order_Parameters parameters;
    const Command_Blueprint *command = nullptr;
  };

  // The fields that messages 19 and 20 share.
  struct Placement {
    int32_t blueprintId = -1;
    Vec3<float> position = {0.0f, 0.0f, 0.0f};
    float pitch = 0.0f;
    float facing = 0.0f;
    int32_t wallStep = 0;
    int32_t wallStyle = 0;
    uint8_t flag = 0;
  };

  static bool Read_Placement(Network_Packet &packet, Placement &placement);
  // The entity blueprint to place; null for a position or heading that is
  // not finite or an id that names none.
  static Manifestor_Blueprint *Placed_Blueprint(const Placement &placement);
  bool Build_Wall(Network_Packet &packet);
  bool Issue_Command(Network_Packet &packet);
  bool Form_Formations(Network_Packet &packet);
  bool Stamp_Building(Network_Packet &packet);
  void Move_Building(Manifestor_Blueprint &blueprint, const Placement &placement, int32_t movedId);
  bool Place_Building(Network_Packet &packet);
  void Pay_For(Server_Side_Object &building);
  bool Make_Army(Network_Packet &packet);
  bool Cancel_Orders_Of_Kind(Network_Packet &packet);
  bool Cancel_Spawn_Orders(Network_Packet &packet);
  bool Set_Default_Order_Parameters(Network_Packet &packet);

  // False when the command is dropped for every object.
  static bool Repair_Walls_As_Walls(Issue &issue, Server_Side_Object &first);
  void Group_Move(const Issue &issue, const std::vector<Server_Side_Object *> &objects);
  // False when the object's queue was full before the command's orders
  // were all given (Order_Processor::MOST_ORDERS).
  bool Issue_To(const Issue &issue, Server_Side_Object &object);
  // One line for the objects of a command whose queues were full.
  static void Trace_Full_Queues(int32_t playerId, size_t full);
  // The acceptance test, then the order; false when either refuses.
  static bool Give_Order(Server_Order_Processor &processor, const Order_Blueprint *order, int32_t mode,
                         const Order_Parameters &parameters, bool issuedByCommand, const Command_Blueprint *command);
  // The listed ids that name objects of this player, in list order.
  bool Read_Own_Objects(Network_Packet &packet, std::vector<Server_Side_Object *> &objects) const;

  Server_Player &player;
  Server_Side_Object *const sender;
};
