/*
 * Runs action sequences written as game set text against a server, a level, two players and five
 * recording objects, and checks both the calls the objects receive and the messages the server
 * queues. A test hands its action lines to the fixture, which writes them behind a common world
 * text, loads the result, builds the world anew and executes the sequence "S" with object 100 as
 * context. Calls end up as strings in the objects' logs; messages are flushed to a recording host
 * and cut back into targets and raw bytes. Reading either trace empties it, so a check sees what
 * came since the last one. Loading replaces objects, players, level and blueprints, so pointers
 * must be fetched after it, and state set by hand belongs between loading and running.
 */
#include "clientserver/Association_Categories.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "tests/gameset/Counting_Factory.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace world_action_test {

namespace {

// A world object that writes down what the actions ask of it. Physical
// ones answer for the physical interface, as props, characters and
// buildings do; the others stand for formations and the like.
class World_Object : public Server_Manifestation {
 public:
  // Server_Persistent is a virtual base, so this most derived class has to construct it itself;
  // the id given to Server_Manifestation does not do that for it.
  World_Object(const int32_t id, Manifestor_Blueprint *blueprint, const bool physical)
      : Server_Persistent(id), Server_Manifestation(id, blueprint), physical(physical) {}

  // Physical objects answer the physical interface id with themselves. All other ids, and that id
  // on a non-physical object such as 103, go to the base class, so an action that asks for the
  // physical part can tell the two kinds apart.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (physical && interfaceId == SERVER_PHYSICAL_OBJECT_ID) {
      *part = this;
      return true;
    }
    return Server_Manifestation::Query_Interface(interfaceId, part);
  }
  // Records the event without passing it to the base class. The sender is noted merely as present,
  // so an expected "event 1" also states that no sender was given.
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *const sender) override {
    log.push_back("event " + std::to_string(gameEvent) + (sender == nullptr ? "" : " from sender"));
  }
  // The three item calls are written down and nothing is stored, so amounts do not add up: a log
  // shows what was asked for, not a resulting balance.
  void Set_Item(const int32_t item, const float value) override { Note("set", item, value); }
  void Increase_Item(const int32_t item, const float value) override { Note("increase", item, value); }
  void Decrease_Item(const int32_t item, const float value) override { Note("decrease", item, value); }
  void Switch_Appearance(const int32_t tag) override { log.push_back("appearance " + std::to_string(tag)); }
  // The blueprint is not recorded: the log tells that a footprint was switched, not to which one.
  // Returning true reports success to the caller.
  bool Switch_Footprint(const Footprint_Blueprint *) override {
    log.push_back("footprint");
    return true;
  }
  void Play_Animation_If_Idle(const uint8_t tag) override { log.push_back("animation " + std::to_string(tag)); }
  bool Set_Renderable(const bool flag) override { return Flag("renderable", flag); }
  bool Set_Selectable(const bool flag) override { return Flag("selectable", flag); }
  bool Set_Targetable(const bool flag) override { return Flag("targetable", flag); }

  // The calls in the order they came, as text that tests compare whole; the fixture's Log takes
  // them out.
  std::vector<std::string> log;

 private:
  // Amounts are logged as whole numbers, the fraction cut off, so 4.0 reads "4" and 4.9 would too.
  // The value must be finite and fit an int32_t, since C++ leaves the conversion undefined
  // otherwise.
  void Note(const char *what, const int32_t item, const float value) {
    log.push_back(std::string(what) + " " + std::to_string(item) + " " + std::to_string(static_cast<int32_t>(value)));
  }
  // Both states are logged, as "renderable 0" or "renderable 1", and true is returned so that the
  // caller takes the change as made.
  bool Flag(const char *what, const bool flag) {
    log.push_back(std::string(what) + " " + (flag ? "1" : "0"));
    return true;
  }
  bool physical;
};

// Gives the finders whatever level the fixture last put in the pointer. The level is not owned
// here, so the source has to be uninstalled before that level is destroyed, as Load and TearDown
// do.
class Level_Source : public Finder_Role_Sources {
 public:
  Server_Side_Object *Current_Server_Level() override { return level; }
  Server_Side_Object *level = nullptr;
};

// One message as the server queued it: its target and its bytes from the
// type byte on, read with the length each type has.
struct Raw_Message {
  int32_t target;
  std::vector<uint8_t> bytes;
  // Lets whole vectors of messages be compared, so that a check covers targets, bytes, count and
  // order at once.
  bool operator==(const Raw_Message &) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Raw_Message. Bytes are printed through int because a uint8_t would be written
// as a character.
void PrintTo(const Raw_Message &message, std::ostream *out) {
  *out << "to " << message.target << ":";
  for (const uint8_t byte : message.bytes) {
    *out << " " << static_cast<int>(byte);
  }
}

// Works out the size of a message from its type byte and, for some types, from values inside it.
// It must take exactly the bytes of the message: one too few or too many would leave the packet at
// the wrong place for what is read next. A message type new to these tests needs a case here.
class Raw_Message_Reader : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Raw_Message message{target, {}};
    // Appends each byte as it is read, so the freshest data is at the end of message.bytes;
    // take_int and the text loop below rely on that.
    const auto take = [&](const uint32_t count) {
      for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        packet.Read_Bytes(&byte, 1);
        message.bytes.push_back(byte);
      }
    };
    // Reads four bytes into the message and also returns them as a number. The iterators are taken
    // after the reading, since push_back may move the vector's storage. The bytes are copied in
    // host order, so 4 0 0 0 gives 4 on a little-endian machine.
    const auto take_int = [&] {
      take(4);
      int32_t value = 0;
      std::copy_n(message.bytes.end() - 4, 4, reinterpret_cast<uint8_t *>(&value));
      return value;
    };
    // The type byte is part of the recorded message and must be read first, as the switch looks at
    // bytes[0].
    take(1);
    switch (message.bytes[0]) {
      case 5:
      case 11:
      case 132:
        break;
      case 165:
        take(1);
        break;
      case 34:
      case 41:
        take(4);
        break;
      case 27:
      case 32:
      case 33:
        take(8);
        break;
      case 39:
      // One word, then a count, then that many words. With a count of 4 the message takes 1 + 4 +
      // 4 + 16 = 25 bytes.
      case 40: {
        take(4);
        const int32_t count = take_int();
        take(4 * static_cast<uint32_t>(count));
        break;
      }
      case 151:
        // A first word of -1 ends the message after 5 bytes. With other values a zero-terminated
        // text and one more word follow.
        if (take_int() != -1) {
          // The loop has to read before it tests: at its start the last byte is still the high
          // byte of the word just taken, which is 0 for a small id such as 30, and a test up front
          // would skip the text.
          do {
            take(1);
          } while (message.bytes.back() != 0);
          take(4);
        }
        break;
      default:
        ADD_FAILURE() << "message type " << int(message.bytes[0]) << " this reader cannot size";
        packet.Stream().Read_Value(32);
        break;
    }
    // Also reached from the default case, where the message is recorded with its type byte alone,
    // as ADD_FAILURE marks the test failed without leaving the function.
    messages.push_back(message);
  }
  std::vector<Raw_Message> messages;
};

