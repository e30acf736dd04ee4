/*
 * Checks that a client replica stores the items a server character writes, and that it refuses
 * item messages whose counts or indices do not fit. One test carries a real update from the server
 * object to a replica; the other assembles messages bit field by bit field. In both, the packet
 * goes through the fixture's Received before the replica reads it.
 */
#include "gameset/Character_Blueprint.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Server_Character.h"
#include "tests/objects/Fake_Owners.h"
#include "tests/objects/Object_Test_Fixture.h"

namespace client_item_bearer_test {

namespace {

class Client_Character_Stand_In : public Client_Item_Bearer {
 public:
  // The two bases named first are virtual, so the most derived class has to construct them itself,
  // with the same id as the third.
  Client_Character_Stand_In(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Item_Bearer(networkId, blueprint) {}
};

TEST_F(Object_Test, TheReplicaStoresChangedItemsExceptACheatersHealth) {
  Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
  Server_Character character(5, peasant);
  character.Set_Item(Item("Hit Points"), 255.0f);
  character.Set_Item(Item("Gold"), 3.0f);
  character.Set_Item(Item("Gold"), 3.5f);
  character.Set_Item(Item("Wood"), -1.0f);
  Network_Packet update(Network_Packet::MESSAGE_CAPACITY);
  character.Write_Update(update, Server_Item_Bearer::UPDATE_ITEMS);

  // The same update is decoded twice. With the cheat the health stays at the 10 the replica
  // already had, while gold and wood still change.
  for (const uint32_t cheats : {0u, Client_Owner::CHEAT_PROTECT_HEALTH}) {
    SCOPED_TRACE(cheats);
    Fake_Client_Owner player(40, cheats);
    Client_Character_Stand_In replica(5, peasant);
    replica.Set_Controller(&player);
    Network_Packet received = Received(update);
    EXPECT_TRUE(replica.Handle_State_Update(received, Client_Item_Bearer::UPDATE_ITEMS));
    EXPECT_FLOAT_EQ(replica.Get_Item(Item("Gold")), 3.5f);
    EXPECT_FLOAT_EQ(replica.Get_Item(Item("Wood")), -1.0f);
    // Read either way, so the message's end is found, and stored only
    // without the cheat.
    EXPECT_FLOAT_EQ(replica.Get_Item(Item("Hit Points")), cheats != 0u ? 10.0f : 255.0f);
    // Divided by eight because a few padding bits, less than a whole byte, may remain.
    EXPECT_EQ(received.Stream().Unread_Bit_Count() / 8, 0u);
  }
}

TEST_F(Object_Test, ItemMessagesWithCountsLargerThanTheirBodiesAreRejected) {
  Client_Character_Stand_In replica(5, nullptr);
  struct Case {
    const char *name;
    uint8_t code;
    // {1, 16, 1, 3, 1, 1, 7, 8} writes a count of 1 in 16 bits, then a 12-bit entry that opens
    // with index 1 in three bits. A count of 2 would need 12 bits more than were written. The list
    // must have an even length, since the loop below takes two at a time.
    std::vector<uint32_t> fields;  // (value, width) pairs flattened
    bool accepted;
  };
  // Five items: indices in three bits.
  const Case cases[] = {
      {"214 with one entry", 214, {1, 16, 1, 3, 1, 1, 7, 8}, true},
      {"214 counting two", 214, {2, 16, 1, 3, 1, 1, 7, 8}, false},
      {"214 with an index past the items", 214, {1, 16, 5, 3, 1, 1, 7, 8}, false},
      {"77 with one entry", 77, {1, 32, 2, 3, Float_Bits(1.0f), 32}, true},
      {"77 counting two", 77, {2, 32, 2, 3, Float_Bits(1.0f), 32}, false},
      {"77 with a negative count", 77, {0xFFFFFFFFu, 32}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    for (size_t i = 0; i < c.fields.size(); i += 2) {
      written.Stream().Write_Value(c.fields[i], c.fields[i + 1]);
    }
    Network_Packet packet = Received(written);
    const bool accepted = c.code == 214 ? replica.Handle_State_Update(packet, c.code)
                                        : replica.Handle_Message(c.code, packet);
    EXPECT_EQ(accepted, c.accepted);
  }
}

}  // namespace

}  // namespace client_item_bearer_test
