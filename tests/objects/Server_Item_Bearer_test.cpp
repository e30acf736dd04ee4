/*
 * Checks how a character's items get their values and how changes to them reach the clients. An
 * item reads the blueprint's value until the character stores one of its own; here amounts arrive
 * by direct calls, saved text, packages and client requests. Changes made on the server are noted
 * in Changed_Items, which Write_Update turns into a packet and empties, while the creation state
 * writes the stored items whole. The client requests also depend on the shared
 * Server_Request_Policy, whose fields have to be set before the request is sent.
 */
#include "clientserver/Item_Change.h"
#include "clientserver/Package.h"
#include "gameset/Character_Blueprint.h"
#include "clientserver/Item_Change.h"
#include "clientserver/Package.h"
#include "objects/Server_Character.h"
#include "tests/objects/Fake_Owners.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/objects/Spatial_Test_Support.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace server_item_bearer_test {

namespace {

class Item_Test : public Object_Test {
 protected:
  void SetUp() override {
    Object_Test::SetUp();
    peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the
    // blueprint without checking it for null.
    ASSERT_NE(peasant, nullptr);
  }

  // Writing the update also empties the list of changed items, so a second call without a change
  // in between gives a count of zero instead of the same bytes.
  std::vector<uint8_t> Drained_Update(Server_Item_Bearer &bearer) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    bearer.Write_Update(packet, Server_Item_Bearer::UPDATE_ITEMS);
    return Written_Bytes(packet);
  }

  // The expected amounts below start from this blueprint: Gold 2.5 and Hit Points 10, while Wood,
  // Secret and Structural Integrity have no value there and read 0.
  Character_Blueprint *peasant = nullptr;
};

TEST_F(Item_Test, AnItemNeverSetReadsTheBlueprintsValue) {
  Server_Character character(5, peasant);
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Gold")), 2.5f);
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Wood")), 0.0f);
  EXPECT_TRUE(character.Has_Item(Item("Gold")));
  EXPECT_FALSE(character.Has_Item(Item("Wood")));
  // Setting the blueprint's value stores nothing and tells nobody.
  character.Set_Item(Item("Gold"), 2.5f);
  EXPECT_FALSE(character.Has_Own_Item(Item("Gold")));
  EXPECT_TRUE(character.Changed_Items().empty());
}

// A saved amount that is no finite number is passed over: the item keeps
// the blueprint's value. The largest finite one is taken.
TEST_F(Item_Test, ASavedAmountThatIsNoFiniteNumberLeavesTheBlueprintsValue) {
  Server_Character character(5, peasant);
  const std::string text =
      "ITEM \"Gold\" nan\nITEM \"Gold\" inf\nITEM \"Gold\" -inf\nITEM \"Wood\" 3.4e38\n";
  // Read_Lines returns the keywords the reader refused. An empty result means that the lines with
  // bad amounts are still consumed as ITEM lines, not handed on as unknown ones.
  EXPECT_TRUE(spatial_test::Read_Lines(
                  text, [](Text_File_Parser &parser) { Server_Item_Bearer::Add_Keyword_Table(parser); },
                  [&](Text_File_Parser &parser) { return character.Read_Keyword(parser); })
                  .empty());
  EXPECT_FALSE(character.Has_Own_Item(Item("Gold")));
  EXPECT_EQ(character.Get_Item(Item("Gold")), 2.5f);
  EXPECT_EQ(character.Get_Item(Item("Wood")), 3.4e38f);
}

