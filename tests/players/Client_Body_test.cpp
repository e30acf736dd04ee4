/*
 * Feeds client-side bodies and players the messages, creation states and item changes a server
 * sends, then checks what the player would see: flags, sight discs, tiles, minimap dots,
 * animations and waypoint flags. Replicas are made with the fixture's Make, which puts them under
 * player 10, 11 or 12, and this choice of controller decides the outcome in many tests. Packets
 * are built field by field in the order the handler reads them, and a false return means the body
 * refused the message. The client clock, the engine options and the default diplomatic status are
 * shared between tests; the fixture resets the clock, while tests that change the other two
 * restore them at their end.
 */
#include "gameset/Appearance_Message_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Item_Value_Map.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Client_Character.h"
#include "objects/Client_Item_Bearer.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Client_Unit.h"
#include "objects/Schematic.h"
#include "orders/Client_Order.h"
#include "clientserver/Object_Message_Type.h"
#include "players/Client_Level.h"
#include "clientserver/Player_Colour_Table.h"
#include "tests/clientserver/Manifestation_Test_Support.h"
#include "tests/players/Client_Body_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <cmath>
#include <numbers>
#include <tuple>

namespace client_body_test {

namespace {

// Packs raw bytes into a message with no header or length. An empty list gives a packet with
// nothing to read, which suits messages without a payload and also shows how a handler answers
// when its byte is absent.
std::unique_ptr<Network_Packet> Bytes(std::initializer_list<uint8_t> bytes) {
  auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  for (const uint8_t byte : bytes) {
    packet->Write_Bytes(&byte, 1);
  }
  return packet;
}

// Returns the handler's own verdict, true when the message was understood. The handler reads from
// the packet itself, so callers build a fresh one for each message.
bool Send(Client_Side_Object &object, const uint8_t type, const std::unique_ptr<Network_Packet> &packet) {
  return object.Handle_Message(type, *packet);
}

TEST_F(Client_Body_Test, FlagMessagesShowTheBodyAndMakeItPickableWhileSelectableOrTargetable) {
  auto &ghost = Make("Ghost", 20);
  EXPECT_EQ(ghost.Flags() & Renderable::VISIBLE, 0u) << "a kind that is not drawn starts hidden";
  // The message overrides the kind's OBJECT_IS_RENDERABLE 0 for this one body.
  EXPECT_TRUE(Send(ghost, Client_Physical_Object::MESSAGE_RENDERABLE, Bytes({1})));
  EXPECT_NE(ghost.Flags() & Renderable::VISIBLE, 0u);

  struct Step {
    uint8_t type;
    uint8_t flag;
    bool pickable;
  };
  // The steps run on one ghost and build on each other. It starts out targetable, so clearing
  // selectable alone leaves it pickable, and only clearing both ends that. The last step sends 2
  // to show that a flag byte other than 1 also counts as set.
  const Step steps[] = {
      {Client_Physical_Object::MESSAGE_SELECTABLE, 0, true},
      {Client_Physical_Object::MESSAGE_TARGETABLE, 0, false},
      {Client_Physical_Object::MESSAGE_SELECTABLE, 1, true},
      {Client_Physical_Object::MESSAGE_SELECTABLE, 0, false},
      {Client_Physical_Object::MESSAGE_TARGETABLE, 2, true},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(std::to_string(step.type) + " " + std::to_string(step.flag));
    EXPECT_TRUE(Send(ghost, step.type, Bytes({step.flag})));
    EXPECT_EQ((ghost.Flags() & Renderable::PICK_TARGET) != 0, step.pickable);
  }
  // An empty payload must be refused with false rather than taken as a flag of 0.
  for (const uint8_t type : {Client_Physical_Object::MESSAGE_SELECTABLE, Client_Physical_Object::MESSAGE_RENDERABLE,
                             Client_Physical_Object::MESSAGE_TARGETABLE}) {
    EXPECT_FALSE(Send(ghost, type, Bytes({}))) << "type " << int(type) << " without its byte";
  }
}

TEST_F(Client_Body_Test, OnlyTheLocalPlayersObjectLeavesItsGroupsWhenItCanNoLongerBeSelected) {
  Recording_Presentation presentation;
  // The network ids become 30 and 32, so "leave groups 30" names the local player's walker. Both
  // walkers are marked selected, which leaves the controller as the only difference that can
  // matter.
  for (const int32_t controller : {10, 12}) {
    SCOPED_TRACE(controller);
    presentation.log.clear();
    auto &walker = Make("Walker", 20 + controller, controller);
    walker.Mark_Selected();
    // Drops whatever making and selecting the walker logged, so that the comparison below sees
    // only the effect of the message.
    presentation.log.clear();
    EXPECT_TRUE(Send(walker, Client_Physical_Object::MESSAGE_SELECTABLE, Bytes({0})));
    EXPECT_FALSE(walker.Is_Selectable());
    EXPECT_EQ(presentation.log, controller == 10 ? std::vector<std::string>{"leave groups 30"}
                                                 : std::vector<std::string>{});
  }
}

TEST_F(Client_Body_Test, ADynamicShadowGivesWayToTheStaticOneAndBothCanGo) {
  auto &ghost = Make("Ghost", 20);
  Network_Packet state(Network_Packet::MESSAGE_CAPACITY);
  // The subtype is written as a ranged number whose upper bound is the kind's subtype count, so
  // the count has to come from the ghost's own blueprint for the fields after it to line up.
  Write_Prop_State(state, {7, 0, 7}, ghost.Physical_Blueprint()->Get_Subtype_Count());
  ASSERT_TRUE(ghost.Read_Creation_State(state));
  EXPECT_EQ(ghost.Flags() & (Renderable::DYNAMIC_SHADOW | Renderable::STATIC_SHADOW), Renderable::DYNAMIC_SHADOW);
  // One byte drives both shadow flags: 1 trades the dynamic shadow for the static one, and 0 then
  // clears the static one without bringing the dynamic one back.
  EXPECT_TRUE(Send(ghost, Appearance_Message_Blueprint::MESSAGE_SHADOW, Bytes({1})));
  EXPECT_EQ(ghost.Flags() & (Renderable::DYNAMIC_SHADOW | Renderable::STATIC_SHADOW), Renderable::STATIC_SHADOW);
  EXPECT_TRUE(Send(ghost, Appearance_Message_Blueprint::MESSAGE_SHADOW, Bytes({0})));
  EXPECT_EQ(ghost.Flags() & (Renderable::DYNAMIC_SHADOW | Renderable::STATIC_SHADOW), 0u);
}

TEST_F(Client_Body_Test, LoopingEffectsStopOldestFirstAndATagWithoutAModelStartsNone) {
  auto &ghost = Make("Ghost", 20);
  const int32_t smoke = Game_Set::Special_Effect_Tags.Find("Smoke", true);
  const int32_t sparks = Game_Set::Special_Effect_Tags.Find("Sparks", true);
  // An attach message holds the tag, ranged up to the number of declared effect tags, and then
  // three floats. The calls differ in x, so the two smoke effects do not coincide.
  auto attach = [&](const int32_t tag, const float x) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Ranged(tag, 0, Game_Set::Special_Effect_Tags.Count());
    packet.Write_Float(x);
    packet.Write_Float(0);
    packet.Write_Float(0);
    return ghost.Handle_Message(Client_Physical_Object::MESSAGE_ATTACH_EFFECT, packet);
  };
  // A detach message names only the tag and not which of its effects is meant, so each one takes a
  // single effect away: the smoke count goes from 2 to 1 to 0.
  auto detach = [&](const int32_t tag) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Ranged(tag, 0, Game_Set::Special_Effect_Tags.Count());
    return ghost.Handle_Message(Client_Physical_Object::MESSAGE_DETACH_EFFECT, packet);
  };
  EXPECT_TRUE(attach(smoke, 1));
  EXPECT_TRUE(attach(smoke, 2));
  // "Sparks" is a declared tag, but the Ghost kind maps only "Smoke" to a model. The message is
  // still understood; it just starts nothing.
  EXPECT_TRUE(attach(sparks, 3));
  EXPECT_EQ(ghost.Schematic_Count(smoke), 2u);
  EXPECT_EQ(ghost.Schematic_Count(sparks), 0u) << "no model for the tag";
  EXPECT_TRUE(detach(smoke));
  ASSERT_EQ(ghost.Schematic_Count(smoke), 1u);
  EXPECT_TRUE(detach(sparks)) << "nothing to stop is no error";
  EXPECT_TRUE(detach(smoke));
  EXPECT_EQ(ghost.Schematic_Count(smoke), 0u);
  EXPECT_FALSE(ghost.Handle_Message(Client_Physical_Object::MESSAGE_ATTACH_EFFECT, *std::make_unique<Network_Packet>(
                                                                                       Network_Packet::MESSAGE_CAPACITY)));
}

