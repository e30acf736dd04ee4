#pragma once

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Physical_Object.h"
#include "players/Client_Object_Kinds.h"
#include "players/Client_Player.h"
#include "terrain/Client_Landscape.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Bodies of each kind with the models of Memory_Models: a ghost that is
// not drawn and casts a dynamic shadow, a sheared cart shown bright on the
// minimap, a walker with two movement bands, a swimmer whose band names an
// animation it lacks, and a chest that hardly sees.
inline constexpr const char *BODIES = R"(VERSION 3.1
NAME "Bodies"
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "War"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "War"
ANIMATION_TAG "Walk"
ANIMATION_TAG "Run"
ANIMATION_TAG "Move"
SPECIAL_EFFECT_TAG "Smoke"
SPECIAL_EFFECT_TAG "Sparks"
DECLARE_ITEM "Actual Sight Range"
DECLARE_ITEM "Reconnaissance"
PLAYER "Human"
END_PLAYER
PROP "Ghost" "Ghost\"
	OBJECT_IS_RENDERABLE 0
	HAS_DYNAMIC_SHADOW 1
	MAP_SPECIAL_EFFECT_TAG "Smoke" "Smoke.Anim3"
END_PROP
PROP "Cart" "Cart\"
	SHEAR_MODEL
	MINIMAP_BRIGHTNESS 20
END_PROP
CHARACTER "Walker" "Walker\"
	STARTS_WITH_ITEM "Actual Sight Range" 4.5
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 2
		PLAY_ANIMATION TAG "Walk"
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 6
		PLAY_ANIMATION TAG "Run"
	END_MOVEMENT_BAND
END_CHARACTER
CHARACTER "Swimmer" "Swimmer\"
	FLOATS_ON_WATER
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 2
		PLAY_ANIMATION TAG "Run"
	END_MOVEMENT_BAND
END_CHARACTER
CONTAINER "Chest" "Chest\"
	STARTS_WITH_ITEM "Actual Sight Range" 0.4
END_CONTAINER
)";

// The local player 10, its ally 11 and their enemy 12 on a bare 20 by 20
// grid of client tiles, with a client whose world makes the game set's
// replicas.
class Client_Body_Test : public ::testing::Test {
 protected:
  class Replica_World : public Recording_Client_World {
   public:
    int32_t Blueprint_Count() override { return Game_Set::Get_Current()->Get_Blueprint_Count(); }
    Client_Side_Object *Create_Object(const int32_t blueprintIndex, const int32_t networkId) override {
      return Game_Set::Get_Current()->Create_Client_Manifestation(blueprintIndex, static_cast<uint32_t>(networkId));
    }
  };

  // Notes every message of a frame as the client read it or not.
  class Recording_Client : public Client {
   public:
    using Client::Client;
    void Message_Read(const int32_t target, const int32_t type, const bool understood) override {
      reads.push_back(std::string(understood ? "reads " : "cannot read ") + std::to_string(target) + " " +
                      std::to_string(type));
    }
    std::vector<std::string> reads;
  };

  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Bodies.gsf", BODIES);
    for (const char *file : {"Smoke.Anim3", "Ghost/Default.Anim3", "Cart/Default.Anim3", "Walker/Default.Anim3",
                             "Walker/Walk.Anim3", "Walker/Run.Anim3", "Swimmer/Default.Anim3", "Swimmer/Move.Anim3",
                             "Chest/Default.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Bodies.gsf")) << Game_Set::Get_Load_Error();
    Install_Client_Object_Kinds();
    Client_Landscape::Set_Current(&grid);
    client = std::make_unique<Recording_Client>(world);
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human");
    for (const int32_t id : {10, 11, 12}) {
      players.push_back(std::make_unique<Client_Player>(id, human));
      sources.players.push_back(players.back().get());
    }
    players[0]->Set_Diplomatic_Status(players[1].get(), 0);
    players[1]->Set_Diplomatic_Status(players[0].get(), 0);
    client->Set_Active_Player(10);
    Finder_Role_Sources::Install(&sources);
    Time_Manager::Client_Clock().Reset();
  }
  void TearDown() override {
    Finder_Role_Sources::Install(nullptr);
    bodies.clear();
    players.clear();
    client.reset();
    Client_Landscape::Set_Current(nullptr);
    Time_Manager::Client_Clock().Reset();
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  class Level_Players : public Finder_Role_Sources {
   public:
    void Collect_Level_Players(std::vector<Client_Side_Object *> &found) override {
      found.insert(found.end(), players.begin(), players.end());
    }
    std::vector<Client_Side_Object *> players;
  };

  static Manifestor_Blueprint *Kind(const std::string &name) {
    const Game_Set *const gameSet = Game_Set::Get_Current();
    for (int32_t id = 0; id < gameSet->Get_Blueprint_Count(); ++id) {
      auto *const named = dynamic_cast<Named_Blueprint *>(gameSet->Get_Blueprint(id));
      if (named != nullptr && named->Get_Name() == name && dynamic_cast<Manifestor_Blueprint *>(named) != nullptr) {
        return dynamic_cast<Manifestor_Blueprint *>(named);
      }
    }
    return nullptr;
  }

  // A body's creation state as its server twin writes it, standing at the
  // place with no scale, subtype or look of its own and animation state 0.
  static void Write_Body_State(Network_Packet &packet, const Vec3<float> &at, const uint16_t heading,
                               const int32_t subtypes) {
    packet.Write_Float(at.x);
    packet.Write_Float(at.y);
    packet.Write_Float(at.z);
    packet.Write_Bytes(&heading, 2);
    packet.Write_Bit(false);
    packet.Write_Ranged(0, 0, subtypes);
    packet.Write_Ranged(0, 0, Game_Set::Appearance_Tags.Count());
    packet.Write_Bit(false);
    const uint8_t state = 0;
    packet.Write_Bytes(&state, 1);
    Pack_Animation_State(Emulated_renderable(), packet);
  }
  // A prop's whole creation state: its body, then no disable count and no
  // associations.
  static void Write_Prop_State(Network_Packet &packet, const Vec3<float> &at, const int32_t subtypes) {
    Write_Body_State(packet, at, 0, subtypes);
    packet.Write_Bit(false);
    packet.Write_Int32(0);
  }

  // The replica of the kind under the controller, made as the client makes
  // an announced object; the test keeps it.
  template <typename Kind_Class = Client_Physical_Object>
  Kind_Class &Make(const std::string &kind, const int32_t networkId, const int32_t controller = 10) {
    bodies.emplace_back(Game_Set::Get_Current()->Create_Client_Manifestation(Kind(kind)->Get_Id(),
                                                                            static_cast<uint32_t>(networkId)));
    Client_Side_Object &made = *bodies.back();
    made.Set_Controller(players[static_cast<size_t>(controller - 10)].get());
    return dynamic_cast<Kind_Class &>(made);
  }
  static int16_t Item(const Well_Known_Item_Ids::Item item) { return Well_Known_Item_Ids::Get(item); }

  Temp_Directory root;
  Memory_Models models;
  Client_Landscape grid{20, 20};
  Replica_World world;
  std::unique_ptr<Recording_Client> client;
  std::vector<std::unique_ptr<Client_Player>> players;
  Level_Players sources;
  std::vector<std::unique_ptr<Client_Side_Object>> bodies;
};
