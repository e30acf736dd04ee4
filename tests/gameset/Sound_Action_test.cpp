/*
 * Runs sound and music actions from a loaded game set and compares the exact bits of the messages
 * they queue on a server. Each run writes a game set holding one action sequence, builds a fixed
 * cast of objects, executes the sequence from one of them and returns what the recorder heard. The
 * cast mixes bodies, a manifestation without a body, an object without a blueprint and a player,
 * because the actions treat these differently as sources and as receivers. The last test looks
 * only at which action lines survive loading.
 */
#include "clientserver/Bit_Stream.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Sound_Action_Blueprints.h"
#include "clientserver/CQuickObjectLookup.h"
#include "clientserver/Server_Spatial.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sound_action_test {

namespace {

// A body made from a blueprint, or a manifestation that is no body.
class Sounding_Object : public Server_Manifestation, public Server_Spatial {
 public:
  // Server_Persistent is a virtual base, so this most derived class has to construct it itself;
  // the calls to it made by the other two bases are ignored.
  Sounding_Object(const int32_t id, Manifestor_Blueprint *blueprint, const bool physical, const Vec3<float> &place)
      : Server_Persistent(id), Server_Manifestation(id, blueprint), Server_Spatial(id), physical(physical) {
    position = place;
  }
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    // The flag is consulted before the bases, so it alone decides whether the object counts as a
    // body. Other interfaces are asked of the spatial part first and of the manifestation only if
    // that declines.
    if (interfaceId == SERVER_PHYSICAL_OBJECT_ID) {
      *part = physical ? this : nullptr;
      return physical;
    }
    return Server_Spatial::Query_Interface(interfaceId, part) || Server_Manifestation::Query_Interface(interfaceId, part);
  }

 private:
  bool physical;
};

struct Message {
  int32_t target;
  std::vector<uint8_t> bytes;
  // Equality covers target and bytes, so comparing two vectors of messages also checks their
  // number and order.
  bool operator==(const Message &) const = default;
};

class Message_Recorder : public Local_Message_Listener {
 public:
  void Message_Queued(const int32_t target, const Network_Packet &packet) override {
    // The packet is copied into a stream of its own, which is then padded to a whole byte. The
    // original stays unchanged, and the bytes can be compared with those from Pack_Bits.
    Bit_Stream bits(packet.Stream().Byte_Length());
    bits.Append(packet.Stream());
    bits.Align_And_Pad();
    const uint8_t *const data = bits.Aligned_Data();
    messages.push_back({target, std::vector<uint8_t>(data, data + bits.Byte_Length())});
  }
  std::vector<Message> messages;
};

// 100 the context, a body at (1, 2, 3); 101 and 102 bodies; 103 made from a
// blueprint but no body; 104 of no blueprint; 105 a player.
constexpr const char *FINDERS = R"(PLAYER "Crowd"
END_PLAYER
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Three"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 102
		FINDER_SPECIFIC_ID 100
		FINDER_SPECIFIC_ID 101
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Two"
	FINDER_UNION
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 105
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Mixed"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 104
		FINDER_SPECIFIC_ID 103
		FINDER_SPECIFIC_ID 105
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 99
END_OBJECT_FINDER_DEFINITION
)";

// Seven sound tags are there before any declaration.
constexpr int32_t PRESET_SOUND_TAGS = 7;

