/*
 * Sends requests the whole way a client's take: Send packs them into a frame, hands it to the
 * server under the sender's connection and returns how many were refused; the player's state then
 * shows what was carried out. Replies flushes the server, decodes what went to the clients and
 * forgets it, so a test must call it after each request whose answer it wants to see alone.
 */
#include "players/Player_Messages.h"
#include "players/Server_User.h"
#include "sound/Sound_Switches.h"
#include "tests/players/Player_Message_Fixture.h"

#include <cmath>
#include <limits>

namespace {

using M = Player_Messages;

TEST_F(Player_Message_Test, AStatusFromThePlayersOwnClientIsSetBothWaysAndAnswered27EvenWhenRepeated) {
  const int32_t allied = Status("Allied");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Send(0, Message(M::SET_DIPLOMATIC_STATUS).I32(players[2]->Network_Id()).I32(allied)), 0);
    const std::vector<Reply> replies = Replies();
    ASSERT_EQ(replies.size(), 1u) << "round " << round;
    EXPECT_EQ(replies[0].connection, 1);
    EXPECT_EQ(replies[0].target, players[0]->Network_Id());
    // The type byte 27, then two little-endian ints: 4 is the network id of players[2] (2 + 2),
    // and the second is 0.
    EXPECT_EQ(replies[0].bytes, (std::vector<uint8_t>{27, 4, 0, 0, 0, 0, 0, 0, 0}));
  }
  EXPECT_EQ(players[0]->Get_Diplomatic_Status(players[2]), allied);
  EXPECT_EQ(players[2]->Get_Diplomatic_Status(players[0]), allied);
}

TEST_F(Player_Message_Test, DiplomacyFromAnotherPlayersClientIsRefusedChangesNothingAndAnswersNothing) {
  const int32_t before = players[0]->Get_Diplomatic_Status(players[2]);
  // Sender 1 is the host player's client: being the host gives no right over another player's
  // diplomacy. Each request adds exactly 1 to the refused count.
  for (const size_t sender : {size_t{1}, size_t{2}}) {
    EXPECT_EQ(Send_To(sender, 0, Message(M::SET_DIPLOMATIC_STATUS).I32(players[2]->Network_Id()).I32(0)), 1);
    EXPECT_EQ(Send_To(sender, 0, Message(M::DIPLOMATIC_OFFER).I32(players[2]->Network_Id()).I32(0)), 1);
  }
  EXPECT_EQ(players[0]->Get_Diplomatic_Status(players[2]), before);
  EXPECT_EQ(players[0]->Get_Diplomatic_Offer(players[2]), -1);
  EXPECT_TRUE(Replies().empty());
}

TEST_F(Player_Message_Test, OnlyStatusesOfTheLadderAreSetOrOffered) {
  struct Case {
    uint8_t type;
    int32_t value;
    bool answered;
  };
  const int32_t count = Game_Set::Diplomatic_Statuses.Count();
  // Valid statuses run from 0 to count - 1. An offer may also be -1, which withdraws it, so its
  // first refused value below is -2.
  const Case cases[] = {
      {M::SET_DIPLOMATIC_STATUS, 0, true},      {M::SET_DIPLOMATIC_STATUS, -1, false},
      {M::SET_DIPLOMATIC_STATUS, count - 1, true}, {M::SET_DIPLOMATIC_STATUS, count, false},
      {M::DIPLOMATIC_OFFER, -1, true},          {M::DIPLOMATIC_OFFER, -2, false},
      {M::DIPLOMATIC_OFFER, count - 1, true},   {M::DIPLOMATIC_OFFER, count, false},
  };
  for (const Case &c : cases) {
    Send(0, Message(c.type).I32(players[1]->Network_Id()).I32(c.value));
    EXPECT_EQ(Replies().size(), c.answered ? 1u : 0u) << int(c.type) << " with " << c.value;
  }
  EXPECT_NE(players[0]->Get_Diplomatic_Status(players[1]), count);
}

TEST_F(Player_Message_Test, AnOfferBelowTheCurrentStatusIsKeptAndOneAtOrAboveItOrMinusOneWithdrawsIt) {
  const int32_t neutral = Status("Neutral");
  players[0]->Set_Diplomatic_Status(players[1], neutral);
  const int32_t other = players[1]->Network_Id();
  // One step below the current status makes an offer. Neutral must not be the lowest status, or
  // neutral - 1 would be -1 and withdraw instead.
  Send(0, Message(M::DIPLOMATIC_OFFER).I32(other).I32(neutral - 1));
  std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].Type(), M::OFFER_MADE);
  EXPECT_EQ(replies[0].I32_At(1), other);
  EXPECT_EQ(replies[0].I32_At(5), neutral - 1);
  EXPECT_EQ(players[0]->Get_Diplomatic_Offer(players[1]), neutral - 1);
  for (const int32_t offer : {neutral, -1}) {
    // Puts an offer in place first, so that the -1 read afterwards comes from the withdrawal and
    // not from an earlier round.
    players[0]->Set_Diplomatic_Offer(players[1], 0);
    Send(0, Message(M::DIPLOMATIC_OFFER).I32(other).I32(offer));
    replies = Replies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].bytes, (std::vector<uint8_t>{M::OFFER_WITHDRAWN, 3, 0, 0, 0})) << offer;
    EXPECT_EQ(players[0]->Get_Diplomatic_Offer(players[1]), -1) << offer;
  }
}