// Little-endian 32-bit words after a type byte, as written out by hand.
std::vector<uint8_t> Bytes(const uint8_t type, std::initializer_list<int32_t> words) {
  std::vector<uint8_t> bytes{type};
  for (const int32_t word : words) {
    // Shifts by 0, 8, 16 and 24 put the lowest byte first: 258 becomes 2 1 0 0. The cast to
    // unsigned lets -1 come out as four bytes of 255.
    for (int32_t shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> shift));
    }
  }
  return bytes;
}

// Objects 100 (the context), 101 and 102 (physical, player A's), 103 (not
// physical, player B's) and 104 (physical, unowned); the level is 1, the
// players A 10 and B 11.
const char *const WORLD = R"(VERSION 3.1
DECLARE_ITEM "Gold"
DECLARE_ITEM "Wood"
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Peace"
	STATUS "War"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "War"
DECLARE_ALIAS "Hidden" SERVER_ONLY
DECLARE_ALIAS "Heroes" USED_BY_CLIENT
ASSOCIATE_CATEGORY "Secret" SERVER_ONLY
ASSOCIATE_CATEGORY "Guards" USED_BY_CLIENT
TYPE_TAG "Promoted"
TYPE_TAG "Rebuilt"
APPEARANCE_TAG "Damaged"
ANIMATION_TAG "Cheer"
FOOTPRINT "Small"
END_FOOTPRINT
REACTION "Flee"
END_REACTION
CHARACTER "Peasant"
	MAP_TYPE_TAG "Promoted" CHARACTER "Soldier"
	MAP_TYPE_TAG "Rebuilt" BUILDING "Barn"
END_CHARACTER
CHARACTER "Soldier"
END_CHARACTER
BUILDING "Barn"
END_BUILDING
PLAYER "Human Player"
END_PLAYER
LEVEL "Skirmish"
END_LEVEL
EQUATION "Counted"
	ENODE GAME_TIME
END_EQUATION
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Pair"
	FINDER_UNION
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 102
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Others"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 103
		FINDER_SPECIFIC_ID 104
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Four"
	FINDER_UNION 4
		FINDER_SPECIFIC_ID 104
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 100
		FINDER_SPECIFIC_ID 103
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Self and 104"
	FINDER_UNION
		FINDER_SELF
		FINDER_SPECIFIC_ID 104
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "101 and B"
	FINDER_UNION
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 11
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 99
END_OBJECT_FINDER_DEFINITION
)";