TEST_F(Client_Body_Test, TheSightRangeRoundsToWholeTilesAndADisabledBodySeesNothing) {
  auto &walker = Make<Client_Character>("Walker", 20);
  // Set_Place gives the position, and after Reapply_Disable the walker is entered on its tile and
  // its sight disc is in force, which the checks below rely on.
  walker.Set_Place({7, 0, 7});
  walker.Reapply_Disable();
  EXPECT_EQ(walker.Get_First_Tile(), grid.Get_Tile(1, 1));
  EXPECT_TRUE(grid.Get_Tile(1, 1)->Holds(&walker));
  // A half rounds up, so 4.5 gives 5, while 4.4 further down gives 4.
  EXPECT_EQ(walker.Sight_Radius(), 5) << "4.5 tiles";
  EXPECT_EQ(walker.Sight_Centre(), (Vec2<float>{7, 7}));

  walker.Set_Item_And_Send(Item(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE), 4.4f);
  // No viewer is needed here because the walker belongs to the local player. Compare the foreign
  // bodies in the next test, which depend on the viewer.
  walker.Refresh_Sight(nullptr);
  EXPECT_EQ(walker.Sight_Radius(), 4) << "4.4 tiles";

  // Disabling takes away the sight and the visibility together. Enabling works the radius out
  // again from the item, so it returns as 4 without a separate refresh.
  walker.Disable();
  EXPECT_EQ(walker.Sight_Radius(), 0);
  EXPECT_EQ(walker.Flags() & Renderable::VISIBLE, 0u);
  walker.Enable();
  EXPECT_EQ(walker.Sight_Radius(), 4);

  // Leaving the box is refused; the body stays on its tile.
  bool changed = true;
  // The flag goes in as true, so finding it false afterwards shows that a refused move reports no
  // change instead of leaving the caller's value alone.
  EXPECT_FALSE(walker.Update_Tile_At({-0.5f, 0, 7}, changed));
  EXPECT_FALSE(changed);
  // An accepted move to x 12 takes the walker from tile (1, 1) to (2, 1). The old tile must let go
  // of it, or the body would be held by two tiles at once.
  EXPECT_TRUE(walker.Update_Tile_At({12, 0, 7}, changed));
  EXPECT_TRUE(changed);
  EXPECT_TRUE(grid.Get_Tile(2, 1)->Holds(&walker));
  EXPECT_FALSE(grid.Get_Tile(1, 1)->Holds(&walker));
}

