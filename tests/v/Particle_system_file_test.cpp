/*
 * Checks how the text of a particle system file becomes a System_definition. Apart from the
 * missing file, the cases start from one complete text, SMOKE, and change a small piece of it, so
 * a different outcome comes from that piece. The fixture's Read hands the text to the parser as a
 * file in memory and lets System_file_reader fill a new definition, or leave a message in error.
 * The fake services supply gravity, note the store, sprite and scales asked for, and can be told
 * to refuse; such a switch stays set until the test sets it back.
 */
#include "Particle_Store_Fixtures.h"

#include "core/File_in_memory.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "v/Particle_system/Generation_decision.h"
#include "v/Particle_system/State_generator.h"
#include "v/Particle_system/System_definition.h"
#include "v/Particle_system/System_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace particle_system_file_test {

namespace {

using namespace Particle_system;

// A complete file; each case replaces one piece of it.
const std::string SMOKE = R"(// drifting smoke
Particles
{
Max_Particles 200
Max_Age_Range 1 3
Colour_Fn
{
Dynamic
{
Gradient
{
Time 0
Colour 255 255 200 100
Time 3
Blend_Player_Colour 0.5 0 80 80 80
}
Input_Age
}
}
Force
{
Gravity 1
}
Force
{
Wind 0.5
}
Points
}
Generation_Decision
{
Detail_Level 3
Greater_Than_Force 0.25
{
Resistance 2
}
Interval 0.05
}
State_Generation
{
Position
{
Sphere 0.5
}
Velocity
{
Magnitude_Range 3 1
Direction
{
Parent_Relative
Double_Cone 40 10
}
}
}
)";

// Swaps the first occurrence only. Text that is not found is reported as a test failure and the
// input comes back unchanged, so a case whose wording no longer matches SMOKE cannot pass
// unnoticed by reading the plain file.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A read replaces the definition and clears the message, so one test can read many texts in a row,
// while the settings and records in the fake services carry on from read to read.
class System_file_reader_Test : public Particle_Model_Fixture {
 protected:
  // Reads the text as the file "Effects\Test.PSystem".
  bool Read(const std::string &text) {
    definition = std::make_unique<System_definition>(Manager());
    // The characters are copied byte for byte without a closing zero, so the end of the vector is
    // the end of the file.
    File *file = new File_in_memory(L"Effects\\Test.PSystem", std::vector<uint8_t>(text.begin(), text.end()));
    Text_File_Parser parser(file, &Header_Keyword_Table());
    // Without this, the message of an earlier failed read could satisfy the next search for a
    // reason.
    error.clear();
    return System_file_reader(files).Read(parser, *definition, error);
  }

  // Declared before the definition and so destroyed after it, which keeps the services alive as
  // long as the objects built with them.
  Fake_file_services files;
  std::unique_ptr<System_definition> definition;
  std::string error;
};

