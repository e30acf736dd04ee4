/*
 * Checks that an upgrade is tied to its command, its order and its location finder, and that the
 * load fails when one of them is missing or cannot be resolved. Upgrade_Set wraps a body in a
 * complete game set that defines the possible targets after the upgrade; each test writes that
 * text to a file, loads it and looks at the registries or at the load error.
 */
#include "gameset/Command_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>

namespace upgrade_blueprint_test {

namespace {

// The upgrade comes before the blueprints it names, which the first pass
// has registered by the time its body is read.
std::string Upgrade_Set(const std::string &body) {
  // The body is placed directly before END_UPGRADE, so its last line has to end with a line break.
  return "VERSION 3.1\nUPGRADE \"Sharp Spears\"\n" + body +
         "END_UPGRADE\n"
         "COMMAND \"Sharpen\"\nEND_COMMAND\n"
         "ORDER \"Sharpening\"\n\tCLASS_TYPE UPGRADE\nEND_ORDER\n"
         "OBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n"
         "OBJECT_FINDER_DEFINITION \"Smithy\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n";
}

// Written in another case than the definitions "Sharpen" and "Sharpening" on purpose: the
// references must resolve all the same.
const char *const COMMAND_LINE = "\tOFFER_VIA_COMMAND \"sharpen\"\n";
const char *const ORDER_LINE = "\tEXECUTE_VIA_ORDER \"SHARPENING\"\n";

}  // namespace

TEST_F(Game_Set_Test, UpgradesTieACommandAnOrderAndAFinderDefinedAnywhere) {
  // Two ways to name a finder: FINDER_RESULTS gives the name in quotes, while the role word
  // FINDER_SELF stands for the finder defined as "Self".
  const char *const finders[][2] = {{"FINDER_RESULTS \"Smithy\"", "Smithy"}, {"FINDER_SELF", "Self"}};
  for (const auto &finder : finders) {
    Write_Game_Set_File("Upgrade.gsf", Upgrade_Set(std::string(COMMAND_LINE) + ORDER_LINE +
                                                   "\tAI__UPGRADE_LOCATION_FINDER " + finder[0] +
                                                   "\n\tBLUEPRINT_TOOLTIP SHARP_TIP\n"));
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Upgrade.gsf"))) << Game_Set::Get_Load_Error();
    const Upgrade_Blueprint *const upgrade = Upgrade_Blueprint::Registry.Find_By_Name("Sharp Spears");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->Get_Offering_Command(), Command_Blueprint::Registry.Find_By_Name("Sharpen"));
    EXPECT_EQ(upgrade->Get_Executing_Order(), Order_Blueprint::Registry.Find_By_Name("Sharpening"));
    EXPECT_EQ(upgrade->Get_Location_Finder(), Object_Finder_Blueprint::Registry.Find_By_Name(finder[1]));
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(upgrade->Get_Location_Finder(), nullptr);
    EXPECT_EQ(upgrade->Get_Tooltip_Key(), "SHARP_TIP");
    EXPECT_STREQ(upgrade->Get_Type_Name(), "Not Defined");
    // The next round writes its own text to the same file, so this set is dropped first.
    Game_Set::Unload();
  }
}

TEST_F(Game_Set_Test, AnUpgradeMissingOrMisnamingAPartFailsTheLoad) {
  const std::string finderLine = "\tAI__UPGRADE_LOCATION_FINDER FINDER_RESULTS \"Smithy\"\n";
  // The first three bodies each leave out one of the three parts, and the next three each name one
  // that is not defined. The rest have a finder line that gives no usable reference. The
  // std::string around the first constant is needed because two character pointers cannot be
  // added.
  const std::string bodies[] = {
      std::string(COMMAND_LINE) + ORDER_LINE,
      std::string(COMMAND_LINE) + finderLine,
      std::string(ORDER_LINE) + finderLine,
      std::string("\tOFFER_VIA_COMMAND \"Polish\"\n") + ORDER_LINE + finderLine,
      std::string(COMMAND_LINE) + "\tEXECUTE_VIA_ORDER \"Polishing\"\n" + finderLine,
      std::string(COMMAND_LINE) + ORDER_LINE + "\tAI__UPGRADE_LOCATION_FINDER FINDER_RESULTS \"Forge\"\n",
      // A role word whose finder the game set does not define.
      std::string(COMMAND_LINE) + ORDER_LINE + "\tAI__UPGRADE_LOCATION_FINDER FINDER_TARGET\n",
      std::string(COMMAND_LINE) + ORDER_LINE + "\tAI__UPGRADE_LOCATION_FINDER\n",
      // A bare quoted name is no reference; FINDER_RESULTS names a finder.
      std::string(COMMAND_LINE) + ORDER_LINE + "\tAI__UPGRADE_LOCATION_FINDER \"Smithy\"\n",
  };
  for (const std::string &body : bodies) {
    Write_Game_Set_File("Upgrade.gsf", Upgrade_Set(body));
    EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Upgrade.gsf"))) << body;
    // The error must name the upgrade, which also shows that the load failed because of it and not
    // because of the blocks around it.
    EXPECT_NE(Game_Set::Get_Load_Error().find("Sharp Spears"), std::string::npos) << Game_Set::Get_Load_Error();
  }
}

}  // namespace upgrade_blueprint_test
