/*
 * Checks how Campaign::Load turns a campaign's name into its .cam file and reads the first level
 * and synopsis from it.
 */
#include "players/Campaign.h"

#include "tests/players/Profile_Fixture.h"

namespace campaign_test {

namespace {

using Campaign_Test = Profile_Fixture;

TEST_F(Campaign_Test, The_Tutorial_Campaign_Reads_Its_First_Level_And_Localised_Synopsis) {
  const std::unique_ptr<Campaign> campaign = Campaign::Load(L"Tutorial");
  ASSERT_NE(campaign, nullptr);
  EXPECT_EQ(campaign->Get_Name(), L"Tutorial");
  EXPECT_EQ(campaign->GetFirstLevel(), L"Save_Games\\Basic Economy.lvl");
  EXPECT_EQ(campaign->Get_Synopsis(), L"Four short levels");
}

// Two.lvl wins because a repeated keyword overwrites the earlier value. The unknown line between
// them does not stop the reading, and a synopsis never given stays empty.
TEST_F(Campaign_Test, Other_Lines_Are_Passed_Over_And_The_Last_Of_A_Keyword_Counts) {
  root.Write("saved/Campaigns/Odd.cam",
             "FIRST_LEVEL \"One.lvl\"\nSOMETHING_ELSE 5\nFIRST_LEVEL \"Two.lvl\"\n");
  const std::unique_ptr<Campaign> campaign = Campaign::Load(L"Odd");
  ASSERT_NE(campaign, nullptr);
  EXPECT_EQ(campaign->GetFirstLevel(), L"Two.lvl");
  EXPECT_TRUE(campaign->Get_Synopsis().empty());
}

TEST_F(Campaign_Test, A_Missing_File_Gives_No_Campaign) { EXPECT_EQ(Campaign::Load(L"Nowhere"), nullptr); }

}  // namespace

}  // namespace campaign_test
