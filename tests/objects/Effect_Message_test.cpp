/*
 * Checks how client replicas answer special-effect messages, and how looping effects survive a
 * save and load of the client. The helpers write a message body into a packet and hand it straight
 * to the replica's Handle_Message, so no server or connection takes part. What reaches the
 * presentation comes back through a listener into the heard list, while effects still running are
 * counted on the replica itself. SetUp must load the game set before it builds replicas or looks
 * up tags, because blueprints and tag numbers both come from it.
 */
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Object_Message_Type.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Client_Presentation.h"
#include "objects/Client_Prop.h"
#include "core/File_in_memory.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace effect_message_test {

namespace {

// The lamp maps Smoke to a model of its own ("Lit"); Sparks, and Smoke on
// a post, come from the game set's mapping. Fire is mapped by nothing.
constexpr const char *EFFECTS = R"(VERSION 3.1
NAME "Effects"
SPECIAL_EFFECT_TAG "Smoke"
SPECIAL_EFFECT_TAG "Sparks"
SPECIAL_EFFECT_TAG "Fire"
GLOBAL_SPECIAL_EFFECT_MAPPING "Smoke" "Die Smoke.Anim3"
GLOBAL_SPECIAL_EFFECT_MAPPING "Sparks" "Sparks.Anim3"
PROP "Lamp" "Lamp\"
	MAP_SPECIAL_EFFECT_TAG "Smoke" "Lit\Smoke.Anim3"
END_PROP
PROP "Post" "Post\"
END_PROP
)";

// One call of the listener. The defaulted equality compares models by address, so a test checks
// that the very resource held by models was chosen.
struct Heard {
  int32_t object;
  uint8_t type;
  int32_t tag;
  const Animation_resource *model;
  bool operator==(const Heard &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure output. The cast
// matters because a uint8_t would be streamed as a character.
void PrintTo(const Heard &heard, std::ostream *out) {
  *out << heard.object << " " << static_cast<int>(heard.type) << " tag " << heard.tag << " model " << heard.model;
}

// Replicas of a lamp (5) and a post (6) with the program's presentation,
// whose listener notes what it hears.
class Effect_Message_Test : public ::testing::Test {
 protected:
  // The game set text must be on disk before it is loaded, and the model services are set before
  // loading so that its models are those held by the fixture, which the tests compare by address.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Effects.gsf", EFFECTS);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Effects.gsf")) << Game_Set::Get_Load_Error();
    Manifestor_Services::Install(&manifestors);
    client = std::make_unique<Client>(world);
    lamp = std::make_unique<Client_Prop>(5, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
    post = std::make_unique<Client_Prop>(6, Prop_Blueprint::Registry.Find_By_Name("Post"));
    presentation.Listen_To_Effects([this](Client_Side_Object &object, const uint8_t type, const int32_t tag,
                                          const Animation_resource *model) {
      // Stores the object's id, not a reference, so the records stay valid after a test resets its
      // replicas.
      heard.push_back({object.Network_Id(), type, tag, model});
    });
  }
  // GoogleTest runs this even when an assertion in SetUp failed, so the pointers may still be
  // null; resetting them is then harmless. Replicas go before the game set that supplied their
  // blueprints.
  void TearDown() override {
    lamp.reset();
    post.reset();
    client.reset();
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  static int32_t Tag(const char *name) { return Game_Set::Special_Effect_Tags.Find(name, true); }
  static bool Play(Client_Side_Object &object, const int32_t tag) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Ranged(tag, 0, Game_Set::Special_Effect_Tags.Count());
    // Five floats follow the tag here, whereas an attach message carries three and a detach
    // message none.
    for (const float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f}) {
      packet.Write_Float(value);
    }
    return object.Handle_Message(MESSAGE_SPECIAL_EFFECT_AT, packet);
  }
  // Each attach uses the same point, so effects of one tag started here can be told apart by count
  // alone; Attach takes the point from the caller.
  static bool Loop(Client_Side_Object &object, const uint8_t type, const int32_t tag) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Ranged(tag, 0, Game_Set::Special_Effect_Tags.Count());
    if (type == Client_Physical_Object::MESSAGE_ATTACH_EFFECT) {
      for (const float value : {1.0f, 2.0f, 3.0f}) {
        packet.Write_Float(value);
      }
    }
    return object.Handle_Message(type, packet);
  }

  // The client's saved state.
  std::string Saved() const {
    // The added reference keeps the file alive once the writer is gone, so its bytes can still be
    // read; Release gives it up. The inner block ends the writer's life before that reading
    // starts.
    auto *const file = new File_in_memory(L"state", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Client::State_Keywords());
      client->Save_State(writer);
    }
    std::string text(file->Bytes().begin(), file->Bytes().end());
    file->Release();
    return text;
  }
  void Load(const std::string &text) {
    // Uses the same keyword table as Saved, so that text written by one can be read by the other.
    Text_File_Parser parser(new File_in_memory(L"state", {text.begin(), text.end()}), &Client::State_Keywords());
    client->Load_State(parser);
  }
  static bool Attach(Client_Side_Object &object, const int32_t tag, const Vec3<float> &point) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Ranged(tag, 0, Game_Set::Special_Effect_Tags.Count());
    packet.Write_Float(point.x);
    packet.Write_Float(point.y);
    packet.Write_Float(point.z);
    return object.Handle_Message(Client_Physical_Object::MESSAGE_ATTACH_EFFECT, packet);
  }

  Temp_Directory root;
  Memory_Models models;
  Game_Set_Manifestor_Services manifestors;
  Client_Presentation presentation;
  Recording_Client_World world;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Prop> lamp;
  std::unique_ptr<Client_Prop> post;
  std::vector<Heard> heard;
};