TEST_F(Client_Body_Test, AForeignBodySeesForTheViewerByGrantOrByItsPlayersReconnaissance) {
  struct Case {
    const char *what;
    bool reconnaissance;
    int32_t statusToViewer;
    bool noViewer;
    int32_t grant;
    int32_t radius;
  };
  // Status 0 is "Allied" and 1 is "War", by their order in the ladder. Reconnaissance shares the
  // walker's own range, 4.5 rounded to 5, and only with a friend. Without a viewer the default
  // status decides, so the third row gives 0 although the scout is allied to player 10. A grant
  // brings its own radius, 7, and needs neither reconnaissance nor friendship.
  const Case cases[] = {
      {"scouting for an ally", true, 0, false, 0, 5},
      {"scouting for an enemy", true, 1, false, 0, 0},
      {"scouting for no one: the default status is war", true, 0, true, 0, 0},
      {"not scouting", false, 0, false, 0, 0},
      {"a grant", false, 1, false, 7, 7},
  };
  // Each case gets a walker with its own network id. Grants are filed under that id, so one made
  // for a case cannot touch the walkers of the others.
  int32_t id = 30;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Client_Player &scout = *players[2];
    scout.Set_Item_And_Send(Item(Well_Known_Item_Ids::WK_RECONNAISSANCE), c.reconnaissance ? 1.0f : 0.0f);
    // What counts is the status the scout holds toward the viewer, not the one the viewer holds
    // toward the scout.
    scout.Set_Diplomatic_Status(players[0].get(), c.statusToViewer);
    auto &walker = Make<Client_Character>("Walker", ++id, 12);
    if (c.grant != 0) {
      players[0]->Add_Sight_Grant(id, {-1.0f, c.grant});
    }
    walker.Refresh_Sight(c.noViewer ? nullptr : players[0].get());
    EXPECT_EQ(walker.Sight_Radius(), c.radius);
  }
}

TEST_F(Client_Body_Test, AChestNeedsAWholeTileOfSightToSeeEvenForItsOwner) {
  auto &chest = Make("Chest", 20);
  chest.Refresh_Sight(nullptr);
  EXPECT_EQ(chest.Sight_Radius(), 0) << "0.4";
  // Make returns the chest as a plain physical object, while items are set through
  // Client_Item_Bearer. The cast to a reference throws if the kind bears no items, so a wrong kind
  // cannot slip through.
  dynamic_cast<Client_Item_Bearer &>(chest).Set_Item_And_Send(Item(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE), 1.0f);
  chest.Refresh_Sight(nullptr);
  EXPECT_EQ(chest.Sight_Radius(), 1);
}

