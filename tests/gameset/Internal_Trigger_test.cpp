/*
 * Tests internal triggers from their TRIGGER line through firing and interruption to their saved
 * state. Blueprints are parsed from short texts, and the triggers started from them are tested
 * against one plain server object while a hand-driven clock moves the time. Firings are counted by
 * an action appended behind the body, which raises the fixture's count. A timer takes its
 * reference time when it is started, so the order of starting, ticking and testing decides what a
 * test sees.
 */
#include "clientserver/Server_Side_Object.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Writer.h"
#include "gameset/Animation_Loop_Trigger_Blueprint.h"
#include "gameset/Attachment_Point_Trigger_Blueprint.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Timer_Trigger.h"
#include "gameset/Timer_Trigger_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/gameset/Internal_Trigger_Fixture.h"


#include <string>

namespace internal_trigger_test {

namespace {

// Gives 1, 2, 3... on successive evaluations: a period that grows.
class Growing_Node : public Equation_Node {
 public:
  explicit Growing_Node(int32_t &count) : count(count) {}
  // The count goes up before it is returned, so a count of 0 gives 1 first.
  float Evaluate() override { return static_cast<float>(++count); }

 private:
  // Refers to the factory's count, so the nodes of one factory continue a single series and must
  // not be evaluated once the factory is gone.
  int32_t &count;
};

class Growing_Factory : public Equation_Node_Factory {
 public:
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &) override {
    // Only GAME_TIME gets a node here; for any other word the null says that this factory does not
    // make it.
    if (parser.Read_Keyword(PEEK) != GSK_GAME_TIME) {
      return nullptr;
    }
    return std::make_unique<Growing_Node>(count);
  }
  // Lives in the fixture, which gtest builds anew for each test, so the series begins again at 1.
  int32_t count = 0;
};

// Muzzle is the point that the ATTACHMENT_POINT lines name, and the Growing equation supplies the
// changing timer period.
const char *const TRIGGERS = R"(VERSION 3.1
DECLARE_ATTACHMENT_POINT_TYPE "Muzzle"
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
EQUATION "Growing"
	ENODE GAME_TIME
END_EQUATION
)";

class Internal_Trigger_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // The factory has to be in the list before the load, since loading reads the ENODE GAME_TIME
    // line that it answers for.
    Equation_Node_Factory_List::Add_Factory(growing);
    Game_Set::Set_Services(&services);
    Write_Game_Set_File("Triggers.gsf", TRIGGERS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Triggers.gsf"))) << Game_Set::Get_Load_Error();
  }
  void TearDown() override {
    // This takes off whichever factory came last, so it relies on no test leaving another one
    // behind. The factory itself is destroyed later, together with the fixture.
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  std::unique_ptr<Internal_Trigger> Start(const Internal_Trigger_Blueprint &blueprint) {
    return blueprint.Create_Trigger(object);
  }

  // Members are built in this order and destroyed in reverse, so the object is made when the
  // driven clock already stands at 1 s and is gone before the system ticks return.
  Growing_Factory growing;
  Hand_Driven_Server_Clock clock;
  Server_Side_Object object{100};
  // The counting actions refer to this variable, so it must outlive the triggers, which the tests
  // hold as locals.
  int32_t fired = 0;
};

std::string Saved(const Internal_Trigger &trigger) {
  Memory_File *const file = new Memory_File();
  // This reference keeps the file alive after the writer's scope has ended, because the bytes are
  // copied only then; the Release below gives it back.
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Game_Set_Keyword_Table());
    Internal_Trigger::Write_Keyword_Table(writer);
    writer.Write_Keyword(GSK_TRIGGER, LINE_END);
    writer.Indent();
    trigger.Write_State(writer);
    writer.Unindent();
    writer.Write_Keyword(GSK_END_TRIGGER, LINE_END);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

// Reads a saved state block into the trigger; the next line is then TEST
// when the block was read to its end.
bool Load(const std::string &text, Internal_Trigger &trigger, bool &nextLineRead) {
  const std::unique_ptr<Text_File_Parser> parser = Text_Parser(text);
  Internal_Trigger::Write_Keyword_Table(*parser);
  EXPECT_TRUE(parser->Next_Keyword());
  parser->Begin_Block(GSK_END_TRIGGER);
  const bool read = trigger.Read_State_Block(*parser);
  // The block must be closed whether its END_TRIGGER was met or the text ran out.
  EXPECT_EQ(parser->Get_Block_Depth(), 0);
  nextLineRead = parser->Next_Keyword() && parser->Get_Keyword() == GSK_TEST;
  return read;
}

}  // namespace

