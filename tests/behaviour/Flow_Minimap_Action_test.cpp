/*
 * Runs scripted actions for the minimap, camera, interface, clock and mission objectives, and
 * compares the network messages they queue byte for byte. A test writes a small game set with one
 * sequence "S", loads it, builds a level with two players and three objects, and executes "S" on
 * object 100. The recorder listens at the server and collects what is queued for the local client,
 * which the test then holds against expected targets and bytes. Other checks look at how many
 * lines survive loading or at what the loaded blueprints hold. The game set, clock, landscape and
 * finder sources are process-wide, so they must be installed and undone in step with each test.
 */
#include "clientserver/Bit_Stream.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "core/Equation_Node_Factory_List.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Level_Unlock_Blueprint.h"
#include "gameset/Mission_Objectives_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "players/CUserProfileManager.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Counting_Factory.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace flow_minimap_action_test {

namespace {

// The level is 1; player A (10, colour 3) hears the messages of this
// process's client, player B (11) has no frame. Objects: 100 the context,
// 101 physical and A's, 102 not physical.
const char *const WORLD = R"(VERSION 3.1
PLAYER "Human Player"
END_PLAYER
LEVEL "Skirmish"
END_LEVEL
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "A"
	FINDER_SPECIFIC_ID 10
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "A and B"
	FINDER_UNION
		FINDER_SPECIFIC_ID 10
		FINDER_SPECIFIC_ID 11
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Things"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 102
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 100
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 99
END_OBJECT_FINDER_DEFINITION
)";

// Answers the query for the physical interface itself, so that a plain server object passes for a
// physical one without a body or a model. Other ids go on to the base class.
class Physical_Object : public Server_Side_Object {
 public:
  using Server_Side_Object::Server_Side_Object;
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_PHYSICAL_OBJECT_ID) {
      *part = this;
      return true;
    }
    return Server_Side_Object::Query_Interface(interfaceId, part);
  }
};

// Tells the finders which level is current. The pointer is borrowed from the fixture, which sets
// it before installing the source and uninstalls the source before the level goes.
class Level_Source : public Finder_Role_Sources {
 public:
  Server_Side_Object *Current_Server_Level() override { return level; }
  Server_Side_Object *level = nullptr;
};

// A message as queued for this process's client: its target, then its
// bytes from the type byte on.
struct Message {
  // The id the message is addressed to, as the cases show it: 10 or 11 for a player, 1 for the
  // level, 0 for pause and time-lock messages.
  int32_t target;
  std::vector<uint8_t> bytes;
  bool operator==(const Message &) const = default;
};

// GoogleTest finds this by argument lookup and uses it when a comparison fails. Bytes appear in
// hex while the cases write the type byte in decimal, so a type of 201 reads as c9.
void PrintTo(const Message &message, std::ostream *out) {
  *out << "to " << message.target << ":" << std::hex;
  // Without the cast to int a byte would be printed as a character.
  for (const uint8_t byte : message.bytes) {
    *out << " " << static_cast<int>(byte);
  }
}

class Message_Recorder : public Local_Message_Listener {
 public:
  void Message_Queued(const int32_t target, const Network_Packet &packet) override {
    // The packet is const, so its bits are copied and the copy is padded to whole bytes. The
    // vector then takes its own copy, because the data pointer belongs to the local stream and
    // ends with it.
    Bit_Stream bits(packet.Stream().Byte_Length());
    bits.Append(packet.Stream());
    bits.Align_And_Pad();
    const uint8_t *const data = bits.Aligned_Data();
    messages.push_back({target, std::vector<uint8_t>(data, data + bits.Byte_Length())});
  }
  std::vector<Message> messages;
};

