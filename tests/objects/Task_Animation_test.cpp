/*
 * Checks how a task blueprint's animation settings show up on a prop's model and in the messages
 * sent for it. Each test parses TASK text into a free-standing blueprint, plays it on a lamp whose
 * creation state is already written, and compares speed, flags and hold percentage with what
 * Sent() returns. Sent() hands over the messages gathered since its last call, so every count
 * covers just the steps after the previous one.
 */
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Prop.h"
#include "tests/core/Memory_File.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace task_animation_test {

namespace {

class Task_Animation_Test : public Physical_Test {
 protected:
  // A task of the game set read from its block alone.
  static std::unique_ptr<Task_Blueprint> Task(const std::string &body) {
    // Every task built here plays the "Die" tag; the body only adds how it is timed.
    const std::string text = "TASK \"Work\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tPLAY_ANIMATION TAG \"Die\"\n" + body +
                             "END_TASK\n";
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Game_Set_Keyword_Table());
    EXPECT_TRUE(parser.Next_Keyword());
    // The blueprint is made while the parser stands on the TASK line; the block is opened after
    // that, so the body ends at END_TASK.
    auto task = std::make_unique<Task_Blueprint>(parser);
    parser.Begin_Block(GSK_END_TASK);
    EXPECT_TRUE(task->Parse_Body(parser));
    return task;
  }

  // A lamp whose replica exists, so that what it plays is sent.
  std::unique_ptr<Server_Prop> Lamp() {
    auto lamp = std::make_unique<Server_Prop>(7, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
    lamp->Add_Blueprint_Reactions();
    Network_Packet creation(Network_Packet::MESSAGE_CAPACITY);
    // Writing the creation state makes the replica known, and the following Sent() drops whatever
    // that produced.
    lamp->Write_Creation_State(creation);
    Sent();
    return lamp;
  }
};

TEST_F(Task_Animation_Test, AFittedAnimationLastsItsTimeAndATimeOfNoneOrLessPlaysAtItsOwnPace) {
  // The speed is one over the fit time: 4 gives 0.25 and 0.5 gives 2. Zero and negative times
  // leave it at 1, so nothing is divided by them.
  const struct {
    const char *fit;
    float speed;
  } cases[] = {{"4", 0.25f}, {"0.5", 2.0f}, {"0", 1.0f}, {"-1", 1.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fit);
    const auto task = Task(std::string("\tPLAY_ANIMATION_TO_FIT CONSTANT ") + c.fit + "\n");
    const auto lamp = Lamp();
    task->Play_Animation(*lamp);
    EXPECT_EQ(lamp->Animation_State(), Game_Set::Animation_Tags.Find("Die", true));
    EXPECT_FLOAT_EQ(lamp->Model().speed, c.speed);
    EXPECT_EQ(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u) << "loops";
    EXPECT_EQ(Sent().size(), 1u);
  }
}

TEST_F(Task_Animation_Test, AHeldAnimationIsClampedPlaysOnceReachesItsPointInASecondAndIsSentOncePerValue) {
  // The fraction is clamped to 0..1 before use: 1.7 holds at 100 percent and -3 at 0. The speed
  // equals the clamped fraction, except that a hold at 0 keeps speed 1 instead of standing still.
  const struct {
    const char *fraction;
    uint8_t percentage;
    float speed;
  } cases[] = {{"0.5", 50, 0.5f}, {"0.25", 25, 0.25f}, {"1.7", 100, 1.0f}, {"1", 100, 1.0f}, {"-3", 0, 1.0f},
               {"0", 0, 1.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fraction);
    const auto task = Task(std::string("\tSYNCH_ANIMATION_TO_FRACTION CONSTANT ") + c.fraction + "\n");
    const auto lamp = Lamp();
    task->Play_Animation(*lamp);
    const Emulated_renderable &model = lamp->Model();
    EXPECT_NE(model.flags & Emulated_renderable::PLAY_ONCE, 0u);
    EXPECT_NE(model.flags & Emulated_renderable::HOLD_AT_PERCENTAGE, 0u);
    EXPECT_EQ(model.holdPercentage, c.percentage);
    EXPECT_FLOAT_EQ(model.speed, c.speed);
    // The same fraction again must add no message, which is why two are expected and not three.
    task->Synch_Animation_To_Fraction(*lamp);
    const std::vector<Physical_Message> sent = Sent();
    ASSERT_EQ(sent.size(), 2u) << "the start, then the hold once";
    EXPECT_TRUE(sent[0].started);
    EXPECT_FALSE(sent[1].started);
    EXPECT_EQ(sent[1].timing.holdPercentage, c.percentage);
  }
}

TEST_F(Task_Animation_Test, ANewHoldIsSentAndATaskWithoutAnimationLeavesTheObjectAlone) {
  const auto half = Task("\tSYNCH_ANIMATION_TO_FRACTION CONSTANT 0.5\n");
  const auto full = Task("\tSYNCH_ANIMATION_TO_FRACTION CONSTANT 1\n");
  const auto lamp = Lamp();
  half->Play_Animation(*lamp);
  // The first task sends its start and its hold at 50, the second only a new hold at 100: three
  // messages.
  full->Synch_Animation_To_Fraction(*lamp);
  EXPECT_EQ(lamp->Model().holdPercentage, 100);
  EXPECT_EQ(Sent().size(), 3u);

  // Task() would add an animation, so this one is parsed by hand.
  const std::string text = "TASK \"Idle\"\n\tCLASS_TYPE MOVE\nEND_TASK\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Game_Set_Keyword_Table());
  ASSERT_TRUE(parser.Next_Keyword());
  Task_Blueprint idle(parser);
  parser.Begin_Block(GSK_END_TASK);
  ASSERT_TRUE(idle.Parse_Body(parser));
  idle.Play_Animation(*lamp);
  idle.Synch_Animation_To_Fraction(*lamp);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace

}  // namespace task_animation_test