// Holds the world the tests act on and the ways to load, run and inspect it. Run is Prepare
// followed by Run_Again; tests that need to change the world before the sequence runs call the two
// themselves.
class World_Action_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // The factory and both services are in place before the first Load, because reading the game
    // set and building the objects may already call on them. The closing Load gives a world
    // without a sequence.
    Equation_Node_Factory_List::Add_Factory(counting);
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    server.Set_Host(&host);
    Load("");
  }
  void TearDown() override {
    // Takes things down from the user to the used: first the finders lose their level, then the
    // objects go, then the level with its players, and last the services and the factory. The base
    // class is torn down at the end, as it was set up first.
    Finder_Role_Sources::Install(nullptr);
    objects.clear();
    level.reset();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  // The world afresh with the sequences of the text.
  void Load(const std::string &sequences) {
    // The old world goes before the game set is unloaded, since its objects, players and level
    // were built from blueprints of that game set.
    Finder_Role_Sources::Install(nullptr);
    objects.clear();
    level.reset();
    Game_Set::Unload();
    Write_Game_Set_File("World.gsf", WORLD + sequences);
    // A failed ASSERT leaves Load, not the test that called it; the test then goes on with no
    // level and an empty objects map.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("World.gsf"))) << Game_Set::Get_Load_Error();
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human Player");
    // The level owns the players once it has adopted them. playerA and playerB are borrowed
    // pointers that last until the level is reset, so a test must not keep copies of them across a
    // Load or Run.
    playerA = new Server_Player(10, human);
    playerB = new Server_Player(11, human);
    ASSERT_TRUE(level->Adopt(playerA));
    ASSERT_TRUE(level->Adopt(playerB));
    sources.level = level.get();
    Finder_Role_Sources::Install(&sources);
    Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    for (const int32_t id : {100, 101, 102, 103, 104}) {
      objects[id] = std::make_unique<World_Object>(id, peasant, id != 103);
    }
    // 100 and 104 are left without an owner on purpose: tests use them as objects that belong to
    // no player.
    for (const int32_t id : {101, 102}) {
      objects[id]->Set_Owner(playerA);
    }
    objects[103]->Set_Owner(playerB);
    // Throws away whatever building the world queued, so that the next call returns messages of
    // the test's own doing.
    Messages();
  }
  // Loads a sequence "S" of the lines and runs it on 100; the messages it
  // queued.
  std::vector<Raw_Message> Run(const std::string &lines) {
    Prepare(lines);
    return Run_Again();
  }
  // The world with the sequence "S" of the lines, not run yet.
  void Prepare(const std::string &lines) { Load("ACTION_SEQUENCE \"S\"\n" + lines + "END_ACTION_SEQUENCE\n"); }
  // Executes "S" on the world as it stands, without reloading, which lets a test change objects
  // first or check what a second run does. If the sequence is missing the test is marked failed
  // and whatever messages are waiting are still returned.
  std::vector<Raw_Message> Run_Again() {
    Action_Sequence_Blueprint *const sequence = Action_Sequence_Blueprint::Registry.Find_By_Name("S");
    EXPECT_NE(sequence, nullptr);
    if (sequence != nullptr) {
      sequence->Execute(objects.at(100).get());
    }
    return Messages();
  }
  // Every message queued since the last call.
  std::vector<Raw_Message> Messages() {
    // Messages stay queued in the server until flushed; the host then holds them as wire frames,
    // which are parsed again and delivered to the reader. The frames are cleared afterwards, or
    // the next call would return them again.
    server.Flush();
    Raw_Message_Reader reader;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(reader);
    }
    host.broadcast.clear();
    return reader.messages;
  }
  // Takes the log of an object out and leaves it empty. The clear is needed because a moved-from
  // vector is valid but its content is unspecified. An unknown id throws from at, where operator[]
  // would add a null entry.
  std::vector<std::string> Log(const int32_t id) {
    std::vector<std::string> taken = std::move(objects.at(id)->log);
    objects.at(id)->log.clear();
    return taken;
  }
  // How many actions the sequence "S" kept.
  static size_t Kept() {
    Action_Sequence_Blueprint *const sequence = Action_Sequence_Blueprint::Registry.Find_By_Name("S");
    return sequence != nullptr ? sequence->Get_Actions().Size() : 0;
  }

  Counting_Factory counting;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Recording_Server_World world;
  Frame_Recording_Host host;
  // Members are destroyed in reverse order, so the world and the host, declared above, outlive the
  // server that refers to them, and the level and the objects below go before it.
  Server server{world};
  Level_Source sources;
  std::unique_ptr<Server_Level> level;
  Server_Player *playerA = nullptr;
  Server_Player *playerB = nullptr;
  std::map<int32_t, std::unique_ptr<World_Object>> objects;
};

using Strings = std::vector<std::string>;

// Each line is loaded as the sole action of a sequence, so the count kept is 1 or 0. Load itself
// must succeed every time: a line that does not read costs that action, not the whole file.
TEST_F(World_Action_Test, LinesThatDoNotReadAreDropped) {
  struct Case {
    const char *line;
    size_t kept;
  };
  // The table also pins where letter case counts. "FLEE" and "SMALL" find the reaction and the
  // footprint, while "peace", "promoted", "DAMAGED", "cheer" and "heroes" do not find the status,
  // tags and alias declared in other case. "Flee" after REACTION is refused though it exists, as a
  // reaction is nothing to convert to or look like.
  const Case cases[] = {
      {"SET_ITEM \"Gold\" FINDER_SELF CONSTANT 1", 1},
      {"SET_ITEM \"Silver\" FINDER_SELF CONSTANT 1", 0},
      {"INCREASE_ITEM \"Gold\" NOT_A_FINDER CONSTANT 1", 0},
      {"DECREASE_ITEM \"Gold\" FINDER_SELF NOT_A_VALUE", 0},
      {"ENABLE NOT_A_FINDER", 0},
      {"TRANSFER_CONTROL FINDER_SELF NOT_A_FINDER", 0},
      {"CHANGE_DIPLOMATIC_STATUS FINDER_SELF FINDER_SELF \"Peace\"", 1},
      {"CHANGE_DIPLOMATIC_STATUS FINDER_SELF FINDER_SELF \"peace\"", 0},
      {"CHANGE_REACTION_PROFILE ADD \"FLEE\" FINDER_SELF", 1},
      {"CHANGE_REACTION_PROFILE ADD \"Nothing\" FINDER_SELF", 0},
      {"CONVERT_TO CHARACTER \"Soldier\" FINDER_SELF", 1},
      {"CONVERT_TO REACTION \"Flee\" FINDER_SELF", 0},
      {"CONVERT_ACCORDING_TO_TAG \"promoted\" FINDER_SELF", 0},
      {"ADOPT_APPEARANCE_FOR CHARACTER \"Soldier\" \"Any\" \"Damaged\" FINDER_SELF", 1},
      {"ADOPT_APPEARANCE_FOR CHARACTER \"Soldier\" \"Any\" \"damaged\" FINDER_SELF", 0},
      {"ADOPT_APPEARANCE_FOR REACTION \"Flee\" \"Any\" \"Damaged\" FINDER_SELF", 0},
      {"SWITCH_APPEARANCE \"DAMAGED\" FINDER_SELF", 0},
      {"SWITCH_FOOTPRINT \"SMALL\"", 1},
      {"SWITCH_FOOTPRINT \"Large\"", 0},
      {"PLAY_ANIMATION_IF_IDLE \"cheer\" FINDER_SELF", 0},
      {"SET_TARGETABLE 1 NOT_A_FINDER", 0},
      {"ASSIGN_ALIAS \"heroes\" FINDER_SELF", 0},
      {"CLEAR_ALIAS \"Heroes\"", 1},
      {"CLEAR_ASSOCIATES \"Nothing\" FINDER_SELF", 0},
      {"REGISTER_ASSOCIATES FINDER_SELF \"Guards\" FINDER_SELF", 1},
      {"DEREGISTER_ASSOCIATES FINDER_SELF \"Guards\" NOT_A_FINDER", 0},
  };
  for (const Case &test : cases) {
    Load(std::string("ACTION_SEQUENCE \"S\"\n\tACTION ") + test.line + "\nEND_ACTION_SEQUENCE\n");
    EXPECT_EQ(Kept(), test.kept) << test.line;
  }
}

