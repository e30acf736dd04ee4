/*
 * Feeds sight grant messages to a client player and checks which grants it keeps and when they
 * lapse. A message is put together byte by byte, handed to Handle_Server_Message, and the result
 * read from Sight_Grants, which is keyed by object id. Expiry is worked out from the shared client
 * clock when the message arrives, whereas Frame_Update lapses grants by the time passed to it.
 * Grants reach only known objects that answer as physical ones.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "players/Client_Player.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace sight_grant_test {

namespace {

// Answers as a physical object; never the local player's, so its sight is
// not redrawn.
class Physical_Replica : public Client_Side_Object {
 public:
  using Client_Side_Object::Client_Side_Object;
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == Client_Manifestation::PHYSICAL_OBJECT_ID) {
      *part = this;
      return true;
    }
    return Client_Side_Object::Query_Interface(interfaceId, part);
  }
};

// Keeps the bits of the float unchanged, so that times, counts and ids can travel in one list of
// four-byte words.
int32_t Word(const float value) { return std::bit_cast<int32_t>(value); }

class Sight_Grant_Test : public ::testing::Test {
 protected:
  // The clock is shared by the whole process, so it is reset before it is set. Standing at 10, it
  // turns a grant of 5 seconds into an expiry of 15.
  void SetUp() override {
    Time_Manager::Client_Clock().Reset();
    Time_Manager::Client_Clock().Set_Time(10.0f);
  }
  void TearDown() override { Time_Manager::Client_Clock().Reset(); }

  // The layout is one type byte, then the duration, the radius, the number of ids and the ids.
  // With three ids that makes 1 + 6 * 4 = 25 bytes.
  bool Deliver(const std::vector<int32_t> &words) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    const uint8_t type = Client_Player::MESSAGE_SIGHT_GRANT;
    written.Write_Bytes(&type, 1);
    for (const int32_t word : words) {
      written.Write_Bytes(&word, 4);
    }
    Network_Packet received(written.Stream().Aligned_Data(), (written.Stream().Write_Position() + 7) / 8);
    return player.Handle_Server_Message(received);
  }

  Recording_Client_World world;
  // The client refers to the world, so the world must be declared before it; members go in the
  // reverse order.
  Client client{world};
  Client_Player player{10, nullptr};
  Physical_Replica archer{101};
  Physical_Replica tower{103};
  Test_Client_Object formation{102};
};

TEST_F(Sight_Grant_Test, KnownPhysicalObjectsGetTheGrantAndALaterOneReplacesIt) {
  // 102 is no physical object and 999 is unknown: both passed over.
  EXPECT_TRUE(Deliver({Word(5.0f), 3, 3, 101, 102, 999}));
  ASSERT_EQ(player.Sight_Grants().size(), 1u);
  EXPECT_FLOAT_EQ(player.Sight_Grants().at(101).expiry, 15.0f);
  EXPECT_EQ(player.Sight_Grants().at(101).radius, 3);

  // A negative duration is kept as -1 and not added to the clock, which would have given 9.
  EXPECT_TRUE(Deliver({Word(-1.0f), 4, 2, 101, 103}));
  EXPECT_EQ(player.Sight_Grants().at(101).expiry, -1.0f);
  EXPECT_EQ(player.Sight_Grants().at(101).radius, 4);
  EXPECT_EQ(player.Sight_Grants().at(103).expiry, -1.0f);
}

TEST_F(Sight_Grant_Test, ACountBeyondTheIdsSentIsRefusedWhole) {
  const struct {
    std::vector<int32_t> words;
    bool read;
  } cases[] = {
      {{Word(5.0f), 3, 2, 101, 103}, true},
      {{Word(5.0f), 3, 3, 101, 103}, false},
      {{Word(5.0f), 3, -1, 101}, false},
      {{Word(5.0f), 3}, false},
  };
  for (const auto &entry : cases) {
    // A new player for each case, so that the two grants of the first case cannot be counted in
    // the refused ones.
    Client_Player fresh{11, nullptr};
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    const uint8_t type = Client_Player::MESSAGE_SIGHT_GRANT;
    written.Write_Bytes(&type, 1);
    for (const int32_t word : entry.words) {
      written.Write_Bytes(&word, 4);
    }
    // The packet is cut to the bytes written. The short cases depend on this: the reader must meet
    // the end of the data, not the unused rest of the buffer.
    Network_Packet received(written.Stream().Aligned_Data(), (written.Stream().Write_Position() + 7) / 8);
    EXPECT_EQ(fresh.Handle_Server_Message(received), entry.read) << entry.words.size();
    EXPECT_EQ(fresh.Sight_Grants().size(), entry.read ? 2u : 0u) << entry.words.size();
  }
}

// The clock stands at 10 s: a grant of 0 s lapses on the first later frame.
TEST_F(Sight_Grant_Test, AGrantLapsesOnTheFirstFrameAfterItsTimeAndOneForEverNever) {
  EXPECT_TRUE(Deliver({Word(0.0f), 3, 1, 101}));
  EXPECT_TRUE(Deliver({Word(-1.0f), 3, 1, 103}));
  player.Frame_Update(10.0f);
  EXPECT_EQ(player.Sight_Grants().size(), 2u);
  player.Frame_Update(10.001f);
  EXPECT_EQ(player.Sight_Grants().count(101), 0u);
  // The frames above did not move the client clock, which still stands at 10, so this grant runs
  // to 15. It holds at exactly 15 and is gone at 15.5.
  EXPECT_TRUE(Deliver({Word(5.0f), 3, 1, 101}));
  player.Frame_Update(15.0f);
  EXPECT_EQ(player.Sight_Grants().count(101), 1u);
  player.Frame_Update(15.5f);
  EXPECT_EQ(player.Sight_Grants().count(101), 0u);
  player.Frame_Update(1.0e9f);
  EXPECT_EQ(player.Sight_Grants().count(103), 1u);
}

}  // namespace

}  // namespace sight_grant_test
