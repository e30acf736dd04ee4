/*
 * Loads command blueprints from one shared game set text and checks their button states, display
 * conditions, orders, flags, sequences and cursors. The fixture loads the texts, lists the sprites
 * that can load and writes the game set; a test then calls Load, with or without display services,
 * and looks commands up by name. The test of class and formation words writes small files of its
 * own instead. The cursor tests also depend on the static Current_Cursor, which a selection
 * overwrites and an unload clears.
 */
#include "core/CStringTable.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace command_blueprint_test {

namespace {

using W = Finder_Test_World;

// The last key holds the text that an available command without hint or tooltip lines falls back
// to, as "Plain" does. LS_HINT contains %d, so a HINT line using it needs a value after the key.
const char *const TEXTS = "LS_NO \"Not now\"\n"
                          "LS_NO_EITHER \"Not ever\"\n"
                          "LS_HINT \"Costs %d\"\n"
                          "TT_CMD \"From the tooltip\"\n"
                          "command_requires_BLUEPRINT_TOOLTIP \"No tooltip\"\n";

// A condition with no TEST holds and one testing CONSTANT 0 fails, so "Yes" and the three "No"
// conditions have fixed outcomes. "Never Declared", "Nothing" and "Nobody" are declared nowhere in
// this text: they show what a line does when its name cannot be found.
const char *const COMMANDS = R"(VERSION 3.1
EQUATION "One"
	ENODE CONSTANT 1
END_EQUATION
EQUATION "Zero"
	ENODE CONSTANT 0
END_EQUATION
CONDITION "Yes"
END_CONDITION
CONDITION "No"
	TEST CONSTANT 0
	HINT LS_NO
END_CONDITION
CONDITION "No Either"
	TEST CONSTANT 0
	HINT LS_NO_EITHER
END_CONDITION
CONDITION "No Silent"
	TEST CONSTANT 0
END_CONDITION
ORDER "Walk"
	CLASS_TYPE MOVE
END_ORDER
ORDER "Run"
	CLASS_TYPE MOVE
END_ORDER
CHARACTER "Peasant"
END_CHARACTER
COMMAND "Plain"
	BUTTON "a.tga"
	BUTTON_HIGHLIGHTED "h.tga"
	BUTTON_DEPRESSED "d.tga"
	BUTTON_IMPOSSIBLE "i.tga"
END_COMMAND
COMMAND "Tooltip"
	BLUEPRINT_TOOLTIP TT_CMD
END_COMMAND
COMMAND "Hinted"
	HINT LS_HINT
	HINT LS_HINT CONSTANT 7
	DEFAULT_HINT LS_NO
	BLUEPRINT_TOOLTIP TT_CMD
END_COMMAND
COMMAND "Impossible Over Wait"
	BUTTON "a.tga"
	BUTTON_WAIT "w.tga"
	CONDITION_WAIT "No Either"
	CONDITION_IMPOSSIBLE "Yes"
	CONDITION_IMPOSSIBLE "Never Declared"
	CONDITION_IMPOSSIBLE "No"
END_COMMAND
COMMAND "Waits"
	BUTTON "a.tga"
	BUTTON_WAIT "w.tga"
	CONDITION_IMPOSSIBLE "Yes"
	CONDITION_WAIT "No Silent"
END_COMMAND
COMMAND "Warns"
	BUTTON "a.tga"
	BUTTON_HIGHLIGHTED "h.tga"
	CONDITION_WARNING "Yes"
	CONDITION_WARNING "No"
	CONDITION_WARNING "No Either"
END_COMMAND
COMMAND "Shown At Minus One"
	ICON_CONDITION "One"
	CONDITION_DISPLAY CONSTANT -1
END_COMMAND
COMMAND "Hidden At Zero"
	CONDITION_DISPLAY CONSTANT 1
	CONDITION_DISPLAY CONSTANT 0
END_COMMAND
COMMAND "Hidden By Icon"
	ICON_CONDITION "One"
	ICON_CONDITION "zero"
END_COMMAND
COMMAND "Orders"
	USE_ORDER "Nothing"
	USE_ORDER "walk"
	USE_ORDER "Run"
	STAMPDOWN_OBJECT CHARACTER "peasant"
	STAMPDOWN_OBJECT CHARACTER "Nobody"
END_COMMAND
COMMAND "Stamps"
	STAMPDOWN_OBJECT CHARACTER "Nobody"
	STAMPDOWN_OBJECT CHARACTER "Peasant"
	CLASS_TYPE move
	FORMATION_TYPE WEDGE
END_COMMAND
COMMAND "Flagged"
	FLAG ALWAYS_OFFERED_BY_FORMATION
	FLAG CAN_BE_ASSIGNED_TO_SPAWNED_UNITS
	FLAG NOT_A_FLAG
	DISPLAY_TOOL_TIP 0
	IGNORE_RIGHT_CLICK
	ORDER_ASSIGNMENT_MODE DO_FIRST
	ORDER_ASSIGNMENT_MODE NOT_A_MODE
	PROGRESS_BAR_COLOUR CUSTOM_COLOUR 1 2 3
	PROGRESS_BAR_COLOUR COLOUR_RED
	START_SEQUENCE
		ACTION TRACE "one"
		ACTION TRACE "two"
	END_START_SEQUENCE
END_COMMAND
COMMAND "Plain Cursor"
	CURSOR "c.tga"
	CURSOR "c2.tga"
	CURSOR_CONDITION "One"
END_COMMAND
COMMAND "Cursor Refused"
	CURSOR_CONDITION "One"
	CURSOR_CONDITION "Zero"
END_COMMAND
COMMAND "Conditional Cursor"
	CURSOR_AVAILABLE "No" "x.tga"
	CURSOR_AVAILABLE "Never Declared" "y.tga"
	CURSOR_AVAILABLE "Yes" "unloadable.tga"
	CURSOR_AVAILABLE "Yes" "z.tga"
END_COMMAND
COMMAND "No Cursor Holds"
	CURSOR_AVAILABLE "No" "x.tga"
END_COMMAND
)";

