/*
 * Drives internal triggers against a real prop and a real missile and checks when they fire, how
 * often, and whether they let orders interrupt. Each test declares a trigger blueprint from text,
 * creates a trigger for one body, moves the hand-driven clock and calls Test_And_Fire, with a
 * counter noting how often the actions ran. Expected times assume that the animation starts at 1 s
 * on that clock, so a tick of 4500 ms reaches 5.5 s. SetUp adds the attachment track that the
 * attachment point tests rely on.
 */
#include "gameset/Attachment_Point_Trigger.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Prop.h"
#include "tests/gameset/Internal_Trigger_Fixture.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <optional>

namespace internal_trigger_body_test {

namespace {

// Notes where the current attachment point stood while it ran.
class Place_Recording_Action : public Action_Blueprint {
 public:
  // Keeps a reference, so the vector must outlive the blueprint that owns this action; the test
  // declares its vectors before the blueprints for that reason.
  explicit Place_Recording_Action(std::vector<Vec3<float>> &places) : places(places) {}
  void Execute(Server_Side_Object *) override {
    const Spatial *const place = Attachment_Point_Trigger::Get_Current_Attachment_Point();
    // With no current point it records a place that matches neither expected one, so the test
    // fails on a comparison instead of dereferencing null.
    places.push_back(place == nullptr ? Vec3<float>{-1, -1, -1} : place->position);
  }

