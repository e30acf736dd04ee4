#pragma once

#include "clientserver/Client.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "clientserver/Server_Positional.h"
#include "players/CUserProfileManager.h"
#include "players/Level_File.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/Test_Paths.h"
#include "tests/core/Lines_Starting.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <memory>
#include <sstream>
#include <type_traits>
#include <string>
#include <vector>

// A holder kind at a place in the world: a kind without a place of its own
// is given one.
template <typename Holder, bool HasPlace = std::is_base_of_v<Server_Positional, Holder>>
class Placed;

template <typename Holder>
class Placed<Holder, true> : public Holder {
 public:
  Placed(const int32_t networkId, const Vec3<float> &at)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Holder(networkId, nullptr) {
    this->Set_Position(at, false);
  }
};

template <typename Holder>
class Placed<Holder, false> : public Holder, public Server_Positional {
 public:
  Placed(const int32_t networkId, const Vec3<float> &at)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Holder(networkId, nullptr),
        Server_Positional(networkId) {
    position = at;
  }
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    return Server_Positional::Query_Interface(interfaceId, part) || Holder::Query_Interface(interfaceId, part);
  }
  void Write_Creation_State(Network_Packet &packet) override { Holder::Write_Creation_State(packet); }
  void Write_Update(Network_Packet &packet, const uint8_t code) override { Holder::Write_Update(packet, code); }
  bool Write_Block(Text_File_Writer &writer) override { return Holder::Write_Block(writer); }
  bool Read_Keyword(Text_File_Parser &parser) override { return Holder::Read_Keyword(parser); }
};

// A replica that answers one kind's interface id.
class Kind_Replica : public Client_Side_Object {
 public:
  Kind_Replica(const int32_t networkId, const int32_t kind) : Client_Side_Object(networkId), kind(kind) {}
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == kind) {
      *part = this;
      return true;
    }
    return Client_Side_Object::Query_Interface(interfaceId, part);
  }

 private:
  int32_t kind;
};

// The players' game set (tests/fixtures/players) loaded, a server, and a
// level that holds the players a test makes.
class Player_Test : public ::testing::Test {
 protected:
  // The fixture folder under tests/fixtures whose data.pmp is mounted, and
  // its game set; a derived test names its own. Its game set holds a
  // "Skirmish" level and a "Human Player".
  virtual const char *Fixture_Folder() const { return "players"; }
  virtual const char *Game_Set_File() const { return "Players.gsf"; }

  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/" + Fixture_Folder() + "/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + Game_Set_File())) << Game_Set::Get_Load_Error();
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    server.Set_Host(&host);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
  }
  void TearDown() override {
    level.reset();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    // The process's profile manager, made by whatever asked for it, borrows
    // the file manager going now.
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  Server_Player &Add_Player(const int32_t networkId, const char *blueprint = "Human Player") {
    auto *const player = new Server_Player(networkId, Player_Blueprint::Registry.Find_By_Name(blueprint));
    EXPECT_TRUE(level->Adopt(player));
    return *player;
  }
  // Every message broadcast since the last call.
  std::vector<Sent_Object_Message> Broadcasts() {
    server.Flush();
    Object_Message_Decoder decoder;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    host.broadcast.clear();
    return decoder.messages;
  }
  static int16_t Item(const char *name) { return Item_Declaration_Registry::Find_Item_Index(name); }
  static const Building_Blueprint &Building(const char *name) {
    return *Building_Blueprint::Registry.Find_By_Name(name);
  }
  std::string Saved(const std::string &name) const { return root.Read("saved/Save_Games/" + name + ".sav"); }
  std::unique_ptr<Server_Level> Read(const std::string &name) {
    Level_File::Failure failure;
    std::unique_ptr<Server_Level> read = Level_File::Read(name, failure);
    EXPECT_NE(read, nullptr) << failure.text;
    return read;
  }
  // The count each line of the keyword starts with.
  static std::vector<int32_t> Line_Counts(const std::string &text, const std::string &word) {
    std::vector<int32_t> counts;
    for (const std::string &line : Lines_Starting(text, word)) {
      counts.push_back(std::stoi(line.substr(word.size() + 1)));
    }
    return counts;
  }

  Temp_Directory root;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
  std::unique_ptr<Server_Level> level;
};