// The recorder, server and landscape last for a whole test, while the level, players and objects
// are rebuilt by each Prepare because they hold blueprints of the loaded game set.
class Flow_Minimap_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Values read through the equation factories.
    Equation_Node_Factory_List::Add_Factory(counting);
    // The server clock is shared by the whole process, so a pause or a lock left by an earlier
    // test would change which messages are sent here.
    Time_Manager::Server_Clock().Reset();
    server.Set_Local_Message_Listener(&recorder);
    // Places are places of the play area.
    landscape.Set_Grid_Size(24, 24, 2);
    // Only a pointer to the member is installed, so TearDown has to take it back before the
    // fixture is destroyed.
    Landscape::Set_Current(&landscape);
  }
  void TearDown() override {
    // The world goes first, while the landscape and the listener it was built under are still
    // installed.
    Clear();
    Landscape::Set_Current(nullptr);
    server.Set_Local_Message_Listener(nullptr);
    Time_Manager::Server_Clock().Reset();
    // Takes off whichever factory was added last, so it has to pair with the one added in SetUp,
    // with no other left on top.
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  // Takes the world down from its users to what they use: the finders lose the level first, the
  // objects go before the players that own them, and the blueprints are unloaded once nothing
  // built from them is left. It also works on an empty world, as before the first Prepare.
  void Clear() {
    Finder_Role_Sources::Install(nullptr);
    objects.clear();
    level.reset();
    Game_Set::Unload();
  }
  // The world afresh, with more blocks, and a sequence "S" of the lines.
  void Prepare(const std::string &lines, const std::string &blocks = "") {
    Clear();
    // The blocks come before the sequence so that its lines can name the blueprints they define.
    // Each entry in the lines has to end with its own newline, or END_ACTION_SEQUENCE would run
    // into it.
    Write_Game_Set_File("World.gsf", std::string(WORLD) + blocks + "ACTION_SEQUENCE \"S\"\n" + lines +
                                         "END_ACTION_SEQUENCE\n");
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("World.gsf"))) << Game_Set::Get_Load_Error();
    // Level id 1 is the target expected for the sight-range message.
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human Player");
    auto *const playerA = new Server_Player(10, human);
    auto *const playerB = new Server_Player(11, human);
    // The level takes over the players made with new, so the fixture keeps no pointer to them and
    // they end with the level.
    ASSERT_TRUE(level->Adopt(playerA));
    ASSERT_TRUE(level->Adopt(playerB));
    playerA->Set_Colour_Index(3);
    // Only A is tied to the local player id. B is in the level and can be found, but has no
    // connection of its own on the server.
    server.Add_Player(playerA, Server::LOCAL_PLAYER_ID);
    sources.level = level.get();
    Finder_Role_Sources::Install(&sources);
    objects[100] = std::make_unique<Server_Side_Object>(100);
    objects[101] = std::make_unique<Physical_Object>(101);
    objects[102] = std::make_unique<Server_Side_Object>(102);
    // The owner makes A the player of the context, to whom the menu actions are addressed. Object
    // 101 needs an owner for the player colour case, and 102 stays without one.
    objects[100]->Set_Owner(playerA);
    objects[101]->Set_Owner(playerA);
  }
  // Runs "S" on 100; the messages it queued.
  std::vector<Message> Run() {
    // Drops what earlier runs or the building of the world queued, so the result holds this
    // execution's messages alone. The world itself is kept, so a second Run meets the state the
    // first one left.
    recorder.messages.clear();
    Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Execute(objects.at(100).get());
    return recorder.messages;
  }
  std::vector<Message> Run(const std::string &lines, const std::string &blocks = "") {
    Prepare(lines, blocks);
    return Run();
  }
  // Counts the actions of "S" that survived loading. A line that could not be read is missing
  // here, though the game set itself still loads.
  static size_t Kept() { return Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Get_Actions().Size(); }

  Counting_Factory counting;
  Landscape landscape;
  Recording_Server_World world;
  Server server{world};
  Message_Recorder recorder;
  Level_Source sources;
  std::unique_ptr<Server_Level> level;
  std::map<int32_t, std::unique_ptr<Server_Side_Object>> objects;
};

// Floats and whole numbers as they travel, low byte first.
#define F1 0x00, 0x00, 0x80, 0x3f
// As an example of the byte order, 2.0f has the bit pattern 0x40000000, so its only byte that is
// not zero comes last.
#define F2 0x00, 0x00, 0x00, 0x40
#define F3 0x00, 0x00, 0x40, 0x40
#define F5 0x00, 0x00, 0xa0, 0x40
// Stands for -1.0f, which the cases below expect for an endless reveal and for each coordinate of
// a place that cannot be worked out.
#define FM1 0x00, 0x00, 0x80, 0xbf
#define ZERO 0x00, 0x00, 0x00, 0x00
// Only the low byte is filled in, so n has to lie between 0 and 255. Tests that pass an id or
// index check that range first and cast it to uint8_t, since a braced list of bytes refuses a
// narrowing int.
#define I(n) n, 0x00, 0x00, 0x00

