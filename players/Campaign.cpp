/*
 * Reads a campaign's text file into an object and keeps the one current campaign, which a load
 * alone does not change: its result becomes current when it is passed to Set_Current.
 */
#include "players/Campaign.h"

#include "core/CStringTable.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"

namespace {

const Keyword_Table &Campaign_Keyword_Table() {
  static const Keyword_Table table{{Campaign::FIRST_LEVEL, "FIRST_LEVEL"}, {Campaign::SYNOPSIS, "SYNOPSIS"}};
  return table;
}

// A function-local static is made on the first call, so the slot exists however early in start-up
// it is asked for.
std::unique_ptr<Campaign> &Current_Campaign() {
  static std::unique_ptr<Campaign> current;
  return current;
}

}  // namespace

std::unique_ptr<Campaign> Campaign::Load(const std::wstring &name) {
  auto campaign = std::make_unique<Campaign>();
  if (!campaign->load_campaign_file(name)) {
    return nullptr;
  }
  return campaign;
}

bool Campaign::load_campaign_file(const std::wstring &campaignName) {
  // Set before the file is opened, so a failed call still leaves the new name behind; Load throws
  // such an object away.
  name = campaignName;
  Text_File_Parser parser(L"Campaigns\\" + campaignName + L".cam", &Campaign_Keyword_Table(), false);
  if (!parser.OK) {
    return false;
  }
  CStringTable &strings = Global_String_Table();
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case FIRST_LEVEL:
        parser.Read_Quoted_Wide_String(firstLevel, CONSUME);
        break;
      case SYNOPSIS:
        synopsis = strings.ReadLookup(parser);
        break;
      default:
        break;
    }
  }
  return true;
}

Campaign *Campaign::Get_Current() { return Current_Campaign().get(); }

void Campaign::Set_Current(std::unique_ptr<Campaign> campaign) { Current_Campaign() = std::move(campaign); }
