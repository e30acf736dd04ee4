/*
 * Checks that value expressions written in game set text give the right numbers for objects of a
 * loaded level, on the server and on a client replica. The fixture adds a value tag and named
 * finders to the game set, reloads it, reads the level and installs it as the current one. Each
 * test then parses one expression at a time, evaluates it with an object as context and checks
 * that the finder context stacks are empty again. The replica test first carries a changed item
 * across in an update packet.
 */
#include "core/Text_File_Parser.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Context.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Server_Item_Bearer.h"
#include "players/Client_Player.h"
#include "players/Level_File.h"
#include "players/Server_Level.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <memory>
#include <string>

namespace item_value_expression_test {

namespace {

// The constructor names Client_Side_Object and Client_Manifestation itself because virtual bases
// are initialized by the most derived class; the arguments that Client_Item_Bearer passes on to
// them are ignored here.
class Client_Peasant_Replica : public Client_Item_Bearer {
 public:
  Client_Peasant_Replica(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Item_Bearer(networkId, blueprint) {}
};

// The fixture's Peasant reads its strength from its hit points; everything
// else is as strong as 1.
const char *const STRENGTH = R"(
VALUE_TAG "Strength"
DEFAULT_VALUE_TAG_INTERPRETATION "Strength" CONSTANT 1
)";

// FINDER_UNION without a number joins the two finders that follow it; the union of three has to
// state its count.
const char *const FINDERS = R"(
OBJECT_FINDER_DEFINITION "Player"
	FINDER_PLAYER
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Level"
	FINDER_LEVEL
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Peasants"
	FINDER_UNION
		FINDER_SELF
		FINDER_SPECIFIC_ID 11
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Peasants And Barn"
	FINDER_UNION 3
		FINDER_SELF
		FINDER_SPECIFIC_ID 11
		FINDER_SPECIFIC_ID 12
END_OBJECT_FINDER_DEFINITION
)";

// Null until SetUp fills it in, and not an owner: the fixture's unique_ptr keeps the level alive.
class Level_Source : public Finder_Role_Sources {
 public:
  Server_Side_Object *Current_Server_Level() override { return level; }
  Server_Side_Object *level = nullptr;
};

// The fixture level read on the server: Peasant 10 with the level's 7 hit
// points and its blueprint's 2.5 gold, the disabled Peasant 11 with the
// blueprint's 10 hit points, Barn 12 bearing no hit points, player 2 with 100
// gold and the level with 75 wood.
class Item_Value_Expression_Test : public Object_Test {
 protected:
  // Edits the game set text before loading it. The interpretation goes right behind the Peasant's
  // "Cheer" line, inside its block, while the tag it refers to goes ahead of the block and the
  // finders to the end of the file.
  void SetUp() override {
    Object_Test::SetUp();
    std::string gameSet = root.Read("data.pmp/Quellvane Game Set/Objects.gsf");
    const std::string reaction = "\tINTRINSIC_REACTION \"Cheer\"\n";
    const size_t at = gameSet.find(reaction);
    ASSERT_NE(at, std::string::npos);
    gameSet.insert(at + reaction.size(), "\tINTERPRET_VALUE_TAG_AS \"Strength\" ITEM_VALUE \"Hit Points\" FINDER_SELF\n");
    gameSet.insert(gameSet.find("CHARACTER \"Peasant\""), STRENGTH);
    root.Write("data.pmp/Quellvane Game Set/Objects.gsf", gameSet + FINDERS);
    // Without the unload, a set loaded earlier could be reused and the edited text would not be
    // read.
    Game_Set::Unload();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Objects.gsf")) << Game_Set::Get_Load_Error();
    level = Level_File::Read("Levels\\Fixture.lvl", failure);
    ASSERT_NE(level, nullptr) << failure.text;
    sources.level = level.get();
    Finder_Role_Sources::Install(&sources);
  }
  // The source holds a plain pointer to the level, so it is uninstalled before the level is
  // destroyed.
  void TearDown() override {
    Finder_Role_Sources::Install(nullptr);
    level.reset();
    Object_Test::TearDown();
  }

