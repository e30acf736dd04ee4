/*
 * Checks the messages between the server's objects and the clients, in both directions: the
 * creation state and association messages going out, and the requests coming in. A request passes
 * through Receive_Client_Message, whose result says whether the message could be read to its end,
 * not whether it was carried out; that shows in the object's state and in the broadcasts. What a
 * sender may do depends on who owns the object and on the shared Server_Request_Policy. Terminated
 * objects stay known to the server until Process_Destructions removes them.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "objects/Server_Character.h"
#include "objects/Server_Prop.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace server_object_messages_test {

namespace {

// Records the events of each delivery in order and does nothing else with them.
class Event_Object : public Server_Persistent {
 public:
  explicit Event_Object(const int32_t networkId) : Server_Persistent(networkId) {}
  void Run_Reactions(Package_Receipt &receipt) override {
    for (const int32_t event : receipt.Get_Package().Events()) {
      events.push_back(event);
    }
  }
  std::vector<int32_t> events;
};

TEST_F(Object_Test, TheCreationStateCarriesTheDisableCountAndTheAssociationsTheClientsMaySee) {
  Event_Object disabled(4);
  Event_Object seven(7);
  Event_Object nine(9);
  disabled.Disable();
  disabled.Disable();
  disabled.Disable();
  // Guards is a category for the server alone, so this association must be missing from the
  // written state.
  disabled.Add_Associate(Category("Guards"), &seven);
  // Nine is added before seven, yet the state lists 7 and then 9.
  disabled.Add_Associate(Category("Workers"), &nine);
  disabled.Add_Associate(Category("Workers"), &seven);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  disabled.Write_Creation_State(packet);
  // Set bit and count 3; one association: "Workers" (index 1 of 2, in two
  // bits), two members, ids in order.
  EXPECT_EQ(Written_Bytes(packet),
            Pack_Bits({{1, 1}, {3, 32}, {1, 32}, {1, 2}, {2, 32}, {7, 32}, {9, 32}}));

  Event_Object enabled(5);
  enabled.Add_Associate(Category("Guards"), &nine);
  Network_Packet plain(Network_Packet::MESSAGE_CAPACITY);
  enabled.Write_Creation_State(plain);
  // An enabled object writes a zero bit with no disable count after it. The hidden Guards
  // association is not counted either, so the number of associations is 0.
  EXPECT_EQ(Written_Bytes(plain), Pack_Bits({{0, 1}, {0, 32}}));
}

// Six actions give four messages: the two on Guards are silent. Registering the same member again
// is still announced, and so is clearing Workers after its last member has gone.
TEST_F(Object_Test, AssociationActionsTellTheReplicaUnlessTheCategoryIsServerOnly) {
  const int32_t workers = Category("Workers");
  const int32_t guards = Category("Guards");
  Event_Object holder(3);
  Event_Object member(8);
  holder.Register_Associate(workers, &member);
  holder.Register_Associate(workers, &member);
  holder.Register_Associate(guards, &member);
  holder.Deregister_Associate(workers, &member);
  holder.Clear_Associates_And_Tell(guards);
  holder.Clear_Associates_And_Tell(workers);
  const std::vector<Sent_Object_Message> sent = Broadcasts();
  ASSERT_EQ(Codes(sent), (std::vector<uint8_t>{32, 32, 33, 34}));
  EXPECT_EQ(sent[0].values, (std::vector<int32_t>{workers, 8}));
  EXPECT_EQ(sent[2].values, (std::vector<int32_t>{workers, 8}));
  EXPECT_EQ(sent[3].values, std::vector<int32_t>{workers});
  EXPECT_EQ(sent[0].target, 3);
  // The category was cleared on the server even though no client was told.
  EXPECT_EQ(holder.Find_Associates(guards), nullptr);
}

// Who sends a request, and under which settings.
enum Sender_Kind { OWNER, HOST_OWNER, STRANGER, NOBODY };

// One request with its sender and settings, and what has to come of it. The words follow the code
// byte as 32-bit values, and the check is given the object and the messages broadcast by then.
struct Request_Case {
  const char *name;
  uint8_t code;
  std::vector<int32_t> words;
  Sender_Kind sender;
  bool developerSetting;
  bool readWhole;  // the frame goes on after it
  std::function<void(Object_Test &, Event_Object &, const std::vector<Sent_Object_Message> &)> check;
};

class Request_Test : public Object_Test {
 protected:
  // Sets up new objects and both policy fields for each case, so that no case depends on the one
  // before it. The target belongs to the owner throughout; what differs is who sends the request
  // and whether the owner is also the host's player.
  void Run(const Request_Case &c) {
    SCOPED_TRACE(c.name);
    Test_Player owner(30);
    Event_Object stranger(31);
    // Gives the id 12 of the association requests an object to find; 999 belongs to none.
    Event_Object member(12);
    Event_Object target(10);
    target.Set_Owner(&owner);
    Server_Request_Policy::Current().developerRequests = c.developerSetting;
    Server_Request_Policy::Current().hostPlayer = c.sender == HOST_OWNER ? &owner : nullptr;
    Server_Side_Object *const sender =
        c.sender == STRANGER ? &stranger : c.sender == NOBODY ? nullptr : static_cast<Server_Side_Object *>(&owner);
    auto written = Request(c.code, {});
    for (const int32_t word : c.words) {
      written->Write_Bytes(&word, 4);
    }
    Network_Packet packet = Received(*written);
    const bool read = target.Receive_Client_Message(packet, sender);
    EXPECT_EQ(read, c.readWhole);
    if (c.readWhole) {
      // Holds for refused requests too: one of a valid form has to be consumed, or the messages
      // after it in a frame could not be read.
      EXPECT_EQ(packet.Stream().Unread_Bit_Count() / 8, 0u);
    }
    c.check(*this, target, Broadcasts());
    target.Clear_Associates(Category("Workers"));
  }
};

TEST_F(Request_Test, RequestsFromTheOwnerAreCarriedOutAndOthersAreReadPastAndRefused) {
  const int32_t workers = Category("Workers");
  const auto nothing = [](Object_Test &, Event_Object &target, const std::vector<Sent_Object_Message> &sent) {
    EXPECT_FALSE(target.Is_Terminated());
    EXPECT_TRUE(target.Associations().empty());
    EXPECT_TRUE(sent.empty());
  };
  const auto killed = [](Object_Test &, Event_Object &target, const std::vector<Sent_Object_Message> &sent) {
    EXPECT_TRUE(target.Is_Terminated());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, MESSAGE_OBJECT_DESTROYED);
  };
  const auto associated = [workers](Object_Test &, Event_Object &target,
                                    const std::vector<Sent_Object_Message> &sent) {
    // The unknown id 999 adds no member, which leaves 12 as the one associate.
    ASSERT_EQ(target.Count_Associates(workers), 1);
    EXPECT_EQ(target.Find_Associates(workers)->begin()->first, 12);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 42);
    // Relayed as received, the unknown id included.
    EXPECT_EQ(sent[0].values, (std::vector<int32_t>{workers, 2, 12, 999}));
  };
  // Being the owner is enough for a kill, but an association also needs the host's player and the
  // developer setting. The categories declared are 0 and 1, so 2 and -1 are refused although their
  // messages are read whole. A count that the remaining words cannot fill makes the read itself
  // fail, whoever the sender is; 0x7FFFFFFF ids of 4 bytes would not even fit a 32-bit size.
  const Request_Case cases[] = {
      {"kill from the owner", 45, {}, OWNER, false, true, killed},
      {"kill from a stranger", 45, {}, STRANGER, false, true, nothing},
      {"kill from no player", 45, {}, NOBODY, false, true, nothing},
      {"association from the host with the setting", 42, {workers, 2, 12, 999}, HOST_OWNER, true, true, associated},
      {"association without the setting", 42, {workers, 2, 12, 999}, HOST_OWNER, false, true, nothing},
      {"association from a remote owner", 42, {workers, 2, 12, 999}, OWNER, true, true, nothing},
      {"association from a stranger", 42, {workers, 2, 12, 999}, STRANGER, true, true, nothing},
      {"association of an undeclared category", 42, {2, 1, 12}, HOST_OWNER, true, true, nothing},
      {"association of category -1", 42, {-1, 1, 12}, HOST_OWNER, true, true, nothing},
      {"association counting one id more than it has", 42, {workers, 3, 12, 999}, HOST_OWNER, true, false, nothing},
      {"refused association counting one id more", 42, {workers, 3, 12, 999}, STRANGER, true, false, nothing},
      {"reaction edit with a huge count", 69, {0x7FFFFFFF, 1}, HOST_OWNER, true, false, nothing},
      {"reaction edit with a negative count", 70, {-1}, HOST_OWNER, true, false, nothing},
  };
  for (const Request_Case &c : cases) {
    Run(c);
  }
}

// Code 69 adds reactions and 70 removes them; 68 asks for those held and is answered by 72, while
// 71 asks for those that can be added and is answered by 73. Each case starts with a new object,
// so the lists do not show what the first case added.
TEST_F(Request_Test, TheDeveloperReactionRequestsEditAndListTheIndividualProfile) {
  const int32_t flee = Reaction("Flee")->Get_Id();
  const int32_t rally = Reaction("Rally")->Get_Id();
  const int32_t cheer = Reaction("Cheer")->Get_Id();
  const Request_Case cases[] = {
      {"add", 69, {2, flee, rally}, HOST_OWNER, true, true,
       [=](Object_Test &, Event_Object &target, const std::vector<Sent_Object_Message> &) {
         ASSERT_NE(target.Individual_Profile(), nullptr);
         EXPECT_EQ(target.Individual_Profile()->Get_Reactions().size(), 2u);
       }},
      {"list held", 68, {}, HOST_OWNER, true, true,
       [](Object_Test &, Event_Object &, const std::vector<Sent_Object_Message> &sent) {
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].code, 72);
         // The answer starts with the number of reactions, which is 0 for an object without a
         // profile.
         EXPECT_EQ(sent[0].values, std::vector<int32_t>{0});
       }},
      {"list addable", 71, {}, HOST_OWNER, true, true,
       [=](Object_Test &, Event_Object &, const std::vector<Sent_Object_Message> &sent) {
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].code, 73);
         // In the order of the lower-cased names.
         EXPECT_EQ(sent[0].values, (std::vector<int32_t>{3, cheer, flee, rally}));
       }},
      {"remove from no profile", 70, {1, flee}, HOST_OWNER, true, true,
       [](Object_Test &, Event_Object &target, const std::vector<Sent_Object_Message> &) {
         // Removing does not create a profile, whereas adding does, even if the id is unknown and
         // the profile stays empty.
         EXPECT_EQ(target.Individual_Profile(), nullptr);
       }},
      {"unknown reaction id", 69, {1, 424242}, HOST_OWNER, true, true,
       [](Object_Test &, Event_Object &target, const std::vector<Sent_Object_Message> &) {
         ASSERT_NE(target.Individual_Profile(), nullptr);
         EXPECT_TRUE(target.Individual_Profile()->Get_Reactions().empty());
       }},
  };
  for (const Request_Case &c : cases) {
    Run(c);
  }
}

TEST_F(Object_Test, ATerminatedObjectIsRemovedByRequestOneButNotKilledAgain) {
  server.Set_Running(true);
  Test_Player owner(30);
  // Created with new and not deleted by the test, since Process_Destructions takes it away.
  auto *const target = new Event_Object(10);
  target->Set_Owner(&owner);
  target->Terminate();
  // Empties the record of the message that Terminate has just caused, so that the later check sees
  // what the requests send.
  Broadcasts();
  for (const uint8_t code : {uint8_t{45}, uint8_t{219}, uint8_t{1}}) {
    auto written = Request(code);
    Network_Packet packet = Received(*written);
    EXPECT_TRUE(target->Receive_Client_Message(packet, &owner));
  }
  // The one event comes from the direct call to Terminate; the three requests raise no second one.
  EXPECT_EQ(target->events, std::vector<int32_t>{Server_Side_Object::EVENT_ON_TERMINATION});
  EXPECT_TRUE(Broadcasts().empty());
  server.Process_Destructions(false);
  EXPECT_EQ(server.Find_Object(10), nullptr);
}

// Set_Running is not called here, and that is the difference: the object is terminated and removed
// as usual, but the termination event is not delivered.
TEST_F(Object_Test, TheRemovalRequestSkipsItsEventBeforeTheGameRuns) {
  Test_Player owner(30);
  auto *const target = new Event_Object(10);
  target->Set_Owner(&owner);
  auto written = Request(1);
  Network_Packet packet = Received(*written);
  EXPECT_TRUE(target->Receive_Client_Message(packet, &owner));
  EXPECT_TRUE(target->Is_Terminated());
  EXPECT_TRUE(target->events.empty());
  server.Process_Destructions(false);
  EXPECT_EQ(server.Find_Object(10), nullptr);
  const std::vector<Sent_Object_Message> sent = Broadcasts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, 6);
}

TEST_F(Object_Test, TheDeathRequestTerminatesAPropAndOnlyTellsACharacterToDie) {
  server.Set_Running(true);
  Test_Player owner(30);
  // The character may live on the stack because the request must not terminate it. The prop is
  // terminated and then removed by the server, so it is created with new.
  Server_Character character(10, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  auto *const prop = new Server_Prop(11, Prop_Blueprint::Registry.Find_By_Name("Rock"));
  character.Set_Owner(&owner);
  prop->Set_Owner(&owner);
  for (Server_Side_Object *const target : {static_cast<Server_Side_Object *>(&character),
                                           static_cast<Server_Side_Object *>(prop)}) {
    auto written = Request(219);
    Network_Packet packet = Received(*written);
    EXPECT_TRUE(target->Receive_Client_Message(packet, &owner));
  }
  EXPECT_FALSE(character.Is_Terminated());
  EXPECT_TRUE(prop->Is_Terminated());
  const std::vector<Sent_Object_Message> sent = Broadcasts();
  // The one message concerns the prop; the character's request sends nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, 11);
  server.Process_Destructions(false);
}

}  // namespace

namespace {

// The first two messages go to an object the sender does not own, and the third to one he does.
// Refusing the first two must leave the reader at the start of the next message, or the third
// would be lost.
TEST_F(Object_Test, ARefusedRequestOfAKnownFormKeepsTheRestOfItsFrame) {
  Test_Player owner(30);
  Test_Player stranger(31);
  Event_Object theirs(10);
  Event_Object mine(11);
  theirs.Set_Owner(&owner);
  mine.Set_Owner(&stranger);
  // Ties the stranger to connection 6, so that a frame received from 6 counts as sent by him.
  server.Add_Player(&stranger, 6);
  const int32_t workers = Category("Workers");
  CGamePacketBuffer frame(Server::FRAME_CAPACITY);
  frame.Add(10, *Request(42, {workers, 1, 11}));
  frame.Add(10, *Request(45));
  frame.Add(11, *Request(45));
  const uint8_t *const messages = frame.Finish_For_Local();
  server.Receive_From_Client(6, Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), 0));
  EXPECT_FALSE(theirs.Is_Terminated());
  EXPECT_TRUE(theirs.Associations().empty());
  // Proves that the frame was read on past both refusals.
  EXPECT_TRUE(mine.Is_Terminated());
}

}  // namespace

}  // namespace server_object_messages_test
