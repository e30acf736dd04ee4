/*
 * Exercises the client's copy of a server object, from its registration with the Client through
 * its disable count, owner, selection, associations and message handling. The fixture keeps one
 * Client and three hooked objects, ids 10 to 12, and the tests read back which virtual hooks the
 * base class called and which safe references it took. Messages are mostly fed straight to
 * Handle_Server_Message; the last test runs the other way, from an object through the Client's
 * outgoing frame to a recording host. The objects find the Client without being given it, so a
 * Client has to exist before the first of them is built.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "Object_Test_Support.h"
#include "Test_Worlds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace client_side_object_test {

namespace {

// Records the hooks the base calls.
class Hooked_Object : public Client_Side_Object {
 public:
  // The id goes straight to the base, which registers the object under it, so ids alive at the
  // same time have to differ.
  explicit Hooked_Object(const int32_t networkId) : Client_Side_Object(networkId) {}

  // Returning true accepts the member. The hook only records the pointer, so a test sees the call
  // without an owner being set.
  bool Add_Member(Client_Side_Object *object) override {
    members.push_back(object);
    return true;
  }
  void Release_Member(Client_Side_Object *object) override { released.push_back(object); }
  // Records the request instead of deleting: the objects here are fixture members or locals, not
  // heap objects.
  void Defer_Delete() override { calls.push_back("delete"); }
  void On_Disabled() override { calls.push_back("disabled"); }
  void On_Enabled() override { calls.push_back("enabled"); }
  void On_Selected() override { calls.push_back("selected"); }
  void On_Deselected() override { calls.push_back("deselected"); }

  std::vector<Client_Side_Object *> members;
  std::vector<Client_Side_Object *> released;
  std::vector<std::string> calls;
};

// Declaration order matters: the client is built before the three objects register with it, and it
// is destroyed after them.
class Client_Side_Object_Test : public ::testing::Test {
 protected:
  // Each category has its own reference reason, so counting by reason tells the same member's
  // place in category 1 from its place in category 2. The category indexes the table directly and
  // must lie within it.
  int32_t Back_References(Client_Side_Object &member, const int32_t category) const {
    return member.Count_Back_References(categories.reasons[category]);
  }

  Recording_Client_World world;
  Client client{world};
  Test_Categories categories;
  Hooked_Object holder{10};
  Hooked_Object a{11};
  Hooked_Object b{12};
};

TEST_F(Client_Side_Object_Test, RegistersUnderItsNetworkIdWhileItLives) {
  EXPECT_EQ(client.Find_Object(10), &holder);
  {
    // The inner scope ends the object's life before the last check, which expects id 40 to find
    // nothing again.
    Client_Side_Object temporary(40);
    EXPECT_EQ(client.Find_Object(40), &temporary);
    void *part = nullptr;
    EXPECT_TRUE(temporary.Query_Interface(Client_Side_Object::CLIENT_SIDE_OBJECT_ID, &part));
    EXPECT_EQ(part, &temporary);
    // A failed query also clears the out pointer: part still held the object from the query before
    // and has to come back null.
    EXPECT_FALSE(temporary.Query_Interface(1003, &part));
    EXPECT_EQ(part, nullptr);
  }
  EXPECT_EQ(client.Find_Object(40), nullptr);
}

// Two disables need two enables: the count goes 1, 2, 1, 0, and a third Enable returns false and
// leaves it at 0. The hooks run only on the steps from 0 to 1 and from 1 to 0, hence one call of
// each.
TEST_F(Client_Side_Object_Test, DisablesNestAndAMemberStaysDisabledWhileItsOwnerIs) {
  holder.Disable();
  holder.Disable();
  EXPECT_TRUE(holder.Enable());
  EXPECT_TRUE(holder.Enable());
  EXPECT_FALSE(holder.Enable());
  EXPECT_EQ(holder.Disable_Count(), 0);
  EXPECT_EQ(holder.calls, (std::vector<std::string>{"disabled", "enabled"}));

  a.Set_Owner(&holder);
  holder.Disable();
  a.Disable();
  // With the owner disabled, Enable is refused and the count stays at 1. The member's own disable
  // is therefore still there to be taken back once the owner is enabled.
  EXPECT_FALSE(a.Enable());
  EXPECT_EQ(a.Disable_Count(), 1);
  holder.Enable();
  EXPECT_TRUE(a.Enable());
  EXPECT_EQ(a.Disable_Count(), 0);

  // At count 0 Reapply_Disable calls nothing. At count 1 it runs the disabled hook again without a
  // new disable, which gives the second of the two closing "disabled" entries.
  a.Reapply_Disable();
  a.Disable();
  a.Reapply_Disable();
  EXPECT_EQ(a.calls, (std::vector<std::string>{"disabled", "enabled", "disabled", "disabled"}));
}

TEST_F(Client_Side_Object_Test, OwnerIsToldWhenAMemberLeavesItAndSelectionHooksRunOnChangesOnly) {
  a.Set_Owner(&holder);
  // Moving straight from one owner to another tells the old one, so holder records the release
  // although Release_From_Owner was not called.
  a.Set_Owner(&b);
  EXPECT_EQ(holder.released, (std::vector<Client_Side_Object *>{&a}));
  a.Release_From_Owner();
  // The second release finds no owner, so b is told once.
  a.Release_From_Owner();
  EXPECT_EQ(b.released, (std::vector<Client_Side_Object *>{&a}));
  EXPECT_EQ(a.Owner(), nullptr);

  a.Mark_Selected();
  a.Mark_Selected();
  a.Unmark_Selected();
  a.Unmark_Selected();
  EXPECT_EQ(a.calls, (std::vector<std::string>{"selected", "deselected"}));
}

// A category is a set: adding a member twice is refused and takes no second reference, so the back
// reference count stays at 1. The same object may still sit in several categories, with one
// reference in each.
TEST_F(Client_Side_Object_Test, AssociationsHoldEachMemberOnceThroughASafeReference) {
  EXPECT_TRUE(holder.Add_Association(1, &a));
  EXPECT_FALSE(holder.Add_Association(1, &a));
  EXPECT_TRUE(holder.Add_Association(1, &b));
  EXPECT_TRUE(holder.Add_Association(2, &a));
  EXPECT_FALSE(holder.Add_Association(7, &a)) << "no such category";
  EXPECT_EQ(Back_References(a, 1), 1);
  EXPECT_EQ(Back_References(a, 2), 1);
  EXPECT_EQ(holder.Association_Size(1), 2);

  EXPECT_FALSE(holder.Remove_Association(0, &a));
  EXPECT_TRUE(holder.Remove_Association(2, &a));
  EXPECT_FALSE(holder.Remove_Association(2, &a));
  EXPECT_EQ(holder.Find_Association(2), nullptr) << "the last member gone erases the entry";
  EXPECT_EQ(Back_References(a, 2), 0);

  // Clearing has to give back the reference of each member, not just drop the entry, so both a and
  // b are counted afterwards.
  holder.Clear_Association(1);
  EXPECT_EQ(holder.Find_Association(1), nullptr);
  EXPECT_EQ(Back_References(a, 1), 0);
  EXPECT_EQ(Back_References(b, 1), 0);
}

// The member is a holder too: it sits in holder's category 0 and itself holds a. Its death has to
// undo both links, the one pointing at it and the one it keeps on a.
TEST_F(Client_Side_Object_Test, ADyingMemberLeavesAnEmptyEntryAndADyingHolderReleasesItsMembers) {
  {
    Hooked_Object member(30);
    holder.Add_Association(0, &member);
    member.Add_Association(0, &a);
    EXPECT_EQ(Back_References(a, 0), 1);
  }
  // Unlike Remove_Association, which erases an entry with its last member, a member's death leaves
  // the entry in place with size 0. Code that finds an entry cannot take it to be non-empty.
  ASSERT_NE(holder.Find_Association(0), nullptr);
  EXPECT_EQ(holder.Association_Size(0), 0);
  EXPECT_EQ(Back_References(a, 0), 0);
  EXPECT_EQ(Safe_Reference_Target::Refused_Release_Count(), 0);
  // b was never associated, so there is no reference to release and the call reports false.
  EXPECT_FALSE(holder.Release_Safe_Reference(&b, categories.reasons[0]));
}

TEST_F(Client_Side_Object_Test, BaseMessagesReachTheirOperations) {
  const std::unique_ptr<Network_Packet> disable = Message(132);
  const std::unique_ptr<Network_Packet> enable = Message(11);
  const std::unique_ptr<Network_Packet> removed = Message(6);
  const std::unique_ptr<Network_Packet> holderChange = Message(17, {11});
  const std::unique_ptr<Network_Packet> unknownHolder = Message(17, {99});
  const std::unique_ptr<Network_Packet> added = Message(32, {1, 12});
  const std::unique_ptr<Network_Packet> addedUnknown = Message(32, {1, 99});
  const std::unique_ptr<Network_Packet> removedMember = Message(33, {1, 12});
  const std::unique_ptr<Network_Packet> developer = Message(72, {2, 5, 6});
  // Order counts: the disable goes before the enable, as an enable at count 0 would call no hook.
  // The removal of the member stays out of the loop so that the association can first be seen with
  // size 1.
  for (Network_Packet *packet :
       {disable.get(), enable.get(), removed.get(), holderChange.get(), unknownHolder.get(), added.get(), addedUnknown.get(), developer.get()}) {
    EXPECT_TRUE(holder.Handle_Server_Message(*packet));
    // Messages with the unknown id 99 must be read to their end as well, since the next message of
    // a frame starts where this one stops.
    EXPECT_EQ(packet->Stream().Unread_Bit_Count(), 0u) << "payload read completely";
  }
  EXPECT_EQ(holder.calls, (std::vector<std::string>{"disabled", "enabled", "delete"}));
  EXPECT_EQ(holder.members, (std::vector<Client_Side_Object *>{&a}));
  EXPECT_EQ(holder.Association_Size(1), 1);
  EXPECT_TRUE(holder.Handle_Server_Message(*removedMember));
  EXPECT_EQ(holder.Find_Association(1), nullptr);

  const std::unique_ptr<Network_Packet> unknown = Message(201, {1});
  EXPECT_FALSE(holder.Handle_Server_Message(*unknown));
}

// The payload is the category, a count and that many ids. Here category 2 gets three ids, of which
// 99 is not registered and is skipped, leaving a and b. The holder, put in beforehand, shows that
// the list replaces the old members instead of joining them.
TEST_F(Client_Side_Object_Test, AnAssociationListAddsOnlyHeldObjectsInPlaceOfTheOldMembers) {
  holder.Add_Association(2, &holder);
  const std::unique_ptr<Network_Packet> list = Message(42, {2, 3, 11, 99, 12});
  EXPECT_TRUE(holder.Handle_Server_Message(*list));
  const Client_Side_Object::Member_Set *const members = holder.Find_Association(2);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(*members, (Client_Side_Object::Member_Set{&a, &b}));

  const std::unique_ptr<Network_Packet> cleared = Message(34, {2});
  EXPECT_TRUE(holder.Handle_Server_Message(*cleared));
  EXPECT_EQ(holder.Find_Association(2), nullptr);
}

TEST_F(Client_Side_Object_Test, CreationStateSetsTheDisableCountAndAssociationsOfHeldMembers) {
  Network_Packet state(1024);
  // The set bit is followed by the disable count, 2, and then by the number of association
  // entries, 3. In the bare packet below the bit is clear and the entry count follows at once.
  state.Write_Bit(true);
  state.Write_Int32(2);
  state.Write_Int32(3);
  // The range ends one past the table: a category the game set on this side
  // does not have associates nothing, and the rest is still read.
  state.Write_Ranged(3, 0, 3);
  state.Write_Int32(1);
  state.Write_Int32(11);
  state.Write_Ranged(1, 0, 3);
  // Two ids are announced but 98 is not registered, so category 1 ends up with one member.
  state.Write_Int32(2);
  state.Write_Int32(11);
  state.Write_Int32(98);
  state.Write_Ranged(2, 0, 3);
  state.Write_Int32(1);
  state.Write_Int32(12);
  EXPECT_TRUE(holder.Read_Creation_State(state));
  EXPECT_EQ(holder.Disable_Count(), 2);
  EXPECT_TRUE(holder.calls.empty()) << "the disable hook waits for Reapply_Disable";
  EXPECT_EQ(holder.Association_Size(1), 1);
  EXPECT_EQ(holder.Association_Size(2), 1);
  EXPECT_EQ(holder.Association_Size(3), 0);

  Network_Packet bare(1024);
  bare.Write_Bit(false);
  bare.Write_Int32(0);
  Hooked_Object fresh(50);
  EXPECT_TRUE(fresh.Read_Creation_State(bare));
  EXPECT_EQ(fresh.Disable_Count(), 0);
}

TEST_F(Client_Side_Object_Test, TruncatedOrMalformedMessagesAreRefusedAndChangeNothing) {
  // b already stands in category 1, so a removal, clear or list that took effect before its
  // missing end was noticed would show in the final comparison.
  holder.Add_Association(1, &b);
  std::vector<std::unique_ptr<Network_Packet>> whole;
  whole.push_back(Message(17, {11}));
  whole.push_back(Message(32, {1, 11}));
  whole.push_back(Message(33, {1, 12}));
  whole.push_back(Message(34, {1}));
  whole.push_back(Message(42, {1, 2, 11, 12}));
  whole.push_back(Message(73, {2, 5, 6}));
  // Type 14 carries a creation state: no disable count, then one entry that puts object 11 into
  // category 1.
  whole.push_back(Message(14));
  whole.back()->Write_Bit(false);
  whole.back()->Write_Int32(1);
  whole.back()->Write_Ranged(1, 0, 3);
  whole.back()->Write_Int32(1);
  whole.back()->Write_Int32(11);
  for (const std::unique_ptr<Network_Packet> &packet : whole) {
    Network_Packet cut = Truncated(*packet);
    EXPECT_FALSE(holder.Handle_Server_Message(cut));
  }
  EXPECT_TRUE(holder.members.empty());
  ASSERT_NE(holder.Find_Association(1), nullptr);
  EXPECT_EQ(*holder.Find_Association(1), (Client_Side_Object::Member_Set{&b}));

  // A count is checked before it is used: one is negative, the other promises 0x7FFFFFFF values
  // while a single one follows. The empty packet lacks even the type byte.
  const std::unique_ptr<Network_Packet> negative = Message(42, {1, -1});
  const std::unique_ptr<Network_Packet> hugeCount = Message(72, {0x7FFFFFFF, 1});
  Network_Packet empty(1024);
  EXPECT_FALSE(holder.Handle_Server_Message(*negative));
  EXPECT_FALSE(holder.Handle_Server_Message(*hugeCount));
  EXPECT_FALSE(holder.Handle_Server_Message(empty));
}

class Recording_Host : public Client_Host_Link {
 public:
  // Copies the bytes, so the recorded frame does not depend on the sender's buffer after the call.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

class Message_Log : public Frame_Message_Handler {
 public:
  // Takes the type byte off first, so the unread bits noted afterwards are those of the payload
  // alone.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    messages.push_back({target, type, packet.Stream().Unread_Bit_Count()});
  }
  struct Entry {
    int32_t target;
    uint8_t type;
    uint32_t rest;
    // Needed for comparing whole vectors of entries in one EXPECT_EQ.
    bool operator==(const Entry &) const = default;
  };
  std::vector<Entry> messages;
};

TEST_F(Client_Side_Object_Test, ACodeGoesToTheServerAsAOneByteMessageToTheObject) {
  Recording_Host host;
  client.Set_Host(&host);
  a.Send_Code_To_Server(77);
  // The code waits in the client's outgoing frame until Send hands it to the host. It is then
  // decoded as a receiver would: target 11, type 77 and 0 bits left over.
  client.Send();
  ASSERT_EQ(host.frames.size(), 1u);
  Message_Log log;
  Received_Frame::From_Wire(host.frames[0].data(), static_cast<uint32_t>(host.frames[0].size())).Deliver(log);
  EXPECT_EQ(log.messages, (std::vector<Message_Log::Entry>{{11, 77, 0}}));
}

}  // namespace

}  // namespace client_side_object_test