 private:
  std::vector<Vec3<float>> &places;
};

constexpr uint8_t DEFAULT_ANIMATION = 0;
constexpr uint8_t IDLE_ANIMATION = 1;
constexpr uint8_t DIE_ANIMATION = 2;
// The tag declared by the text SetUp appends to GAME_SET, hence its place after the other three.
constexpr uint8_t FIRE_ANIMATION = 3;

// The lamp's two-second animation switches its "Tip" on at 500 ms and off at
// 1500 ms of every cycle, with the point moved along x by the key's number.
class Internal_Trigger_Body_Test : public Physical_Test {
 protected:
  // The base fixture's game set is unloaded and replaced by one with the same text plus an
  // attachment point type and an interruptible animation tag.
  void SetUp() override {
    Physical_Test::SetUp();
    Game_Set::Unload();
    root.Write("data.pmp/Quellvane Game Set/Triggers.gsf", std::string(GAME_SET) +
                                                               "DECLARE_ATTACHMENT_POINT_TYPE \"Muzzle\"\n"
                                                               "ANIMATION_TAG \"Fire\"\n"
                                                               "ANIMATION_CAN_BE_INTERRUPTED \"Fire\"\n");
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Triggers.gsf")) << Game_Set::Get_Load_Error();
    Animation &animation = *models.standing.bundle->animations[0];
    Attachment_track &track = animation.attachments.tracks.emplace_back();
    track.keys.times = {0, 500, 1500, 2000};
    track.values.resize(4);
    // Only key 1 is active, which makes the point switch on at 500 ms with x = 1 and off at 1500
    // ms with x = 2.
    for (uint32_t k = 0; k < 4; ++k) {
      track.values[k].active = k == 1 ? 1 : 0;
      track.values[k].position = {static_cast<float>(k), 0, 0};
    }
    clock.emplace();
    lamp = std::make_unique<Server_Prop>(7, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
    lamp->Add_Blueprint_Reactions();
    lamp->set_position({10, 0, 20}, 0);
  }

  // Optional so that the clock is made in SetUp, after the base fixture is ready, and not together
  // with the fixture object.
  std::optional<Hand_Driven_Server_Clock> clock;
  std::unique_ptr<Server_Prop> lamp;
  int32_t fired = 0;
};

}  // namespace

TEST_F(Internal_Trigger_Body_Test, ALoopingAnimationFiresOncePerCycleEndSinceThePreviousTick) {
  lamp->Play_Animation(DEFAULT_ANIMATION, true);
  const auto blueprint = Declare_Trigger("TRIGGER ANIMATION_LOOP", fired);
  const std::unique_ptr<Internal_Trigger> trigger = blueprint->Create_Trigger(*lamp);
  // Cycles end at 3 s and 5 s.
  clock->Tick(4500);
  EXPECT_TRUE(trigger->Test_And_Fire(*lamp));
  // Two cycle ends fall within one tick: the actions run twice, although Test_And_Fire gives a
  // single true.
  EXPECT_EQ(fired, 2);
  // The next end, at 7 s, belongs to the tick that reaches it.
  clock->Tick(1498);
  // The clock stands at 6.998 s, just short of the end; the next 2 ms reach it exactly, and that
  // counts.
  EXPECT_FALSE(trigger->Test_And_Fire(*lamp));
  clock->Tick(2);
  EXPECT_TRUE(trigger->Test_And_Fire(*lamp));
  EXPECT_EQ(fired, 3);
  clock->Tick(2);
  // At 7.002 s the end at 7 s belongs to the previous tick, so it is not fired again.
  EXPECT_FALSE(trigger->Test_And_Fire(*lamp));
}

TEST_F(Internal_Trigger_Body_Test, ACycleEndingOnATickFiresInThatTickAlone) {
  // 4.2 s has no exact float: the tick's own milliseconds bound the window.
  lamp->Play_Animation_For_Duration(DEFAULT_ANIMATION, 3.2f, true);
  const auto blueprint = Declare_Trigger("TRIGGER ANIMATION_LOOP", fired);
  const std::unique_ptr<Internal_Trigger> trigger = blueprint->Create_Trigger(*lamp);
  // Starting at 1 s, a cycle of 3.2 s ends at 4.2 s, exactly where this tick lands. The following
  // tick, to 4.4 s, must not see that end a second time.
  clock->Tick(3200);
  EXPECT_TRUE(trigger->Test_And_Fire(*lamp));
  clock->Tick(200);
  EXPECT_FALSE(trigger->Test_And_Fire(*lamp));
  EXPECT_EQ(fired, 1);
}

TEST_F(Internal_Trigger_Body_Test, AnAnimationPlayedOnceFiresAtEveryTestOnceItHasEnded) {
  lamp->Play_Animation(DEFAULT_ANIMATION, false);
  const auto blueprint = Declare_Trigger("TRIGGER ANIMATION_LOOP", fired);
  const std::unique_ptr<Internal_Trigger> trigger = blueprint->Create_Trigger(*lamp);
  clock->Tick(2000);
  // At exactly 3 s the single run does not yet count as ended, unlike a looping cycle, whose end
  // counts on the tick that reaches it. From 3.002 s on, each test fires.
  EXPECT_FALSE(trigger->Test_And_Fire(*lamp));
  clock->Tick(2);
  EXPECT_TRUE(trigger->Test_And_Fire(*lamp));
  clock->Tick(2);
  EXPECT_TRUE(trigger->Test_And_Fire(*lamp));
  EXPECT_EQ(fired, 2);
}

TEST_F(Internal_Trigger_Body_Test, AnAnimationLoopTriggerAnswersAndSetsTheFlagAsDeclared) {
  const auto held = Declare_Trigger("TRIGGER UNINTERRUPTIBLE_ANIMATION_LOOP", fired);
  const auto free = Declare_Trigger("TRIGGER ANIMATION_LOOP", fired);
  bool flag = true;
  EXPECT_FALSE(held->Create_Trigger(*lamp)->Allows_Interruption(*lamp, flag));
  EXPECT_FALSE(flag);
  // The flag arrives false from the call before, so finding it true afterwards proves that this
  // trigger sets it and does not merely leave it alone.
  EXPECT_TRUE(free->Create_Trigger(*lamp)->Allows_Interruption(*lamp, flag));
  EXPECT_TRUE(flag);
}

TEST_F(Internal_Trigger_Body_Test, AttachmentPointTriggersFireOnTheirOwnDirectionAtThePointsPlace) {
  lamp->Play_Animation(DEFAULT_ANIMATION, true);
  std::vector<Vec3<float>> offPlaces;
  std::vector<Vec3<float>> onPlaces;
  int32_t onFired = 0;
  const auto off = Declare_Trigger("TRIGGER ATTACHMENT_POINT \"Muzzle\" ON_TO_OFF", fired);
  const auto on = Declare_Trigger("TRIGGER ATTACHMENT_POINT \"Muzzle\" OFF_TO_ON", onFired);
  // Appended to the blueprint's own actions, so place and count are both noted for each firing.
  off->Get_Actions().Append(std::make_unique<Place_Recording_Action>(offPlaces));
  on->Get_Actions().Append(std::make_unique<Place_Recording_Action>(onPlaces));
  const std::unique_ptr<Internal_Trigger> offTrigger = off->Create_Trigger(*lamp);
  const std::unique_ptr<Internal_Trigger> onTrigger = on->Create_Trigger(*lamp);
  // Switched on at 1.5, 3.5 and 5.5 s, off at 2.5 and 4.5 s.
  clock->Tick(4500);
  EXPECT_TRUE(offTrigger->Test_And_Fire(*lamp));
  EXPECT_TRUE(onTrigger->Test_And_Fire(*lamp));
  EXPECT_EQ(fired, 2);
  // The third switch-on falls at 5.5 s, the very end of the tick, and is included.
  EXPECT_EQ(onFired, 3);
  for (const Vec3<float> &place : offPlaces) {
    // The lamp stands at x = 10, and the switch-off key adds 2; the switch-on key below adds 1,
    // giving 11.
    EXPECT_EQ(place, (Vec3<float>{12, 0, 20}));
  }
  for (const Vec3<float> &place : onPlaces) {
    EXPECT_EQ(place, (Vec3<float>{11, 0, 20}));
  }
  // The current point is set while actions run and is null again afterwards.
  EXPECT_EQ(Attachment_Point_Trigger::Get_Current_Attachment_Point(), nullptr);
  // Moves to 5.7 s, before the next switch-off at 6.5 s.
  clock->Tick(200);
  EXPECT_FALSE(offTrigger->Test_And_Fire(*lamp));
  EXPECT_EQ(fired, 2);
}

TEST_F(Internal_Trigger_Body_Test, AnAttachmentPointTriggerHoldsOrdersOnlyInAnimationsThatMayNotBeCut) {
  const auto blueprint = Declare_Trigger("TRIGGER ATTACHMENT_POINT \"Muzzle\" ON_TO_OFF", fired);
  const std::unique_ptr<Internal_Trigger> trigger = blueprint->Create_Trigger(*lamp);
  // "Fire" is listed as one that orders may cut short.
  const std::pair<uint8_t, bool> cases[] = {
      {IDLE_ANIMATION, true}, {FIRE_ANIMATION, true}, {DEFAULT_ANIMATION, false}, {DIE_ANIMATION, false}};
  for (const auto &[animation, allows] : cases) {
    lamp->Play_Animation(animation, true);
    bool flag = false;
    // The braces turn the uint8_t into an int, so a failure prints a number and not a character.
    EXPECT_EQ(trigger->Allows_Interruption(*lamp, flag), allows) << int{animation};
  }
}

TEST_F(Internal_Trigger_Body_Test, MissilesFireCollisionOnceTheyHitAnObjectAndStruckFloorOnceLanded) {
  Server_Missile missile(30, nullptr);
  int32_t collided = 0;
  int32_t landed = 0;
  const auto collision = Declare_Trigger("TRIGGER COLLISION", collided);
  const auto floor = Declare_Trigger("TRIGGER STRUCK_FLOOR", landed);
  const std::unique_ptr<Internal_Trigger> collisionTrigger = collision->Create_Trigger(missile);
  const std::unique_ptr<Internal_Trigger> floorTrigger = floor->Create_Trigger(missile);
  EXPECT_FALSE(collisionTrigger->Test_And_Fire(missile));
  EXPECT_FALSE(floorTrigger->Test_And_Fire(missile));
  missile.Set_Hit_Object_Id(7);
  EXPECT_TRUE(collisionTrigger->Test_And_Fire(missile));
  // Nothing resets the hit, so the collision trigger fires at each test, which makes collided 2;
  // the floor trigger waits for the flight state instead.
  EXPECT_TRUE(collisionTrigger->Test_And_Fire(missile));
  EXPECT_FALSE(floorTrigger->Test_And_Fire(missile));
  missile.Set_Flight_State(Server_Missile::LANDED);
  EXPECT_TRUE(floorTrigger->Test_And_Fire(missile));
  EXPECT_EQ(collided, 2);
  EXPECT_EQ(landed, 1);
  // A body that is no missile has nothing to collide with.
  EXPECT_FALSE(collision->Create_Trigger(*lamp)->Test_And_Fire(*lamp));
}

}  // namespace internal_trigger_body_test