TEST_F(Effect_Message_Test, ATagShowsTheBlueprintsOwnEffectElseTheGameSetsAndNothingUnmapped) {
  EXPECT_TRUE(Play(*lamp, Tag("Smoke")));
  EXPECT_TRUE(Play(*lamp, Tag("Sparks")));
  EXPECT_TRUE(Play(*post, Tag("Smoke")));
  // The unmapped tag is still answered with true; the absence of a fourth record in heard is what
  // shows that nothing was played.
  EXPECT_TRUE(Play(*post, Tag("Fire")));
  EXPECT_EQ(heard, (std::vector<Heard>{{5, MESSAGE_SPECIAL_EFFECT_AT, Tag("Smoke"), &models.lit},
                                       {5, MESSAGE_SPECIAL_EFFECT_AT, Tag("Sparks"), &models.standing},
                                       {6, MESSAGE_SPECIAL_EFFECT_AT, Tag("Smoke"), &models.die}}));
}

TEST_F(Effect_Message_Test, StoppingALoopingEffectStopsOnlyOneOfItsTag) {
  constexpr uint8_t ATTACH = Client_Physical_Object::MESSAGE_ATTACH_EFFECT;
  constexpr uint8_t DETACH = Client_Physical_Object::MESSAGE_DETACH_EFFECT;
  EXPECT_TRUE(Loop(*lamp, ATTACH, Tag("Smoke")));
  EXPECT_TRUE(Loop(*lamp, ATTACH, Tag("Sparks")));
  EXPECT_TRUE(Loop(*lamp, ATTACH, Tag("Smoke")));
  EXPECT_TRUE(Loop(*post, ATTACH, Tag("Smoke")));
  // Drops the records of the four attaches, leaving the final comparison to see what the detaches
  // cause.
  heard.clear();
  EXPECT_TRUE(Loop(*lamp, DETACH, Tag("Smoke")));
  // The lamp had two Smoke effects and one Sparks; a single detach takes Smoke from 2 to 1 and
  // leaves Sparks alone.
  EXPECT_EQ(lamp->Schematic_Count(Tag("Smoke")), 1u);
  EXPECT_EQ(lamp->Schematic_Count(Tag("Sparks")), 1u);
  EXPECT_EQ(post->Schematic_Count(Tag("Smoke")), 1u) << "another body's effect of the tag";
  // Nothing of the tag runs: nothing stops and nothing is told.
  EXPECT_TRUE(Loop(*lamp, DETACH, Tag("Fire")));
  // A stop is told with a null model.
  EXPECT_EQ(heard, (std::vector<Heard>{{5, DETACH, Tag("Smoke"), nullptr}}));
}

TEST_F(Effect_Message_Test, LoopingEffectsAreSavedWithTheClientAndStartedAgainWhenItLoads) {
  EXPECT_TRUE(Attach(*lamp, Tag("Smoke"), {1.0f, 2.0f, 3.0f}));
  EXPECT_TRUE(Attach(*lamp, Tag("Sparks"), {7.0f, 8.0f, 9.0f}));
  EXPECT_TRUE(Attach(*lamp, Tag("Smoke"), {4.0f, 5.0f, 6.0f}));
  EXPECT_TRUE(Attach(*post, Tag("Smoke"), {0.0f, 0.0f, 1.0f}));
  const std::string saved = Saved();
  // Effects are grouped by object and tag, not by time: the lamp's two Smoke points share one line
  // with count 2 and six numbers, although Sparks was attached between them. A search is used so
  // that other state in the text does not matter.
  EXPECT_NE(saved.find("ATTACHED_LOOPING_SPECIAL_EFFECTS 5 \"Smoke\" 2 1. 2. 3. 4. 5. 6. \n"
                       "ATTACHED_LOOPING_SPECIAL_EFFECTS 5 \"Sparks\" 1 7. 8. 9. \n"
                       "ATTACHED_LOOPING_SPECIAL_EFFECTS 6 \"Smoke\" 1 0. 0. 1. \n"),
            std::string::npos)
      << saved;

  // The bodies as a loaded game finds them: nothing running yet.
  lamp.reset();
  post.reset();
  // The old replicas are destroyed first; a plain assignment would construct the new prop 5 while
  // the old one still existed.
  lamp = std::make_unique<Client_Prop>(5, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  post = std::make_unique<Client_Prop>(6, Prop_Blueprint::Registry.Find_By_Name("Post"));
  // A name the game set lacks, an object of no body or none at all, and a
  // count beyond the line skip only their own line.
  Load("ATTACHED_LOOPING_SPECIAL_EFFECTS 5 \"Steam\" 1 0 0 0\n"
       "ATTACHED_LOOPING_SPECIAL_EFFECTS 77 \"Smoke\" 1 0 0 0\n"
       "ATTACHED_LOOPING_SPECIAL_EFFECTS 6 \"Sparks\" 3 0 0 0\n" +
       saved);
  EXPECT_EQ(lamp->Schematic_Count(Tag("Smoke")), 2u);
  EXPECT_EQ(lamp->Schematic_Count(Tag("Sparks")), 1u);
  EXPECT_EQ(post->Schematic_Count(Tag("Smoke")), 1u);
  // The line for object 6 claims three Sparks but has numbers for one point, and one effect is
  // what the post ends up with.
  EXPECT_EQ(post->Schematic_Count(Tag("Sparks")), 1u);
  // The points come back in the order they were attached.
  EXPECT_EQ(Client_Physical_Object::Looping_Effect_Points()[5][Tag("Smoke")],
            (std::vector<Vec3<float>>{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}));
}

}  // namespace

}  // namespace effect_message_test
