#pragma once

#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "core/Game_file_manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Orders of every kind the queue treats apart: a move, plain work, work
// that cannot be interrupted, an escape that overrides that, and spawning.
inline const char *const ORDER_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Orders\"\n"
    "DECLARE_ITEM \"Hit Points\"\n"
    "ORDER_CATEGORY \"Labour\"\n"
    "TASK_CATEGORY \"Walking\"\n"
    "ORDER \"Command Move\"\n\tCLASS_TYPE MOVE\nEND_ORDER\n"
    "ORDER \"Work\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tIN_ORDER_CATEGORY \"Labour\"\nEND_ORDER\n"
    "ORDER \"Guard Post\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tFLAG CANNOT_INTERRUPT_ORDER\nEND_ORDER\n"
    "ORDER \"Flee\"\n\tCLASS_TYPE MOVE\n\tFLAG OVERRIDE_NON_INTERRUPTIBLE_ORDERS\nEND_ORDER\n"
    "ORDER \"Train\"\n\tCLASS_TYPE SPAWN\nEND_ORDER\n"
    "TASK \"Move\"\n\tCLASS_TYPE MOVE\n\tIN_TASK_CATEGORY \"Walking\"\nEND_TASK\n"
    "CHARACTER \"Peasant\"\nEND_CHARACTER\n"
    "FORMATION \"Line\"\nEND_FORMATION\n"
    "PLAYER \"Human\"\nEND_PLAYER\n";

// A unit whose every route waits for the path finder, so that its move
// orders keep running for as long as a test needs them.
class Waiting_Walker : public Server_Order_Processor, public Server_Movable {
 public:
  Waiting_Walker(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
        Server_Order_Processor(networkId, blueprint) {}
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_MOVABLE_ID) {
      *part = static_cast<Server_Movable *>(this);
      return true;
    }
    return Server_Order_Processor::Query_Interface(interfaceId, part);
  }
  bool Retry_Route(int32_t *) override { return true; }
};

// Server frames as the host sends them, per player.
class Order_Recording_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *, uint32_t) override {}
  void Send_To_Player(const int32_t, const uint8_t *frame, const uint32_t size) override {
    toPlayers.emplace_back(frame, frame + size);
  }
  bool Is_Congested() override { return false; }

  std::vector<std::vector<uint8_t>> toPlayers;
};

// Hands each message of a frame, after its code, to a function.
class Message_Forwarder : public Frame_Message_Handler {
 public:
  explicit Message_Forwarder(std::function<void(int32_t, uint8_t, Network_Packet &)> forward)
      : forward(std::move(forward)) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t code = 0;
    packet.Read_Bytes(&code, 1);
    forward(target, code, packet);
  }

 private:
  std::function<void(int32_t, uint8_t, Network_Packet &)> forward;
};

// The order game set loaded, and a server whose frames to player 1 the
// test reads back.
class Order_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Orders.gsf", ORDER_GAME_SET);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Orders.gsf")) << Game_Set::Get_Load_Error();
    Manifestor_Services::Install(&manifestors);
    server.Set_Host(&host);
    peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    ASSERT_NE(peasant, nullptr);
  }
  void TearDown() override {
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  static const Order_Blueprint *Blueprint(const char *name) { return Order_Blueprint::Registry.Find_By_Name(name); }

  // An order that keeps running: one move task to (1, 2).
  std::shared_ptr<Server_Order> Make_Order(const char *name, Server_Order_Processor &processor) {
    auto order = std::make_shared<Server_Order>(Blueprint(name), nextId++, &processor);
    order->Add_Waypoint(1.0f, 2.0f);
    return order;
  }

  // (id, state) of each queued order, front first.
  static std::vector<std::pair<int32_t, int32_t>> Queue(const Server_Order_Processor &processor) {
    std::vector<std::pair<int32_t, int32_t>> states;
    for (int32_t i = 0; i < processor.Order_Count(); ++i) {
      states.emplace_back(processor.Get_Order_At(i)->Id(), processor.Get_Order_At(i)->State());
    }
    return states;
  }

  // Every message sent to the players' clients since the last call.
  void Deliver_Sent(const std::function<void(int32_t, uint8_t, Network_Packet &)> &forward) {
    server.Flush();
    Message_Forwarder forwarder(forward);
    for (const std::vector<uint8_t> &frame : host.toPlayers) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(forwarder);
    }
    host.toPlayers.clear();
  }

  Temp_Directory root;
  Game_Set_Manifestor_Services manifestors;
  Recording_Server_World world;
  Order_Recording_Host host;
  Server server{world};
  Character_Blueprint *peasant = nullptr;
  uint8_t nextId = 0;
};