TEST_F(Internal_Trigger_Test, EachTriggerWordReadsItsArgumentsAndTheBodyToItsEnd) {
  struct Case {
    const char *line;
    const char *typeName;  // null: no trigger
  };
  // A missing or unknown value, a point name in the wrong letter case, and a missing or foreign
  // direction word each give no trigger. Both forms of a timer or loop share one type name, so the
  // name alone cannot tell them apart.
  const Case cases[] = {
      {"TRIGGER ANIMATION_LOOP", "Animation Loop Trigger"},
      {"TRIGGER UNINTERRUPTIBLE_ANIMATION_LOOP", "Animation Loop Trigger"},
      {"TRIGGER TIMER CONSTANT 2", "Timer Trigger"},
      {"TRIGGER UNINTERRUPTIBLE_TIMER CONSTANT 2", "Timer Trigger"},
      {"TRIGGER TIMER", nullptr},
      {"TRIGGER UNINTERRUPTIBLE_TIMER NONSENSE 2", nullptr},
      {"TRIGGER ATTACHMENT_POINT \"Muzzle\" ON_TO_OFF", "Attachment Point Trigger"},
      {"TRIGGER ATTACHMENT_POINT \"Muzzle\" OFF_TO_ON", "Attachment Point Trigger"},
      {"TRIGGER ATTACHMENT_POINT \"muzzle\" ON_TO_OFF", nullptr},
      {"TRIGGER ATTACHMENT_POINT \"Muzzle\" TIMER", nullptr},
      {"TRIGGER ATTACHMENT_POINT \"Muzzle\"", nullptr},
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT 1", "Constant Assessment Trigger"},
      {"TRIGGER CONSTANT_ASSESSMENT", nullptr},
      {"TRIGGER COLLISION", "Collision Trigger"},
      {"TRIGGER STRUCK_FLOOR", "Struck Floor Trigger"},
      {"TRIGGER TEST", nullptr},
      {"TRIGGER ANIMATION_LOOOP", nullptr},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    // The hint and the unknown action must be passed over without ending the block or spoiling the
    // trigger. The TEST line shows where reading stopped: a refused trigger has to consume its
    // body as well, or the body's lines would be taken for the lines that follow.
    const std::unique_ptr<Text_File_Parser> parser = Text_Parser(std::string(test.line) +
                                                                 "\n"
                                                                 "\tACTION TRACE \"fired\"\n"
                                                                 "\tHINT LS_IGNORED\n"
                                                                 "\tACTION NOT_AN_ACTION\n"
                                                                 "\tACTION TRACE_VALUE \"twice\" CONSTANT 2\n"
                                                                 "END_TRIGGER\n"
                                                                 "TEST CONSTANT 1\n");
    const std::unique_ptr<Internal_Trigger_Blueprint> trigger = Read_Trigger(*parser, fired);
    ASSERT_EQ(trigger != nullptr, test.typeName != nullptr);
    if (trigger != nullptr) {
      EXPECT_TRUE(trigger->OK);
      EXPECT_STREQ(trigger->Get_Type_Name(), test.typeName);
      // Two actions of the body and the counting one.
      EXPECT_EQ(trigger->Get_Actions().Size(), 3u);
    }
    EXPECT_EQ(parser->Get_Block_Depth(), 0);
    ASSERT_TRUE(parser->Next_Keyword());
    EXPECT_EQ(parser->Get_Keyword(), GSK_TEST);
  }

  // Casting to a reference throws std::bad_cast on a wrong type, so a trigger of another kind
  // fails the test instead of being misread.
  const auto attachment = [this](const char *line) {
    auto trigger = Declare_Trigger(line, fired);
    return dynamic_cast<Attachment_Point_Trigger_Blueprint &>(*trigger).Is_On_To_Off();
  };
  EXPECT_TRUE(attachment("TRIGGER ATTACHMENT_POINT \"Muzzle\" ON_TO_OFF"));
  EXPECT_FALSE(attachment("TRIGGER ATTACHMENT_POINT \"Muzzle\" OFF_TO_ON"));
  const auto loop = [this](const char *line) {
    auto trigger = Declare_Trigger(line, fired);
    return dynamic_cast<Animation_Loop_Trigger_Blueprint &>(*trigger).Is_Interruptible();
  };
  EXPECT_TRUE(loop("TRIGGER ANIMATION_LOOP"));
  EXPECT_FALSE(loop("TRIGGER UNINTERRUPTIBLE_ANIMATION_LOOP"));
}

