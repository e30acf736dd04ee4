/*
 * Runs the special effect actions of a sequence against a server and compares the messages they
 * queue byte for byte. Run writes a game set with a given number of tags and one action line,
 * makes the objects afresh, executes the sequence on object 100 and returns what the recorder
 * caught. The finders decide who receives a message and in which order, while Bits builds the
 * expected bytes field by field. The last test only loads its lines and counts the actions that
 * were kept.
 */
#include "clientserver/Bit_Stream.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Game_Set.h"
#include "clientserver/CQuickObjectLookup.h"
#include "clientserver/Server_Spatial.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace effect_action_test {

namespace {

// A body standing somewhere (physical, with a place), or an object made
// from a blueprint that is no body, as a formation is.
class Effect_Object : public Server_Manifestation, public Server_Spatial {
 public:
  // Server_Persistent is a virtual base, so the most derived class has to construct it; the
  // initialisers that the other two bases have for it are not used here.
  Effect_Object(const int32_t id, const bool physical, const Vec3<float> &place)
      : Server_Persistent(id), Server_Manifestation(id, nullptr), Server_Spatial(id), physical(physical) {
    position = place;
  }
  // The physical interface is answered first and finally, so neither base can claim it for an
  // object that is no body; the part is then null and the result false. Other ids go to the
  // spatial base and, if that declines, to the manifestation.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_PHYSICAL_OBJECT_ID) {
      *part = physical ? this : nullptr;
      return physical;
    }
    return Server_Spatial::Query_Interface(interfaceId, part) || Server_Manifestation::Query_Interface(interfaceId, part);
  }

 private:
  bool physical;
};

// One queued packet with the id of the object it is meant for. Equality covers both fields, so
// comparing two vectors of these also checks the order of sending.
struct Message {
  int32_t target;
  std::vector<uint8_t> bytes;
  bool operator==(const Message &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable bytes when a comparison
// fails. The cast is needed because a uint8_t would be written as a character.
void PrintTo(const Message &message, std::ostream *out) {
  *out << "to " << message.target << ":" << std::hex;
  for (const uint8_t byte : message.bytes) {
    *out << " " << static_cast<int>(byte);
  }
}

class Message_Recorder : public Local_Message_Listener {
 public:
  void Message_Queued(const int32_t target, const Network_Packet &packet) override {
    // The packet is const and its length need not be a whole number of bytes, so its bits are
    // copied into a stream of our own, which can be padded before the bytes are read.
    Bit_Stream bits(packet.Stream().Byte_Length());
    bits.Append(packet.Stream());
    bits.Align_And_Pad();
    const uint8_t *const data = bits.Aligned_Data();
    // The bytes are copied into the vector because the local stream, and the data pointer with it,
    // is gone after this call.
    messages.push_back({target, std::vector<uint8_t>(data, data + bits.Byte_Length())});
  }
  std::vector<Message> messages;
};

// Objects: 100 the context, a body at (1, 2, 3); 101 and 102 bodies
// elsewhere; 103 made from a blueprint but no body; 104 of no blueprint.
constexpr const char *FINDERS = R"(OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Bodies"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 100
		FINDER_SPECIFIC_ID 102
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Two"
	FINDER_UNION
		FINDER_SPECIFIC_ID 102
		FINDER_SPECIFIC_ID 101
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Mixed"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 103
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 104
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 99
END_OBJECT_FINDER_DEFINITION
)";

class Special_Effect_Action_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    server.Set_Local_Message_Listener(&recorder);
  }
  // The recorder is destroyed before the server, being declared after it, so the server must let
  // go of it here. The objects go first, while the server, the lookup and the game set are still
  // there.
  void TearDown() override {
    objects.clear();
    CQuickObjectLookup::Instance().Clear();
    server.Set_Local_Message_Listener(nullptr);
    Game_Set_Test::TearDown();
  }

  // A game set declaring tags "T0" to "T<count - 1>", with a sequence "S"
  // of the lines, and the objects afresh.
  void Prepare(const int32_t tagCount, const std::string &lines) {
    // Clearing comes before the new objects are made: assigning over a map entry would build the
    // new object while the old one with the same id still lived.
    objects.clear();
    Game_Set::Unload();
    std::string text = "VERSION 3.1\n";
    for (int32_t tag = 0; tag < tagCount; ++tag) {
      text += "SPECIAL_EFFECT_TAG \"T" + std::to_string(tag) + "\"\n";
    }
    text += FINDERS;
    text += "ACTION_SEQUENCE \"S\"\n" + lines + "END_ACTION_SEQUENCE\n";
    // The same file name is rewritten for each call, which is why the previous game set is
    // unloaded above and not left to be reused.
    Write_Game_Set_File("Effects.gsf", text);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Effects.gsf"))) << Game_Set::Get_Load_Error();
    objects[100] = std::make_unique<Effect_Object>(100, true, Vec3<float>{1.0f, 2.0f, 3.0f});
    objects[101] = std::make_unique<Effect_Object>(101, true, Vec3<float>{5.0f, 0.0f, 5.0f});
    objects[102] = std::make_unique<Effect_Object>(102, true, Vec3<float>{7.0f, 0.0f, 7.0f});
    objects[103] = std::make_unique<Effect_Object>(103, false, Vec3<float>{});
    objects[104] = std::make_unique<Server_Side_Object>(104);
  }
  // The number of actions that survived reading; a dropped line is missing here although the load
  // itself succeeds.
  static size_t Kept() { return Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Get_Actions().Size(); }
  std::vector<Message> Run(const int32_t tagCount, const std::string &line) {
    Prepare(tagCount, "\tACTION " + line + "\n");
    // Anything queued while the game set and objects were being prepared is discarded, so the
    // result holds only what the execution sends.
    recorder.messages.clear();
    Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Execute(objects.at(100).get());
    return recorder.messages;
  }

  // The server is constructed with this world, so the world has to be declared first and thereby
  // outlive it.
  Recording_Server_World world;
  Server server{world};
  Message_Recorder recorder;
  std::map<int32_t, std::unique_ptr<Server_Side_Object>> objects;
};