// The dot is the player's colour as the lobby and the top panel show it.
TEST_F(Client_Body_Test, TheMinimapDotTakesThePlayersColourScaledByTheBrightness) {
  Engine_options &options = Engine_options::Instance();
  const int32_t fog = options.enable_fog_of_war.Get();
  // The options are a single shared instance, so the old fog setting is kept and put back on the
  // last line of the test. The fog starts off here and is turned on only for the checks of a
  // hidden body.
  options.enable_fog_of_war.Set(0);
  auto &cart = Make("Cart", 20, 11);
  auto &walker = Make("Walker", 21, 11);
  uint32_t colour = 0;
  const uint32_t entry = Player_Colour_Table[static_cast<size_t>(players[1]->Colour_Index())];
  const uint32_t opaque = 0xFF000000u | entry;
  ASSERT_TRUE(walker.Minimap_Colour(0xFF, colour));
  EXPECT_EQ(colour, opaque) << "brightness 10 keeps the colour";
  ASSERT_TRUE(cart.Minimap_Colour(0xFF, colour));
  // Brightness 20 is twice the neutral 10, so each colour channel doubles and stops at 255: 0x40
  // becomes 0x80, and 0x90 becomes 0xFF. Working channel by channel keeps an overflow from
  // spilling into the neighbouring colour.
  uint32_t doubled = 0xFF000000u;
  for (const int shift : {0, 8, 16}) {
    doubled |= std::min<uint32_t>(((entry >> shift) & 0xFF) * 2, 255) << shift;
  }
  EXPECT_EQ(colour, doubled);

  // Fog alone does not remove the dot of a visible walker; it goes once the body is disabled as
  // well.
  options.enable_fog_of_war.Set(1);
  EXPECT_TRUE(walker.Minimap_Colour(0xFF, colour));
  walker.Disable();
  EXPECT_FALSE(walker.Minimap_Colour(0xFF, colour)) << "hidden, with the fog of war on";
  options.enable_fog_of_war.Set(fog);
}

TEST_F(Client_Body_Test, AShearedModelLeansAlongTheAxisItFaces) {
  auto &cart = Make("Cart", 20);
  struct Case {
    float heading;
    uint32_t mode;
  };
  // The shear is along x near a heading of 0 or half a turn and along z between them. The change
  // lies between 0.49 and 0.51 radians; 3.0 is only 0.14 short of half a turn and so counts as x
  // again.
  const Case cases[] = {{3.0f, Renderable::SHEAR_X}, {1.5f, Renderable::SHEAR_Z}, {0.49f, Renderable::SHEAR_X},
                        {0.51f, Renderable::SHEAR_Z}, {std::numbers::pi_v<float> + 0.49f, Renderable::SHEAR_X}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.heading);
    cart.Set_Heading(0, c.heading);
    cart.Apply_Terrain_Following();
    // The same cart turns through all the cases, so an exact match within the mode mask also shows
    // that the former mode is cleared and not merely added to.
    EXPECT_EQ(cart.Flags() & Renderable::TERRAIN_MODES, c.mode);
    EXPECT_NE(cart.Flags() & Renderable::RAISED, 0u);
  }
}

TEST_F(Client_Body_Test, ATerminatedBodyDarkensCannotBePickedAndSeesNoMore) {
  auto &walker = Make<Client_Character>("Walker", 20);
  walker.Set_Place({7, 0, 7});
  walker.Reapply_Disable();
  // Selecting takes LIT away and deselecting gives it back, so the walker is lit again before it
  // is destroyed. The callback check below depends on that.
  walker.On_Selected();
  EXPECT_EQ(walker.Flags() & Renderable::LIT, 0u);
  walker.On_Deselected();
  EXPECT_NE(walker.Flags() & Renderable::LIT, 0u);
  // The game window's panel lets a unit go while it is still lit; a prop
  // is no unit.
  std::vector<std::pair<Client_Side_Object *, bool>> letGo;
  // The flag is read at the moment of the call. The expected true therefore proves that the world
  // is told before the body goes dark.
  world.onUnitTerminated = [&](Client_Side_Object &unit) {
    letGo.emplace_back(&unit, (walker.Flags() & Renderable::LIT) != 0);
  };
  auto &cart = Make("Cart", 21);
  EXPECT_TRUE(Send(cart, MESSAGE_OBJECT_DESTROYED, Bytes({})));
  EXPECT_TRUE(Send(walker, MESSAGE_OBJECT_DESTROYED, Bytes({})));
  EXPECT_EQ(letGo, (std::vector<std::pair<Client_Side_Object *, bool>>{{&walker, true}}));
  // The callback refers to the local letGo, which is gone before TearDown destroys the bodies, so
  // it must not stay installed.
  world.onUnitTerminated = nullptr;
  EXPECT_EQ(walker.Flags() & (Renderable::LIT | Renderable::PICK_TARGET), 0u);
  // White's 255 divided by 5 is 51, or 0x33 in each channel.
  EXPECT_EQ(walker.ambient, Colour(0x333333u)) << "a fifth of white without a ground";
  EXPECT_EQ(walker.Sight_Radius(), 5) << "the disc stays until the next refresh";
  EXPECT_TRUE(Send(walker, Client_Physical_Object::MESSAGE_REFRESH_SIGHT, Bytes({})));
  EXPECT_EQ(walker.Sight_Radius(), 0);
}