TEST_F(Internal_Trigger_Test, ABlockWithoutItsEndGivesNoTrigger) {
  // The action before the end of the text is well formed, yet the lack of END_TRIGGER alone
  // discards the whole trigger.
  const std::unique_ptr<Text_File_Parser> parser = Text_Parser("TRIGGER COLLISION\n\tACTION TRACE \"x\"\n");
  EXPECT_EQ(Read_Trigger(*parser, fired), nullptr);
  EXPECT_EQ(parser->Get_Block_Depth(), 0);
}

TEST_F(Internal_Trigger_Test, ATimerFiresOncePerPassedPeriodAndKeepsWhatIsLeft) {
  const auto blueprint = Declare_Trigger("TRIGGER TIMER CONSTANT 2", fired);
  const std::unique_ptr<Internal_Trigger> timer = Start(*blueprint);
  EXPECT_EQ(timer->Get_Kind(), Internal_Trigger_Kind::TIMER);
  // From 1 s to 6 s five seconds pass: 5 is more than 2 and fires, 3 is more than 2 and fires, and
  // 1 remains.
  clock.Tick(5000);
  EXPECT_TRUE(timer->Test_And_Fire(object));
  EXPECT_EQ(fired, 2);
  // One second of the five is left over: the next firing needs more than
  // one second more.
  clock.Tick(1000);
  EXPECT_FALSE(timer->Test_And_Fire(object));
  clock.Tick(2);
  EXPECT_TRUE(timer->Test_And_Fire(object));
  EXPECT_EQ(fired, 3);
}

TEST_F(Internal_Trigger_Test, ATimerTakesItsNewPeriodForWhatIsLeftOfTheSameTest) {
  // The period is 1 at the start, then 2, then 3.
  const auto blueprint = Declare_Trigger("TRIGGER TIMER EQUATION_RESULT \"Growing\" FINDER_SELF", fired);
  const std::unique_ptr<Internal_Trigger> timer = Start(*blueprint);
  // The clock now stands at 6.5 s, with 5.5 s passed. That exceeds the period of 1 and leaves 4.5;
  // this exceeds the new period of 2 and leaves 2.5; the next period of 3 is not reached. The
  // reference therefore ends 2.5 s before now, at 4 s.
  clock.Tick(5500);
  EXPECT_TRUE(timer->Test_And_Fire(object));
  EXPECT_EQ(fired, 2);
  const auto &state = dynamic_cast<const Timer_Trigger &>(*timer);
  EXPECT_EQ(state.Get_Period(), 3.0f);
  EXPECT_EQ(state.Get_Reference_Time(), 6.5f - 2.5f);
}

TEST_F(Internal_Trigger_Test, PeriodsOfZeroOrLessCountAsOneSecond) {
  for (const char *const line :
       {"TRIGGER TIMER CONSTANT 0", "TRIGGER TIMER CONSTANT -3", "TRIGGER TIMER CONSTANT nan"}) {
    SCOPED_TRACE(line);
    fired = 0;
    const auto blueprint = Declare_Trigger(line, fired);
    const std::unique_ptr<Internal_Trigger> timer = Start(*blueprint);
    // With a period of one second, 2.5 s fire twice and leave half a second over. A real period of
    // zero or less would never use up the time that has passed.
    clock.Tick(2500);
    EXPECT_TRUE(timer->Test_And_Fire(object));
    EXPECT_EQ(fired, 2);
  }
  // The smallest positive period stays as it is.
  fired = 0;
  const auto blueprint = Declare_Trigger("TRIGGER TIMER CONSTANT 0.5", fired);
  const std::unique_ptr<Internal_Trigger> timer = Start(*blueprint);
  // Here 2.5 s hold five periods of 0.5 s but fire only four times: the last 0.5 s equals the
  // period and does not exceed it.
  clock.Tick(2500);
  EXPECT_TRUE(timer->Test_And_Fire(object));
  EXPECT_EQ(fired, 4);
}

