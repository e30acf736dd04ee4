/*
 * Saves a level with Level_File::Write, checks the lines of the text it wrote, then drops the
 * level, reads the file back and compares the players with what was put in. Where a save would not
 * produce the input wanted, Write_Level supplies a level written by hand. What goes into a save or
 * comes out of a load also depends on things outside the level: a client replica in the same
 * process supplies the player's view, and an installed lobby supplies names and colours. The last
 * test makes one child fail to see how much of the file is still written.
 */
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/Hosted_Lobby.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "players/Client_Player.h"
#include "players/Server_Army.h"
#include "players/Server_Formation.h"
#include "tests/players/Player_Test_Fixture.h"

namespace player_save_test {

namespace {

class Player_Save_Test : public Player_Test {
 protected:
  // Adds the header lines that come before the LEVEL block, so a test gives only the block itself.
  // The name goes in without folder or extension and is read back as "Levels\\<name>.lvl".
  void Write_Level(const std::string &name, const std::string &block) const {
    root.Write("data.pmp/Levels/" + name + ".lvl",
               "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Players.gsf\"\n" + block);
  }
};

TEST_F(Player_Save_Test, TheHostSavesItsPlayersViewInLinesOfTwentyAndFiftyAndReadsItBack) {
  Server_Player &player = Add_Player(10);
  {
    // The view that is saved lives in this replica, so the file must be written before the block
    // ends and takes the replica with it.
    Recording_Client_World clientWorld;
    Client client(clientWorld);
    Client_Player replica(10, nullptr);
    // Grants for ids 100 to 144, with an expiry of 0.5 * i and a radius of i, so that each entry
    // can be told apart after loading.
    for (int32_t i = 0; i < 45; ++i) {
      replica.Add_Sight_Grant(100 + i, {0.5f * static_cast<float>(i), i});
    }
    for (int32_t i = 0; i < 120; ++i) {
      replica.Add_Disguised_Object(200 + i);
    }
    replica.Add_Discovered_Building(400);
    ASSERT_TRUE(Level_File::Write("Save_Games\\Host.sav", *level));
  }
  (void)player;
  const std::string host = Saved("Host");
  // The numbers of entries per line: 45 grants make 20 + 20 + 5, and 120 disguised objects make 50
  // + 50 + 20.
  EXPECT_EQ(Line_Counts(host, "REVEALED_OBJECTS"), (std::vector<int32_t>{20, 20, 5}));
  EXPECT_EQ(Line_Counts(host, "CONCEALED_OBJECTS"), (std::vector<int32_t>{50, 50, 20}));
  EXPECT_EQ(Line_Counts(host, "DISCOVERED_BUILDINGS"), std::vector<int32_t>{1});

  level.reset();
  level = Read("Save_Games\\Host.sav");
  ASSERT_NE(level, nullptr);
  const Server_Player &loaded = *level->Players().at(0);
  // The loaded list is flat, three floats to a grant: id, expiry, radius. 45 grants give 135
  // values, and the last one starts at 44 * 3 = 132 with the id 144.
  ASSERT_EQ(loaded.Revealed_Objects().size(), 135u);
  EXPECT_EQ(std::vector<float>(loaded.Revealed_Objects().begin(), loaded.Revealed_Objects().begin() + 6),
            (std::vector<float>{100.0f, 0.0f, 0.0f, 101.0f, 0.5f, 1.0f}));
  EXPECT_EQ(loaded.Revealed_Objects()[132], 144.0f);
  ASSERT_EQ(loaded.Concealed_Objects().size(), 120u);
  EXPECT_EQ(loaded.Concealed_Objects().back(), 319);
  EXPECT_EQ(loaded.Discovered_Buildings(), std::vector<int32_t>{400});

  {
    // The host's replica takes back what it knows of the loaded view.
    Recording_Client_World clientWorld;
    Client client(clientWorld);
    // These client objects must exist before Reapply_Disable, which takes back only entries whose
    // object it finds fit. Of the 45 grants just 101 and 102 have an object here, and 102, of
    // another kind, is still passed over. That leaves 101 with its expiry 0.5 * 1 and radius 1.
    Kind_Replica seen(101, 1002);
    Kind_Replica notPhysical(102, 1015);
    Kind_Replica disguised(319, 1002);
    Kind_Replica discovered(400, 1013);
    Client_Player replica(10, nullptr);
    replica.Reapply_Disable();
    ASSERT_EQ(replica.Sight_Grants().size(), 1u);
    EXPECT_EQ(replica.Sight_Grants().begin()->first, 101);
    EXPECT_FLOAT_EQ(replica.Sight_Grants().begin()->second.expiry, 0.5f);
    EXPECT_EQ(replica.Sight_Grants().begin()->second.radius, 1);
    EXPECT_EQ(replica.Disguised_Objects(), std::set<int32_t>{319});
    EXPECT_EQ(replica.Discovered_Buildings(), std::set<int32_t>{400});
  }

  // Without a replica in this process there is no view to keep.
  ASSERT_TRUE(Level_File::Write("Save_Games\\Dedicated.sav", *level));
  const std::string dedicated = Saved("Dedicated");
  EXPECT_TRUE(Lines_Starting(dedicated, "REVEALED_OBJECTS").empty());
  EXPECT_TRUE(Lines_Starting(dedicated, "CONCEALED_OBJECTS").empty());
  EXPECT_TRUE(Lines_Starting(dedicated, "DISCOVERED_BUILDINGS").empty());
}

TEST_F(Player_Save_Test, ATerminatedFormationIsLeftOutAndGroupRecordsGoWithTheSave) {
  Server_Player &player = Add_Player(10);
  auto *const formation = new Server_Formation(40, Formation_Blueprint::Registry.Find_By_Name("Line"));
  auto *const army = new Server_Army(41, nullptr);
  ASSERT_TRUE(player.Adopt(formation));
  ASSERT_TRUE(player.Adopt(army));
  player.Adopt(new Server_Formation(42, Formation_Blueprint::Registry.Find_By_Name("Line")));
  // Terminating treats the two kinds differently in the save: formation 40 is left out, while army
  // 41 is still written, with an empty name as it has no blueprint.
  formation->Terminate();
  army->Terminate();
  player.Group_Records().push_back({3, {40, 41}});
  ASSERT_TRUE(Level_File::Write("Save_Games\\Groups.sav", *level));
  const std::string first = Saved("Groups");
  EXPECT_EQ(Lines_Starting(first, "FORMATION"), std::vector<std::string>{"FORMATION 42 \"Line\" "});
  EXPECT_EQ(Lines_Starting(first, "ARMY"), std::vector<std::string>{"ARMY 41 \"\" "});
  // The record's key in quotes, the number of ids, then the ids. 40 stays in the list although its
  // formation is not written.
  EXPECT_EQ(Lines_Starting(first, "GROUP"), std::vector<std::string>{"GROUP \"3\" 2 40 41 "});
  // Writing empties the records, so the second save of the same level has no group line. Code that
  // saves twice must fill them again in between.
  EXPECT_TRUE(player.Group_Records().empty());
  ASSERT_TRUE(Level_File::Write("Save_Games\\Groups.sav", *level));
  EXPECT_TRUE(Lines_Starting(Saved("Groups"), "GROUP_INFO").empty());
  // Left until both saves are done, so that they are written with the formation and the army
  // terminated but their destruction not yet processed.
  server.Process_Destructions(false);
}

// Without the computer player's library nobody can drive a computer
// player: its block is passed over whole, none of its lines is read as the
// player's own, the player's lines after it are, and the player saves
// without one.
TEST_F(Player_Save_Test, WithNoComputerPlayerInstalledItsBlockIsPassedOverAndTheLevelLoadsOn) {
  Write_Level("Unplayed", "LEVEL 1 \"Skirmish\"\n"
                          "PLAYER 10 \"Computer Player\"\nCOLOUR_INDEX 3\nAI_CONTROLLER\nCOLOUR_INDEX 5\n"
                          "END_AI_CONTROLLER\nEND_PLAYER 10\n"
                          "PLAYER 11 \"Computer Player\"\nAI_CONTROLLER\nEND_AI_CONTROLLER\nCOLOUR_INDEX 6\n"
                          "END_PLAYER 11\n"
                          "END_LEVEL 1\n");
  level.reset();
  level = Read("Levels\\Unplayed.lvl");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->Players().size(), 2u);
  std::vector<int32_t> colours;
  for (const Server_Player *const player : level->Players()) {
    colours.push_back(player->Colour_Index());
    EXPECT_EQ(player->Get_AI_Controller(), nullptr);
  }
  // Player 10 has colour 3 before its block and 5 inside it: reading the block as the player's own
  // lines would give 5. Player 11 has its colour only after the block: stopping there would lose
  // the 6.
  EXPECT_EQ(colours, (std::vector<int32_t>{3, 6}));
  ASSERT_TRUE(Level_File::Write("Save_Games\\Unplayed.sav", *level));
  EXPECT_TRUE(Lines_Starting(Saved("Unplayed"), "AI_CONTROLLER").empty());
}

// What the player was shown and has not answered goes with the save, so
// that a loaded game still takes the answers; entries that do not read
// are left out.
TEST_F(Player_Save_Test, WhatAPlayerWasShownAndHasNotAnsweredIsSavedAndReadBack) {
  Server_Player &player = Add_Player(10);
  player.Presented().Add(Presented_Items::CAMERA_PATH, 7);
  player.Presented().Add(Presented_Items::TEXT_WINDOW, 9);
  player.Presented().Add(Presented_Items::TEXT_WINDOW, 9);
  ASSERT_TRUE(Level_File::Write("Save_Games\\Shown.sav", *level));
  // The first number counts those that follow, here 6, in threes of kind, id and times shown: kind
  // 0 with id 7 once, kind 2 with id 9 twice. Adding the same item again raises its count and
  // makes no second entry.
  EXPECT_EQ(Lines_Starting(Saved("Shown"), "PRESENTED_ITEMS"),
            std::vector<std::string>{"PRESENTED_ITEMS 6 0 7 1 2 9 2 "});
  level.reset();
  level = Read("Save_Games\\Shown.sav");
  ASSERT_NE(level, nullptr);
  Presented_Items &loaded = level->Players().at(0)->Presented();
  // Take uses up one showing and returns false when none is left: 7 can be taken once, 9 twice.
  EXPECT_TRUE(loaded.Take(Presented_Items::CAMERA_PATH, 7));
  EXPECT_FALSE(loaded.Take(Presented_Items::CAMERA_PATH, 7));
  EXPECT_TRUE(loaded.Take(Presented_Items::TEXT_WINDOW, 9));
  EXPECT_TRUE(loaded.Take(Presented_Items::TEXT_WINDOW, 9));
  EXPECT_TRUE(loaded.Empty());

  // Kind 3 is none, a count of 0 nothing shown; kind 2 (a window) is the
  // last that reads.
  Write_Level("Shown", "LEVEL 1 \"Skirmish\"\nPLAYER 10 \"Human Player\"\n"
                       "PRESENTED_ITEMS 12 3 5 1 1 6 0 2 4 1 1 8 1\nEND_PLAYER 10\nEND_LEVEL 1\n");
  level.reset();
  level = Read("Levels\\Shown.lvl");
  ASSERT_NE(level, nullptr);
  // Of the four entries in the file, 3 5 1 has no valid kind and 1 6 0 was shown no times. The two
  // that remain come out ordered by kind, so 1 8 1 stands before 2 4 1 although it was read after
  // it.
  EXPECT_EQ(level->Players().at(0)->Presented().To_List(), (std::vector<int32_t>{1, 8, 1, 2, 4, 1}));
}

// A player put out of the game stays out once loaded; one still in writes
// nothing of it.
TEST_F(Player_Save_Test, APlayerOutOfTheGameIsSavedOutAndReadBackOut) {
  Server_Player &out = Add_Player(10);
  Add_Player(11);
  out.Mark_Out_Of_Game();
  ASSERT_TRUE(Level_File::Write("Save_Games\\Out.sav", *level));
  // One line for two players: the mark has no value after it, and its absence means the player is
  // still in the game.
  EXPECT_EQ(Lines_Starting(Saved("Out"), "OUT_OF_THE_GAME"), std::vector<std::string>{"OUT_OF_THE_GAME "});
  level.reset();
  level = Read("Save_Games\\Out.sav");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->Players().size(), 2u);
  EXPECT_TRUE(level->Players().at(0)->Is_Out_Of_Game());
  EXPECT_FALSE(level->Players().at(1)->Is_Out_Of_Game());
}