// (value, width) fields as the bit stream packs them.
std::vector<uint8_t> Bits(std::vector<std::pair<uint32_t, uint32_t>> fields) { return Pack_Bits(fields); }
// A float travels as its raw 32 bits, so positions are compared exactly and without a tolerance.
std::pair<uint32_t, uint32_t> F(const float value) { return {Float_Bits(value), 32}; }

// The tag's range runs up to the number of tags, not to the last index. With four tags it is [0,
// 4] and takes three bits, although the last tag, 3, would fit in two. A field of the wrong width
// would shift all that follows it.
TEST_F(Special_Effect_Action_Test, EachActionSendsItsMessageWithTheTagAsWideAsTheDeclaredTags) {
  struct Case {
    int32_t tagCount;
    const char *line;
    std::vector<Message> messages;
  };
  // The context's place: LOCATION_OF FINDER_SELF, heading and pitch 0.
  const Case cases[] = {
      // One tag: [0, 1] takes one bit; three: two bits; four and five: three.
      {1, "DETACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_SELF", {{100, Bits({{221, 8}, {0, 1}})}}},
      {3, "DETACH_LOOPING_SPECIAL_EFFECT \"T2\" FINDER_SELF", {{100, Bits({{221, 8}, {2, 2}})}}},
      {4, "DETACH_LOOPING_SPECIAL_EFFECT \"T3\" FINDER_SELF", {{100, Bits({{221, 8}, {3, 3}})}}},
      {5, "DETACH_LOOPING_SPECIAL_EFFECT \"T4\" FINDER_SELF", {{100, Bits({{221, 8}, {4, 3}})}}},
      {5, "PLAY_SPECIAL_EFFECT \"T1\" FINDER_SELF LOCATION_OF FINDER_SELF",
       {{100, Bits({{25, 8}, {1, 3}, F(1.0f), F(2.0f), F(3.0f), F(0.0f), F(0.0f)})}}},
      {1, "ATTACH_SPECIAL_EFFECT \"T0\" FINDER_SELF FINDER_SPECIFIC_ID 101",
       {{100, Bits({{174, 8}, {0, 1}, {101, 32}})}}},
      {5, "PLAY_SPECIAL_EFFECT_BETWEEN \"T3\" FINDER_SELF LOCATION_OF FINDER_SELF LOCATION_OF FINDER_SPECIFIC_ID 101",
       {{100, Bits({{175, 8}, {3, 3}, F(1.0f), F(2.0f), F(3.0f), F(5.0f), F(0.0f), F(5.0f)})}}},
      {3, "ATTACH_LOOPING_SPECIAL_EFFECT \"T1\" FINDER_SELF LOCATION_OF FINDER_SELF",
       {{100, Bits({{220, 8}, {1, 2}, F(1.0f), F(2.0f), F(3.0f)})}}},
  };
  // The fields need not end on a byte boundary. PLAY_SPECIAL_EFFECT with five tags takes 8 + 3 + 5
  // * 32 = 171 bits, which makes 22 bytes with five bits of padding.
  for (const Case &c : cases) {
    EXPECT_EQ(Run(c.tagCount, c.line), c.messages) << c.line;
  }
}

// First found means first in the order of the union, not the lowest id: "Bodies" yields 101, 100,
// 102, so 101 gets the one-shot effect, and "Two" yields 102 before 101.
TEST_F(Special_Effect_Action_Test, OneShotEffectsGoToTheFirstFoundAndAttachedOnesToTheFirstHolderPerTarget) {
  const std::vector<uint8_t> play = Bits({{25, 8}, {0, 1}, F(1.0f), F(2.0f), F(3.0f), F(0.0f), F(0.0f)});
  EXPECT_EQ(Run(1, "PLAY_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Bodies\" LOCATION_OF FINDER_SELF"),
            (std::vector<Message>{{101, play}}));
  const std::vector<uint8_t> between =
      Bits({{175, 8}, {0, 1}, F(1.0f), F(2.0f), F(3.0f), F(1.0f), F(2.0f), F(3.0f)});
  EXPECT_EQ(Run(1, "PLAY_SPECIAL_EFFECT_BETWEEN \"T0\" FINDER_RESULTS \"Two\" LOCATION_OF FINDER_SELF LOCATION_OF "
                   "FINDER_SELF"),
            (std::vector<Message>{{102, between}}));
  // The first finder names the holder and only its first result, 102, counts; the second gives one
  // message per target. 102 is among the targets too and is not left out, so it is told to attach
  // the effect to itself.
  EXPECT_EQ(Run(1, "ATTACH_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Two\" FINDER_RESULTS \"Bodies\""),
            (std::vector<Message>{{102, Bits({{174, 8}, {0, 1}, {101, 32}})},
                                  {102, Bits({{174, 8}, {0, 1}, {100, 32}})},
                                  {102, Bits({{174, 8}, {0, 1}, {102, 32}})}}));
}