TEST_F(World_Action_Test, AnimationTagsBeyondOneByteAreRefused) {
  // Tags travel as one byte whose last value means none.
  std::string tags;
  // 260 tags are enough to go past index 255 wherever the first of them lands after "Cheer" from
  // the common text.
  for (int32_t i = 0; i < 260; ++i) {
    tags += "ANIMATION_TAG \"T" + std::to_string(i) + "\"\n";
  }
  Load(tags);
  const int32_t first = Game_Set::Animation_Tags.Find("T0", true);
  ASSERT_GE(first, 0);
  // Keeps test.index - first from going negative below. If T0 has index 1, index 254 belongs to
  // T253 and index 255 to T254.
  ASSERT_LE(first, 254);
  struct Case {
    int32_t index;
    size_t kept;
  };
  // The two sides of the limit: 254 is the last index an action accepts, 255 the first it refuses.
  for (const Case test : {Case{254, 1}, Case{255, 0}}) {
    const std::string line = "\tACTION PLAY_ANIMATION_IF_IDLE \"T" + std::to_string(test.index - first) + "\" FINDER_SELF\n";
    Load(tags + "ACTION_SEQUENCE \"S\"\n" + line + "END_ACTION_SEQUENCE\n");
    EXPECT_EQ(Kept(), test.kept) << test.index;
  }
  // The world is still that of the last case, index 255, whose action was dropped, so running it
  // must log nothing. The reload after it brings back index 254 to show that it reaches the object
  // unchanged.
  Run_Again();
  EXPECT_TRUE(Log(100).empty());
  Load(tags + "ACTION_SEQUENCE \"S\"\n\tACTION PLAY_ANIMATION_IF_IDLE \"T" + std::to_string(254 - first) +
       "\" FINDER_SELF\nEND_ACTION_SEQUENCE\n");
  Run_Again();
  EXPECT_EQ(Log(100), (Strings{"animation 254"}));
}

TEST_F(World_Action_Test, ItemValuesAreWorkedOutOnceOnTheContext) {
  EXPECT_TRUE(Run("\tACTION SET_ITEM \"Wood\" FINDER_RESULTS \"Pair\" EQUATION_RESULT \"Counted\" FINDER_SELF\n"
                  "\tACTION INCREASE_ITEM \"Gold\" FINDER_RESULTS \"Pair\" CONSTANT 4\n"
                  "\tACTION DECREASE_ITEM \"Gold\" FINDER_RESULTS \"Nobody\" EQUATION_RESULT \"Counted\" FINDER_SELF\n")
                  .empty());
  // One evaluation serves the whole test: the first action finds two objects yet works its value
  // out once, and the third finds nobody and so does not work it out at all. Evaluating for each
  // object would make this 2.
  EXPECT_EQ(counting.count, 1);
  const std::string gold = std::to_string(Item_Declaration_Registry::Find_Item_Index("Gold"));
  const std::string wood = std::to_string(Item_Declaration_Registry::Find_Item_Index("Wood"));
  for (const int32_t id : {101, 102}) {
    EXPECT_EQ(Log(id), (Strings{"set " + wood + " 1", "increase " + gold + " 4"})) << id;
  }
  EXPECT_TRUE(Log(100).empty());
}

// An amount that is no finite number changes no item, on any object found;
// a finite one does.
TEST_F(World_Action_Test, ItemAmountsThatAreNoFiniteNumbersChangeNoItem) {
  // The finite amount comes last, so its entry in the log also shows that the refused actions
  // before it did not stop the sequence.
  Run("\tACTION SET_ITEM \"Wood\" FINDER_SELF CONSTANT inf\n"
      "\tACTION SET_ITEM \"Wood\" FINDER_RESULTS \"Pair\" CONSTANT nan\n"
      "\tACTION INCREASE_ITEM \"Gold\" FINDER_SELF CONSTANT -inf\n"
      "\tACTION DECREASE_ITEM \"Gold\" FINDER_SELF CONSTANT nan\n"
      "\tACTION SET_ITEM \"Wood\" FINDER_SELF CONSTANT 7\n");
  const std::string wood = std::to_string(Item_Declaration_Registry::Find_Item_Index("Wood"));
  EXPECT_EQ(Log(100), (Strings{"set " + wood + " 7"}));
  for (const int32_t id : {101, 102}) {
    EXPECT_TRUE(Log(id).empty()) << id;
  }
}

