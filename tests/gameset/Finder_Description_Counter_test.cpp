/*
 * Checks how finders with expression parameters get their names from a shared running counter. The
 * helper writes inline finders to a text file, parses them back one by one, and the test compares
 * each name with the counter's value from before the parse.
 */
#include "core/Text_File_Parser.h"
#include "gameset/Finder_Description_Counter.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace finder_description_counter_test {

namespace {

class Finder_Description_Counter_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Finders.gsf"))) << Game_Set::Get_Load_Error();
  }

  // Each line's inline finder, read after a keyword as a reference.
  std::vector<Object_Finder_Blueprint *> Parse_Inline(const std::vector<std::string> &finders) {
    std::string text;
    for (const std::string &finder : finders) {
      // The keyword goes in front because Next_Keyword consumes it, leaving the parser at the
      // finder, where Parse_Reference starts.
      text += "AI__UPGRADE_LOCATION_FINDER " + finder + "\n";
    }
    Write_Game_Set_File("Spatial References.txt", text);
    Text_File_Parser parser(Path("Spatial References.txt"), &Game_Set_Keyword_Table(), false);
    std::vector<Object_Finder_Blueprint *> found;
    while (parser.Next_Keyword()) {
      found.push_back(Object_Finder_Blueprint::Parse_Reference(parser));
    }
    return found;
  }
};

// A finder whose parameters are expressions cannot be told from another by
// its text, so each takes the counter's next number and is never shared.
TEST_F(Finder_Description_Counter_Test, EachSpatialFinderIsDescribedByTheCountersNextNumber) {
  // Taken after SetUp has loaded a game set, so the test depends on the increase and not on a
  // fixed starting number.
  const int32_t first = Finder_Description_Counter::value;
  const std::vector<Object_Finder_Blueprint *> found =
      Parse_Inline({"FINDER_TILE_RADIUS CONSTANT 1", "FINDER_TILE_RADIUS CONSTANT 1", "FINDER_METRE_RADIUS CONSTANT 4",
                    "FINDER_WITHIN_HORIZ_DISTANCE CONSTANT 2", "FINDER_NEAREST_TO_SATISFY CONSTANT 1 CONSTANT 3"});
  // Stops here on a wrong count, as the loop indexes names by the position in found.
  ASSERT_EQ(found.size(), 5u);
  const std::vector<std::string> names = {"Tile Radius", "Tile Radius", "Metre Radius", "Within Horiz Distance",
                                          "Nearest To Satisfy"};
  for (size_t i = 0; i < found.size(); ++i) {
    ASSERT_NE(found[i], nullptr) << i;
    // If first were 10, the third finder would be "Finder Metre Radius 12".
    EXPECT_EQ(found[i]->Get_Name(), "Finder " + names[i] + " " + std::to_string(first + static_cast<int32_t>(i)));
  }
  // Both were written with the same text, yet they must be two objects.
  EXPECT_NE(found[0], found[1]);
  EXPECT_EQ(Finder_Description_Counter::value, first + 5);
}

}  // namespace

}  // namespace finder_description_counter_test