TEST_F(Flow_Minimap_Test, TheMessagesOfTheFlowMinimapInterfaceAndCameraActionsHaveTheirBytes) {
  struct Case {
    const char *line;
    std::vector<Message> messages;
  };
  // Custom colour 255 16 1 travels as 01 10 ff 00, so red comes third, and the 3.9 after it is cut
  // to the whole number 3. Minimap messages carry the first three numbers of a position, while the
  // camera ones carry all five. The sight-range message lists its three objects in finder order,
  // physical or not. "Things" finds no player, so the interface message for it is not sent at all.
  const Case cases[] = {
      {"COLLAPSING_CIRCLE_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 CUSTOM_COLOUR 255 16 1 CONSTANT 2 CONSTANT 3.9 "
       "FINDER_RESULTS \"A and B\"",
       {{10, {201, F1, F2, F3, 0x01, 0x10, 0xff, 0x00, F2, I(3)}}}},
      // The colour of the owning player of what the colour finder finds.
      {"SHOW_BLINKING_DOT_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 PLAYER_COLOUR FINDER_SPECIFIC_ID 101 CONSTANT 5 "
       "FINDER_RESULTS \"A\"",
       {{10, {123, F1, F2, F3, 0x21, 0x21, 0xd5, 0x00, F5}}}},
      {"SHOW_BLINKING_DOT_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 PLAYER_COLOUR FINDER_RESULTS \"Nobody\" CONSTANT 5 "
       "FINDER_RESULTS \"A\"",
       {{10, {123, F1, F2, F3, ZERO, F5}}}},
      // Only physical objects are listed; each found player's replica hears.
      {"REVEAL_FOG_OF_WAR FINDER_RESULTS \"Things\" CONSTANT 5 CONSTANT 3 FINDER_RESULTS \"A and B\"",
       {{10, {50, F5, I(3), I(1), I(101)}}, {11, {50, F5, I(3), I(1), I(101)}}}},
      {"RECALCULATE_SIGHT_RANGE FINDER_RESULTS \"Things\"", {{1, {49, I(3), I(102), I(101), I(100)}}}},
      {"PAUSE_GAME", {{0, {144}}}},
      {"LOCK_TIME", {{0, {155}}}},
      // Addressed to the context's player, whose replica reads them.
      {"DISPLAY_LOAD_GAME_MENU", {{10, {227}}}},
      {"EXIT_TO_MAIN_MENU", {{10, {194}}}},
      // Interface and camera messages reach the found players only.
      {"DISABLE_GAME_INTERFACE FINDER_RESULTS \"A and B\"", {{10, {156}}}},
      {"ENABLE_GAME_INTERFACE FINDER_RESULTS \"Things\"", {}},
      {"ENABLE_TRIBUTES_WINDOW TIP_KEY FINDER_RESULTS \"A\"", {{10, {181, 'T', 'I', 'P', '_', 'K', 'E', 'Y', 0}}}},
      {"SNAP_CAMERA_TO_POSITION ABSOLUTE_POSITION 1 2 3 0.5 2 FINDER_RESULTS \"A\"",
       {{10, {163, F1, F2, F3, 0x00, 0x00, 0x00, 0x3f, F2}}}},
      {"INTERPOLATE_CAMERA_TO_POSITION ABSOLUTE_POSITION 1 2 3 0 0 CONSTANT 5 FINDER_RESULTS \"A\"",
       {{10, {161, F1, F2, F3, ZERO, ZERO, F5}}}},
      {"INTERPOLATE_CAMERA_TO_STORED_POSITION CONSTANT 3 FINDER_RESULTS \"A\"", {{10, {162, F3}}}},
      {"STORE_CAMERA_POSITION FINDER_RESULTS \"A\"", {{10, {153}}}},
      {"SNAP_CAMERA_TO_STORED_POSITION FINDER_RESULTS \"A\"", {{10, {164}}}},
      {"STOP_CAMERA_PATH_PLAYBACK FINDER_RESULTS \"A\" SKIP_ACTIONS", {{10, {166, 0}}}},
      {"SKIP_CAMERA_PATH_PLAYBACK FINDER_RESULTS \"A\"", {{10, {167, 1}}}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    // The pause and lock cases leave the shared clock changed, and Prepare does not touch it, so
    // each case starts from a fresh clock.
    Time_Manager::Server_Clock().Reset();
    EXPECT_EQ(Run(std::string("\tACTION ") + test.line + "\n"), test.messages);
  }
}

// Follows one clock through the whole test without resetting it. Prepare replaces the world but
// leaves the clock alone, so every step starts from the pause or the locks of the step before.
TEST_F(Flow_Minimap_Test, PauseAndTimeLocksTellTheClientsOnlyOfChanges) {
  const Time_Manager &clock = Time_Manager::Server_Clock();
  Prepare("\tACTION PAUSE_GAME\n\tACTION PAUSE_GAME\n");
  // The second PAUSE_GAME of the sequence finds the clock already paused and adds no message.
  EXPECT_EQ(Run(), (std::vector<Message>{{0, {144}}}));
  EXPECT_TRUE(clock.Is_Paused());

  Prepare("\tACTION RESUME_GAME\n");
  EXPECT_EQ(Run(), (std::vector<Message>{{0, {145}}}));
  // The same sequence runs again on a clock that is already going, so there is no change to
  // report.
  EXPECT_TRUE(Run().empty());
  EXPECT_FALSE(clock.Is_Paused());

  Prepare("\tACTION LOCK_TIME\n\tACTION LOCK_TIME\n\tACTION LOCK_TIME\n");
  // Locks are counted, unlike pauses, so each of the three is a change and is sent.
  EXPECT_EQ(Run().size(), 3u);
  EXPECT_EQ(clock.Lock_Count(), 3);

  // One unlock ends every lock; another finds none and says nothing.
  Prepare("\tACTION UNLOCK_TIME\n");
  EXPECT_EQ(Run(), (std::vector<Message>{{0, {226}}}));
  EXPECT_TRUE(clock.Is_Running());
  EXPECT_TRUE(Run().empty());
}

TEST_F(Flow_Minimap_Test, ARevealSendsOnlyAnEndlessOrTimedGrantOfAWholeRadius) {
  struct Case {
    const char *duration;
    const char *radius;
    std::vector<Message> messages;
  };
  // A duration of 0 means endless and travels as -1, while a negative one sends nothing. The
  // radius is cut to a whole number: 3.9 becomes 3, and 0.99 becomes 0, which leaves nothing to
  // reveal, so 1 is the smallest radius that is sent.
  const Case cases[] = {
      {"0", "3", {{10, {50, FM1, I(3), I(1), I(101)}}}},
      {"-5", "3", {}},
      {"5", "0.5", {}},
      {"5", "0.99", {}},
      {"5", "1", {{10, {50, F5, I(1), I(1), I(101)}}}},
      {"5", "3.9", {{10, {50, F5, I(3), I(1), I(101)}}}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(std::string(test.duration) + " " + test.radius);
    EXPECT_EQ(Run(std::string("\tACTION REVEAL_FOG_OF_WAR FINDER_SPECIFIC_ID 101 CONSTANT ") + test.duration +
                  " CONSTANT " + test.radius + " FINDER_RESULTS \"A\"\n"),
              test.messages);
  }
  // Objects that are none of them physical: an empty list still goes out.
  EXPECT_EQ(Run("\tACTION REVEAL_FOG_OF_WAR FINDER_SPECIFIC_ID 102 CONSTANT 5 CONSTANT 2 FINDER_RESULTS \"A\"\n"),
            (std::vector<Message>{{10, {50, F5, I(2), I(0)}}}));
}

TEST_F(Flow_Minimap_Test, LinesMissingAnArgumentAreDroppedAndTheAmbientLightChangesNothing) {
  struct Case {
    const char *line;
    size_t kept;
  };
  // The blinking dot with all its arguments is kept, but its finder yields object 100, which is no
  // player, so nobody is told. TRACE_POSITION and SET_AMBIENT_LIGHTING are kept and queue nothing
  // either, the latter even without its numbers. The other lines lack an argument or have one that
  // cannot be read.
  const Case cases[] = {
      {"COLLAPSING_CIRCLE_ON_MINIMAP NOT_A_POSITION COLOUR_RED CONSTANT 1 CONSTANT 1 FINDER_SELF", 0},
      {"COLLAPSING_CIRCLE_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 PLAYER_COLOUR NOT_A_FINDER CONSTANT 1 CONSTANT 1 "
       "FINDER_SELF",
       0},
      {"COLLAPSING_CIRCLE_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 COLOUR_RED CONSTANT 1 NOT_A_VALUE FINDER_SELF", 0},
      {"COLLAPSING_CIRCLE_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 COLOUR_RED CONSTANT 1 CONSTANT 1", 0},
      {"SHOW_BLINKING_DOT_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 COLOUR_RED CONSTANT 1 FINDER_SELF", 1},
      {"SHOW_BLINKING_DOT_ON_MINIMAP ABSOLUTE_POSITION 1 2 3 0 0 COLOUR_RED NOT_A_VALUE FINDER_SELF", 0},
      {"REVEAL_FOG_OF_WAR FINDER_SELF CONSTANT 1 CONSTANT 1", 0},
      {"RECALCULATE_SIGHT_RANGE", 0},
      {"TRACE_POSITION \"here\" ABSOLUTE_POSITION 1 2 3 0 0", 1},
      {"TRACE_POSITION \"here\" NOT_A_POSITION", 0},
      {"SET_AMBIENT_LIGHTING 255 255 255", 1},
      {"SET_AMBIENT_LIGHTING", 1},
      {"SNAP_CAMERA_TO_POSITION NOT_A_POSITION FINDER_SELF", 0},
      {"INTERPOLATE_CAMERA_TO_POSITION ABSOLUTE_POSITION 1 2 3 0 0 NOT_A_VALUE FINDER_SELF", 0},
      {"ENABLE_DIPLOMACY_WINDOW KEY NOT_A_FINDER", 0},
      {"DISABLE_GAME_INTERFACE", 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    Prepare(std::string("\tACTION ") + test.line + "\n");
    EXPECT_EQ(Kept(), test.kept);
    // Holds for every case: either no action was kept, or the kept one has no message to send.
    EXPECT_TRUE(Run().empty());
  }
}

TEST_F(Flow_Minimap_Test, ALevelToBootMustBeASavedLevelAndBootingRestartsTheGameWithIt) {
  // The lines name only the file, which is looked up in the Save_Games folder. It has to exist
  // before the game set loads, because the check is made while the line is read.
  root.Write("data.pmp/Save_Games/Known.lvl", "VERSION 1\n");
  struct Case {
    const char *line;
    size_t kept;
  };
  const Case cases[] = {
      {"BOOT_LEVEL \"Known.lvl\"", 1},
      {"BOOT_LEVEL \"Missing.lvl\"", 0},
      {"UNLOCK_LEVEL \"Known.lvl\"", 1},
      {"UNLOCK_LEVEL \"Missing.lvl\"", 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    // These cases only load the sequence and never run it, so no restarter is needed yet.
    Prepare(std::string("\tACTION ") + test.line + "\n");
    EXPECT_EQ(Kept(), test.kept);
  }

  std::vector<std::wstring> restarts;
  // The lambda holds a reference to the local vector, so it has to be uninstalled before the test
  // returns.
  Level_Unlock_Blueprint::Install_Restarter([&restarts](const std::wstring &path) {
    restarts.push_back(path);
    return true;
  });
  EXPECT_TRUE(Run("\tACTION BOOT_LEVEL \"Known.lvl\"\n").empty());
  // The restarter receives the folder and the file name joined, as a wide string with a backslash.
  EXPECT_EQ(restarts, std::vector<std::wstring>{L"Save_Games\\Known.lvl"});
  Level_Unlock_Blueprint::Install_Restarter(nullptr);
  CUserProfileManager::ReleaseInstance();
}

TEST_F(Flow_Minimap_Test, ObjectivesEntriesAreNamedByTheIndexOfTheirTextsKey) {
  root.Write("data.pmp/Languages/Objectives.TXT", "OBJ_CASTLE \"Take the castle\"\n");
  // The texts have to be loaded before Prepare, because an objectives line whose key is not in the
  // table is dropped while the game set loads.
  ASSERT_EQ(Global_String_Table().Load("Languages\\Objectives"), CStringTable::LOAD_DONE);
  // The content is no real picture. It is enough that the file is there when the map graphic line
  // is read.
  root.Write("data.pmp/Maps/Castle.tga", "picture");
  const int32_t index = Global_String_Table().FindIndex("OBJ_CASTLE");
  ASSERT_GE(index, 0);
  // The index is written through I, which holds a single byte.
  ASSERT_LT(index, 256);
  const auto key = static_cast<uint8_t>(index);
  struct Case {
    const char *line;
    size_t kept;
    std::vector<Message> messages;
  };
  // Indicating a position sends only its first and third number, so 1 2 3 travels as 1 and 3.
  // Tracking sends a count and then the ids in finder order. An unknown key, position or picture
  // drops the line, while tracking "Nobody" keeps the line and sends nothing.
  const Case cases[] = {
      {"SHOW_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE FINDER_RESULTS \"A and B\"", 1, {{10, {137, I(key)}}}},
      {"SHOW_MISSION_OBJECTIVES_ENTRY_INACTIVE OBJ_CASTLE FINDER_RESULTS \"A\"", 1, {{10, {138, I(key)}}}},
      {"HIDE_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE FINDER_RESULTS \"A\"", 1, {{10, {136, I(key)}}}},
      {"HIDE_MISSION_OBJECTIVES_ENTRY OBJ_NOWHERE FINDER_RESULTS \"A\"", 0, {}},
      {"STOP_INDICATING_POSITION_OF_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE FINDER_RESULTS \"A\"", 1,
       {{10, {140, I(key)}}}},
      {"INDICATE_POSITION_OF_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE ABSOLUTE_POSITION 1 2 3 0 0 FINDER_RESULTS \"A\"", 1,
       {{10, {139, I(key), F1, F3}}}},
      {"INDICATE_POSITION_OF_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE NOT_A_POSITION FINDER_RESULTS \"A\"", 0, {}},
      {"TRACK_OBJECT_POSITION_FROM_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE FINDER_RESULTS \"Things\" FINDER_RESULTS \"A\"",
       1, {{10, {141, I(key), I(3), I(102), I(101), I(100)}}}},
      {"TRACK_OBJECT_POSITION_FROM_MISSION_OBJECTIVES_ENTRY OBJ_CASTLE FINDER_RESULTS \"Nobody\" FINDER_RESULTS \"A\"",
       1, {}},
      // The map's picture must be one of the game's files.
      {"SET_ACTIVE_MISSION_OBJECTIVES_MAP_GRAPHIC \"Maps\\Castle.tga\" FINDER_RESULTS \"A\"", 1,
       {{10, {135, 'M', 'a', 'p', 's', '\\', 'C', 'a', 's', 't', 'l', 'e', '.', 't', 'g', 'a', 0}}}},
      {"SET_ACTIVE_MISSION_OBJECTIVES_MAP_GRAPHIC \"Maps\\Nowhere.tga\" FINDER_RESULTS \"A\"", 0, {}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    Prepare(std::string("\tACTION ") + test.line + "\n");
    EXPECT_EQ(Kept(), test.kept);
    EXPECT_EQ(Run(), test.messages);
  }
}

// The scripts' windows and camera paths, named by their blueprints.
const char *const PRESENTATION = R"(OBJECT_FINDER_DEFINITION "Players And A Thing"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 10
		FINDER_SPECIFIC_ID 100
		FINDER_SPECIFIC_ID 11
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "A Thing And A"
	FINDER_UNION
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 10
END_OBJECT_FINDER_DEFINITION
CAMERA_PATH "Over The Town"
	START_AT_CURRENT_CAMERA_POSITION
	INTERPOLATE_TO ABSOLUTE_POSITION 1 2 3 0 0 CONSTANT 2
	LOOP_CAMERA_PATH
END_CAMERA_PATH
CAMERA_PATH "Over Nobody"
	INTERPOLATE_TO ABSOLUTE_POSITION 1 2 3 0 0 CONSTANT 1
	INTERPOLATE_TO LOCATION_OF FINDER_SPECIFIC_ID 99 CONSTANT 2
END_CAMERA_PATH
GAME_TEXT_WINDOW "Note"
GAME_TEXT_WINDOW_END
3D_CLIP "Flyby"
	CLIP_ANIMATION "Clips\Flyby.Anim3"
END_3D_CLIP
MISSION_OBJECTIVES "Siege"
	INDICATE_POSITION_WITH_SPRITE LOCATION_OF FINDER_SPECIFIC_ID 99 ""
	INDICATE_POSITION_WITH_SPRITE ABSOLUTE_POSITION 1 2 3 0 0 ""
END_MISSION_OBJECTIVES
)";

TEST_F(Flow_Minimap_Test, PathsWindowsAndObjectivesGoToEachFoundPlayerByTheirBlueprintsIds) {
  // Loaded once without any action, just to read the ids. The cases load the same blocks again and
  // count on getting the same ids.
  Prepare("", PRESENTATION);
  const int32_t pathId = Camera_Path_Blueprint::Registry.Find_By_Name("Over The Town")->Get_Id();
  const int32_t noteId = CGameTextWindowBlueprint::Registry.Find_By_Name("Note")->Get_Id();
  const int32_t siegeId = Mission_Objectives_Blueprint::Registry.Find_By_Name("Siege")->Get_Id();
  const int32_t flybyId = Clip_3D_Blueprint::Registry.Find_By_Name("Flyby")->Get_Id();
  ASSERT_LT(std::max({pathId, noteId, siegeId, flybyId}), 256);
  const auto path = static_cast<uint8_t>(pathId);
  const auto note = static_cast<uint8_t>(noteId);
  const auto siege = static_cast<uint8_t>(siegeId);
  const auto flyby = static_cast<uint8_t>(flybyId);
  struct Case {
    const char *line;
    std::vector<Message> messages;
  };
  // Player B has no frame: what is sent to it is not heard here.
  const std::vector<uint8_t> flight = {159, I(path), ZERO, I(1), F1, F2, F3, ZERO, ZERO, F2, I(2)};
  // Blueprint names match in any case, as "note" and "flyby" show. Hiding the current window sends
  // -1 where the id would stand. "Over Nobody" has one place that can be worked out and one that
  // cannot, and that is enough to send nothing. In "A Thing And A" the object found before the
  // player is passed over.
  const Case cases[] = {
      // Two players and a thing found: the players fly the path.
      {"PLAY_CAMERA_PATH \"Over The Town\" FINDER_RESULTS \"Players And A Thing\"", {{10, flight}}},
      // A key whose place cannot be worked out: nothing at all.
      {"PLAY_CAMERA_PATH \"Over Nobody\" FINDER_RESULTS \"A\"", {}},
      {"DISPLAY_GAME_TEXT_WINDOW \"note\" FINDER_RESULTS \"A and B\"", {{10, {126, I(note)}}}},
      {"HIDE_GAME_TEXT_WINDOW \"Note\" FINDER_RESULTS \"Things\"", {}},
      {"HIDE_GAME_TEXT_WINDOW \"Note\" FINDER_RESULTS \"A\"", {{10, {168, I(note)}}}},
      {"HIDE_CURRENT_GAME_TEXT_WINDOW FINDER_RESULTS \"A\"", {{10, {168, 0xff, 0xff, 0xff, 0xff}}}},
      // A place that cannot be worked out still takes its mark's slot.
      {"SET_ACTIVE_MISSION_OBJECTIVES \"Siege\" FINDER_RESULTS \"A Thing And A\"",
       {{10, {134, I(siege), I(2), FM1, FM1, FM1, F1, F2, F3}}}},
      {"PLAY_CLIP \"flyby\" FINDER_RESULTS \"A and B\"", {{10, {122, I(flyby)}}}},
      {"PLAY_CLIP \"Flyby\" FINDER_SELF", {}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(Run(std::string("\tACTION ") + test.line + "\n", PRESENTATION), test.messages);
  }
}

#undef F1
#undef F2
#undef F3
#undef F5
#undef FM1
#undef ZERO
#undef I

TEST_F(Flow_Minimap_Test, ScriptLinesNamingNoPathWindowOrObjectivesAreDroppedAndTheRestRuns) {
  // Each line either names a blueprint that does not exist or names a real one without a finder
  // that can be read. HIDE_CURRENT_GAME_TEXT_WINDOW needs no name, so only its finder is missing.
  const char *const lines[] = {
      "PLAY_CAMERA_PATH \"Nowhere\" FINDER_SELF",
      "PLAY_CAMERA_PATH \"Over The Town\"",
      "DISPLAY_GAME_TEXT_WINDOW \"Nothing\" FINDER_SELF",
      "HIDE_GAME_TEXT_WINDOW \"Nothing\" FINDER_SELF",
      "HIDE_CURRENT_GAME_TEXT_WINDOW",
      "SET_ACTIVE_MISSION_OBJECTIVES \"Nothing\" FINDER_SELF",
      "PLAY_CLIP \"Nothing\" FINDER_SELF",
      "PLAY_CLIP \"Flyby\" FINDER_PLAYER",
  };
  for (const char *const line : lines) {
    SCOPED_TRACE(line);
    // The good line comes after the bad one, which shows that reading goes on at the next ACTION
    // and does not swallow it.
    Prepare(std::string("\tACTION ") + line + "\n\tACTION STORE_CAMERA_POSITION FINDER_RESULTS \"A\"\n", PRESENTATION);
    EXPECT_EQ(Kept(), 1u);
    EXPECT_EQ(Run(), (std::vector<Message>{{10, {153}}}));
  }
}

// A path without a single INTERPOLATE_TO refuses the whole game set, unlike an unreadable action,
// which only loses its own line.
TEST_F(Flow_Minimap_Test, ACameraPathWithoutKeysFailsTheGameSet) {
  Clear();
  Write_Game_Set_File("World.gsf", std::string(WORLD) + "CAMERA_PATH \"Empty\"\n\tLOOP_CAMERA_PATH\nEND_CAMERA_PATH\n");
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("World.gsf")));
  // Clears away what the refused load left before the same file name is written and loaded with
  // other content.
  Clear();
  Write_Game_Set_File("World.gsf", std::string(WORLD) + PRESENTATION);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("World.gsf"))) << Game_Set::Get_Load_Error();
  const Camera_Path_Blueprint *const path = Camera_Path_Blueprint::Registry.Find_By_Name("Over The Town");
  EXPECT_TRUE(path->Starts_At_Current());
  EXPECT_TRUE(path->Loops());
  EXPECT_FALSE(Camera_Path_Blueprint::Registry.Find_By_Name("Over Nobody")->Loops());
}

TEST_F(Flow_Minimap_Test, TextWindowsAndObjectivesKeepWhatTheirBlocksSay) {
  root.Write("data.pmp/Save_Games/Known.lvl", "VERSION 1\n");
  root.Write("data.pmp/Save_Games/Other.lvl", "VERSION 1\n");
  root.Write("data.pmp/Languages/Objectives.TXT", "OBJ_CASTLE \"Take the castle\"\nOBJ_GATE \"Open the gate\"\n");
  // Both the texts and the two saved levels are in place before the blocks load, since objectives
  // and BOOT_LEVEL lines are checked against them during loading.
  ASSERT_EQ(Global_String_Table().Load("Languages\\Objectives"), CStringTable::LOAD_DONE);
  Prepare("", R"(GAME_TEXT_WINDOW "Plain"
	PAGE
		TEXT_BODY OBJ_CASTLE
		ACTIVATION_SOUND "Sounds\Horn.wav"
	PAGE_END
GAME_TEXT_WINDOW_END
GAME_TEXT_WINDOW "Buttons"
	PIXEL_WIDTH 400
	CRITICAL_DECISION_WINDOW
	BUTTON
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
		ON_CLICK_WINDOW_ACTION CLOSE_THE_DOOR
	BUTTON_END
	BUTTON
		ON_CLICK_SEQUENCE
			ACTION BOOT_LEVEL "Other.lvl"
		END_ON_CLICK_SEQUENCE
		BUTTON_TEXT IN_GAME_Restart
	BUTTON_END
	BUTTON
		BOTTOMLEFT_X 5
		BOTTOMLEFT_Y 6
		PIXEL_WIDTH 70
		PIXEL_HEIGHT 20
		BUTTON_TEXT IN_GAME_Restart
		ON_CLICK_WINDOW_ACTION NEXT
		ON_CLICK_SEQUENCE
			ACTION BOOT_LEVEL "Known.lvl"
		END_ON_CLICK_SEQUENCE
	BUTTON_END
GAME_TEXT_WINDOW_END
MISSION_OBJECTIVES "Castle"
	MISSION_OBJECTIVE OBJ_NOWHERE SHOW ""
	MISSION_OBJECTIVE OBJ_GATE HIDE ""
	MISSION_OBJECTIVE OBJ_CASTLE SHOW_INACTIVE "Maps\Missing.tga"
	DEFAULT_MAP_GRAPHIC "Maps\Missing.tga"
END_MISSION_OBJECTIVES
)");
  const CGameTextWindowBlueprint &plain = *CGameTextWindowBlueprint::Registry.Find_By_Name("Plain");
  // The block gives neither width nor place, so these are the defaults: 200 pixels wide, and -1
  // for both coordinates.
  EXPECT_EQ(plain.Pixel_Width(), 200);
  EXPECT_EQ(plain.Bottom_Left_X(), -1.0f);
  EXPECT_EQ(plain.Bottom_Left_Y(), -1.0f);
  EXPECT_FALSE(plain.Is_Critical_Decision_Window());
  ASSERT_EQ(plain.Page_Count(), 1u);
  // The page keeps the key of its text, not the text found under it.
  EXPECT_EQ(plain.Get_Page(0).textBody, "OBJ_CASTLE");
  EXPECT_EQ(plain.Get_Page(0).activationSound, "Sounds\\Horn.wav");

  const CGameTextWindowBlueprint &buttons = *CGameTextWindowBlueprint::Registry.Find_By_Name("Buttons");
  EXPECT_EQ(buttons.Pixel_Width(), 400);
  EXPECT_TRUE(buttons.Is_Critical_Decision_Window());
  ASSERT_EQ(buttons.Button_Count(), 3u);
  // One past the last of the three buttons gives null, and looking up null gives -1 as its index.
  EXPECT_EQ(buttons.Get_Button(3), nullptr);
  EXPECT_EQ(buttons.Index_Of_Button(buttons.Get_Button(2)), 2);
  EXPECT_EQ(buttons.Index_Of_Button(nullptr), -1);
  // A word it does not know leaves the action as it was.
  EXPECT_EQ(buttons.Get_Button(0)->windowAction, CGameTextWindowBlueprint::CLOSE_WINDOW);
  // The word NEXT leaves the third button without an action too, as it was before that line.
  EXPECT_EQ(buttons.Get_Button(2)->windowAction, CGameTextWindowBlueprint::NO_ACTION);
  const CGameTextWindowBlueprint::Button &third = *buttons.Get_Button(2);
  EXPECT_EQ(std::vector<int32_t>({third.bottomLeftX, third.bottomLeftY, third.pixelWidth, third.pixelHeight}),
            (std::vector<int32_t>{5, 6, 70, 20}));
  // Only the button that was a restart button before its sequence restarts.
  EXPECT_EQ(CGameTextWindowBlueprint::Restart_Level_Path, L"Save_Games\\Known.lvl");
  EXPECT_FALSE(buttons.Get_Button(1)->clickSequence.Empty());

  const Mission_Objectives_Blueprint &castle = *Mission_Objectives_Blueprint::Registry.Find_By_Name("Castle");
  // Three lines were written, but OBJ_NOWHERE has no text, so its entry is left out and OBJ_GATE
  // moves up to index 0.
  ASSERT_EQ(castle.Objectives().size(), 2u);
  EXPECT_EQ(castle.Objectives()[0].key, Global_String_Table().FindIndex("OBJ_GATE"));
  EXPECT_EQ(castle.Objectives()[0].state, Mission_Objectives_Blueprint::HIDDEN);
  EXPECT_EQ(castle.Objectives()[1].state, Mission_Objectives_Blueprint::INACTIVE);
  // A missing picture costs the objective only its sprite, and the entry itself stays. The default
  // map graphic is left empty in the same way.
  EXPECT_EQ(castle.Objectives()[1].sprite, "");
  EXPECT_EQ(castle.Default_Map_Graphic(), "");
  EXPECT_EQ(castle.Mission_Name(), nullptr);
}

}  // namespace

}  // namespace flow_minimap_action_test