// The client's own position and heading parts, with the calls to the
// position setter counted.
class Counting_Spatial : public Client_Spatial {
 public:
  // Client_Side_Object is a virtual base, so the most derived class has to construct it itself.
  // Both initialisers get the same id.
  Counting_Spatial() : Client_Side_Object(40), Client_Spatial(40) {}
  // Counts and then passes the call on, so the position really changes and later comparisons with
  // it are meaningful.
  void set_position(const Vec3<float> &newPosition, const int32_t notify) override {
    ++sets;
    Client_Spatial::set_position(newPosition, notify);
  }
  int32_t sets = 0;
};

// Place and facing in the layout that creation states and full updates share. The 16-bit value
// holds two angles, the heading in the low byte and the pitch in the high one, with 255 for a full
// turn: 0xFF00 is a full turn of pitch, 0x00FF a full turn of heading.
std::unique_ptr<Network_Packet> Place_And_Heading(const Vec3<float> &at, const uint16_t heading) {
  auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  packet->Write_Float(at.x);
  packet->Write_Float(at.y);
  packet->Write_Float(at.z);
  packet->Write_Bytes(&heading, 2);
  return packet;
}

TEST_F(Client_Body_Test, APlaceIsSetAgainOnlyFromACreationStateAndHeadingsWrapAtAFullTurn) {
  Counting_Spatial spatial;
  struct Step {
    const char *what;
    int32_t sets;
  };
  // The new object already stands at the origin, so this shows that a creation state calls the
  // setter without comparing places first.
  EXPECT_TRUE(spatial.Read_Creation_State(*Place_And_Heading({0, 0, 0}, 0)));
  EXPECT_EQ(spatial.sets, 1) << "an equal creation state sets it all the same";
  EXPECT_TRUE(spatial.Handle_Message_80(*Place_And_Heading({0, 0, 0}, 0xFF00)));
  EXPECT_EQ(spatial.sets, 1) << "an equal full update does not";
  EXPECT_EQ(spatial.Pitch(), 0.0f) << "a full turn of pitch is none";
  EXPECT_EQ(spatial.Heading(), 0.0f);
  EXPECT_TRUE(spatial.Handle_Message_80(*Place_And_Heading({0, 0.5f, 0}, 0x00FF)));
  EXPECT_EQ(spatial.sets, 2);
  EXPECT_FLOAT_EQ(spatial.Heading(), 2.0f * std::numbers::pi_v<float>) << "a full turn of heading stays";

  Network_Packet update(Network_Packet::MESSAGE_CAPACITY);
  update.Write_Float(0);
  update.Write_Float(0.5f);
  update.Write_Float(0);
  // The place equals the one set just before, so the partial update is understood but leaves the
  // count at 2.
  EXPECT_TRUE(spatial.Handle_State_Update(update, Client_Positional::UPDATE_POSITION));
  EXPECT_EQ(spatial.sets, 2);
  Network_Packet items(Network_Packet::MESSAGE_CAPACITY);
  items.Write_Int32(0);
  // This object has a place and a heading but bears no items, so it refuses the item update.
  EXPECT_FALSE(spatial.Handle_State_Update(items, Client_Item_Bearer::UPDATE_ITEMS));
  // Three bytes do not even fill the first float.
  EXPECT_FALSE(spatial.Handle_Message_80(*Bytes({1, 2, 3})));
  for (const int32_t id : {1010, 1011, 1012, 1000}) {
    void *part = nullptr;
    EXPECT_TRUE(spatial.Query_Interface(id, &part)) << id;
  }
}

TEST_F(Client_Body_Test, OnlyBodiesWithItemsTakeItemUpdates) {
  auto &walker = Make("Walker", 20);
  auto &cart = Make("Cart", 21);
  for (Client_Physical_Object *body : {&walker, &cart}) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    // A count of zero makes an empty update. The walker takes it and the cart does not, so the
    // answer depends on the body and not on what the packet holds.
    const uint16_t none = 0;
    packet.Write_Bytes(&none, 2);
    EXPECT_EQ(body->Handle_State_Update(packet, Client_Item_Bearer::UPDATE_ITEMS), body == &walker);
  }
}