TEST_F(World_Action_Test, EnableAndDisableTellTheReplicaEveryTime) {
  // Finders pass disabled objects over, but for those a context keeps
  // among its associates.
  Prepare("\tACTION ENABLE FINDER_DISABLED_ASSOCIATES \"Guards\"\n\tACTION DISABLE FINDER_SELF\n");
  const int32_t guards = Associate_Category_Registry::Names().Find("Guards", true);
  // Associates are added by hand after Prepare, because loading makes new objects. Disabling 101
  // and 102 queues nothing itself: the messages expected below are those of the two actions alone.
  for (const int32_t id : {101, 102}) {
    objects[100]->Add_Associate(guards, objects[id].get());
  }
  objects[101]->Disable();
  objects[101]->Disable();
  objects[102]->Disable();
  const std::vector<Raw_Message> messages = Run_Again();
  // 101 was disabled twice: it stays disabled and hears 11 all the same.
  EXPECT_EQ(messages, (std::vector<Raw_Message>{{101, {11}}, {102, {11}}, {100, {132}}}));
  // 101 went from 2 to 1 and 102 from 1 to 0: ENABLE takes back one Disable, it does not reset the
  // count.
  EXPECT_EQ(objects[101]->Disable_Count(), 1);
  EXPECT_EQ(objects[102]->Disable_Count(), 0);
  EXPECT_EQ(objects[100]->Disable_Count(), 1);
}

TEST_F(World_Action_Test, RemoveRaisesTerminationOnceAndTerminateTellsTheReplica) {
  Run("\tACTION REMOVE FINDER_RESULTS \"Pair\"\n\tACTION REMOVE FINDER_SELF\n");
  EXPECT_EQ(Log(100), (Strings{"event 1"}));
  // The second run finds the same objects already terminated and must neither send nor raise
  // anything. The logs of 101 and 102 are read after both runs, so their single "event 1" covers
  // the repetition as well.
  EXPECT_TRUE(Run_Again().empty());
  EXPECT_TRUE(Log(100).empty());
  EXPECT_TRUE(objects[100]->Is_Terminated());
  for (const int32_t id : {101, 102}) {
    EXPECT_EQ(Log(id), (Strings{"event 1"})) << id;
  }

  const std::vector<Raw_Message> messages = Run("\tACTION TERMINATE FINDER_SELF\n\tACTION TERMINATE FINDER_SELF\n");
  // Two TERMINATE actions on one object give one message and one event.
  EXPECT_EQ(messages, (std::vector<Raw_Message>{{100, {5}}}));
  EXPECT_EQ(Log(100), (Strings{"event 1"}));
}

TEST_F(World_Action_Test, RemovingAPlayerLeavesItToItsLevel) {
  // A player is never deleted from under the level that owns it: removal
  // ends its part in the game instead.
  Run("\tACTION REMOVE FINDER_SPECIFIC_ID 10\n");
  // Carries out pending destructions, so the checks after it would notice a player that had been
  // handed over for deletion. Both stay in the level's list, while the number remaining drops from
  // 2 to 1.
  server.Process_Destructions(false);
  EXPECT_TRUE(playerA->Is_Terminated());
  EXPECT_EQ(level->Players(), (std::vector<Server_Player *>{playerA, playerB}));
  EXPECT_EQ(level->Players_Remaining(), 1);
}

TEST_F(World_Action_Test, ControlGoesToTheFirstControllerFound) {
  Prepare("\tACTION TRANSFER_CONTROL FINDER_RESULTS \"Others\" FINDER_RESULTS \"Pair\"\n"
          "\tACTION TRANSFER_CONTROL FINDER_SELF FINDER_RESULTS \"Nobody\"\n");
  // Set between loading and running, so that 103 already has the controller the action would give
  // it.
  objects[103]->Set_Controller(objects[101].get());
  Run_Again();
  // Everything to 101, the first of the pair, but 101 itself, and 103
  // that it controls already; nothing to 102.
  std::vector<Server_Side_Object *> taken;
  // Transfers are pending in the server rather than done on the spot, so the test asks the server
  // for them. Of 101, 103 and 104 just 104 is left to move.
  server.Collect_Transfers_To(objects[101].get(), taken);
  EXPECT_EQ(taken, (std::vector<Server_Side_Object *>{objects[104].get()}));
  for (const int32_t id : {100, 101, 102, 103}) {
    EXPECT_FALSE(server.Has_Pending_Transfer(objects[id].get())) << id;
  }
}

TEST_F(World_Action_Test, DiplomacySetsTheStatusOfTheSecondPlayersTowardTheFirst) {
  // The index stays right across the reload in Run because the common text declares the statuses
  // in the same order each time; a blueprint pointer would not.
  const int32_t peace = Game_Set::Diplomatic_Statuses.Find("Peace", true);
  // Two objects of A, then one of B: B's status toward A is set twice.
  const std::vector<Raw_Message> messages =
      Run("\tACTION CHANGE_DIPLOMATIC_STATUS FINDER_RESULTS \"Pair\" FINDER_SPECIFIC_ID 103 \"Peace\"\n");
  // The message goes to the player on the second side, 11 as owner of 103, and carries the first
  // side's player 10 and the status. It comes twice since 101 and 102 both lead to player 10.
  EXPECT_EQ(messages, (std::vector<Raw_Message>{{11, Bytes(27, {10, peace})}, {11, Bytes(27, {10, peace})}}));
  EXPECT_EQ(playerB->Get_Diplomatic_Status(playerA), peace);
  EXPECT_EQ(playerA->Get_Diplomatic_Status(playerB), peace);

  // One player on both sides, objects without a player and players found
  // as themselves.
  EXPECT_TRUE(Run("\tACTION CHANGE_DIPLOMATIC_STATUS FINDER_RESULTS \"Pair\" FINDER_SPECIFIC_ID 10 \"Allied\"\n"
                  "\tACTION CHANGE_DIPLOMATIC_STATUS FINDER_SELF FINDER_SPECIFIC_ID 11 \"Allied\"\n")
                  .empty());
  const int32_t allied = Game_Set::Diplomatic_Statuses.Find("Allied", true);
  // Players given by their own ids work like objects they own: 11 stands on the first side here,
  // so the message goes to 10 and names 11.
  EXPECT_EQ(Run("\tACTION CHANGE_DIPLOMATIC_STATUS FINDER_SPECIFIC_ID 11 FINDER_SPECIFIC_ID 10 \"Allied\"\n"),
            (std::vector<Raw_Message>{{10, Bytes(27, {11, allied})}}));
  EXPECT_EQ(playerA->Get_Diplomatic_Status(playerB), allied);
}