TEST_F(System_file_reader_Test, A_Complete_File_Gives_Every_Setting_In_File_Order) {
  // The file's Gravity 1 acts as a factor on this value: 1 * -20 must come out as a strength of
  // -20, which a number copied straight from the file would not.
  files.gravity = -20.0f;
  ASSERT_TRUE(Read(SMOKE)) << error;
  ASSERT_TRUE(definition->Is_Complete());

  const Particles &store = definition->Store();
  EXPECT_EQ(files.kind, Store_kind::POINTS);
  EXPECT_EQ(store.Capacity(), 200u);
  EXPECT_EQ(store.Maximum_Age(), 3.0f);
  ASSERT_EQ(store.Forces().size(), 2u);
  // A pointer cast gives null for another type, so these checks prove the kind of each force as
  // well as its place in the file's order.
  EXPECT_NE(dynamic_cast<const Gravity *>(store.Forces()[0].get()), nullptr);
  EXPECT_EQ(store.Forces()[0]->Strength(), -20.0f);
  EXPECT_NE(dynamic_cast<const Wind *>(store.Forces()[1].get()), nullptr);
  // The player colour's share changes nothing.
  const auto *colour = dynamic_cast<const Age_modified_colour *>(&store.Colour_function());
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->Gradient().Entries().size(), 2u);
  // 80 is 0x50, so the last three numbers of the Blend_Player_Colour line fill the three low bytes
  // and the top byte is 0.
  EXPECT_EQ(colour->Gradient().Entries()[1].colour.Get(), Colour(0x00505050u));

  const auto *decision = dynamic_cast<const Interval_decision *>(&definition->Decision());
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(decision->Detail_Level(), 3);
  EXPECT_EQ(decision->Interval(), 0.05f);
  ASSERT_EQ(decision->Conditions().size(), 1u);
  EXPECT_EQ(decision->Conditions()[0].threshold, 0.25f);
  EXPECT_NE(dynamic_cast<const Resistance *>(decision->Conditions()[0].force.get()), nullptr);

  const State_generator &states = definition->State_generation();
  const auto *sphere = dynamic_cast<const Sphere_generator *>(&states.Position());
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->Radius(), 0.5f);
  const auto *cone = dynamic_cast<const Velocity_double_cone *>(&states.Velocity());
  ASSERT_NE(cone, nullptr);
  // The speeds keep the order written; the angles are sorted.
  EXPECT_EQ(cone->Minimum(), 3.0f);
  // The range is the second speed less the first, 1 - 3 = -2, so it may be negative; minimum plus
  // range still reaches the other speed.
  EXPECT_EQ(cone->Range(), -2.0f);
  EXPECT_TRUE(cone->Is_Parent_Relative());
  // The file gives degrees and the generator holds radians: 0.017453292 is pi / 180, which makes
  // 10 degrees about 0.1745 and 40 degrees about 0.698.
  EXPECT_FLOAT_EQ(cone->Angle(), 10.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(cone->Larger_Angle(), 40.0f * 0.017453292f);
}

TEST_F(System_file_reader_Test, Sizes_And_Ages_Are_Bounded_And_Rounded) {
  struct Case {
    const char *line;
    const char *replacement;
    uint32_t capacity;
    float maximumAge;
  };
  // Counts of 1 and 3 are raised to 5, and 100000 is accepted as it stands. The longest life is
  // the larger of the two ages whichever comes first, rounded to a whole second with halves going
  // to the even number: 2.5 gives 2 and 1.5 also gives 2, while 0.4 gives 0.
  const Case cases[] = {
      {"Max_Particles 200", "Max_Particles 3", 5, 3.0f},
      {"Max_Particles 200", "Max_Particles 1", 5, 3.0f},
      {"Max_Particles 200", "Max_Particles 100000", 100000, 3.0f},
      {"Max_Age_Range 1 3", "Max_Age_Range 0.4 2.5", 200, 2.0f},
      {"Max_Age_Range 1 3", "Max_Age_Range 2.5 0.4", 200, 2.0f},
      {"Max_Age_Range 1 3", "Max_Age_Range 1.5 1.5", 200, 2.0f},
      {"Max_Age_Range 1 3", "Max_Age_Range 0.3 0.4", 200, 0.0f},
      {"Max_Age_Range 1 3", "Max_Age_Range 0 0", 200, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.replacement);
    // An assertion rather than an expectation, because after a failed read there may be no store
    // to ask in the lines below.
    ASSERT_TRUE(Read(Replaced(SMOKE, c.line, c.replacement))) << error;
    EXPECT_EQ(definition->Store().Capacity(), c.capacity);
    EXPECT_EQ(definition->Store().Maximum_Age(), c.maximumAge);
  }
}