TEST_F(Client_Body_Test, AWalkKeepsItsBandAtAnotherPaceAndSwitchesBandsWithoutRestarting) {
  auto &walker = Make<Client_Character>("Walker", 20);
  const auto walk = static_cast<uint8_t>(Game_Set::Animation_Tags.Find("Walk", true));
  const auto run = static_cast<uint8_t>(Game_Set::Animation_Tags.Find("Run", true));
  Time_Manager::Client_Clock().Set_Time(1.0f);
  // The playback speed is the pace divided by the band's natural speed: 2 / 2 gives 1 here, 3 / 2
  // gives 1.5 in the same band, and 5 / 6 follows once the run band takes over.
  walker.Update_Movement_Animation(2.0f);
  EXPECT_EQ(walker.Animation_State(), walk);
  EXPECT_FLOAT_EQ(walker.Speed(), 1.0f);
  const auto *const band = walker.Current_Band();
  Time_Manager::Client_Clock().Set_Time(2.0f);
  walker.Update_Movement_Animation(3.0f);
  EXPECT_EQ(walker.Current_Band(), band);
  EXPECT_FLOAT_EQ(walker.Speed(), 1.5f);
  const int32_t walked = walker.Animation_Time(2000);
  // The walk started at second 1 and ran at speed 1 until second 2, which makes 1000 milliseconds.
  // The new speed of 1.5 applies only from then on; applied to the time already played, it would
  // give 1500 and make the animation jump.
  EXPECT_EQ(walked, 1000);
  walker.Update_Movement_Animation(5.0f);
  EXPECT_EQ(walker.Animation_State(), run);
  EXPECT_NE(walker.Current_Band(), band);
  EXPECT_FLOAT_EQ(walker.Speed(), 5.0f / 6.0f);
  EXPECT_EQ(walker.Animation_Time(2000), walked) << "the run goes on from the walk's time";
  walker.Stop_Movement_Animation();
  EXPECT_EQ(walker.Animation_State(), 0);
  EXPECT_EQ(walker.Current_Band(), nullptr);
}

TEST_F(Client_Body_Test, ASwimmerLackingItsBandsAnimationMovesAndFloats) {
  auto &swimmer = Make<Client_Character>("Swimmer", 20);
  // The band asks for "Run", but the swimmer's folder holds only Default and Move, so the movement
  // falls back to the "Move" animation.
  swimmer.Update_Movement_Animation(2.0f);
  EXPECT_EQ(swimmer.Animation_State(), Game_Set::Animation_Tags.Find("Move", true));
  EXPECT_EQ(swimmer.Flags() & (Renderable::CHARACTER | Renderable::PICK_BY_BOX), Renderable::CHARACTER);
  auto &walker = Make<Client_Character>("Walker", 21);
  EXPECT_EQ(walker.Flags() & (Renderable::CHARACTER | Renderable::PICK_BY_BOX), Renderable::PICK_BY_BOX);
  EXPECT_TRUE(swimmer.Floats_On_Water());
  EXPECT_FALSE(walker.Floats_On_Water());
}

TEST_F(Client_Body_Test, ABodyLiesTwentySecondsThenSinksTenUnitsOverThirty) {
  Time_Manager &clock = Time_Manager::Client_Clock();
  clock.Set_Time(100.0f);
  auto &walker = Make<Client_Character>("Walker", 20);
  walker.Set_Place({7, 5, 7});
  EXPECT_TRUE(Send(walker, MESSAGE_OBJECT_DESTROYED, Bytes({})));
  // Destroyed at second 100, the body lies for 20 seconds before it starts to sink.
  EXPECT_FLOAT_EQ(walker.Sinking_Start(), 120.0f);
  // One-second steps from 119 on; the body moves only in steps that end
  // after 120 and no later than 150.
  float expected = 5.0f;
  // Whole numbers of this size are exact in a float, so the comparisons with 120 and 150 below hit
  // those very steps.
  for (float t = 119.0f; t <= 152.0f; t += 1.0f) {
    Network_Packet step(Network_Packet::MESSAGE_CAPACITY);
    for (const float value : {t, t - 1.0f, 1.0f, 1.0f}) {
      step.Write_Float(value);
    }
    step.Write_Bytes("\0", 1);
    step.Write_Int32(0);
    ASSERT_TRUE(clock.Read_From_Packet(step));
    // The static update moves the sinking characters by the clock's latest step, so the clock has
    // to be advanced first.
    Client_Character::Update_Sinking_Characters();
    // Ten units over thirty seconds is a third of a unit a step. The steps ending at 121 to 150
    // are thirty in number and take the body from 5 down to -5.
    if (t > 120.0f && t <= 150.0f) {
      expected -= 1.0f / 3.0f;
    }
    EXPECT_NEAR(walker.position.y, expected, 1e-3f) << t;
  }
  EXPECT_LT(walker.Sinking_Start(), 0.0f) << "off the list after 150";
}

}  // namespace

