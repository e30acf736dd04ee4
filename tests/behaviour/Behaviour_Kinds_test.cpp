#include "ai/AI_Kinds.h"
#include "gameset/Action_Factory.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "behaviour/Behaviour_Kinds.h"

#include <gtest/gtest.h>

namespace behaviour_kinds_test {

// The program adds the kinds once where it starts; a second call, or the
// computer player's own call after the behaviour's, must not add a second
// registry (emptied twice) or a second row for a word.
TEST(Behaviour_Kinds, AddingTheKindsAgainAddsNothing) {
  Add_Behaviour_Kinds();
  const size_t kinds = Blueprint_Kinds().size();
  const size_t rows = Action_Factory_Rows().size();
  Add_Behaviour_Kinds();
  Add_AI_Kinds();
  EXPECT_EQ(Blueprint_Kinds().size(), kinds);
  EXPECT_EQ(Action_Factory_Rows().size(), rows);
  for (const int32_t word : {GSK_PLAN, GSK_WORK_ORDER, GSK_ARMY_CREATION_SCHEDULE, GSK_EXPANSION_SCHEDULE}) {
    EXPECT_NE(Find_Block_Kind(word), nullptr) << Game_Set_Keyword_Table().Get_Text(word);
  }
  for (const int32_t word : {GSK_ABANDON_PLAN, GSK_BOOT_LEVEL, GSK_SEND_PACKAGE, GSK_CONVERT_TO}) {
    EXPECT_NE(Find_Action_Row(word), nullptr) << Game_Set_Keyword_Table().Get_Text(word);
  }
}

}  // namespace behaviour_kinds_test
