/*
 * Tests how server props, buildings and characters hold their look, animation, attachments and
 * items, how they save them, and what they tell their replica. Read feeds lines of text to an
 * object's Read_Keyword and Written returns what its Write_Block produces, so a saved body is
 * checked as text and by reading it into a second object. Packets are compared with packed pairs
 * of value and bit width, and messages through Sent, which hands over what has gathered and starts
 * empty again. Animation messages flow only once a creation state has been written; appearance and
 * flag messages do not wait for it.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Server_Prop.h"
#include "objects/Server_Unit.h"
#include "tests/objects/Physical_Test_Fixture.h"
#include "tests/objects/Spatial_Test_Support.h"

#include <cmath>
#include <numbers>

namespace server_physical_object_test {

namespace {

using spatial_test::Read_Lines;
using spatial_test::Written_Text;

// The server time in milliseconds at which a test begins. The clock itself is set in seconds, so
// Set_Time(2.1f) gives an animation start of 2100.
constexpr uint32_t NOW = 1000;

class Physical_Object_Test : public Physical_Test {
 protected:
  static Prop_Blueprint *Prop(const char *name) { return Prop_Blueprint::Registry.Find_By_Name(name); }

  // A prop as a level makes it: from its blueprint, with its appearance.
  std::unique_ptr<Server_Prop> New_Prop(const char *name, const int32_t id = 7) {
    // Tests that read text build a bare Server_Prop instead, so that the look and animation they
    // check come from the text.
    auto prop = std::make_unique<Server_Prop>(id, Prop(name));
    prop->Add_Blueprint_Reactions();
    return prop;
  }

  // Returns the keywords the object refused, so an empty result means that it took every line. No
  // block is opened or closed here, so whatever an object does at the end of its block does not
  // happen; Read_Prop_Block is for that.
  static std::vector<int32_t> Read(Server_Persistent &object, const std::string &text) {
    return Read_Lines(text, [](Text_File_Parser &parser) { Server_Physical_Object::Add_Keyword_Tables(parser); },
                      [&](Text_File_Parser &parser) { return object.Read_Keyword(parser); });
  }
  static std::string Written(Server_Physical_Object &object) {
    return Written_Text([](Text_File_Writer &writer) { Server_Physical_Object::Add_Keyword_Tables(writer); },
                        [&](Text_File_Writer &writer) { object.Write_Block(writer); });
  }
  // Reads a whole child block, its end included.
  static bool Read_Prop_Block(Server_Persistent &object, const std::string &text) {
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &spatial_test::No_Keywords());
    Server_Physical_Object::Add_Keyword_Tables(parser);
    Server_Persistent::Add_Keyword_Table(parser);
    // The opening line has to be taken before the block can begin; without a first keyword there
    // is nothing to read.
    if (!parser.Next_Keyword()) {
      return false;
    }
    parser.Begin_Block(19053);
    return object.Read_Block(parser);
  }
  // The record of an animation started at the packet's time at normal pace,
  // not held, without offset.
  static std::vector<std::pair<uint32_t, uint32_t>> Record_Now(const bool playOnce) {
    // Each pair is a value and its width in bits, in the order they are written. The record takes
    // 13 bits.
    return {{playOnce ? 1u : 0u, 1}, {0, 1}, {1, 1}, {1, 1}, {128, 8}, {0, 1}};
  }
};

TEST_F(Physical_Object_Test, ANewPropPlaysItsDefaultLookAtTheBlueprintsScale) {
  const auto lamp = New_Prop("Lamp");
  ASSERT_NE(lamp->Appearance(), nullptr);
  EXPECT_EQ(lamp->Appearance()->Get_Tag(), 0);
  EXPECT_EQ(lamp->Appearance()->Get_Owner().Get_Name(), "Tall");
  EXPECT_EQ(lamp->Animation_State(), Server_Physical_Object::STATE_DEFAULT);
  EXPECT_EQ(lamp->Model().resource, &models.standing);
  EXPECT_EQ(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  EXPECT_EQ(lamp->Model().start, NOW);
  EXPECT_EQ(lamp->Model().scale, (Vec3<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(lamp->Collision_Radius(), 1.0f) << "the blueprint's sphere, collidable by default";
  // The Rock's scale is not one, which the creation state test relies on to see the scale written.
  const auto rock = New_Prop("Rock");
  EXPECT_EQ(rock->Model().scale, (Vec3<float>{2.0f, 1.0f, 1.0f}));
  EXPECT_EQ(rock->Collision_Radius(), 3.0f);
  EXPECT_TRUE(rock->Floats_On_Water());
}

TEST_F(Physical_Object_Test, TheCreationStateCarriesScaleOnlyWhenNotOneThenSubtypeTagAndAnimation) {
  // Lamp: one subtype, ranged over [0, 1] in one bit; tags Default and Lit,
  // over [0, 2] in two bits.
  const auto lamp = New_Prop("Lamp");
  lamp->Set_Position(1.0f, 2.0f, 3.0f, false);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Set_Time_Stamp(NOW);
  // Naming the class calls the version of that level even where Server_Prop has its own, so the
  // packet holds this part only.
  lamp->Server_Physical_Object::Write_Creation_State(packet);
  // Three position floats and sixteen zero bits make 112 bits. Then come the scale bit, here 0 so
  // that no scale follows, one bit of subtype, two of tag, and the bit and state that lead the
  // 13-bit animation record: 138 bits in all.
  std::vector<std::pair<uint32_t, uint32_t>> bits = {
      {Float_Bits(1.0f), 32}, {Float_Bits(2.0f), 32}, {Float_Bits(3.0f), 32}, {0, 16}, {0, 1}, {0, 1}, {0, 2},
      {1, 1},                 {0, 8}};
  for (const auto &field : Record_Now(false)) {
    bits.push_back(field);
  }
  EXPECT_EQ(Written_Bytes(packet), Pack_Bits(bits));
  EXPECT_TRUE(lamp->Replica_Created());

  const auto rock = New_Prop("Rock", 8);
  Network_Packet scaled(Network_Packet::MESSAGE_CAPACITY);
  scaled.Set_Time_Stamp(NOW);
  rock->Server_Physical_Object::Write_Creation_State(scaled);
  const std::vector<uint8_t> bytes = Written_Bytes(scaled);
  // Fourteen spatial bytes, then bit 112 is the scale bit and 2.0 follows.
  const std::vector<uint8_t> head = Pack_Bits({{0, 32}, {0, 32}, {0, 32}, {0, 16}, {1, 1}, {Float_Bits(2.0f), 32},
                                               {Float_Bits(1.0f), 32}, {Float_Bits(1.0f), 32}});
  ASSERT_GT(bytes.size(), head.size());
  // The last byte is left out on both sides. The head has 112 + 1 + 96 = 209 bits, which fill 26
  // bytes and one bit of the next, and in the real packet the rest of that byte already holds the
  // fields that follow.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.size()) - 1),
            std::vector<uint8_t>(head.begin(), head.end() - 1));
}

TEST_F(Physical_Object_Test, UpdateCode211AndTheFullUpdateLeadWithTheBitTheReplicaReads) {
  const auto lamp = New_Prop("Lamp");
  Network_Packet update(Network_Packet::MESSAGE_CAPACITY);
  update.Set_Time_Stamp(NOW);
  lamp->Write_Update(update, Server_Physical_Object::UPDATE_ANIMATION);
  std::vector<std::pair<uint32_t, uint32_t>> bits = {{1, 1}, {0, 8}};
  for (const auto &field : Record_Now(false)) {
    bits.push_back(field);
  }
  EXPECT_EQ(Written_Bytes(update), Pack_Bits(bits));
  Network_Packet full(Network_Packet::MESSAGE_CAPACITY);
  full.Set_Time_Stamp(NOW);
  lamp->Write_Full_Update(full, 0);
  // A full update is the 112 spatial bits, zero for a prop that was never placed, followed by the
  // same 22 bits as the animation update. It has no scale, subtype or tag; those travel in the
  // creation state.
  std::vector<std::pair<uint32_t, uint32_t>> fullBits = {{0, 32}, {0, 32}, {0, 32}, {0, 16}};
  fullBits.insert(fullBits.end(), bits.begin(), bits.end());
  EXPECT_EQ(Written_Bytes(full), Pack_Bits(fullBits));
  EXPECT_FALSE(lamp->Replica_Created()) << "only the creation state makes the replica";
}

TEST_F(Physical_Object_Test, APlayOnceAnimationFallsBackToTheDefaultWhenDoneUnlessPreserved) {
  const auto lamp = New_Prop("Lamp");
  // States 0, 1 and 2 are Default, Idle and Die. With false as second argument the animation plays
  // once.
  lamp->Play_Animation(2, false);
  EXPECT_TRUE(Sent().empty()) << "no replica yet";
  EXPECT_EQ(lamp->Animation_State(), 2);
  EXPECT_EQ(lamp->Model().resource, &models.die);
  EXPECT_NE(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  Network_Packet creation(Network_Packet::MESSAGE_CAPACITY);
  // Writing the creation state marks the replica as made. Without this the fall back to the
  // default would send nothing and the count below would be 0.
  lamp->Write_Creation_State(creation);

  Time_Manager::Server_Clock().Set_Time(1.5f);
  lamp->Update();
  EXPECT_EQ(lamp->Animation_State(), 2) << "half way through";
  // Die lasts one second at its own pace, so started at 1000 it is over at 2000. At 2100 only the
  // preserved flag still holds it, and the default that follows starts at 2100, not at the moment
  // Die ended.
  Time_Manager::Server_Clock().Set_Time(2.1f);
  lamp->Set_Animation_Preserved(true);
  lamp->Update();
  EXPECT_EQ(lamp->Animation_State(), 2) << "preserved";
  lamp->Set_Animation_Preserved(false);
  lamp->Update();
  EXPECT_EQ(lamp->Animation_State(), Server_Physical_Object::STATE_DEFAULT);
  EXPECT_EQ(lamp->Model().start, 2100u);
  EXPECT_EQ(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  const std::vector<Physical_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, Server_Physical_Object::UPDATE_ANIMATION);
  EXPECT_TRUE(sent[0].started);
  EXPECT_EQ(sent[0].state, 0);
  lamp->Update();
  EXPECT_TRUE(Sent().empty()) << "a looping default plays on";
}

TEST_F(Physical_Object_Test, ASavedStartLaterThanTheServerTimeStartsNow) {
  struct Case {
    const char *line;
    uint8_t state;
    uint32_t start;
    bool playOnce;
  };
  // The numbers after the name are flags, start, speed and offset. Bit 0 of the flags means play
  // once, so 1 and 3 set it and 0 and 2 do not. With the server at 1000, a saved start of 1001 is
  // still kept but 1002 becomes 1000, as does -5; the earlier 400 stays, so that animation goes on
  // from where it was.
  const Case cases[] = {
      {"ANIMATION_STATE \"Die\" 1 500000 1.5 32\n", 2, NOW, true},
      {"ANIMATION_STATE \"Die\" 3 1001 1 0\n", 2, 1001, true},
      {"ANIMATION_STATE \"Die\" 2 1002 1 0\n", 2, NOW, false},
      {"ANIMATION_STATE \"Idle\" 0 -5 1 0\n", 1, NOW, false},
      {"ANIMATION_STATE \"Default\" 0 400 1 0\n", 0, 400, false},
  };
  for (const Case &c : cases) {
    Server_Prop lamp(7, Prop("Lamp"));
    EXPECT_TRUE(Read(lamp, std::string("APPEARANCE \"Tall\" \"Default\"\n") + c.line).empty()) << c.line;
    EXPECT_EQ(lamp.Animation_State(), c.state) << c.line;
    EXPECT_EQ(lamp.Model().start, c.start) << c.line;
    EXPECT_EQ((lamp.Model().flags & Emulated_renderable::PLAY_ONCE) != 0, c.playOnce) << c.line;
  }
  Server_Prop lamp(7, Prop("Lamp"));
  Read(lamp, "ANIMATION_STATE \"Die\" 1 500000 1.5 32\n");
  EXPECT_EQ(lamp.Model().speed, 1.5f);
  EXPECT_EQ(lamp.Model().offset, 32);
}

TEST_F(Physical_Object_Test, AnUnknownStateLeavesNoneUntilTheBlockEndsWithTheDefault) {
  Server_Prop lamp(7, Prop("Lamp"));
  EXPECT_TRUE(Read(lamp, "APPEARANCE \"Tall\" \"Lit\"\nANIMATION_STATE \"Dance\" 1 5 1 0\n").empty());
  // The unknown name does not count as a refused line and does not disturb the look read before
  // it.
  EXPECT_EQ(lamp.Animation_State(), Server_Physical_Object::STATE_NONE);
  ASSERT_NE(lamp.Appearance(), nullptr);
  EXPECT_EQ(lamp.Appearance()->Get_Tag(), 1);
  // The block is empty, so only its end can have started the default. It plays the lit model
  // because the tag read earlier is still in force.
  EXPECT_TRUE(Read_Prop_Block(lamp, "PROP 7 \"Lamp\"\nEND_PROP 7\n"));
  EXPECT_EQ(lamp.Animation_State(), Server_Physical_Object::STATE_DEFAULT) << "started by the end of the block";
  EXPECT_EQ(lamp.Model().resource, &models.lit);
  EXPECT_EQ(lamp.Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  // The Lamp has a single subtype, so the one picked for an unknown name can only be Tall.
  EXPECT_TRUE(Read(lamp, "APPEARANCE \"Short\" \"Nothing\"\n").empty());
  EXPECT_EQ(lamp.Appearance()->Get_Owner().Get_Name(), "Tall") << "an unknown subtype picks one";
  EXPECT_EQ(lamp.Appearance()->Get_Tag(), 0) << "an unknown tag the subtype's default";
}

TEST_F(Physical_Object_Test, TheBlockWritesTheBodyAndReadsBack) {
  const auto lamp = New_Prop("Lamp");
  lamp->Set_Position(4.0f, 1.0f, 6.0f, false);
  lamp->Set_Heading(0.0f, 1.5f, false);
  lamp->Switch_Appearance(1);
  // The state is kept as asked even if the look has no animation for it: Die is saved and read
  // back as state 2, while the model shows what the Lit look does have.
  lamp->Play_Animation(2, false);
  const std::string text = Written(*lamp);
  EXPECT_NE(text.find("APPEARANCE \"Tall\" \"Lit\""), std::string::npos) << text;
  EXPECT_NE(text.find("ANIMATION_STATE \"Die\" 1 1000 "), std::string::npos) << text;
  EXPECT_EQ(text.find("ATTACHMENT"), std::string::npos) << text;
  Server_Prop copy(8, Prop("Lamp"));
  EXPECT_TRUE(Read(copy, text).empty()) << text;
  EXPECT_EQ(copy.position, lamp->position);
  EXPECT_EQ(copy.heading, 1.5f);
  // The pointers are compared: both lamps refer to the same appearance of their blueprint and hold
  // no copy of their own.
  EXPECT_EQ(copy.Appearance(), lamp->Appearance());
  EXPECT_EQ(copy.Animation_State(), 2);
  EXPECT_EQ(copy.Model().resource, &models.lit) << "the lit look has no Die: its default plays";
}

TEST_F(Physical_Object_Test, AttachmentReferencesGoThirtyPairsToALine) {
  const auto lamp = New_Prop("Lamp");
  for (int32_t path = 1; path <= 65; ++path) {
    // The path id is ten times the count, so swapped pairs would show. The 65 entries need lines
    // of 30, 30 and 5 pairs.
    lamp->Set_Attachment_Reference_Count(path * 10, path);
  }
  const std::string text = Written(*lamp);
  std::vector<int32_t> counts;
  for (size_t at = text.find("ATTACHMENT_REFERENCES "); at != std::string::npos;
       at = text.find("ATTACHMENT_REFERENCES ", at + 1)) {
    // The keyword and its space are 22 characters long, so the number of pairs starts right after
    // them.
    counts.push_back(std::stoi(text.substr(at + 22)));
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{30, 30, 5})) << text;
  EXPECT_NE(text.find("ATTACHMENT_REFERENCES 5 610 61 620 62 630 63 640 64 650 65"), std::string::npos) << text;
  Server_Prop copy(8, Prop("Lamp"));
  // The extra line is read after the saved ones. Path 10 keeps its count of 1 because a 0 is
  // passed over, and 999 is added.
  EXPECT_TRUE(Read(copy, text + "ATTACHMENT_REFERENCES 2 10 0 999 4\n").empty());
  std::map<int32_t, int32_t> expected = lamp->Attachment_References();
  expected[999] = 4;
  EXPECT_EQ(copy.Attachment_References(), expected) << "a count of 0 sets nothing";
}

TEST_F(Physical_Object_Test, TheAttachmentParentIsReadByIdAndForgottenWhenItGoes) {
  auto parent = New_Prop("Lamp", 20);
  Server_Prop child(21, Prop("Lamp"));
  // The parent has to exist when its id is read, because the id is turned into the object at once.
  EXPECT_TRUE(Read(child, "ATTACHMENT_OBJECT_ID 20\nATTACHMENT_TAG_ID 3\nATTACHMENT_UNIQUE_ID 77\n").empty());
  EXPECT_EQ(child.Attachment_Parent(), parent.get());
  EXPECT_EQ(child.Attachment_Tag(), 3);
  EXPECT_EQ(child.Attachment_Path_Id(), 77);
  const std::string text = Written(child);
  EXPECT_NE(text.find("ATTACHMENT_OBJECT_ID 20"), std::string::npos) << text;
  EXPECT_NE(text.find("ATTACHMENT_UNIQUE_ID 77"), std::string::npos) << text;
  // Destroying the parent must clear the child's pointer, which would otherwise point to freed
  // memory.
  parent.reset();
  EXPECT_EQ(child.Attachment_Parent(), nullptr);
  Read(child, "ATTACHMENT_OBJECT_ID 999\n");
  EXPECT_EQ(child.Attachment_Parent(), nullptr) << "an id of no object is ignored";
}

TEST_F(Physical_Object_Test, SavedReplicaSwitchesGoToTheProcessTablesOnly) {
  Server_Prop lamp(7, Prop("Lamp"));
  EXPECT_TRUE(Read(lamp, "RENDERABLE 0\nSELECTABLE 1\nTARGETABLE 0\n").empty());
  // The switches are kept by network id in tables shared by the whole process, and the object does
  // not write them back. Whole maps are compared, so an entry left over from another object would
  // fail the test.
  const Server_Physical_Object::Saved_Switches &saved = Server_Physical_Object::Saved_Replica_Switches();
  EXPECT_EQ(saved.renderable, (std::map<int32_t, bool>{{7, false}}));
  EXPECT_EQ(saved.selectable, (std::map<int32_t, bool>{{7, true}}));
  EXPECT_EQ(saved.targetable, (std::map<int32_t, bool>{{7, false}}));
  EXPECT_EQ(Written(lamp).find("RENDERABLE"), std::string::npos);
}

TEST_F(Physical_Object_Test, AppearanceSwitchesAndFlagsAreToldToTheReplica) {
  const auto lamp = New_Prop("Lamp");
  lamp->Switch_Appearance(5);
  lamp->Switch_Appearance(0);
  EXPECT_TRUE(Sent().empty()) << "a tag the subtype lacks, and the tag it has";
  lamp->Switch_Appearance(1);
  EXPECT_TRUE(lamp->Set_Selectable(false));
  EXPECT_TRUE(lamp->Set_Renderable(true));
  EXPECT_TRUE(lamp->Set_Targetable(false));
  // No creation state was written here, yet all four messages went out. They keep the order of the
  // calls.
  const std::vector<Physical_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].code, Server_Physical_Object::MESSAGE_APPEARANCE_TAG);
  EXPECT_EQ(sent[0].value, 1);
  EXPECT_EQ(sent[1].code, Server_Physical_Object::MESSAGE_SELECTABLE);
  EXPECT_EQ(sent[1].value, 0);
  EXPECT_EQ(sent[2].code, Server_Physical_Object::MESSAGE_RENDERABLE);
  EXPECT_EQ(sent[2].value, 1);
  EXPECT_EQ(sent[3].code, Server_Physical_Object::MESSAGE_TARGETABLE);
  EXPECT_EQ(lamp->Appearance()->Get_Tag(), 1);
}

TEST_F(Physical_Object_Test, AnIdleObjectPlaysARequestedAnimationItsLookHas) {
  const auto lamp = New_Prop("Lamp");
  // The request is dropped when the look lacks the animation, whereas Play_Animation takes the
  // state regardless.
  lamp->Play_Animation_If_Idle(1);
  EXPECT_EQ(lamp->Animation_State(), 0) << "no Idle animation in the look";
  lamp->Play_Animation_If_Idle(2);
  EXPECT_EQ(lamp->Animation_State(), 2);
  EXPECT_NE(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  lamp->Play_Animation(3, true);
  lamp->Play_Animation_If_Idle(2);
  EXPECT_EQ(lamp->Animation_State(), 3) << "only from the default or idle state";
}

TEST_F(Physical_Object_Test, AnObjectOnNoTileHasAnUprightSurface) {
  const auto lamp = New_Prop("Lamp");
  EXPECT_TRUE(lamp->Occupied_Tiles().empty());
  // Without a tile there is no slope to take, so the surface is the unit vector pointing up.
  EXPECT_EQ(lamp->Get_Tile_Surface(), (Vec3<float>{0.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(lamp->Update_Map_Cell_At({1.0f, 0.0f, 1.0f})) << "no landscape";
}

TEST_F(Physical_Object_Test, KindsAnswerTheirPartsIds) {
  struct Case {
    Server_Side_Object *object;
    int32_t id;
    bool answers;
  };
  Server_Character peasant(1, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  Server_Building hut(2, Building_Blueprint::Registry.Find_By_Name("Hut"));
  Server_Prop rock(3, Prop("Rock"));
  // An object answers for its own kind and for each part it is built from. The rock is a physical
  // object without orders or items, so it must say no to those two.
  const Case cases[] = {
      {&peasant, Server_Side_Object::SERVER_CHARACTER_ID, true},
      {&peasant, Server_Unit::SERVER_UNIT_ID, true},
      {&peasant, Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, true},
      {&peasant, Server_Collidable::SERVER_COLLIDABLE_ID, true},
      {&peasant, Server_Spatial::SERVER_SPATIAL_ID, true},
      {&peasant, Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, true},
      {&peasant, Server_Side_Object::SERVER_ITEM_BEARER_ID, true},
      {&peasant, Server_Side_Object::SERVER_BUILDING_ID, false},
      {&hut, Server_Side_Object::SERVER_BUILDING_ID, true},
      {&hut, Server_Unit::SERVER_UNIT_ID, true},
      {&rock, Server_Prop::SERVER_PROP_ID, true},
      {&rock, Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, true},
      {&rock, Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, false},
      {&rock, Server_Side_Object::SERVER_ITEM_BEARER_ID, false},
  };
  for (const Case &c : cases) {
    void *part = nullptr;
    EXPECT_EQ(c.object->Query_Interface(c.id, &part), c.answers) << c.object->Network_Id() << " " << c.id;
  }
  void *part = nullptr;
  ASSERT_TRUE(peasant.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part));
  // The caller gets a void pointer and casts it to the part it asked for, so it must already point
  // to that part and not just to the start of the character.
  EXPECT_EQ(part, static_cast<Server_Physical_Object *>(&peasant));
}

TEST_F(Physical_Object_Test, AUnitWritesItsBodyThenItsItemsAndReadsBoth) {
  Server_Character peasant(10, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  peasant.Add_Blueprint_Reactions();
  peasant.Set_Position(3.0f, 0.0f, 4.0f, false);
  peasant.Set_Item(Item_Declaration_Registry::Find_Item_Index("Hit Points"), 7.0f);
  peasant.Set_Name("Aldo");
  const std::string text =
      Written_Text([](Text_File_Writer &writer) { Server_Unit::Add_Keyword_Tables(writer); Server_Persistent::Add_Keyword_Table(writer); },
                   [&](Text_File_Writer &writer) { peasant.Write_Block(writer); });
  EXPECT_LT(text.find("POSITION"), text.find("APPEARANCE")) << text;
  EXPECT_LT(text.find("ANIMATION_STATE"), text.find("ITEM")) << text;
  EXPECT_NE(text.find("NAME \"Aldo\""), std::string::npos) << text;
  Server_Character copy(11, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  // The same keyword tables are added for reading as for writing, since a keyword is known only
  // through its table.
  const std::vector<int32_t> refused =
      Read_Lines(text, [](Text_File_Parser &parser) { Server_Unit::Add_Keyword_Tables(parser); Server_Persistent::Add_Keyword_Table(parser); },
                 [&](Text_File_Parser &parser) { return copy.Read_Keyword(parser); });
  EXPECT_TRUE(refused.empty()) << text;
  EXPECT_EQ(copy.position, peasant.position);
  EXPECT_EQ(copy.Get_Item(Item_Declaration_Registry::Find_Item_Index("Hit Points")), 7.0f);
  EXPECT_EQ(copy.Name(), "Aldo");
  EXPECT_EQ(copy.Animation_State(), 0);
}

TEST_F(Physical_Object_Test, TimedAnimationsLastTheGivenTimeAndBadTimesKeepTheOwnPace) {
  struct Case {
    float seconds;
    float speed;
  };
  // The speed is the animation's own second divided by the time asked for, which is first cut to
  // whole milliseconds: 0.0015 becomes 1 ms and gives 1000, while 0.0005 becomes 0 ms. Zero,
  // negative, NaN and far too long times keep the speed at 1.
  const Case cases[] = {{0.5f, 2.0f},   {4.0f, 0.25f},  {0.0015f, 1000.0f}, {0.0005f, 1.0f},
                        {0.0f, 1.0f},   {-2.0f, 1.0f},  {std::nanf(""), 1.0f}, {1.0e10f, 1.0f}};
  for (const Case &c : cases) {
    const auto lamp = New_Prop("Lamp");
    lamp->Play_Animation_For_Duration(2, c.seconds, false);
    EXPECT_EQ(lamp->Animation_State(), 2);
    EXPECT_FLOAT_EQ(lamp->Model().speed, c.speed) << c.seconds;
    EXPECT_NE(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  }
}

TEST_F(Physical_Object_Test, ResettingAndResendingTellTheReplicaWhatPlays) {
  const auto lamp = New_Prop("Lamp");
  Network_Packet creation(Network_Packet::MESSAGE_CAPACITY);
  lamp->Write_Creation_State(creation);
  lamp->Reset_Animation(false);
  EXPECT_TRUE(Sent().empty()) << "the default plays already";
  lamp->Reset_Animation(true);
  lamp->Play_Animation(2, false);
  lamp->Set_Animation_Preserved(true);
  lamp->Reset_Animation(true);
  EXPECT_EQ(lamp->Animation_State(), 2) << "preserved";
  lamp->Set_Animation_Preserved(false);
  lamp->Resend_Animation();
  lamp->Reset_Animation(false);
  const std::vector<Physical_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  // These are the forced reset, the Die animation, the resend, which does not count as a new
  // start, and the last reset. That one is sent without force because Die was playing; the reset
  // of the preserved animation left no message.
  const std::pair<bool, uint8_t> expected[] = {{true, 0}, {true, 2}, {false, 2}, {true, 0}};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].code, Server_Physical_Object::UPDATE_ANIMATION);
    EXPECT_EQ(std::make_pair(sent[i].started, sent[i].state), expected[i]) << i;
  }
}

TEST_F(Physical_Object_Test, CopiedAppearancesTakeTheSameSubtypeAndTagOrNothing) {
  const auto lit = New_Prop("Lamp", 1);
  lit->Switch_Appearance(1);
  const auto lamp = New_Prop("Lamp", 2);
  lamp->Play_Animation(2, false);
  // Taking over a look also restarts the default, so the Die that was playing ends. When the
  // subtype is missing, as with the rock below, both the look and the running animation stay as
  // they are.
  lamp->Copy_Appearance(*lit);
  EXPECT_EQ(lamp->Appearance(), lit->Appearance());
  EXPECT_EQ(lamp->Animation_State(), 0);
  EXPECT_EQ(lamp->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
  const auto rock = New_Prop("Rock", 3);
  lamp->Play_Animation(2, false);
  lamp->Copy_Appearance(*rock);
  EXPECT_EQ(lamp->Appearance(), lit->Appearance()) << "the lamp has no subtype \"Default\"";
  EXPECT_EQ(lamp->Animation_State(), 2);
  rock->Copy_Appearance(*lamp);
  EXPECT_EQ(rock->Appearance()->Get_Owner().Get_Name(), "Default") << "the rock has no subtype \"Tall\"";
}

TEST_F(Physical_Object_Test, TheSightRangeIsTheWholeTilesOfTheItemAndNoneWithoutItems) {
  Server_Character peasant(1, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  const int16_t item = Item_Declaration_Registry::Find_Item_Index("Actual Sight Range");
  struct Case {
    float value;
    int32_t tiles;
  };
  // Fractions are cut towards zero, so 7.9 gives 7 and -2.5 gives -2. The value 2147483520 is the
  // largest float that fits into an int32_t; anything beyond the range, and NaN, gives 0, since
  // converting those directly is undefined in C++.
  const Case cases[] = {{0.0f, 0},       {7.9f, 7},        {-2.5f, -2}, {2147483520.0f, 2147483520},
                        {3.0e9f, 0},     {-3.0e9f, 0},     {std::nanf(""), 0}};
  for (const Case &c : cases) {
    peasant.Set_Item(item, c.value);
    EXPECT_EQ(peasant.Sight_Range(), c.tiles) << c.value;
  }
  Server_Prop rock(2, Prop("Rock"));
  EXPECT_EQ(rock.Sight_Range(), 0);
}

}  // namespace

}  // namespace server_physical_object_test
