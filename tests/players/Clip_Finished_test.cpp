#include "gameset/Clip_3D_Blueprint.h"
#include "players/Player_Messages.h"
#include "tests/players/Player_Message_Fixture.h"

namespace clip_finished_test {

namespace {

using M = Player_Messages;

// The end of a clip, reported by the player's client: the clip's closing
// actions run on the player and the client is told to close its viewer; a
// clip the game set lacks is dropped without an answer.
TEST_F(Player_Message_Test, AFinishedClipRunsItsClosingActionsOnThePlayerAndAnswersTheClient) {
  const int16_t renown = Item("Renown");
  const int32_t clip = Clip_3D_Blueprint::Registry.Find_By_Name("Briefing")->Get_Id();
  const float before = players[0]->Get_Item(renown);
  Send(0, Message(M::CLIP_FINISHED).I32(clip));
  EXPECT_EQ(players[0]->Get_Item(renown), before + 5.0f);
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].connection, 1);
  EXPECT_EQ(replies[0].target, 0);
  EXPECT_EQ(replies[0].bytes, std::vector<uint8_t>{M::CLIP_FINISHED});

  for (const int32_t unknown : {-1, clip + 100000}) {
    Send(0, Message(M::CLIP_FINISHED).I32(unknown));
  }
  EXPECT_EQ(players[0]->Get_Item(renown), before + 5.0f);
  EXPECT_TRUE(Replies().empty());
}

}  // namespace

}  // namespace clip_finished_test