TEST_F(World_Action_Test, ReactionsAreAddedByAnyWordButRemove) {
  // True when object 100 has a profile of its own holding "Flee" and nothing else. It looks up
  // object and reaction at each call, as Run replaces both.
  const auto held = [&] {
    const Reaction_Profile_Blueprint *const profile = objects[100]->Individual_Profile();
    return profile != nullptr && profile->Get_Reactions().size() == 1u &&
           profile->Get_Reactions().front() == Reaction_Blueprint::Registry.Find_By_Name("Flee");
  };
  // The last word begins with REMOVE and still adds, so the whole word is compared, not its start.
  for (const char *const word : {"ADD", "NOT_A_WORD", "REMOVE_MULTIPLAYER_PLAYER"}) {
    Run(std::string("\tACTION CHANGE_REACTION_PROFILE ") + word + " \"Flee\" FINDER_SELF\n");
    EXPECT_TRUE(held()) << word;
  }
  Run("\tACTION CHANGE_REACTION_PROFILE ADD \"Flee\" FINDER_SELF\n"
      "\tACTION CHANGE_REACTION_PROFILE REMOVE \"Flee\" FINDER_SELF\n");
  EXPECT_FALSE(held());
}

TEST_F(World_Action_Test, ConversionKeepsToBlueprintsOfTheSameClass) {
  struct Case {
    const char *line;
    const char *after;
    Strings log;
  };
  // A real change of blueprint logs events 2 and 3. Converting to the blueprint the object already
  // has logs nothing, and neither does a building, named directly or reached through the "Rebuilt"
  // tag, since a character stays a character.
  const Case cases[] = {
      {"CONVERT_TO CHARACTER \"Soldier\" FINDER_SELF", "Soldier", {"event 2", "event 3"}},
      {"CONVERT_TO CHARACTER \"Peasant\" FINDER_SELF", "Peasant", {}},
      {"CONVERT_TO BUILDING \"Barn\" FINDER_SELF", "Peasant", {}},
      {"CONVERT_ACCORDING_TO_TAG \"Promoted\" FINDER_SELF", "Soldier", {"event 2", "event 3"}},
      {"CONVERT_ACCORDING_TO_TAG \"Rebuilt\" FINDER_SELF", "Peasant", {}},
  };
  for (const Case &test : cases) {
    Run(std::string("\tACTION ") + test.line + "\n");
    // The expected blueprint is looked up after Run, because the reload has replaced those from
    // before.
    EXPECT_EQ(objects[100]->Blueprint(), Character_Blueprint::Registry.Find_By_Name(test.after)) << test.line;
    EXPECT_EQ(Log(100), test.log) << test.line;
  }
  // A soldier maps no tag: it stays.
  Run("\tACTION CONVERT_TO CHARACTER \"Soldier\" FINDER_SELF\n\tACTION CONVERT_ACCORDING_TO_TAG \"Promoted\" FINDER_SELF\n");
  // One pair of events from two actions: the first conversion makes the soldier, the second finds
  // no mapping and does nothing.
  EXPECT_EQ(Log(100), (Strings{"event 2", "event 3"}));
}

TEST_F(World_Action_Test, VictorAndPlayersLeavingTheGame) {
  Run("\tACTION REGISTER_VICTOR FINDER_RESULTS \"Pair\"\n\tACTION REMOVE_MULTIPLAYER_PLAYER FINDER_RESULTS \"101 and B\"\n");
  // The first object of the pair is kept as victor, the object itself and not its player.
  EXPECT_EQ(level->Registered_Victor(), objects[101].get());
  EXPECT_TRUE(level->Result_Text().empty());
  // B is found as itself by id 11 and leaves. 101 belongs to A but is no player, and finding it
  // must not take its owner out of the game.
  EXPECT_TRUE(playerB->Is_Out_Of_Game());
  EXPECT_FALSE(playerA->Is_Out_Of_Game());
}

TEST_F(World_Action_Test, AppearanceMessagesReachOnlyPhysicalObjects) {
  const int32_t soldier = Character_Blueprint::Registry.Find_By_Name("Soldier")->Get_Id();
  const int32_t damaged = Game_Set::Appearance_Tags.Find("Damaged", true);
  ASSERT_GE(damaged, 0);
  // Builds the expected message by hand: the type, the soldier's id, the text with its closing
  // zero, then the tag as a word.
  std::vector<uint8_t> adopt = Bytes(151, {soldier});
  for (const char c : std::string("Tall")) {
    adopt.push_back(static_cast<uint8_t>(c));
  }
  adopt.push_back(0);
  // Bytes is used here just to turn the tag into four bytes; its leading type byte is skipped when
  // they are appended.
  const std::vector<uint8_t> variant = Bytes(0, {damaged});
  adopt.insert(adopt.end(), variant.begin() + 1, variant.end());
  const std::vector<uint8_t> fallBack = Bytes(151, {-1});
  const std::vector<Raw_Message> messages =
      Run("\tACTION ADOPT_APPEARANCE_FOR CHARACTER \"Soldier\" \"Tall\" \"Damaged\" FINDER_RESULTS \"Others\"\n"
          "\tACTION ADOPT_DEFAULT_APPEARANCE_FOR FINDER_SPECIFIC_ID 103\n"
          "\tACTION ADOPT_DEFAULT_APPEARANCE_FOR FINDER_SELF\n"
          "\tACTION ENABLE_SHADOW FINDER_RESULTS \"Others\"\n"
          "\tACTION DISABLE_SHADOW FINDER_RESULTS \"Nobody\"\n"
          "\tACTION DISABLE_SHADOW FINDER_SELF\n");
  // 103 is among "Others" but not physical, so it gets neither the appearance nor the shadow
  // message, nor the default appearance asked for it alone. The finder without results adds
  // nothing either.
  EXPECT_EQ(messages, (std::vector<Raw_Message>{{101, adopt},
                                                {104, adopt},
                                                {100, fallBack},
                                                {101, {165, 1}},
                                                {104, {165, 1}},
                                                {100, {165, 0}}}));
}