TEST_F(Player_Message_Test, ATributeMovesAtMostTheStockAndAnswersTheReceiversClient) {
  const int16_t food = Item("Food");
  players[0]->Set_Item(food, 30.0f);
  players[2]->Set_Item(food, 1.0f);
  // 50 is asked and 30 is there, so 30 moves: the giver ends at 0 and the receiver at 1 + 30 = 31.
  Send(0, Message(M::TRIBUTE).I32(players[2]->Network_Id()).I16(food).F32(50.0f));
  EXPECT_EQ(players[0]->Get_Item(food), 0.0f);
  EXPECT_EQ(players[2]->Get_Item(food), 31.0f);
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].connection, 3);
  EXPECT_EQ(replies[0].target, players[2]->Network_Id());
  EXPECT_EQ(replies[0].bytes, std::vector<uint8_t>{M::TRIBUTE});
}

TEST_F(Player_Message_Test, ATributeNeedsAFiniteAmountAboveZeroATributeItemAndAnotherPlayer) {
  const int16_t food = Item("Food");
  struct Case {
    const char *what;
    size_t receiver;
    int16_t item;
    float amount;
    bool moved;
  };
  const float smallest = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {
      {"the smallest amount above 0", 2, food, smallest, true},
      {"an amount of 0", 2, food, 0.0f, false},
      {"a negative amount", 2, food, -5.0f, false},
      {"not a number", 2, food, std::nanf(""), false},
      {"an infinite amount", 2, food, std::numeric_limits<float>::infinity(), false},
      {"an item no tribute names", 2, Item("Wood"), 1.0f, false},
      {"to the giver itself", 0, food, 1.0f, false},
  };
  for (const Case &c : cases) {
    // The receiver is emptied before the giver is filled: when both are player 0 the second call
    // must win, leaving the 10 that is checked below.
    players[c.receiver]->Set_Item(c.item, 0.0f);
    players[0]->Set_Item(c.item, 10.0f);
    Send(0, Message(M::TRIBUTE).I32(players[c.receiver]->Network_Id()).I16(c.item).F32(c.amount));
    EXPECT_EQ(Replies().size(), c.moved ? 1u : 0u) << c.what;
    // The smallest amount is lost to rounding in the giver's 10, so only the receiver, starting
    // from 0, can show that it arrived.
    if (c.moved) {
      EXPECT_GT(players[c.receiver]->Get_Item(c.item), 0.0f) << c.what;
    } else {
      EXPECT_EQ(players[0]->Get_Item(c.item), 10.0f) << c.what;
    }
  }
}

TEST_F(Player_Message_Test, TheStartCameraIsStoredUnlessAValueIsNotFinite) {
  // The second value sent is the facing, the third and fifth are the position's x and z. The later
  // message with a NaN for x must leave the 10 in place.
  Send(0, Message(M::SET_START_CAMERA).F32(0.5f).F32(1.5f).F32(10.0f).F32(2.0f).F32(30.0f));
  EXPECT_EQ(players[0]->Start_Camera_Position().x, 10.0f);
  EXPECT_EQ(players[0]->Start_Camera_Position().z, 30.0f);
  EXPECT_EQ(players[0]->Start_Camera_Heading().facing, 1.5f);
  Send(0, Message(M::SET_START_CAMERA).F32(0.5f).F32(1.5f).F32(std::nanf("")).F32(2.0f).F32(30.0f));
  EXPECT_EQ(players[0]->Start_Camera_Position().x, 10.0f);
}

TEST_F(Player_Message_Test, TheResourceGrantCountsOnlyFromTheHostsOwnClientWithoutNetworkPeers) {
  struct Case {
    const char *what;
    size_t player;
    bool cheats;
    bool peers;
    uint8_t expected;
  };
  const Case cases[] = {
      {"the host's own client", 1, true, false, 1},
      {"the host's own client in a game with peers", 1, true, true, 0},
      {"the host's own client with cheats off", 1, false, false, 0},
      {"a remote client", 0, true, false, 0},
  };
  for (const Case &c : cases) {
    // Cleared directly, as the first case leaves player 1's flag at 1 and the next two expect 0
    // for the same player.
    players[c.player]->Set_Player_Flag(0, 0);
    Server_Request_Policy::Current().cheats = c.cheats;
    Server_Request_Policy::Current().networkPeers = c.peers;
    Send(c.player, Message(M::SET_PLAYER_FLAG).I32(0).Byte(1));
    EXPECT_EQ(players[c.player]->Player_Flag(0), c.expected) << c.what;
  }
  // The policy is still the last case's, and player 0 is a remote client: flag 0 was refused to it
  // just now, flag 2 is taken.
  Send(0, Message(M::SET_PLAYER_FLAG).I32(2).Byte(1));
  Send(0, Message(M::SET_PLAYER_FLAG).I32(3).Byte(1));
  EXPECT_EQ(players[0]->Player_Flag(2), 1) << "the other flags from any player's own client";
}

TEST_F(Player_Message_Test, MusicNoticesChangeNothingWhileTheHostPlaysNoMusic) {
  // The switch is static and outlives a test, so it is set before each half instead of being taken
  // as found.
  Sound_Switches::Set_Music_On(false);
  Send(0, Message(M::MUSIC_STARTED));
  EXPECT_EQ(players[0]->Music_Playing(), 0);
  Sound_Switches::Set_Music_On(true);
  Send(0, Message(M::MUSIC_STARTED));
  EXPECT_EQ(players[0]->Music_Playing(), 1);
  Send(0, Message(M::MUSIC_STOPPED));
  EXPECT_EQ(players[0]->Music_Playing(), 0);
}

}  // namespace