class Sound_Action_Test : public Game_Set_Test {
 protected:
  // The listener and the services are installed once for each test, while the game set and the
  // objects are made anew by every Prepare.
  void SetUp() override {
    Game_Set_Test::SetUp();
    server.Set_Local_Message_Listener(&recorder);
    Manifestor_Services::Install(&manifestors);
  }
  void TearDown() override {
    // The objects go first, while the blueprint they were made from is still loaded. The listener
    // is then taken off the server because recorder is declared after server and so is destroyed
    // before it.
    objects.clear();
    CQuickObjectLookup::Instance().Clear();
    server.Set_Local_Message_Listener(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set_Test::TearDown();
  }

  // A game set of that many sound tags in all ("S7" onwards after the
  // presets), music tags "M0" and "M1", and a sequence "S" of the lines.
  void Prepare(const int32_t soundTagCount, const std::string &lines) {
    // The objects hold a pointer to the "Crowd" blueprint of the loaded set, so they must be
    // destroyed before Unload. The pointer is looked up again after the new load.
    objects.clear();
    Game_Set::Unload();
    std::string text = "VERSION 3.1\nMUSIC_TAG \"M0\"\nMUSIC_TAG \"M1\"\n";
    // The number in each added name is the tag's index: a total of 37 adds "S7" to "S36". A total
    // of 7 adds nothing and leaves the presets alone.
    for (int32_t tag = PRESET_SOUND_TAGS; tag < soundTagCount; ++tag) {
      text += "SOUND_TAG \"S" + std::to_string(tag) + "\"\n";
    }
    text += FINDERS;
    text += "ACTION_SEQUENCE \"S\"\n" + lines + "END_ACTION_SEQUENCE\n";
    Write_Game_Set_File("Sounds.gsf", text);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Sounds.gsf"))) << Game_Set::Get_Load_Error();
    crowd = Player_Blueprint::Registry.Find_By_Name("Crowd");
    objects[100] = std::make_unique<Sounding_Object>(100, crowd, true, Vec3<float>{1.0f, 2.0f, 3.0f});
    objects[101] = std::make_unique<Sounding_Object>(101, crowd, true, Vec3<float>{5.0f, 0.0f, 5.0f});
    objects[102] = std::make_unique<Sounding_Object>(102, crowd, true, Vec3<float>{7.0f, 0.0f, 7.0f});
    objects[103] = std::make_unique<Sounding_Object>(103, crowd, false, Vec3<float>{});
    objects[104] = std::make_unique<Server_Side_Object>(104);
    objects[105] = std::make_unique<Test_Player>(105);
  }
  // Counts the actions left in sequence "S" after loading; a line that was dropped is not among
  // them.
  static size_t Kept() { return Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Get_Actions().Size(); }
  std::vector<Message> Run(const int32_t soundTagCount, const std::string &line, const int32_t context = 100) {
    Prepare(soundTagCount, "\tACTION " + line + "\n");
    // Cleared after Prepare, so that the result holds only what the action itself sends.
    recorder.messages.clear();
    Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Execute(objects.at(context).get());
    return recorder.messages;
  }

  Recording_Server_World world;
  Server server{world};
  Message_Recorder recorder;
  Game_Set_Manifestor_Services manifestors;
  Player_Blueprint *crowd = nullptr;
  std::map<int32_t, std::unique_ptr<Server_Side_Object>> objects;
};

// Each pair is a value and its width in bits, in the order they are written to the stream.
std::vector<uint8_t> Bits(std::vector<std::pair<uint32_t, uint32_t>> fields) { return Pack_Bits(fields); }
// A float travels as its raw 32-bit pattern, not as a rounded number.
std::pair<uint32_t, uint32_t> F(const float value) { return {Float_Bits(value), 32}; }

TEST_F(Sound_Action_Test, TheSoundTagIsAsWideAsTheDeclaredTagCount) {
  struct Case {
    int32_t tagCount;
    uint32_t width;
  };
  // [0, n] in the bit length of n: 37 and 63 take 6 bits, 64 takes 7.
  const Case cases[] = {{7, 3}, {37, 6}, {63, 6}, {64, 7}};
  // For 37 tags the last is "S36", sent as 36 in 6 bits between the 8-bit message number and the
  // 32-bit source id. With only the presets the last is "On Creation", index 6 in 3 bits. The last
  // tag is used because it has the highest index that must fit.
  for (const Case &c : cases) {
    const uint32_t last = static_cast<uint32_t>(c.tagCount - 1);
    const std::string tag = c.tagCount > PRESET_SOUND_TAGS ? "S" + std::to_string(last) : "On Creation";
    EXPECT_EQ(Run(c.tagCount, "PLAY_SOUND \"" + tag + "\" FINDER_SELF FINDER_SELF"),
              (std::vector<Message>{{100, Bits({{82, 8}, {last, c.width}, {100, 32}})}}))
        << c.tagCount;
    EXPECT_EQ(Run(c.tagCount, "PLAY_LOOPED_SOUND \"" + tag + "\" FINDER_SELF FINDER_SELF"),
              (std::vector<Message>{{100, Bits({{93, 8}, {last, c.width}, {100, 32}})}}))
        << c.tagCount;
  }
}

TEST_F(Sound_Action_Test, TheFirstSourceFoundPlaysForEachListenerOnce) {
  const uint32_t selected = 1;
  // "Three" lists 102 first, so 102 is the source although 100 and 101 have lower ids. The
  // listeners are 101 and 105 from "Two", and each gets one message naming that source.
  EXPECT_EQ(Run(7, "PLAY_SOUND \"Selected\" FINDER_RESULTS \"Three\" FINDER_RESULTS \"Two\""),
            (std::vector<Message>{{101, Bits({{82, 8}, {selected, 3}, {102, 32}})},
                                  {105, Bits({{82, 8}, {selected, 3}, {102, 32}})}}));
  // A manifestation that is no body is a source; what has no blueprint is
  // none, even when a later object found would be.
  EXPECT_EQ(Run(7, "PLAY_LOOPED_SOUND \"Selected\" FINDER_SPECIFIC_ID 103 FINDER_SELF"),
            (std::vector<Message>{{100, Bits({{93, 8}, {selected, 3}, {103, 32}})}}));
  // "Mixed" begins with 104, which has no blueprint, and the search for a source does not go on to
  // 103.
  EXPECT_TRUE(Run(7, "PLAY_SOUND \"Selected\" FINDER_RESULTS \"Mixed\" FINDER_SELF").empty());
  EXPECT_TRUE(Run(7, "PLAY_LOOPED_SOUND \"Selected\" FINDER_RESULTS \"Nobody\" FINDER_SELF").empty());
  EXPECT_TRUE(Run(7, "PLAY_SOUND \"Selected\" FINDER_SELF FINDER_RESULTS \"Nobody\"").empty());
}

TEST_F(Sound_Action_Test, ASoundAtAPlaceGoesToPlayersFromABodyOnly) {
  // Run loads a new game set and so replaces crowd; the expected bits need its id and can only be
  // built afterwards. The place sent is that of the context, object 100 at (1, 2, 3), and of the
  // three objects in "Mixed" only player 105 receives it.
  Run(7, "PLAY_SOUND_AT_POSITION \"On_Click\" FINDER_RESULTS \"Mixed\"");
  const std::vector<uint8_t> expected =
      Bits({{202, 8}, {0, 3}, {static_cast<uint32_t>(crowd->Get_Id()), 32}, F(1.0f), F(2.0f), F(3.0f)});
  EXPECT_EQ(recorder.messages, (std::vector<Message>{{105, expected}}));
  // Other replicas than the player's cannot read the message. From a
  // player, or from a manifestation that is no body, nothing is sent.
  EXPECT_TRUE(Run(7, "PLAY_SOUND_AT_POSITION \"On_Click\" FINDER_RESULTS \"Mixed\"", 105).empty());
  EXPECT_TRUE(Run(7, "PLAY_SOUND_AT_POSITION \"On_Click\" FINDER_RESULTS \"Mixed\"", 103).empty());
}

TEST_F(Sound_Action_Test, StopsGoToEveryObjectFoundAndMusicOnlyToManifestations) {
  const std::vector<uint8_t> stopSound = Bits({{186, 8}});
  // The messages come in the order of the union, 104, 103, 105, not in the order of the ids.
  EXPECT_EQ(Run(7, "STOP_SOUND FINDER_RESULTS \"Mixed\""),
            (std::vector<Message>{{104, stopSound}, {103, stopSound}, {105, stopSound}}));
  EXPECT_EQ(Run(7, "STOP_MUSIC FINDER_RESULTS \"Mixed\"").size(), 3u);
  EXPECT_EQ(Run(7, "FADE_STOP_MUSIC FINDER_RESULTS \"Two\""),
            (std::vector<Message>{{101, Bits({{188, 8}})}, {105, Bits({{188, 8}})}}));
  // Two music tags: [0, 2] in two bits.
  EXPECT_EQ(Run(7, "PLAY_MUSIC \"M1\" FINDER_RESULTS \"Mixed\""),
            (std::vector<Message>{{103, Bits({{150, 8}, {1, 2}})}}));
  EXPECT_EQ(Run(7, "FORCE_PLAY_MUSIC \"M0\" FINDER_RESULTS \"Three\""),
            (std::vector<Message>{{102, Bits({{197, 8}, {0, 2}})},
                                  {100, Bits({{197, 8}, {0, 2}})},
                                  {101, Bits({{197, 8}, {0, 2}})}}));
  EXPECT_TRUE(Run(7, "STOP_MUSIC FINDER_RESULTS \"Nobody\"").empty());
}

TEST_F(Sound_Action_Test, AnUndeclaredTagOrAMissingFinderDropsTheLine) {
  // The lines fail in different ways: a tag in the wrong case, a tag of the other kind, a name
  // never declared, a finder left out or a word that is no finder. Tag names are matched with
  // their case, so "selected" and "m0" count as undeclared.
  const char *const lines[] = {
      "PLAY_SOUND \"selected\" FINDER_SELF FINDER_SELF",
      "PLAY_SOUND \"Selected\" FINDER_SELF",
      "PLAY_SOUND \"Selected\" NOT_A_FINDER FINDER_SELF",
      "PLAY_LOOPED_SOUND \"Undeclared\" FINDER_SELF FINDER_SELF",
      "PLAY_LOOPED_SOUND \"Selected\" FINDER_SELF NOT_A_FINDER",
      "PLAY_SOUND_AT_POSITION \"Selected\"",
      "PLAY_SOUND_AT_POSITION \"M0\" FINDER_SELF",
      "STOP_SOUND",
      "STOP_MUSIC NOT_A_FINDER",
      "FADE_STOP_MUSIC",
      "PLAY_MUSIC \"m0\" FINDER_SELF",
      "PLAY_MUSIC \"M0\"",
      "FORCE_PLAY_MUSIC \"Selected\" FINDER_SELF",
  };
  for (const char *const line : lines) {
    // A good STOP_SOUND follows each bad line. A count of one therefore shows both that the bad
    // line was dropped and that reading went on correctly after it.
    Prepare(7, std::string("\tACTION ") + line + "\n\tACTION STOP_SOUND FINDER_SELF\n");
    EXPECT_EQ(Kept(), 1u) << line;
  }
}

}  // namespace

}  // namespace sound_action_test