class Command_Blueprint_Test : public Game_Set_Test {
 protected:
  // The game set is written here but not loaded, so that a test can still choose the services it
  // loads with.
  void SetUp() override {
    Game_Set_Test::SetUp();
    root.Write("data.pmp/Languages/Gameset_Texts.TXT", TEXTS);
    ASSERT_EQ(Global_String_Table().Load("Languages\\Gameset_Texts"), CStringTable::LOAD_DONE);
    // unloadable.tga is left out, so the cursor line that names it gets no sprite.
    services.loadable = {"a.tga", "h.tga", "d.tga", "w.tga", "c.tga", "c2.tga", "x.tga", "y.tga", "z.tga"};
    Write_Game_Set_File("Commands.gsf", COMMANDS);
  }
  // The services go in before the load because reading the lines already depends on them: a
  // conditional cursor is kept only if its sprite loads. Null stands for running without a
  // display.
  void Load(const bool withDisplay = true) {
    Game_Set::Set_Services(withDisplay ? &services : nullptr);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Commands.gsf"))) << Game_Set::Get_Load_Error();
  }

  static const Command_Blueprint &Command(const char *name) {
    const Command_Blueprint *const command = Command_Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(command, nullptr) << name;
    return *command;
  }

  W world;
};

// Counts actions just before they run, whatever they do, which tells how many a sequence really
// went through.
class Counting_Listener : public Action_Execution_Listener {
 public:
  void Before_Action(const Action_Blueprint &, const Server_Side_Object *, int32_t) override { actions++; }
  int32_t actions = 0;
};

}  // namespace