TEST_F(Internal_Trigger_Test, ExactlyOnePeriodFiresNothingYetLetsAnUninterruptibleTimerBeInterrupted) {
  const auto held = Declare_Trigger("TRIGGER UNINTERRUPTIBLE_TIMER CONSTANT 2", fired);
  const auto free = Declare_Trigger("TRIGGER TIMER CONSTANT 2", fired);
  const std::unique_ptr<Internal_Trigger> heldTimer = Start(*held);
  const std::unique_ptr<Internal_Trigger> freeTimer = Start(*free);
  bool flag = false;
  // The three ticks bring the passed time to 1.998 s, 2 s and 2.002 s, just around the period of
  // 2. Interruption is allowed from the full period on, while firing needs more than the period,
  // so the middle step separates the two comparisons.
  clock.Tick(1998);
  EXPECT_FALSE(heldTimer->Allows_Interruption(object, flag));
  EXPECT_TRUE(freeTimer->Allows_Interruption(object, flag));
  EXPECT_FALSE(flag) << "timers leave the flag alone";
  clock.Tick(2);
  EXPECT_TRUE(heldTimer->Allows_Interruption(object, flag));
  EXPECT_FALSE(heldTimer->Test_And_Fire(object));
  EXPECT_EQ(fired, 0);
  clock.Tick(2);
  EXPECT_TRUE(heldTimer->Test_And_Fire(object));
  EXPECT_EQ(fired, 1);
}

TEST_F(Internal_Trigger_Test, ATimerWhosePeriodCannotCountDownTheTimeFiresOnceAndStartsAfresh) {
  const auto blueprint = Declare_Trigger("TRIGGER TIMER CONSTANT 1e-30", fired);
  const std::unique_ptr<Internal_Trigger> timer = Start(*blueprint);
  // Taking 1e-30 from 2 leaves 2 in float arithmetic, so counting down by periods would never end.
  // The timer fires once instead and moves its reference to now, which is 1 + 2 = 3 s.
  clock.Tick(2000);
  EXPECT_TRUE(timer->Test_And_Fire(object));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(dynamic_cast<const Timer_Trigger &>(*timer).Get_Reference_Time(), 3.0f);
}

TEST_F(Internal_Trigger_Test, AConstantAssessmentFiresAtEveryTestWhileItsValueIsAboveZero) {
  struct Case {
    const char *line;
    bool fires;
  };
  // NaN compares false with zero and so does not fire, while 1e-6 shows that there is no tolerance
  // above zero.
  const Case cases[] = {
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT 0", false},
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT -1", false},
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT nan", false},
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT 1e-6", true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    fired = 0;
    const auto blueprint = Declare_Trigger(test.line, fired);
    const std::unique_ptr<Internal_Trigger> trigger = Start(*blueprint);
    EXPECT_EQ(trigger->Get_Kind(), Internal_Trigger_Kind::CONSTANT_ASSESSMENT);
    EXPECT_EQ(trigger->Test_And_Fire(object), test.fires);
    // No tick lies between the two tests: the value alone decides, and an earlier firing does not
    // hold back the next.
    EXPECT_EQ(trigger->Test_And_Fire(object), test.fires);
    EXPECT_EQ(fired, test.fires ? 2 : 0);
    bool flag = false;
    EXPECT_TRUE(trigger->Allows_Interruption(object, flag));
  }
}

