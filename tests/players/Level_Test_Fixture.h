#pragma once

#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the level's tests add to the object kinds' game set: a diplomatic
// ladder, a server-only and a replicated alias, a terrain zone, an army and
// a level whose victor must have gold to win at once and wood to be
// confirmed.
inline const char *const LEVEL_GAME_SET_ADDITIONS = R"(
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Enemy"

DECLARE_ALIAS "Hidden" SERVER_ONLY
DECLARE_ALIAS "Shown" USED_BY_CLIENT

TERRAIN_ZONE "Ford"
	STARTS_WITH_ITEM "Wood" 5
END_TERRAIN_ZONE

ARMY "Host"
END_ARMY

OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
EQUATION "Has Gold"
	ENODE ITEM_VALUE "Gold" FINDER_SELF
END_EQUATION
EQUATION "Has Wood"
	ENODE ITEM_VALUE "Wood" FINDER_SELF
END_EQUATION

LEVEL "Contest"
	NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION "Has Gold"
	NOMINATED_VICTOR_CRITERIA_FOR_FINAL_VERIFICATION "Has Wood"
END_LEVEL
)";

// A level that keeps the events raised on it.
class Recording_Level : public Server_Level {
 public:
  Recording_Level(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Level(networkId, blueprint) {}
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *const sender) override {
    events.emplace_back(gameEvent, sender);
  }
  std::vector<std::pair<int32_t, Server_Side_Object *>> events;
};

// Every message the server broadcast, as target, code and the bytes after
// the code.
class Raw_Message_Decoder : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t code = 0;
    packet.Read_Bytes(&code, 1);
    if (code == wanted) {
      std::vector<int32_t> words;
      for (int32_t i = 0; i < wordLimit && packet.Stream().Unread_Bit_Count() >= 32; ++i) {
        words.push_back(packet.Read_Int32());
      }
      found.emplace_back(target, words);
    }
  }
  uint8_t wanted = 0;
  int32_t wordLimit = 64;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> found;
};

// The object kinds with the players' own (levels, players, formations,
// settlements, armies) added on top.
class Level_Test : public Object_Test {
 protected:
  void SetUp() override {
    Object_Test::SetUp();
    Install_Server_Object_Kinds();
    const std::string gameSet = root.Read("data.pmp/Quellvane Game Set/Objects.gsf");
    root.Write("data.pmp/Quellvane Game Set/Objects.gsf", gameSet + LEVEL_GAME_SET_ADDITIONS);
    Game_Set::Unload();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Objects.gsf")) << Game_Set::Get_Load_Error();
    Time_Manager::Server_Clock().Reset();
    level = std::make_unique<Recording_Level>(1, Level_Blueprint::Registry.Find_By_Name("Contest"));
  }
  void TearDown() override {
    level.reset();
    Time_Manager::Server_Clock().Reset();
    // The game set's default status outlives it; the next test starts as
    // the program does.
    Game_Set::Default_Diplomatic_Status = 0;
    Object_Test::TearDown();
  }

  Server_Player *Add_Player(const int32_t id, const char *name) {
    auto *const player = new Server_Player(id, Player_Blueprint::Registry.Find_By_Name("Human"));
    player->Set_Name(name);
    EXPECT_TRUE(level->Adopt(player));
    return player;
  }
  Server_Character *Add_Character(Server_Player &player, const int32_t id, const char *blueprint = "Peasant") {
    auto *const character = new Server_Character(id, Character_Blueprint::Registry.Find_By_Name(blueprint));
    EXPECT_TRUE(player.Adopt(character));
    return character;
  }
  static int32_t Alias(const char *name) { return Alias_Registry::Names().Find(name, true); }
  static int32_t Status(const char *name) { return Game_Set::Diplomatic_Statuses.Find(name, true); }

  // The broadcast messages of one code since the last call, as target and
  // 32-bit words.
  std::vector<std::pair<int32_t, std::vector<int32_t>>> Broadcast_Words(const uint8_t code) {
    server.Flush();
    Raw_Message_Decoder decoder;
    decoder.wanted = code;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    host.broadcast.clear();
    return decoder.found;
  }

  std::unique_ptr<Recording_Level> level;
};