// The place is worked out once from the context: 101 and 102 stand elsewhere, yet both receive (1,
// 2, 3). Unlike the one-shot effects, these go to every body found, in finder order.
TEST_F(Special_Effect_Action_Test, LoopingEffectsTakeTheContextsPlaceForEachBodyFound) {
  const std::vector<uint8_t> attach = Bits({{220, 8}, {0, 1}, F(1.0f), F(2.0f), F(3.0f)});
  EXPECT_EQ(Run(1, "ATTACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Bodies\" LOCATION_OF FINDER_SELF"),
            (std::vector<Message>{{101, attach}, {100, attach}, {102, attach}}));
  // What is no body has no replica that runs looping effects.
  EXPECT_EQ(Run(1, "ATTACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Mixed\" LOCATION_OF FINDER_SELF"),
            (std::vector<Message>{{101, attach}}));
  EXPECT_EQ(Run(1, "DETACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Mixed\""),
            (std::vector<Message>{{101, Bits({{221, 8}, {0, 1}})}}));
}

// The lines are complete and differ from working ones only in whom they find. "Nobody" looks for
// id 99, which no object has, so it serves both as an empty receiver and as a missing place.
// Object 104 exists but has no blueprint, which rules it out as a receiver.
TEST_F(Special_Effect_Action_Test, NothingFoundNoPlaceOrAReceiverOfNoBlueprintSendsNothing) {
  const char *const lines[] = {
      "PLAY_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Nobody\" LOCATION_OF FINDER_SELF",
      "PLAY_SPECIAL_EFFECT \"T0\" FINDER_SELF LOCATION_OF FINDER_RESULTS \"Nobody\"",
      "PLAY_SPECIAL_EFFECT \"T0\" FINDER_SPECIFIC_ID 104 LOCATION_OF FINDER_SELF",
      "PLAY_SPECIAL_EFFECT_BETWEEN \"T0\" FINDER_SELF LOCATION_OF FINDER_SELF LOCATION_OF FINDER_RESULTS \"Nobody\"",
      "ATTACH_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Nobody\" FINDER_SELF",
      "ATTACH_SPECIAL_EFFECT \"T0\" FINDER_SELF FINDER_RESULTS \"Nobody\"",
      "ATTACH_SPECIAL_EFFECT \"T0\" FINDER_SPECIFIC_ID 104 FINDER_SELF",
      "ATTACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_SELF LOCATION_OF FINDER_RESULTS \"Nobody\"",
      "DETACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_RESULTS \"Nobody\"",
  };
  for (const char *const line : lines) {
    EXPECT_TRUE(Run(1, line).empty()) << line;
  }
}

// Tags are matched with their case and must be quoted and declared, unlike the command and clip
// names that are found in any case.
TEST_F(Special_Effect_Action_Test, ATagOfAnotherCaseOrAMissingArgumentDropsTheLine) {
  const char *const lines[] = {
      "PLAY_SPECIAL_EFFECT \"t0\" FINDER_SELF LOCATION_OF FINDER_SELF",
      "PLAY_SPECIAL_EFFECT \"T0\" NOT_A_FINDER LOCATION_OF FINDER_SELF",
      "PLAY_SPECIAL_EFFECT \"T0\" FINDER_SELF",
      "PLAY_SPECIAL_EFFECT_BETWEEN \"T0\" FINDER_SELF LOCATION_OF FINDER_SELF",
      "ATTACH_SPECIAL_EFFECT \"T0\" FINDER_SELF",
      "ATTACH_LOOPING_SPECIAL_EFFECT \"Undeclared\" FINDER_SELF LOCATION_OF FINDER_SELF",
      "ATTACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_SELF",
      "DETACH_LOOPING_SPECIAL_EFFECT T0 FINDER_SELF",
  };
  for (const char *const line : lines) {
    // The good second line shows where reading resumes after the bad one. A count of 2 would mean
    // that the bad line was accepted, and 0 that it took the good line down with it.
    Prepare(1, std::string("\tACTION ") + line + "\n\tACTION DETACH_LOOPING_SPECIAL_EFFECT \"T0\" FINDER_SELF\n");
    EXPECT_EQ(Kept(), 1u) << line;
  }
}

}  // namespace

}  // namespace effect_action_test