TEST_F(Internal_Trigger_Test, KindsThatWatchABodyOrAMissileIgnoreAnObjectWithoutOne) {
  struct Case {
    const char *line;
    Internal_Trigger_Kind kind;
  };
  const Case cases[] = {
      {"TRIGGER ANIMATION_LOOP", Internal_Trigger_Kind::ANIMATION_LOOP},
      {"TRIGGER ATTACHMENT_POINT \"Muzzle\" ON_TO_OFF", Internal_Trigger_Kind::ATTACHMENT_POINT},
      {"TRIGGER COLLISION", Internal_Trigger_Kind::COLLISION},
      {"TRIGGER STRUCK_FLOOR", Internal_Trigger_Kind::STRUCK_FLOOR},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    const auto blueprint = Declare_Trigger(test.line, fired);
    const std::unique_ptr<Internal_Trigger> trigger = Start(*blueprint);
    EXPECT_EQ(trigger->Get_Kind(), test.kind);
    clock.Tick(4000);
    EXPECT_FALSE(trigger->Test_And_Fire(object));
    // The flag is already raised here, and these kinds must allow the interruption all the same.
    bool flag = true;
    EXPECT_TRUE(trigger->Allows_Interruption(object, flag));
  }
  // The count is not set back between the cases, so this one check covers all four kinds.
  EXPECT_EQ(fired, 0);
}

TEST_F(Internal_Trigger_Test, ATimerSavesItsPeriodAndReferenceAndReadsThemBack) {
  const auto blueprint = Declare_Trigger("TRIGGER TIMER CONSTANT 2.5", fired);
  const std::unique_ptr<Internal_Trigger> timer = Start(*blueprint);
  // The reference is the clock's time when the timer was started, 1 s, and not the time of saving.
  EXPECT_EQ(Saved(*timer),
            "TRIGGER \n"
            "    PERIOD 2.5 \n"
            "    REFERENCE_TIME 1. \n"
            "END_TRIGGER \n");
  // Other kinds write nothing of their own.
  const auto collision = Declare_Trigger("TRIGGER COLLISION", fired);
  EXPECT_EQ(Saved(*Start(*collision)), "TRIGGER \nEND_TRIGGER \n");

  clock.Tick(8000);  // now 9 s
  const float now = 9.0f;
  struct Case {
    const char *block;
    float period;
    float reference;
  };
  // The two words may come in either order, and an unknown word is skipped. A period that is not
  // positive and finite becomes 1. A reference that is not finite or lies after now becomes now,
  // as 9.002 does at 9 s, while a finite one in the past stays, however far back.
  const Case cases[] = {
      {"\tPERIOD 4\n\tREFERENCE_TIME 7.5\n\tOTHER_WORD 3\n", 4.0f, 7.5f},
      {"\tREFERENCE_TIME 9\n\tPERIOD 0.25\n", 0.25f, 9.0f},
      {"\tPERIOD 0\n\tREFERENCE_TIME 9.002\n", 1.0f, now},
      {"\tPERIOD -2\n\tREFERENCE_TIME nan\n", 1.0f, now},
      {"\tPERIOD nan\n\tREFERENCE_TIME inf\n", 1.0f, now},
      {"\tPERIOD inf\n\tREFERENCE_TIME -inf\n", 1.0f, now},
      {"\tPERIOD 1e-30\n\tREFERENCE_TIME -3.4e38\n", 1e-30f, -3.4e38f},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.block);
    // A fresh timer for each case keeps earlier values out. It starts with a period of 2.5, so
    // reading 1 shows that a bad period is replaced and not merely ignored.
    const std::unique_ptr<Internal_Trigger> loaded = Start(*blueprint);
    bool nextLineRead = false;
    EXPECT_TRUE(Load(std::string("TRIGGER\n") + test.block + "END_TRIGGER\nTEST CONSTANT 1\n", *loaded, nextLineRead));
    EXPECT_TRUE(nextLineRead);
    const auto &state = dynamic_cast<const Timer_Trigger &>(*loaded);
    EXPECT_EQ(state.Get_Period(), test.period);
    EXPECT_EQ(state.Get_Reference_Time(), test.reference);
  }

  // A block cut short by the end of the file.
  bool nextLineRead = true;
  const std::unique_ptr<Internal_Trigger> loaded = Start(*blueprint);
  // The result is false, yet the period read before the text ran out stays in the trigger, unlike
  // a blueprint, which is dropped as a whole.
  EXPECT_FALSE(Load("TRIGGER\n\tPERIOD 3\n", *loaded, nextLineRead));
  EXPECT_FALSE(nextLineRead);
  EXPECT_EQ(dynamic_cast<const Timer_Trigger &>(*loaded).Get_Period(), 3.0f);
}

}  // namespace internal_trigger_test