// Impossible outranks wait, and within one kind the first failing condition supplies the hint. In
// "Warns", "Yes" holds, "No" fails and gives "Not now", and the "Not ever" of "No Either" does not
// show. A warning keeps the command's normal and highlighted bitmaps, whereas wait puts its single
// bitmap in all three places.
TEST_F(Command_Blueprint_Test, TheFirstFailingConditionOfTheStrongestKindDecidesTheButton) {
  Load();
  struct Case {
    const char *name;
    Command_Button_State state;
    const char *normal, *highlighted, *depressed;
    const wchar_t *hint;
  };
  const Case cases[] = {
      {"Plain", COMMAND_BUTTON_AVAILABLE, "a.tga", "h.tga", "d.tga", L"No tooltip"},
      {"Tooltip", COMMAND_BUTTON_AVAILABLE, "", "", "", L"From the tooltip"},
      // A hint that does not read leaves room for the next line.
      {"Hinted", COMMAND_BUTTON_AVAILABLE, "", "", "", L"Costs 7"},
      // The impossible bitmap wins over the wait one even when it is empty.
      {"Impossible Over Wait", COMMAND_BUTTON_IMPOSSIBLE, "", "", "", L"Not now"},
      // A condition without a hint leaves the text alone.
      {"Waits", COMMAND_BUTTON_WAIT, "w.tga", "w.tga", "w.tga", L"untouched"},
      {"Warns", COMMAND_BUTTON_WARNING, "a.tga", "h.tga", "", L"Not now"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The presets differ from every expected bitmap, so an empty result proves that the call
    // cleared the string and did not just leave it alone. The hint preset works the other way
    // round: "Waits" expects it to survive.
    std::string normal = "?", highlighted = "?", depressed = "?";
    std::wstring hint = L"untouched";
    EXPECT_EQ(Command(c.name).Get_Button_State(world.Client_Object(W::A), normal, highlighted, depressed, hint),
              c.state);
    EXPECT_EQ(normal, c.normal);
    EXPECT_EQ(highlighted, c.highlighted);
    EXPECT_EQ(depressed, c.depressed);
    EXPECT_EQ(hint, c.hint);
  }
  // Three lines but two conditions: the undeclared one is dropped, so it can neither block the
  // command nor fail the load.
  EXPECT_EQ(Command("Impossible Over Wait").Get_Impossible_Conditions().size(), 2u);
}

TEST_F(Command_Blueprint_Test, ButtonsShowUnlessAnIconConditionOrADisplayValueSaysNo) {
  Load();
  // A display value says yes when it is not zero, so -1 shows the button. "Hidden At Zero" has 1
  // and then 0, and the 1 does not save it. "Plain" has neither kind of line and shows.
  const std::pair<const char *, bool> cases[] = {
      {"Shown At Minus One", true}, {"Hidden At Zero", false}, {"Hidden By Icon", false}, {"Plain", true}};
  for (const auto &[name, shown] : cases) {
    EXPECT_EQ(Command(name).Should_Display(world.Client_Object(W::A)), shown) << name;
  }
}

TEST_F(Command_Blueprint_Test, OrdersStampDownObjectsClassesFlagsAndSequencesAsTheLinesSay) {
  Load();
  // For orders the first name that can be found stays: "Nothing" is passed over, "walk" matches
  // "Walk", and "Run" comes too late.
  EXPECT_EQ(Command("Orders").Get_Order(), Order_Blueprint::Registry.Find_By_Name("Walk"));
  // Stampdown lines go the other way and the last one decides: "Nobody" after "peasant" leaves no
  // object, while "Peasant" after "Nobody" sets one.
  EXPECT_EQ(Command("Orders").Get_Stampdown_Object(), nullptr);
  EXPECT_EQ(Command("Stamps").Get_Stampdown_Object(), Character_Blueprint::Registry.Find_By_Name("Peasant"));
  EXPECT_EQ(Command("Stamps").Get_Class_Type(), ORDER_CLASS_MOVE);
  EXPECT_EQ(Command("Stamps").Get_Formation_Type(), Command_Blueprint::WEDGE);
  EXPECT_EQ(Command("Plain").Get_Class_Type(), ORDER_CLASS_NONE);
  // Tool tip and right click are on unless a line turns them off. HAS_BUTTON comes from the BUTTON
  // line, which "Tooltip" does not have.
  EXPECT_EQ(Command("Plain").Get_Flags(), Command_Blueprint::HAS_BUTTON | Command_Blueprint::DISPLAY_TOOL_TIP |
                                              Command_Blueprint::HONOURS_RIGHT_CLICK);
  EXPECT_EQ(Command("Tooltip").Get_Flags(), Command_Blueprint::DISPLAY_TOOL_TIP | Command_Blueprint::HONOURS_RIGHT_CLICK);

  const Command_Blueprint &flagged = Command("Flagged");
  // DISPLAY_TOOL_TIP 0 and IGNORE_RIGHT_CLICK remove the two default flags; the unknown flag word
  // adds nothing and does not fail the load.
  EXPECT_EQ(flagged.Get_Flags(),
            Command_Blueprint::ALWAYS_OFFERED_BY_FORMATION | Command_Blueprint::CAN_BE_ASSIGNED_TO_SPAWNED_UNITS);
  EXPECT_EQ(flagged.Describe_Flags(), "ALWAYS_OFFERED_BY_FORMATION CAN_BE_ASSIGNED_TO_SPAWNED_UNITS");
  // The unknown mode on the second line leaves the first one standing.
  EXPECT_EQ(flagged.Get_Order_Assignment_Mode(), Command_Blueprint::DO_FIRST);
  ASSERT_TRUE(flagged.Get_Progress_Bar_Colour().has_value());
  // The components 1 2 3 become 01, 02 and 03 below a full alpha of FF; the later COLOUR_RED line
  // does not replace them.
  EXPECT_EQ(flagged.Get_Progress_Bar_Colour()->argb, 0xFF010203u);

  Counting_Listener listener;
  Action_Execution_Listener *const previous = Action_Sequence::Set_Listener(&listener);
  Command_Blueprint::Run_Sequence(&world.Server_Object(W::A), flagged.Get_Start_Sequence(), "START SEQUENCE");
  Command_Blueprint::Run_Sequence(&world.Server_Object(W::A), flagged.Get_Post_Order_Sequence(), "POST ORDER SEQUENCE");
  // The listener is a local of this test, so the previous one has to be back in place before the
  // test returns.
  Action_Sequence::Set_Listener(previous);
  // Both actions come from the start sequence; the command declares no post order sequence, and
  // running that one adds nothing.
  EXPECT_EQ(listener.actions, 2);
}

// Only the words that fix a command's class make it invalid, and with it
// the load.
TEST_F(Command_Blueprint_Test, AnUnknownClassOrFormationWordFailsTheLoad) {
  // Class words are accepted in any of these spellings of case, but "line" is refused where "LINE"
  // is taken. A FORMATION_TYPE with no word after it is refused as well.
  const std::pair<const char *, bool> cases[] = {
      {"CLASS_TYPE move", true},        {"CLASS_TYPE Formation_Disband", true}, {"CLASS_TYPE WALK", false},
      {"FORMATION_TYPE LINE", true},    {"FORMATION_TYPE line", false},         {"FORMATION_TYPE", false},
  };
  int32_t serial = 0;
  for (const auto &[line, loads] : cases) {
    // A new file name for each case, together with the unload below, keeps one case from being
    // answered with the game set of another.
    const std::string file = "Class" + std::to_string(serial++) + ".gsf";
    Write_Game_Set_File(file, std::string("VERSION 3.1\nCOMMAND \"C\"\n\t") + line + "\nEND_COMMAND\n");
    EXPECT_EQ(Game_Set::Load_Or_Reuse(Path(file)), loads) << line;
    Game_Set::Unload();
  }
}

TEST_F(Command_Blueprint_Test, CursorsComeFromTheFirstConditionThatHolds) {
  Load();
  world.Client_Object(W::A);
  const Command_Blueprint &plain = Command("Plain Cursor");
  // The first CURSOR line wins over the second, the reverse of the stampdown lines.
  EXPECT_EQ(plain.Get_Cursor_File_Name(), "c.tga");
  EXPECT_TRUE(plain.Offers_Cursor());
  EXPECT_TRUE(plain.Select_Cursor(world.Client_Object(W::A)));
  Sprite *const plainSprite = plain.Get_Current_Cursor();
  EXPECT_NE(plainSprite, nullptr);
  EXPECT_EQ(Command_Blueprint::Current_Cursor, plainSprite);
  // One zero among the cursor conditions is enough to refuse, even after a condition that gives 1.
  // This command has no cursor file either, so it offers none.
  EXPECT_FALSE(Command("Cursor Refused").Select_Cursor(world.Client_Object(W::A)));
  EXPECT_FALSE(Command("Cursor Refused").Offers_Cursor());

  const Command_Blueprint &conditional = Command("Conditional Cursor");
  // Two of the four lines are kept: y.tga falls away with its undeclared condition and
  // unloadable.tga because it does not load. Of x.tga and z.tga, the condition of the first fails,
  // so the selection below must come to z.tga.
  EXPECT_EQ(conditional.Get_Conditional_Cursor_Count(), 2u);
  EXPECT_TRUE(conditional.Select_Cursor(world.Client_Object(W::A)));
  Sprite *const chosen = Command_Blueprint::Current_Cursor;
  EXPECT_NE(chosen, nullptr);
  EXPECT_NE(chosen, plainSprite);
  EXPECT_EQ(conditional.Get_Current_Cursor(), chosen);
  // A selection that finds nothing also clears the shared cursor; otherwise the one chosen just
  // before would remain in it.
  EXPECT_FALSE(Command("No Cursor Holds").Select_Cursor(world.Client_Object(W::A)));
  EXPECT_EQ(Command_Blueprint::Current_Cursor, nullptr);
  // The cursor of a condition that does not exist is never asked for.
  for (const std::string &request : services.spriteRequests) {
    EXPECT_NE(request, "y.tga");
  }
  // A second CURSOR line loads nothing.
  EXPECT_EQ(std::count(services.spriteRequests.begin(), services.spriteRequests.end(), "c2.tga"), 0);
}

TEST_F(Command_Blueprint_Test, EverySpriteTakenIsGivenBackOnceWhenTheGameSetGoes) {
  Load();
  ASSERT_TRUE(Command("Plain Cursor").Select_Cursor(world.Client_Object(W::A)));
  Command("Plain Cursor").Get_Current_Cursor();
  // Without this check the comparison after the unload could pass with nothing taken and nothing
  // given back.
  EXPECT_FALSE(services.liveSprites.empty());
  EXPECT_TRUE(services.freedSprites.empty());
  Game_Set::Unload();
  EXPECT_EQ(services.freedSprites, services.liveSprites);
  // The shared cursor does not point at a sprite given back.
  EXPECT_EQ(Command_Blueprint::Current_Cursor, nullptr);
}

TEST_F(Command_Blueprint_Test, WithoutADisplayTheNamesAreKeptAndNoSpriteLoads) {
  // With no services the button and plain cursor still count as present, because those go by the
  // file name; only the sprite itself is null.
  Load(false);
  EXPECT_EQ(Command("Plain").Get_Available_Bitmap(), "a.tga");
  EXPECT_TRUE(Command("Plain").Has_Flag(Command_Blueprint::HAS_BUTTON));
  EXPECT_TRUE(Command("Plain Cursor").Offers_Cursor());
  EXPECT_EQ(Command("Plain Cursor").Get_Current_Cursor(), nullptr);
  // Conditional cursors are kept by sprite and not by name, so without a display none remains, not
  // even the line that would have loaded.
  EXPECT_EQ(Command("Conditional Cursor").Get_Conditional_Cursor_Count(), 0u);
  EXPECT_TRUE(services.spriteRequests.empty());
}

}  // namespace command_blueprint_test