namespace {

// An item map as message 77 carries it, holding only "Reconnaissance".
Network_Packet Item_Map_With_Reconnaissance(const float value) {
  Item_Value_Map map;
  map.Set_Value(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_RECONNAISSANCE), value);
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  map.Write(written, Item_Declaration_Registry::Count());
  return Received(written);
}

TEST_F(Client_Body_Test, APlayersBodiesSeeForItsFriendsFromTheMomentItsReconnaissanceChanges) {
  // Sight refreshed with no viewer counts for friends at the default status.
  const int32_t defaultStatus = Game_Set::Default_Diplomatic_Status;
  // The default status is a global of the game set, so it is saved above and put back at the end.
  // Setting it to 0, allied, lets reconnaissance count although no viewer is given.
  Game_Set::Default_Diplomatic_Status = 0;
  Client_Player &scout = *players[2];
  auto &walker = Make<Client_Character>("Walker", 31, 12);
  walker.Refresh_Sight(nullptr);
  ASSERT_EQ(walker.Sight_Radius(), 0);

  // Nothing below calls Refresh_Sight. The radius has to follow from the change of the player's
  // item alone, whether it is set directly or arrives in the server's map.
  scout.Set_Item_And_Send(Item(Well_Known_Item_Ids::WK_RECONNAISSANCE), 1.0f);
  EXPECT_EQ(walker.Sight_Radius(), 5) << "set through the interface";
  Network_Packet stop = Item_Map_With_Reconnaissance(0.0f);
  ASSERT_TRUE(scout.Handle_Message(Client_Item_Bearer::MESSAGE_ITEM_MAP, stop));
  EXPECT_EQ(walker.Sight_Radius(), 0) << "the server's map";
  // The value 2 works as 1 does: reconnaissance is a switch and does not scale the radius.
  Network_Packet start = Item_Map_With_Reconnaissance(2.0f);
  ASSERT_TRUE(scout.Handle_Message(Client_Item_Bearer::MESSAGE_ITEM_MAP, start));
  EXPECT_EQ(walker.Sight_Radius(), 5);
  Game_Set::Default_Diplomatic_Status = defaultStatus;
}

TEST_F(Client_Body_Test, AStatusChangeTouchingAScoutCountsEveryPlayersSightAgain) {
  const int32_t defaultStatus = Game_Set::Default_Diplomatic_Status;
  Game_Set::Default_Diplomatic_Status = 0;
  struct Case {
    const char *what;
    int32_t receiver;
    int32_t other;
    int32_t status;
    bool recounted;
  };
  // Player 12 scouts; 10 and 11 do not. 12 stands at war toward 10 and 11.
  const Case cases[] = {
      {"the scout's own status", 12, 10, 0, true},
      {"a status toward the scout", 10, 12, 0, true},
      {"the status already in force", 12, 11, 1, false},
      {"no scout involved", 10, 11, 1, false},
  };
  int32_t id = 40;
  // Each case builds its own level, statuses and walker, because the message under test alters a
  // status that would otherwise carry over.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Client_Level level(1, nullptr);
    for (const auto &player : players) {
      ASSERT_TRUE(level.Add_Member(player.get()));
    }
    players[2]->Set_Item_And_Send(Item(Well_Known_Item_Ids::WK_RECONNAISSANCE), 1.0f);
    // The numbers are indices into players, so 2 is player 12. Both directions are set: war
    // between the scout and each of the others, peace between 10 and 11.
    for (const auto &[a, b, status] : {std::tuple{2, 0, 1}, std::tuple{2, 1, 1}, std::tuple{0, 1, 0}}) {
      players[static_cast<size_t>(a)]->Set_Diplomatic_Status(players[static_cast<size_t>(b)].get(), status);
      players[static_cast<size_t>(b)]->Set_Diplomatic_Status(players[static_cast<size_t>(a)].get(), status);
    }
    // Its sight taken out of the count, as if never counted.
    auto &walker = Make<Client_Character>("Walker", ++id, 12);
    // The walker is entered among the scout's members as well as being under its control, and it
    // is released at the end of the case while the fixture goes on owning it.
    ASSERT_TRUE(players[2]->Add_Member(&walker));
    walker.Remove_Sight_Area();
    ASSERT_EQ(walker.Sight_Radius(), 0);

    // The message names the other player and the new status; the player that handles it is the one
    // whose status changes.
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    written.Write_Int32(c.other);
    written.Write_Int32(c.status);
    Network_Packet message = Received(written);
    ASSERT_TRUE(players[static_cast<size_t>(c.receiver - 10)]->Handle_Message(Client_Player::MESSAGE_STATUS_CHANGED,
                                                                               message));
    // With the sight removed beforehand, a radius of 5 can only come from a new count, and 0 shows
    // that none took place.
    EXPECT_EQ(walker.Sight_Radius(), c.recounted ? 5 : 0);
    players[2]->Release_Member(&walker);
  }
  Game_Set::Default_Diplomatic_Status = defaultStatus;
}

}  // namespace

