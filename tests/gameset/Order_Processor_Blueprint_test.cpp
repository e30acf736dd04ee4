/*
 * Checks which commands and orders a building or character takes, and which order a command
 * issues. Most tests load one generated text in which the names differ in case, repeat or lead
 * nowhere, and then ask the blueprints found in the registries. Commands link the two sides: a
 * blueprint offers commands, and an order is accepted if one of those commands stands for it.
 * Follow is the exception, being accepted without any line that offers it. The last test loads
 * small sets of its own to check the order class words.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace order_processor_blueprint_test {

namespace {

// The move command is defined under the name given, so that a test can
// tell the case-insensitive lookup from the exact name the reordering wants.
std::string Order_Processors(const std::string &moveName) {
  // Manor's lines carry the edge cases: "move" and "spawn peasant" differ in case from their
  // commands, "Unicorn" and "Nonexistent" have no command at all, and CAN_SPAWN stands between the
  // OFFERS_COMMAND lines. Idler is left empty to show what a blueprint gets without any line.
  return "VERSION 3.1\n"
         "DECLARE_ITEM \"Food\"\n"
         "COMMAND \"" + moveName + "\"\n\tUSE_ORDER \"Command Move\"\nEND_COMMAND\n" +
         "COMMAND \"Attack\"\n"
         "\tUSE_ORDER \"Nothing\"\n"
         "\tUSE_ORDER \"attack\"\n"
         "\tUSE_ORDER \"Command Move\"\n"
         "END_COMMAND\n"
         "COMMAND \"Gather\"\nEND_COMMAND\n"
         "COMMAND \"Spawn Peasant\"\nEND_COMMAND\n"
         "COMMAND \"Follow\"\nEND_COMMAND\n"
         "ORDER \"Command Move\"\n\tCLASS_TYPE MOVE\nEND_ORDER\n"
         "ORDER \"Attack\"\n\tCLASS_TYPE ATTACK\nEND_ORDER\n"
         "ORDER \"GATHER\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_ORDER\n"
         "ORDER \"Spawn Peasant\"\n\tCLASS_TYPE SPAWN\nEND_ORDER\n"
         "ORDER \"Follow\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_ORDER\n"
         "BUILDING \"Manor\"\n"
         "\tOFFERS_COMMAND \"move\"\n"
         "\tOFFERS_COMMAND \"Attack\"\n"
         "\tCAN_SPAWN \"Peasant\"\n"
         "\tOFFERS_COMMAND \"spawn peasant\"\n"
         "\tCAN_SPAWN \"Unicorn\"\n"
         "\tOFFERS_COMMAND \"Nonexistent\"\n"
         "\tOFFERS_COMMAND \"Gather\"\n"
         "\tSTARTS_WITH_ITEM \"Food\" 4\n"
         "\tOBJECT_IS_SELECTABLE 0\n"
         "\tBLUEPRINT_TOOLTIP MANOR_TIP\n"
         "END_BUILDING\n"
         "CHARACTER \"Peasant\"\n"
         "\tOFFERS_COMMAND \"Gather\"\n"
         "\tOFFERS_COMMAND \"Move\"\n"
         "END_CHARACTER\n"
         "CHARACTER \"Idler\"\n"
         "END_CHARACTER\n";
}

// Collects the names through the count and index methods, so the order in which the blueprint
// hands out its commands is compared as well.
std::vector<std::string> Offered_Names(const Order_Processor_Blueprint &processor) {
  std::vector<std::string> names;
  for (int32_t index = 0; index < processor.Get_Offered_Command_Count(); index++) {
    names.push_back(processor.Get_Offered_Command(index)->Get_Name());
  }
  return names;
}

class Order_Processor_Test : public Game_Set_Test {
 protected:
  // Has to be called before any of the lookups below, which read the registries this load fills.
  // It returns void because ASSERT_TRUE leaves the function with a plain return.
  void Load(const std::string &moveName) {
    Write_Game_Set_File("Orders.gsf", Order_Processors(moveName));
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Orders.gsf"))) << Game_Set::Get_Load_Error();
  }
  static const Order_Blueprint *Order(const char *name) { return Order_Blueprint::Registry.Find_By_Name(name); }
  static const Command_Blueprint *Command(const char *name) { return Command_Blueprint::Registry.Find_By_Name(name); }
  static const Building_Blueprint &Manor() { return *Building_Blueprint::Registry.Find_By_Name("Manor"); }
  static const Character_Blueprint &Character(const char *name) {
    return *Character_Blueprint::Registry.Find_By_Name(name);
  }
};

}  // namespace

TEST_F(Order_Processor_Test, OfferedCommandsKeepTheirLineOrderOnceWithMoveLast) {
  Load("Move");
  // Move is written first in Manor's block but comes out last, while the others keep their line
  // order. Spawn Peasant appears once, and the names without a command add nothing.
  EXPECT_EQ(Offered_Names(Manor()), (std::vector<std::string>{"Attack", "Spawn Peasant", "Gather", "Move"}));
  // Already last, it stays there.
  EXPECT_EQ(Offered_Names(Character("Peasant")), (std::vector<std::string>{"Gather", "Move"}));
  // The Follow command, though open to Idler, is not part of the list that can be counted and
  // indexed.
  EXPECT_TRUE(Offered_Names(Character("Idler")).empty());

  // The index just below the range and the one just past it give null.
  EXPECT_EQ(Manor().Get_Offered_Command(-1), nullptr);
  EXPECT_EQ(Manor().Get_Offered_Command(Manor().Get_Offered_Command_Count()), nullptr);

  // The other layers still read their words.
  EXPECT_FLOAT_EQ(Manor().Get_Starting_Amount(0), 4.0f);
  EXPECT_FALSE(Manor().Get_Selectable());
  EXPECT_EQ(Manor().Get_Tooltip_Key(), "MANOR_TIP");
}

TEST_F(Order_Processor_Test, OnlyACommandNamedExactlyMoveGoesLast) {
  Load("MOVE");
  // The line "move" still finds the command called "MOVE", as that lookup ignores case. Moving it
  // to the end does compare case, so here it stays in the place of its line.
  EXPECT_EQ(Offered_Names(Manor()), (std::vector<std::string>{"MOVE", "Attack", "Spawn Peasant", "Gather"}));
}

TEST_F(Order_Processor_Test, CommandsIssueTheFirstExistingOrderTheyName) {
  Load("Move");
  EXPECT_EQ(Command("Move")->Get_Order(), Order("Command Move"));
  // "Nothing" names no order and is skipped, then "attack" finds Attack in spite of its case. The
  // later "Command Move" is no longer considered.
  EXPECT_EQ(Command("Attack")->Get_Order(), Order("Attack"));
  // Gather has no USE_ORDER line, and the order called "GATHER" is not taken in its place.
  EXPECT_EQ(Command("Gather")->Get_Order(), nullptr);
}

TEST_F(Order_Processor_Test, OrdersAreAcceptedThroughTheOfferedCommands) {
  Load("Move");
  struct Case {
    const char *order;
    // Manor offers the command Gather, yet refuses the order "GATHER", because a command without
    // an order matches by exact name. "Spawn Peasant" is spelled alike on both sides and is
    // accepted.
    bool byManor;
    bool byIdler;
  };
  const Case cases[] = {
      {"Command Move", true, false},
      {"Attack", true, false},
      // A command without an order stands for the order of exactly its name.
      {"Spawn Peasant", true, false},
      {"GATHER", false, false},
      {"Follow", true, true},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.order);
    // A null order is refused anyway, so a missing order would look like an expected refusal. This
    // check makes sure that a false below comes from an order that exists.
    ASSERT_NE(Order(entry.order), nullptr);
    EXPECT_EQ(Manor().Accepts_Order(Order(entry.order)), entry.byManor);
    EXPECT_EQ(Character("Idler").Accepts_Order(Order(entry.order)), entry.byIdler);
  }
  EXPECT_FALSE(Manor().Accepts_Order(nullptr));
}

TEST_F(Order_Processor_Test, TheFollowCommandIsOfferedByEveryOrderProcessor) {
  Load("Move");
  EXPECT_TRUE(Character("Idler").Offers_Command(Command("Follow")));
  EXPECT_TRUE(Manor().Offers_Command(Command("Gather")));
  // Gather separates the two blueprints: Manor has a line for it and Idler does not, so Idler's
  // Follow is not a sign that it offers everything.
  EXPECT_FALSE(Character("Idler").Offers_Command(Command("Gather")));
  EXPECT_FALSE(Manor().Offers_Command(nullptr));
}

TEST_F(Order_Processor_Test, OrderClassWordsAreReadInAnyCaseAndAnUnknownOneFailsTheLoad) {
  const struct {
    const char *word;
    Order_Class_Type expected;
  } cases[] = {
      {"OBJECT_REFERENCE", ORDER_CLASS_OBJECT_REFERENCE}, {"move", ORDER_CLASS_MOVE},
      {"Spawn", ORDER_CLASS_SPAWN}, {"FORMATION_DISBAND", ORDER_CLASS_FORMATION_DISBAND},
      {"TELEPORT", ORDER_CLASS_UNKNOWN},
  };
  // ORDER_CLASS_UNKNOWN in the table marks a word that must fail the load, so the expected result
  // is derived from it and needs no column of its own.
  for (const auto &c : cases) {
    // A root of its own each time: loading the same root again would reuse the set.
    const std::string root = std::string("Class_") + c.word + ".gsf";
    Write_Game_Set_File(root, std::string("VERSION 3.1\nORDER \"Go\"\n\tCLASS_TYPE ") + c.word + "\nEND_ORDER\n");
    const bool loaded = Game_Set::Load_Or_Reuse(Path(root));
    EXPECT_EQ(loaded, c.expected != ORDER_CLASS_UNKNOWN) << c.word;
    // The order is looked up and dereferenced only after a successful load.
    if (loaded) {
      EXPECT_EQ(Order("Go")->Get_Class_Type(), c.expected) << c.word;
    }
  }
}

}  // namespace order_processor_blueprint_test