TEST_F(System_file_reader_Test, A_Misplaced_Or_Out_Of_Range_Line_Fails_With_An_Error_Naming_The_File) {
  struct Case {
    const char *from;
    const char *to;
    // A part of the message, not the whole, so the words around it may differ.
    const char *reason;
  };
  // Several of the wrong keywords are valid in another block, so the reader must refuse them by
  // position. 2147483648 is one above the largest signed 32-bit number. 1e39 is beyond the largest
  // float, about 3.4e38, whereas 5e9 is finite and is refused all the same. The cut gradient keeps
  // one entry, too few for colours though enough for scales. The last case drops one of three
  // closing braces, which leaves State_Generation open at the end of the text.
  const Case cases[] = {
      // A header where the first block is expected.
      {"// drifting smoke", "FORMAT \"PSYSTEM\"", "\"Particles\" expected"},
      // A wrong keyword in each block.
      {"Max_Age_Range 1 3", "Max_Particles 1 3", "\"Max_Age_Range\" expected"},
      {"Points", "Atmospheric", "\"Points\""},
      {"Detail_Level 3", "Interval 3", "\"Detail_Level\" expected"},
      {"Interval 0.05", "Detail_Level 1", "\"Interval\" or \"Probability\" expected"},
      {"Sphere 0.5", "Cone 0.5", "\"Point\", \"Sphere\" or \"XZ_Circle\" expected"},
      {"Parent_Relative", "Any", "\"Parent_Relative\" or \"World_Relative\" expected"},
      {"Gravity 1", "Colour 1", "\"Gravity\", \"Wind\", \"Resistance\" or \"Attractor\" expected"},
      {"Input_Age", "Input_Time", "\"Input_Age\" or \"Input_Speed\" expected"},
      {"Dynamic", "Take_From_Parent", "\"Static\" or \"Dynamic\" expected"},
      // Counts and sizes.
      {"Max_Particles 200", "Max_Particles 0", "Max_Particles 0 is not from 1 to 100000"},
      {"Max_Particles 200", "Max_Particles -1", "Max_Particles -1 is not from 1 to 100000"},
      {"Max_Particles 200", "Max_Particles 100001", "Max_Particles 100001 is not from 1 to 100000"},
      {"Max_Particles 200", "Max_Particles 2147483648", "is not from 1 to 100000"},
      {"Max_Particles 200", "Max_Particles", "the number of particles missing"},
      // Ages.
      {"Max_Age_Range 1 3", "Max_Age_Range -0.01 3", "two ages of 0 seconds or more"},
      {"Max_Age_Range 1 3", "Max_Age_Range 1 nan", "two ages of 0 seconds or more"},
      {"Max_Age_Range 1 3", "Max_Age_Range 1 inf", "two ages of 0 seconds or more"},
      {"Max_Age_Range 1 3", "Max_Age_Range 1 1e39", "two ages of 0 seconds or more"},
      {"Max_Age_Range 1 3", "Max_Age_Range 1 5e9", "two ages of 0 seconds or more"},
      {"Max_Age_Range 1 3", "Max_Age_Range 1", "the longest life missing"},
      // Intervals.
      {"Interval 0.05", "Interval 0", "the interval must be above 0 seconds"},
      {"Interval 0.05", "Interval -0.05", "the interval must be above 0 seconds"},
      {"Interval 0.05", "Interval nan", "the interval must be above 0 seconds"},
      {"Interval 0.05", "Interval inf", "the interval must be above 0 seconds"},
      // Gradients and colours.
      {"Time 3\nBlend_Player_Colour 0.5 0 80 80 80\n", "", "a colour gradient needs two entries at least"},
      {"Colour 255 255 200 100", "Colour 255 256 200 100", "four colour values from 0 to 255 expected"},
      {"Colour 255 255 200 100", "Colour 255 255 200", "four colour values from 0 to 255 expected"},
      // The file ends inside a block.
      {"Double_Cone 40 10\n}\n}\n}\n", "Double_Cone 40 10\n}\n}\n", "the file ends where \"}\" is expected"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_FALSE(Read(Replaced(SMOKE, c.from, c.to)));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The search is for the last part of the path given in Read, so the folder need not appear in
    // the message.
    EXPECT_NE(error.find("Test.PSystem"), std::string::npos) << error;
  }
}

TEST_F(System_file_reader_Test, Sprites_Take_Their_Spin_And_Scales_And_Give_The_Sprite_Back_When_No_Store_Is_Made) {
  // The inserted lines end with the brace that closes Gradient; the brace that followed Points in
  // SMOKE still closes Particles.
  const std::string sprites = Replaced(SMOKE, "Points\n", R"(Sprites "Puff.tga"
Rotations_Per_Second 0.5 -0.25
Gradient
{
Time 0
Scale 0.1
}
)");
  ASSERT_TRUE(Read(sprites)) << error;
  EXPECT_EQ(files.kind, Store_kind::SPRITES);
  EXPECT_EQ(files.spriteNames, std::vector<std::string>{"Puff.tga"});
  // The two rates are sorted, unlike the speeds of a velocity: 0.5 -0.25 gives a minimum of -0.25
  // and a range of 0.5 + 0.25 = 0.75.
  EXPECT_EQ(files.rateMinimum, -0.25f);
  EXPECT_EQ(files.rateRange, 0.75f);
  // One scale entry is enough.
  EXPECT_EQ(files.scales.At(5.0f), 0.1f);
  // The count must be 0 here after a good read, and again after the refused store, the cut block
  // and the empty gradient, so a sprite kept by mistake on one of those paths shows up.
  EXPECT_EQ(files.spritesHeld, 0);

  files.storesMade = false;
  EXPECT_FALSE(Read(sprites));
  EXPECT_NE(error.find("no sprites store: refused"), std::string::npos) << error;
  EXPECT_EQ(files.spritesHeld, 0);

  // The sprite is loaded, then the block is cut short.
  files.storesMade = true;
  // With Gradient's brace gone, the one meant for Particles closes the gradient, and the reader
  // meets Generation_Decision where a brace is due.
  EXPECT_FALSE(Read(Replaced(sprites, "Scale 0.1\n}\n", "Scale 0.1\n")));
  EXPECT_EQ(files.spritesHeld, 0);

  files.spriteLoads = false;
  EXPECT_FALSE(Read(sprites));
  EXPECT_NE(error.find("no sprite 'Puff.tga'"), std::string::npos) << error;

  // A scale gradient of no entries has no scale to give.
  files.spriteLoads = true;
  // Both lines go, which leaves an empty pair of braces: well formed as a block, but refused for
  // its lack of entries.
  EXPECT_FALSE(Read(Replaced(sprites, "Time 0\nScale 0.1\n", "")));
  EXPECT_NE(error.find("a scale gradient needs one entry at least"), std::string::npos) << error;
  EXPECT_NE(error.find("Test.PSystem"), std::string::npos) << error;
  EXPECT_EQ(files.spritesHeld, 0);
}

TEST_F(System_file_reader_Test, A_Probability_Decision_Keeps_Its_Count_And_Probability) {
  // The line swapped in carries two values, 4 as the count and 0.25 as the probability; 0.25 has
  // an exact float form.
  ASSERT_TRUE(Read(Replaced(SMOKE, "Interval 0.05", "Probability 4 0.25"))) << error;
  const auto *decision = dynamic_cast<const Probability_decision *>(&definition->Decision());
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(decision->Count(), 4);
  EXPECT_EQ(decision->Probability(), 0.25f);
}

TEST_F(System_file_reader_Test, A_Missing_File_Fails_With_Its_Name) {
  definition = std::make_unique<System_definition>(Manager());
  // Calls the overload that takes a path and has to find the file itself, so the fixture's Read
  // and its text in memory play no part.
  EXPECT_FALSE(System_file_reader(files).Read("Particle_Systems\\Nowhere.PSystem", *definition, error));
  EXPECT_NE(error.find("Nowhere.PSystem"), std::string::npos) << error;
}

}  // namespace

}  // namespace particle_system_file_test