TEST_F(World_Action_Test, DisplayActionsCallTheObjectsOperations) {
  const int32_t damaged = Game_Set::Appearance_Tags.Find("Damaged", true);
  const int32_t cheer = Game_Set::Animation_Tags.Find("Cheer", true);
  // SET_RENDERABLE sets the selectable flag along with the renderable one, so each use logs two
  // entries, and any number but 0, such as 7, counts as on. SWITCH_FOOTPRINT takes no finder and
  // acts on the context.
  EXPECT_TRUE(Run("\tACTION SET_RENDERABLE 0 FINDER_SELF\n\tACTION SET_RENDERABLE 7 FINDER_SELF\n"
                  "\tACTION SET_SELECTABLE 0 FINDER_SELF\n\tACTION SET_TARGETABLE 1 FINDER_SELF\n"
                  "\tACTION SWITCH_APPEARANCE \"Damaged\" FINDER_SELF\n"
                  "\tACTION PLAY_ANIMATION_IF_IDLE \"Cheer\" FINDER_SELF\n"
                  "\tACTION SWITCH_FOOTPRINT \"small\"\n")
                  .empty());
  EXPECT_EQ(Log(100), (Strings{"renderable 0", "selectable 0", "renderable 1", "selectable 1", "selectable 0",
                               "targetable 1", "appearance " + std::to_string(damaged),
                               "animation " + std::to_string(cheer), "footprint"}));
  for (const int32_t id : {101, 102, 103, 104}) {
    EXPECT_TRUE(Log(id).empty()) << id;
  }
}

TEST_F(World_Action_Test, AliasesFillTheLevelAndTellItsReplicaUnlessServerOnly) {
  const int32_t hidden = Alias_Registry::Names().Find("Hidden", true);
  const int32_t heroes = Alias_Registry::Names().Find("Heroes", true);
  const std::vector<Raw_Message> messages =
      Run("\tACTION ASSIGN_ALIAS \"Hidden\" FINDER_RESULTS \"Pair\"\n"
          "\tACTION ASSIGN_ALIAS \"Heroes\" FINDER_RESULTS \"Four\"\n"
          "\tACTION UNASSIGN_ALIAS \"Heroes\" FINDER_SPECIFIC_ID 101\n"
          "\tACTION UNASSIGN_ALIAS \"Heroes\" FINDER_RESULTS \"Nobody\"\n");
  // Assigning sends the alias, the count and the ids in the order the finder gave them; removing
  // sends the same layout with the ids removed. All go to the level, id 1. "Hidden" is filled
  // without a message, and a finder with no results sends none.
  EXPECT_EQ(messages, (std::vector<Raw_Message>{{1, Bytes(40, {heroes, 4, 104, 101, 100, 103})},
                                                {1, Bytes(39, {heroes, 1, 101})}}));
  ASSERT_NE(level->Find_Alias(hidden), nullptr);
  EXPECT_EQ(level->Find_Alias(hidden)->size(), 2u);
  ASSERT_NE(level->Find_Alias(heroes), nullptr);
  EXPECT_EQ(level->Find_Alias(heroes)->size(), 3u);

  // Clearing an alias that holds nothing is told all the same.
  EXPECT_EQ(Run("\tACTION CLEAR_ALIAS \"Heroes\"\n\tACTION CLEAR_ALIAS \"Hidden\"\n"),
            (std::vector<Raw_Message>{{1, Bytes(41, {heroes})}}));
  // Fills the server-only alias by hand to show that the clear does its work although it sends
  // nothing: the one message of this run is the one for "Heroes". A cleared alias is found as
  // null, not as an empty list.
  level->Add_To_Alias(hidden, objects[101].get());
  EXPECT_TRUE(Run_Again().size() == 1u);
  EXPECT_EQ(level->Find_Alias(hidden), nullptr);
}