// A lobby of two seated humans: slot 10 reserved colour 0, slot 11 none.
class Two_Seat_Lobby : public Hosted_Lobby {
 public:
  Two_Seat_Lobby() {
    seats[0].name = L"Ann";
    seats[0].colour = 0;
    seats[1].name = L"Bo";
    seats[1].colour = -1;
  }
  // Slots 10 and 11 map to seats 0 and 1; another slot gets null, meaning no seat. The seat keeps
  // a plain pointer to the player object, which Forget must clear before that object is gone, and
  // the player is given the seat's name here.
  const DirectPlay_Player_Record *Seat(Network_Player_Object &object) override {
    const int32_t index = object.Player_Slot() - 10;
    if (index < 0 || index > 1) {
      return nullptr;
    }
    seats[index].playerObject = &object;
    object.Set_Player_Name(seats[index].name);
    return &seats[index];
  }
  // Finds the seat by the object's address, so an object that never had a seat changes nothing.
  void Forget(const Network_Player_Object &object) override {
    for (DirectPlay_Player_Record &seat : seats) {
      if (seat.playerObject == &object) {
        seat.playerObject = nullptr;
      }
    }
  }
  DirectPlay_Player_Record seats[2];
};

TEST_F(Player_Save_Test, WhileHostingTheSeatedHumansLobbyColourAndNameStandOverTheLevels) {
  Write_Level("Hosted", "LEVEL 1 \"Skirmish\"\n"
                        "PLAYER 10 \"Human Player\"\nCOLOUR_INDEX 5\nNAME \"West\"\nEND_PLAYER 10\n"
                        "PLAYER 11 \"Human Player\"\nCOLOUR_INDEX 5\nNAME \"East\"\nEND_PLAYER 11\n"
                        "PLAYER 12 \"Human Player\"\nCOLOUR_INDEX 5\nNAME \"North\"\nEND_PLAYER 12\n"
                        "END_LEVEL 1\n");
  // Drops the old level before the lobby is changed, so that players going away are still reported
  // to the lobby that seated them, and installs the new one before reading, as the seats are
  // looked up during the load.
  const auto read = [this](Hosted_Lobby *const lobby) {
    level.reset();
    Hosted_Lobby::Install(lobby);
    level = Read("Levels\\Hosted.lvl");
    std::vector<std::pair<int32_t, std::string>> read;
    for (const Server_Player *const player : level->Players()) {
      read.emplace_back(player->Colour_Index(), player->Name());
    }
    return read;
  };
  Two_Seat_Lobby lobby;
  // Ann's seat replaces colour and name. Bo's colour is -1, so the level's 5 stays and only the
  // name changes. Slot 12 has no seat: it keeps its colour, but the level's name North is not used
  // while hosting.
  EXPECT_EQ(read(&lobby), (std::vector<std::pair<int32_t, std::string>>{{0, "Ann"}, {5, "Bo"}, {5, ""}}));
  EXPECT_EQ(lobby.seats[0].playerObject, level->Players()[0]);
  level.reset();
  EXPECT_EQ(lobby.seats[0].playerObject, nullptr) << "a player that goes is no seat's any more";
  // With no lobby the level's own values stand. This read also leaves nothing installed, so the
  // local lobby can go out of scope.
  EXPECT_EQ(read(nullptr), (std::vector<std::pair<int32_t, std::string>>{{5, "West"}, {5, "East"}, {5, "North"}}));
}