namespace {

// The waypoints of order 1's move task 0 as the server sends them.
Network_Packet Route_Points(const std::vector<Vec2<float>> &points) {
  // After the two ids comes the number of points and then a pair of floats for each. A point's
  // second number is the world's z, since the ground plane is x and z.
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t ids[2] = {1, 0};
  written.Write_Bytes(ids, 2);
  written.Write_Int32(static_cast<int32_t>(points.size()));
  for (const Vec2<float> &point : points) {
    written.Write_Float(point.x);
    written.Write_Float(point.y);
  }
  return Received(written);
}

TEST_F(Client_Body_Test, WaypointsCarryFlagsWhileTheirUnitIsSelectedByThePlayerWhoControlsIt) {
  using Points = std::vector<Vec2<float>>;
  auto &own = Make<Client_Character>("Walker", 31, 10);
  auto &foreign = Make<Client_Character>("Walker", 32, 11);
  for (Client_Character *walker : {&own, &foreign}) {
    // The order gets id 1 and a single move task, which are what the ids 1 and 0 in Route_Points
    // refer to.
    auto order = std::make_shared<Client_Order>(nullptr, 1, walker);
    order->Add_Default_Move_Task();
    ASSERT_TRUE(walker->Add_Order(order, Order_Processor::MODE_APPEND));
  }
  // Flags stand in the client's scene, shown with the way point model, on the ground.
  Scene_manager scene{Engine_options::Instance(), 0};
  // The landscape holds only a pointer to this local scene, so it is cleared on the last line
  // before the scene is destroyed.
  Client_Landscape::Set_Scene(&scene);
  // Collects the ground positions of the flags of order 1's first task and checks on the way that
  // each one hangs in the scene with a model. The casts hold because the loop above gave both
  // walkers exactly that order and task.
  const auto flags = [](Client_Character &walker) {
    Points places;
    for (const auto &flag : static_cast<const Client_Task_Move &>(
                                *static_cast<Client_Order *>(walker.Find_Order_By_Id(1))->Tasks().front())
                                .Markers()) {
      EXPECT_NE(flag->Parent(), nullptr);
      EXPECT_NE(flag->Model(), nullptr);
      EXPECT_EQ(flag->position.y, 0.0f);
      places.push_back({flag->position.x, flag->position.z});
    }
    return places;
  };
  Network_Packet early = Route_Points({{1, 2}});
  ASSERT_TRUE(own.Handle_Message(Client_Order_Processor::MESSAGE_ROUTE_POINTS, early));
  EXPECT_TRUE(flags(own).empty()) << "not selected";

  // The first point arrived before the selection and was kept without a flag; selecting the unit
  // now raises one for it.
  own.Mark_Selected();
  EXPECT_EQ(flags(own), (Points{{1, 2}}));
  Network_Packet late = Route_Points({{3, 4}});
  // A further message adds to the route instead of replacing it, so both points carry flags.
  ASSERT_TRUE(own.Handle_Message(Client_Order_Processor::MESSAGE_ROUTE_POINTS, late));
  EXPECT_EQ(flags(own), (Points{{1, 2}, {3, 4}})) << "a point that comes while selected";
  own.Unmark_Selected();
  EXPECT_TRUE(flags(own).empty());

  Network_Packet allied = Route_Points({{5, 6}});
  ASSERT_TRUE(foreign.Handle_Message(Client_Order_Processor::MESSAGE_ROUTE_POINTS, allied));
  // Player 11 is allied to the local player 10, yet an ally's unit still shows no flags: control
  // counts here, not friendship.
  foreign.Mark_Selected();
  EXPECT_TRUE(flags(foreign).empty()) << "another player's unit";
  EXPECT_TRUE(scene.Root().Children().empty()) << "every flag left the scene with its unit's selection";
  Client_Landscape::Set_Scene(nullptr);
}

}  // namespace

}  // namespace client_body_test