TEST_F(World_Action_Test, AssociationsAreToldOwnerByOwnerUnlessServerOnly) {
  const int32_t guards = Associate_Category_Registry::Names().Find("Guards", true);
  const int32_t secret = Associate_Category_Registry::Names().Find("Secret", true);
  const std::vector<Raw_Message> messages =
      Run("\tACTION REGISTER_ASSOCIATES FINDER_RESULTS \"Pair\" \"Guards\" FINDER_RESULTS \"Others\"\n"
          "\tACTION REGISTER_ASSOCIATES FINDER_SELF \"Secret\" FINDER_RESULTS \"Pair\"\n"
          "\tACTION REGISTER_ASSOCIATES FINDER_SELF \"Guards\" FINDER_RESULTS \"Nobody\"\n");
  std::vector<Raw_Message> expected;
  // Two owners by three members make six messages, grouped by owner in the order found. 101 is on
  // both sides and becomes its own associate.
  for (const int32_t owner : {101, 102}) {
    for (const int32_t member : {101, 103, 104}) {
      expected.push_back({owner, Bytes(32, {guards, member})});
    }
  }
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(objects[102]->Count_Associates(guards), 3);
  // The "Secret" members are registered on the server though no message told of them.
  EXPECT_EQ(objects[100]->Count_Associates(secret), 2);
  EXPECT_EQ(objects[100]->Count_Associates(guards), 0);

  // Removing a member that was never there is told too.
  EXPECT_EQ(Run("\tACTION REGISTER_ASSOCIATES FINDER_SELF \"Guards\" FINDER_SPECIFIC_ID 101\n"
                "\tACTION DEREGISTER_ASSOCIATES FINDER_SELF \"Guards\" FINDER_RESULTS \"Pair\"\n"
                "\tACTION REGISTER_ASSOCIATES FINDER_SELF \"Secret\" FINDER_SPECIFIC_ID 101\n"
                "\tACTION CLEAR_ASSOCIATES \"Secret\" FINDER_SELF\n"
                "\tACTION CLEAR_ASSOCIATES \"Guards\" FINDER_RESULTS \"Self and 104\"\n"),
            (std::vector<Raw_Message>{{100, Bytes(32, {guards, 101})},
                                      {100, Bytes(33, {guards, 101})},
                                      {100, Bytes(33, {guards, 102})},
                                      {100, Bytes(34, {guards})},
                                      {104, Bytes(34, {guards})}}));
  // The silent clear of "Secret" still emptied the category, whereas "Guards" is cleared with a
  // message to both 100 and 104, which held nothing by then.
  EXPECT_EQ(objects[100]->Count_Associates(secret), 0);
}

}  // namespace

namespace {

// Both constants stand for the lowest byte of a word in the lists below, the three zeros after
// them being the rest, so they hold for values up to 255.
constexpr uint8_t DAMAGED_TAG = 1;
constexpr uint8_t SOLDIER_ID = 30;

// Every message of these actions, byte for byte as written out by hand:
// Heroes is alias 1, Guards category 1, Peace status 1.
TEST_F(World_Action_Test, MessagesHaveTheirBytes) {
  // The literal bytes depend on these numbers. Checking them first makes a change in the order or
  // number of declarations show up here, by name, and not as a puzzling difference in bytes.
  ASSERT_EQ(Alias_Registry::Names().Find("Heroes", true), 1);
  ASSERT_EQ(Associate_Category_Registry::Names().Find("Guards", true), 1);
  ASSERT_EQ(Game_Set::Diplomatic_Statuses.Find("Peace", true), 1);
  ASSERT_EQ(Game_Set::Appearance_Tags.Find("Damaged", true), DAMAGED_TAG);
  ASSERT_EQ(Character_Blueprint::Registry.Find_By_Name("Soldier")->Get_Id(), SOLDIER_ID);
  const std::vector<Raw_Message> messages =
      Run("\tACTION ENABLE FINDER_SPECIFIC_ID 101\n"
          "\tACTION CHANGE_DIPLOMATIC_STATUS FINDER_SPECIFIC_ID 101 FINDER_SPECIFIC_ID 103 \"Peace\"\n"
          "\tACTION ADOPT_APPEARANCE_FOR CHARACTER \"Soldier\" \"Tall\" \"Damaged\" FINDER_SPECIFIC_ID 101\n"
          "\tACTION ADOPT_DEFAULT_APPEARANCE_FOR FINDER_SPECIFIC_ID 101\n"
          "\tACTION ENABLE_SHADOW FINDER_SPECIFIC_ID 101\n"
          "\tACTION DISABLE_SHADOW FINDER_SPECIFIC_ID 101\n"
          "\tACTION REGISTER_ASSOCIATES FINDER_SPECIFIC_ID 101 \"Guards\" FINDER_SPECIFIC_ID 104\n"
          "\tACTION DEREGISTER_ASSOCIATES FINDER_SPECIFIC_ID 101 \"Guards\" FINDER_SPECIFIC_ID 104\n"
          "\tACTION CLEAR_ASSOCIATES \"Guards\" FINDER_SPECIFIC_ID 101\n"
          "\tACTION ASSIGN_ALIAS \"Heroes\" FINDER_RESULTS \"Pair\"\n"
          "\tACTION UNASSIGN_ALIAS \"Heroes\" FINDER_SPECIFIC_ID 102\n"
          "\tACTION CLEAR_ALIAS \"Heroes\"\n"
          "\tACTION DISABLE FINDER_SPECIFIC_ID 101\n");
  // One entry per message in the order of the actions, written without the Bytes helper so that a
  // mistake in it cannot hide. Words have their lowest byte first: 0x68 is object 104, 0x65 and
  // 0x66 are 101 and 102. The first entry shows that ENABLE sends its message even to an object
  // that was not disabled.
  const std::vector<Raw_Message> expected = {
      {101, {0x0b}},
      {11, {0x1b, 0x0a, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
      {101, {0x97, SOLDIER_ID, 0x00, 0x00, 0x00, 'T', 'a', 'l', 'l', 0x00, DAMAGED_TAG, 0x00, 0x00, 0x00}},
      {101, {0x97, 0xff, 0xff, 0xff, 0xff}},
      {101, {0xa5, 0x01}},
      {101, {0xa5, 0x00}},
      {101, {0x20, 0x01, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x00}},
      {101, {0x21, 0x01, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x00}},
      {101, {0x22, 0x01, 0x00, 0x00, 0x00}},
      {1, {0x28, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x00}},
      {1, {0x27, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x00}},
      {1, {0x29, 0x01, 0x00, 0x00, 0x00}},
      {101, {0x84}},
  };
  EXPECT_EQ(messages, expected);
}

}  // namespace

}  // namespace world_action_test