// What a player gave its buildings and armies comes back with the save.
TEST_F(Player_Save_Test, ABuildingsOrderParametersAnArmysMembersAndACharactersBuildingAreSavedAndReadBack) {
  Server_Player &player = Add_Player(10);
  auto *const mill = new Server_Building(30, Building_Blueprint::Registry.Find_By_Name("Mill"));
  auto *const target = new Server_Character(31, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  auto *const army = new Server_Army(32, Army_Blueprint::Registry.Find_By_Name("Host"));
  ASSERT_TRUE(player.Adopt(mill));
  ASSERT_TRUE(player.Adopt(target));
  ASSERT_TRUE(player.Adopt(army));
  // Character 33 belongs to the army and not directly to the player, so it can come back only
  // through the army's own block.
  ASSERT_TRUE(army->Adopt(new Server_Character(33, Character_Blueprint::Registry.Find_By_Name("Peasant"))));
  army->Set_Position({1.0f, 2.0f, 3.0f}, false);
  Order_Parameters rally;
  rally.orderBlueprint = Order_Blueprint::Registry.Find_By_Name("Rally");
  // The target is given both as a pointer and as its id 31. A pointer means nothing in a file, so
  // loading has to find the new object with that id again.
  rally.serverObject = target;
  rally.objectId = 31;
  rally.destination = {5.0f, 6.0f};
  mill->Set_Default_Order_Parameters(rally);
  auto *const inside = new Server_Character(34, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  ASSERT_TRUE(player.Adopt(inside));
  inside->Set_Containing_Building(mill);
  ASSERT_TRUE(Level_File::Write("Save_Games\\Kept.sav", *level));
  level.reset();
  level = Read("Save_Games\\Kept.sav");
  ASSERT_NE(level, nullptr);
  const Server_Player &read = *level->Players().front();
  ASSERT_EQ(read.Objects(Server_Player::BUILDINGS).size(), 1u);
  ASSERT_EQ(read.Objects(Server_Player::ARMIES).size(), 1u);
  const auto *const readMill = dynamic_cast<Server_Building *>(read.Objects(Server_Player::BUILDINGS).front());
  ASSERT_NE(readMill, nullptr);
  const Order_Parameters *const kept = readMill->Default_Order_Parameters();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->orderBlueprint, Order_Blueprint::Registry.Find_By_Name("Rally"));
  // The old level is gone, so a target with id 31 here is the newly loaded character, not the one
  // set above.
  ASSERT_NE(kept->serverObject, nullptr);
  EXPECT_EQ(kept->serverObject->Network_Id(), 31);
  EXPECT_EQ(kept->destination.y, 6.0f);
  const auto *const readArmy = dynamic_cast<Server_Army *>(read.Objects(Server_Player::ARMIES).front());
  ASSERT_NE(readArmy, nullptr);
  ASSERT_EQ(readArmy->Characters().size(), 1u);
  EXPECT_EQ(readArmy->Characters().front()->Network_Id(), 33);
  EXPECT_EQ(readArmy->position.z, 3.0f);
  // Looked up by id in the server, which knows the loaded objects whichever list of the player
  // holds them.
  const auto *const readInside = dynamic_cast<Server_Character *>(server.Find_Object(34));
  ASSERT_NE(readInside, nullptr);
  EXPECT_EQ(readInside->Containing_Building(), readMill);
}

// A character whose block cannot be written.
class Unwritable_Character : public Server_Character {
 public:
  // Server_Persistent and Server_Manifestation are virtual bases, so the most derived class has to
  // construct them itself; what Server_Character would pass them is ignored here.
  Unwritable_Character(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
        Server_Character(networkId, blueprint) {}
  bool Write_Block(Text_File_Writer &) override { return false; }
};

TEST_F(Player_Save_Test, AChildThatFailsIsClosedAndTheSaveReportsTheFailure) {
  Server_Player &player = Add_Player(10);
  // The failing character comes first: 21, of the same kind, shows that the rest of that kind is
  // dropped, and building 22 that the next kind is still written.
  player.Adopt(new Unwritable_Character(20, Character_Blueprint::Registry.Find_By_Name("Peasant")));
  player.Adopt(new Server_Character(21, Character_Blueprint::Registry.Find_By_Name("Peasant")));
  player.Adopt(new Server_Building(22, nullptr));
  // False does not mean that there is no file: the text is still written and closed block by
  // block, so a caller has to go by the result and not by the file being there.
  EXPECT_FALSE(Level_File::Write("Save_Games\\Broken.sav", *level));
  const std::string text = Saved("Broken");
  EXPECT_EQ(Lines_Starting(text, "END_CHARACTER"), std::vector<std::string>{"END_CHARACTER 20 "});
  // The rest of the failed kind is left out; the other kinds are written.
  EXPECT_EQ(Lines_Starting(text, "END_BUILDING"), std::vector<std::string>{"END_BUILDING 22 "});
  EXPECT_EQ(Lines_Starting(text, "END_PLAYER"), std::vector<std::string>{"END_PLAYER 10 "});
}

}  // namespace

}  // namespace player_save_test
