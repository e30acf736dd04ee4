/*
 * Measures what reading a command message adds to giving the orders it asks for. The fixture
 * builds one player with its units and writes the message once; every round then makes a new
 * packet from those bytes. One benchmark passes the packet to the player's receiver, the other
 * leaves it unread and calls each unit's assessment and issue itself. Both clear the units' orders
 * inside the timed loop, so packet and clearing weigh on both alike.
 */
#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Order_Parameters.h"
#include "players/Player_Messages.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "../clientserver/Idle_Server_World.h"
#include "bench/Bench_Game_Set_Folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace player_command_bench {

namespace {

constexpr int32_t UNIT_COUNT = 200;

// A player of 200 characters that offer "Attack", and the bytes of the
// message 3 its client sends to give them all that command.
class Bench_Player {
 public:
  Bench_Player() {
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    player = new Server_Player(2, Player_Blueprint::Registry.Find_By_Name("Human"));
    level->Adopt(player);
    Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    for (int32_t i = 0; i < UNIT_COUNT; ++i) {
      auto *const unit = new Server_Character(100 + i, peasant);
      player->Adopt(unit);
      units.push_back(unit);
    }
    // The units, the order and its parameters have to be in place before the message is written,
    // because their ids and values are copied into its bytes; a later change to them would not
    // reach it.
    order = Order_Blueprint::Registry.Find_By_Name("Attack");
    parameters.orderBlueprint = order;
    Write_Message();
  }
  ~Bench_Player() {
    // The bare pointers go before the level does, and the services are taken out while the members
    // behind them still live.
    units.clear();
    level.reset();
    server.reset();
    Manifestor_Services::Install(nullptr);
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
  }

  // The message as it arrives: a fresh packet of its bytes.
  Network_Packet Received() const { return Network_Packet(bytes.data(), static_cast<uint32_t>(bytes.size())); }
  // Each unit's order ends at once (it has no tasks); both sides clear them
  // the same way before the next round.
  void Purge() {
    for (Server_Character *const unit : units) {
      unit->Purge_Finished_Orders();
    }
  }

  Bench_Game_Set_Folder gameSet{"qv-command-bench",
                                "VERSION 3.1\nNAME \"Bench\"\nCOMMAND \"Attack\"\n\tUSE_ORDER \"Attack\"\nEND_COMMAND\n"
                                "ORDER \"Attack\"\n\tCLASS_TYPE ATTACK\nEND_ORDER\nCHARACTER \"Peasant\"\n\tOFFERS_COMMAND \"Attack\"\n"
                                "END_CHARACTER\nPLAYER \"Human\"\nEND_PLAYER\nLEVEL \"Skirmish\"\nEND_LEVEL\n"};
  Idle_Server_World world;
  std::unique_ptr<Server> server = std::make_unique<Server>(world);
  std::unique_ptr<Server_Level> level;
  Server_Player *player = nullptr;
  std::vector<Server_Character *> units;
  const Order_Blueprint *order = nullptr;
  Order_Parameters parameters;

 private:
  void Write_Message() {
    // The unit ids alone, 200 of 32 bits, come to 800 bytes, on top of the header fields and the
    // parameters.
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY * 4);
    const uint8_t type = Player_Messages::ISSUE_COMMAND;
    const uint8_t zero = 0;
    packet.Write_Bytes(&type, 1);
    packet.Write_Int32(0);
    packet.Write_Bytes(&zero, 1);
    packet.Write_Bytes(&zero, 1);
    packet.Write_Int32(1);
    packet.Write_Bytes(&zero, 1);
    parameters.Write_Packet(packet);
    // The command and the order share the name "Attack" but sit in separate registries. The
    // message carries the command's id here, while the direct benchmark uses the order itself.
    packet.Write_Int32(Command_Blueprint::Registry.Find_By_Name("Attack")->Get_Id());
    packet.Write_Int32(UNIT_COUNT);
    for (const Server_Character *const unit : units) {
      packet.Write_Int32(unit->Network_Id());
    }
    const uint8_t *const data = packet.Stream().Aligned_Data();
    // The write position counts bits, so it is rounded up to whole bytes: 1601 bits give 201
    // bytes, 1600 give 200. The bytes are copied, since data points into a packet that ends with
    // this method.
    bytes.assign(data, data + (packet.Stream().Write_Position() + 7) / 8);
  }

  std::vector<uint8_t> bytes;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
};

// Message 3 for 200 units, through the player's authority rule and reader.
void Command_Message_For_200_Units(benchmark::State &state) {
  Bench_Player bench;
  for (auto _ : state) {
    Network_Packet packet = bench.Received();
    benchmark::DoNotOptimize(bench.player->Receive_Client_Message(packet, bench.player));
    bench.Purge();
  }
  state.SetItemsProcessed(state.iterations() * UNIT_COUNT);
}

// The reference: the same packet made, and the same orders assessed and
// issued to the units already in hand.
void The_Same_Orders_Issued_Directly(benchmark::State &state) {
  Bench_Player bench;
  for (auto _ : state) {
    Network_Packet packet = bench.Received();
    // Nothing else here uses the packet, so its state is handed to the benchmark library to keep
    // the compiler from dropping its construction.
    benchmark::DoNotOptimize(packet.Has_Error());
    for (Server_Character *const unit : bench.units) {
      // Both calls below share this variable, and it starts at 0 for each unit so that nothing
      // carries over from the one before.
      int32_t mode = 0;
      const int32_t assessment = unit->Evaluate_Order(bench.order, mode, nullptr, &bench.parameters, true);
      // Any other assessment leaves the unit without an order, yet it still counts among the
      // round's 200 items.
      if (assessment == 3 || assessment == 4) {
        unit->Issue_Order(bench.order, mode, bench.parameters, true);
      }
    }
    bench.Purge();
  }
  state.SetItemsProcessed(state.iterations() * UNIT_COUNT);
}

BENCHMARK(Command_Message_For_200_Units);
BENCHMARK(The_Same_Orders_Issued_Directly);

}  // namespace

}  // namespace player_command_bench