// Every case gets a new owner and a new character, so the amounts start from the blueprint again
// and at most one item can be marked.
TEST_F(Item_Test, PackageItemChangesApplyByKindAndCheatersKeepTheirHealth) {
  struct Case {
    const char *name;
    int32_t operation;
    const char *item;
    float amount;
    uint32_t ownerCheats;
    float expected;
    // Whether the item must appear in Changed_Items afterwards. An amount can change without being
    // marked, as the server-only item does.
    bool marked;
  };
  // Hit Points start at 10, so reducing by 4 gives 6 and scaling by 0.5 gives 5. Health protection
  // blocks the loss of Hit Points but not that of Gold, 2.5 - 0.5 = 2, and a different cheat bit
  // protects nothing. Secret rises from 0 to 1 without being marked, because clients are not told
  // of it.
  const Case cases[] = {
      {"reduce", Item_Change::REDUCE, "Hit Points", 4.0f, 0, 6.0f, true},
      {"increase", Item_Change::INCREASE, "Gold", 1.0f, 0, 3.5f, true},
      {"replace", Item_Change::REPLACE, "Gold", 9.0f, 0, 9.0f, true},
      {"scale", Item_Change::SCALE, "Hit Points", 0.5f, 0, 5.0f, true},
      {"replace by the same", Item_Change::REPLACE, "Gold", 2.5f, 0, 2.5f, false},
      {"unknown kind", 5, "Gold", 1.0f, 0, 2.5f, false},
      {"kind 0", 0, "Gold", 1.0f, 0, 2.5f, false},
      {"cheater's hit points", Item_Change::REDUCE, "Hit Points", 4.0f, Server_Owner::CHEAT_PROTECT_HEALTH, 10.0f, false},
      {"cheater's gold", Item_Change::REDUCE, "Gold", 0.5f, Server_Owner::CHEAT_PROTECT_HEALTH, 2.0f, true},
      {"other cheat flag", Item_Change::REDUCE, "Hit Points", 4.0f, 1u, 6.0f, true},
      {"server-only item", Item_Change::INCREASE, "Secret", 1.0f, 0, 1.0f, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fake_Server_Owner player(40, c.ownerCheats);
    Server_Character character(5, peasant);
    character.Set_Owner(&player);
    Package package(nullptr);
    package.Add_Item_Change({c.operation, Item(c.item), c.amount});
    character.Receive_Package(package);
    EXPECT_FLOAT_EQ(character.Get_Item(Item(c.item)), c.expected);
    EXPECT_EQ(character.Changed_Items().size(), c.marked ? 1u : 0u);
  }
}

// An item changed twice takes one entry, at the place of its first change and with its latest
// amount: Gold is sent once, as 3.5, ahead of Wood.
TEST_F(Item_Test, ChangedItemsTravelAsBytesWhenWholeAndSmallAndOnlyOncePerDrain) {
  Server_Character character(5, peasant);
  character.Set_Item(Item("Gold"), 3.0f);
  character.Set_Item(Item("Gold"), 3.5f);
  character.Set_Item(Item("Wood"), 255.0f);
  // 10 + 246 = 256, a whole number one above what a byte holds, so it must go out as a float. Wood
  // at 255 is the largest that still fits.
  character.Increase_Item(Item("Hit Points"), 246.0f);
  character.Set_Item(Item("Secret"), 7.0f);
  character.Decrease_Item(Item("Structural Integrity"), 1.0f);
  // Five items: indices ranged over [0, 5] in three bits. Gold 3.5 as a
  // float, Wood 255 as a byte, Hit Points 256 as a float and Structural
  // Integrity -1 as a float; Secret stays on the server.
  EXPECT_EQ(Drained_Update(character),
            Pack_Bits({{4, 16},
                       {1, 3}, {0, 1}, {Float_Bits(3.5f), 32},
                       {4, 3}, {1, 1}, {255, 8},
                       {0, 3}, {0, 1}, {Float_Bits(256.0f), 32},
                       {3, 3}, {0, 1}, {Float_Bits(-1.0f), 32}}));
  // The first drain emptied the list, leaving just the 16-bit count of zero.
  EXPECT_EQ(Drained_Update(character), Pack_Bits({{0, 16}}));
  // One request per change, each drained with the state of the moment.
  std::vector<uint8_t> codes;
  // The comma expression drains the queue first and then lists what was sent; the other way round
  // the updates would not be there yet.
  for (const Sent_Object_Message &message : (server.Drain_Request_Queue(1), Broadcasts())) {
    codes.push_back(message.code);
  }
  EXPECT_EQ(codes, std::vector<uint8_t>(7, Server_Item_Bearer::UPDATE_ITEMS));
}

// Unlike an item update, the creation state includes the server-only Secret and writes whole
// amounts as floats too. The items come in order of index, so Secret (2) precedes Wood (4)
// although Wood was set first. The leading zero bit and zero word say that the object is not
// disabled and has no associations to show.
TEST_F(Item_Test, TheCreationStateEndsWithTheWholeItemMap) {
  Server_Item_Bearer character(5, peasant);
  character.Set_Item(Item("Wood"), 1.5f);
  character.Set_Item(Item("Secret"), 2.0f);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  character.Write_Creation_State(packet);
  EXPECT_EQ(Written_Bytes(packet), Pack_Bits({{0, 1}, {0, 32}, {2, 32},
                                              {2, 3}, {Float_Bits(2.0f), 32},
                                              {4, 3}, {Float_Bits(1.5f), 32}}));
}

// Code 92 carries one item without a count and code 76 a counted list. Code 92 takes effect once
// the sender is the owner and the host's player and no other peers play; code 76 also waits for
// the cheats setting. A refused request still returns true, so the amounts show whether it was
// carried out.
TEST_F(Item_Test, ItemRequestsChangeOnlyWhatTheSenderOwnsAndCheatsNeedTheHost) {
  Fake_Server_Owner owner(40);
  Fake_Server_Owner stranger(41);
  Server_Character character(5, peasant);
  character.Set_Owner(&owner);
  // Builds the message as the code byte, a 4-byte count if asked for, then a 2-byte item and a
  // 4-byte float for each entry. It also checks that the request was read to its end, refused or
  // not; dividing by 8 lets a last partial byte pass as padding.
  const auto send = [&](Server_Side_Object *sender, const uint8_t code, const std::vector<std::pair<int16_t, float>> &items,
                        const bool counted) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    written.Write_Bytes(&code, 1);
    if (counted) {
      const int32_t n = static_cast<int32_t>(items.size());
      written.Write_Bytes(&n, 4);
    }
    for (const auto &[item, value] : items) {
      written.Write_Bytes(&item, 2);
      written.Write_Bytes(&value, 4);
    }
    Network_Packet packet = Received(written);
    const bool read = character.Receive_Client_Message(packet, sender);
    EXPECT_EQ(packet.Stream().Unread_Bit_Count() / 8, 0u);
    return read;
  };
  EXPECT_TRUE(send(&stranger, 92, {{Item("Gold"), 8.0f}}, false));
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Gold")), 2.5f);
  EXPECT_TRUE(send(&owner, 92, {{Item("Gold"), 8.0f}}, false));
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Gold")), 2.5f) << "the owner's client is not the host's own";
  Server_Request_Policy::Current().hostPlayer = &owner;
  Server_Request_Policy::Current().networkPeers = true;
  EXPECT_TRUE(send(&owner, 92, {{Item("Gold"), 8.0f}}, false));
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Gold")), 2.5f) << "others play: no item changes from a client";
  Server_Request_Policy::Current().networkPeers = false;
  // No item has the index 99; the entry is read past like any other refused one.
  EXPECT_TRUE(send(&owner, 92, {{99, 8.0f}}, false));
  // An amount that is no finite number is refused; the largest finite one
  // is taken.
  EXPECT_TRUE(send(&owner, 92, {{Item("Gold"), std::numeric_limits<float>::max()}}, false));
  EXPECT_EQ(character.Get_Item(Item("Gold")), std::numeric_limits<float>::max());
  for (const float endless : {INFINITY, -INFINITY, NAN}) {
    EXPECT_TRUE(send(&owner, 92, {{Item("Gold"), endless}}, false));
    EXPECT_EQ(character.Get_Item(Item("Gold")), std::numeric_limits<float>::max()) << endless;
  }
  EXPECT_TRUE(send(&owner, 92, {{Item("Gold"), 8.0f}}, false));
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Gold")), 8.0f);
  // Amounts set by code 92 are stored without being marked as changed.
  EXPECT_TRUE(character.Changed_Items().empty());

  EXPECT_TRUE(send(&owner, 76, {{Item("Wood"), 4.0f}}, true));
  EXPECT_FALSE(character.Has_Own_Item(Item("Wood")));
  EXPECT_TRUE(Broadcasts().empty());
  Server_Request_Policy::Current().cheats = true;
  // Of the three entries just Wood 4 is stored: Hit Points 10 equals the blueprint's value, and
  // NAN is skipped without undoing the Wood before it.
  EXPECT_TRUE(send(&owner, 76, {{Item("Wood"), 4.0f}, {Item("Hit Points"), 10.0f}, {Item("Wood"), NAN}}, true));
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Wood")), 4.0f);
  EXPECT_FALSE(character.Has_Own_Item(Item("Hit Points")));
  const std::vector<Sent_Object_Message> sent = Broadcasts();
  // The whole list is answered by a single message with the stored items, not by one message per
  // entry.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, Server_Item_Bearer::MESSAGE_ITEM_MAP);
  // Gold 8 and Wood 4, each as (index, value bits).
  EXPECT_EQ(sent[0].values, (std::vector<int32_t>{2, Item("Gold"), std::bit_cast<int32_t>(8.0f), Item("Wood"),
                                                  std::bit_cast<int32_t>(4.0f)}));
  for (const float endless : {INFINITY, -INFINITY, NAN}) {
    EXPECT_TRUE(send(&owner, 76, {{Item("Wood"), endless}}, true));
    EXPECT_EQ(character.Get_Item(Item("Wood")), 4.0f) << endless;
  }
}

