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
  Run_On(0, "Show The Briefing");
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

// A clip's closing actions run once for each time the server played it to
// that player: never for a clip it was not shown, nor for another player's.
TEST_F(Player_Message_Test, AClipsEndIsHonouredOnceForEachShowingAndOnlyForThePlayerShown) {
  const int16_t renown = Item("Renown");
  const int32_t clip = Clip_3D_Blueprint::Registry.Find_By_Name("Briefing")->Get_Id();
  const float before = players[0]->Get_Item(renown);
  EXPECT_EQ(Send(0, Message(M::CLIP_FINISHED).I32(clip)), 1);
  Run_On(1, "Show The Briefing");
  EXPECT_EQ(Send(0, Message(M::CLIP_FINISHED).I32(clip)), 1);
  EXPECT_EQ(players[0]->Get_Item(renown), before);
  Run_On(0, "Show The Briefing");
  Run_On(0, "Show The Briefing");
  for (const int32_t refused : {0, 0, 1}) {
    EXPECT_EQ(Send(0, Message(M::CLIP_FINISHED).I32(clip)), refused);
  }
  EXPECT_EQ(players[0]->Get_Item(renown), before + 10.0f);
}

}  // namespace

}  // namespace clip_finished_test