  // Puts the expression behind a keyword in a file of its own. Next_Keyword consumes that keyword,
  // which leaves the parser standing at the expression for Create_From_Parser to read.
  std::unique_ptr<Value_Determination_Blueprint> Parse_Value(const std::string &line) {
    root.Write("data.pmp/Quellvane Game Set/Value.txt", "AI__UPGRADE_LOCATION_FINDER " + line + "\n");
    Text_File_Parser parser(Game_Set::Get_Root_Folder() + "Value.txt", &Game_Set_Keyword_Table(), false);
    EXPECT_TRUE(parser.Next_Keyword());
    return Value_Determination_Blueprint::Create_From_Parser(parser);
  }

  // The stacks are static and shared by all evaluations, so an entry left behind by one expression
  // would still be there for the next. The text names the case that left it.
  static void Expect_Stacks_Empty(const std::string &what) {
    EXPECT_TRUE(Finder_Context::Server_Finder_Context_Stack.empty()) << what;
    EXPECT_TRUE(Finder_Context::Client_Finder_Context_Stack.empty()) << what;
    EXPECT_TRUE(Finder_Context::Server_Candidate_Stack.empty()) << what;
    EXPECT_TRUE(Finder_Context::Client_Candidate_Stack.empty()) << what;
  }

  Level_File::Failure failure;
  std::unique_ptr<Server_Level> level;
  Level_Source sources;
};

TEST_F(Item_Value_Expression_Test, ValuesReadTheItemsAndValueTagsOfLoadedObjects) {
  // An expression, the id of the object it is evaluated on, and the result.
  struct Case {
    const char *line;
    int32_t context;
    float expected;
  };
  // For "Peasants And Barn" on object 10, the Peasant gives 7, the Barn 0, and id 11 finds
  // nothing, so the average is (7 + 0) / 2 = 3.5; counting the disabled Peasant's 10 would give
  // about 5.67. The strengths add up to 7 + 1 = 8, as the Barn falls back to the default.
  // "Peasants" on object 11 totals 2.5 gold rather than 5, since only FINDER_SELF yields it.
  const Case cases[] = {
      // The level's value over the blueprint's, and the blueprint's where
      // the level sets none.
      {"ITEM_VALUE \"Hit Points\" FINDER_SELF", 10, 7.0f},
      {"ITEM_VALUE \"Gold\" FINDER_SELF", 10, 2.5f},
      {"ITEM_VALUE \"Hit Points\" FINDER_SELF", 11, 10.0f},
      {"ITEM_VALUE \"Gold\" FINDER_RESULTS \"Player\"", 10, 100.0f},
      {"ITEM_VALUE \"Wood\" FINDER_RESULTS \"Level\"", 10, 75.0f},
      {"ITEM_VALUE \"Structural Integrity\" FINDER_SPECIFIC_ID 12", 10, 60.5f},
      // A bearer without the item contributes 0, unlike an object without
      // items; the disabled Peasant is found as itself only, never by its id.
      {"ITEM_VALUE \"Hit Points\" FINDER_SELF", 12, 0.0f},
      {"MIN_ITEM_VALUE \"Hit Points\" FINDER_RESULTS \"Peasants And Barn\"", 10, 0.0f},
      {"MAX_ITEM_VALUE \"Hit Points\" FINDER_RESULTS \"Peasants And Barn\"", 10, 7.0f},
      {"AVERAGE_ITEM_VALUE \"Hit Points\" FINDER_RESULTS \"Peasants And Barn\"", 10, 3.5f},
      {"TOTAL_ITEM_VALUE \"Gold\" FINDER_RESULTS \"Peasants\"", 10, 2.5f},
      {"TOTAL_ITEM_VALUE \"Gold\" FINDER_RESULTS \"Peasants\"", 11, 2.5f},
      {"ITEM_VALUE \"Hit Points\" FINDER_RESULTS \"Peasants\"", 11, 10.0f},
      // The Peasant's own interpretation, the game set's default for the
      // Barn.
      {"VALUE_TAG_INTERPRETATION \"Strength\" FINDER_SELF", 10, 7.0f},
      {"VALUE_TAG_INTERPRETATION \"Strength\" FINDER_SELF", 12, 1.0f},
      {"VALUE_TAG_INTERPRETATION \"Strength\" FINDER_SELF", 11, 10.0f},
      {"TOTAL_VALUE_TAG_INTERPRETATION \"Strength\" FINDER_RESULTS \"Peasants And Barn\"", 10, 8.0f},
      {"MAX_VALUE_TAG_INTERPRETATION \"Strength\" FINDER_RESULTS \"Peasants And Barn\"", 10, 7.0f},
      {"MIN_VALUE_TAG_INTERPRETATION \"Strength\" FINDER_RESULTS \"Peasants And Barn\"", 10, 1.0f},
  };
  for (const Case &test : cases) {
    const std::string what = std::string(test.line) + " on " + std::to_string(test.context);
    const std::unique_ptr<Value_Determination_Blueprint> value = Parse_Value(test.line);
    ASSERT_NE(value, nullptr) << what;
    // The lookup by id on the server does return the disabled Peasant 11, although
    // FINDER_SPECIFIC_ID passes it over, so it can still serve as a context.
    Server_Side_Object *const context = server.Find_Object(test.context);
    ASSERT_NE(context, nullptr) << what;
    EXPECT_FLOAT_EQ(value->Evaluate_Server(*context), test.expected) << what;
    Expect_Stacks_Empty(what);
  }
}

// The Peasant loses hit points on the server; its replica reads what the
// update carried and the blueprint's gold.
TEST_F(Item_Value_Expression_Test, AReplicaReadsTheItemsItsServerObjectSent) {
  void *part = nullptr;
  Server_Side_Object *const peasant = server.Find_Object(10);
  ASSERT_NE(peasant, nullptr);
  // The interface comes back as a void pointer, so it must be cast to exactly the type that the id
  // stands for; casting it to another base could give a wrong address.
  ASSERT_TRUE(peasant->Query_Interface(Server_Side_Object::SERVER_ITEM_BEARER_ID, &part));
  // 4 differs from both the level's 7 and the blueprint's 10, so a replica that reads 4 can only
  // have it from the packet.
  static_cast<Server_Item_Bearer *>(part)->Set_Item(Item("Hit Points"), 4.0f);
  Network_Packet update(Network_Packet::MESSAGE_CAPACITY);
  static_cast<Server_Item_Bearer *>(part)->Write_Update(update, Server_Item_Bearer::UPDATE_ITEMS);
  Client_Player player(2, nullptr);
  Client_Peasant_Replica replica(10, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  replica.Set_Controller(&player);
  Network_Packet received = Received(update);
  // The flags given here must match those given to Write_Update, as they tell the replica which
  // parts to read.
  ASSERT_TRUE(replica.Handle_State_Update(received, Client_Item_Bearer::UPDATE_ITEMS));

  // Strength is 4 as well, because the Peasant's interpretation reads its hit points. Gold was not
  // changed, so both sides give 2.5.
  const std::pair<const char *, float> cases[] = {
      {"ITEM_VALUE \"Hit Points\" FINDER_SELF", 4.0f},
      {"ITEM_VALUE \"Gold\" FINDER_SELF", 2.5f},
      {"VALUE_TAG_INTERPRETATION \"Strength\" FINDER_SELF", 4.0f},
  };
  for (const auto &[line, expected] : cases) {
    const std::unique_ptr<Value_Determination_Blueprint> value = Parse_Value(line);
    ASSERT_NE(value, nullptr) << line;
    // The same parsed value is evaluated on both sides, which shows that replica and server object
    // agree.
    EXPECT_FLOAT_EQ(value->Evaluate_Client(replica), expected) << line;
    EXPECT_FLOAT_EQ(value->Evaluate_Server(*peasant), expected) << line;
    Expect_Stacks_Empty(line);
  }
}

}  // namespace

}  // namespace item_value_expression_test