// The message holds one entry of 6 bytes. A count of 1 matches it; a count of 2 would need 12
// bytes, so the message is refused with false, unlike a request that is well formed but not
// allowed.
TEST_F(Item_Test, ACountOfItemsLargerThanTheMessageRefusesIt) {
  Fake_Server_Owner owner(40);
  Server_Character character(5, peasant);
  character.Set_Owner(&owner);
  Server_Request_Policy::Current().cheats = true;
  for (const int32_t count : {1, 2}) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    const uint8_t code = 76;
    const int16_t item = Item("Wood");
    const float value = 4.0f;
    written.Write_Bytes(&code, 1);
    written.Write_Bytes(&count, 4);
    written.Write_Bytes(&item, 2);
    written.Write_Bytes(&value, 4);
    Network_Packet packet = Received(written);
    EXPECT_EQ(character.Receive_Client_Message(packet, &owner), count == 1);
  }
}

TEST_F(Item_Test, TheItemListAnswersTheAskingPlayersConnectionOnly) {
  Fake_Server_Owner owner(40);
  Server_Character character(5, peasant);
  character.Set_Owner(&owner);
  character.Set_Item(Item("Gold"), 7.0f);
  // The owner is known to the server under connection 6, which is where the answer has to go.
  server.Add_Player(&owner, 6);
  auto written = Request(74, {12345});
  Network_Packet packet = Received(*written);
  EXPECT_TRUE(character.Receive_Client_Message(packet, &owner));
  server.Flush();
  ASSERT_EQ(host.toPlayers.size(), 1u);
  EXPECT_EQ(host.toPlayers[0].first, 6);
  EXPECT_TRUE(host.broadcast.empty());
}

}  // namespace

}  // namespace server_item_bearer_test
