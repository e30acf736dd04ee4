/*
 * Offers the campaign files found on disk, shows the synopsis of the selected one and, on OK,
 * makes it current and opens its contents screen. Creation builds the contents screen, the list
 * and the synopsis, and fills the list last, when both widgets are there. Each row carries an
 * index into the known campaigns, which turns a translated name back into the file name that
 * Campaign::Load takes. The settings remember the shown text, not the file name, so a later visit
 * compares shown texts.
 */
#include "frontend/CRetailSelectCampaign.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailCampaignContents.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/PwMessageBox.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "players/Campaign.h"

#include <memory>

namespace {

constexpr const char *LAST_CAMPAIGN_VALUE = "LastCampaignName";
constexpr const wchar_t *CAMPAIGN_PATTERN = L"campaigns\\*.cam";

// Edges in pixels from the window's edges.
constexpr int32_t CAMPAIGNS_LIST_LEFT = 25;
constexpr int32_t CAMPAIGNS_LIST_TOP = 80;
constexpr int32_t CAMPAIGNS_LIST_RIGHT = 25;
constexpr int32_t CAMPAIGNS_LIST_BOTTOM = 180;
constexpr int32_t SYNOPSIS_LEFT = 25;
// Measured from the bottom edge, as the list's bottom is: the list ends 180 pixels above it and
// the synopsis runs from 160 to 70, which leaves a gap of 20 and a panel 90 high.
constexpr int32_t SYNOPSIS_TOP = 160;
constexpr int32_t SYNOPSIS_RIGHT = 25;
constexpr int32_t SYNOPSIS_BOTTOM = 70;
constexpr int32_t CAMPAIGNS_SCROLL_BAR_WIDTH = 25;
// The game skin's text colour on its panels.
constexpr uint32_t SYNOPSIS_COLOUR = 0xFFB3A75B;

// Row data carries the index into the known campaigns, or -1.
void *Campaigns_Row_Data(const intptr_t index) { return reinterpret_cast<void *>(index); }
// Undoes the cast above, so -1 comes back as -1; the pointer is only a carrier and must not be
// dereferenced.
intptr_t Campaigns_Row_Index(void *const data) { return reinterpret_cast<intptr_t>(data); }

// Only A to Z fold: names are compared as the settings keep them.
bool Campaigns_Equal_Ignoring_Ascii_Case(const std::wstring &a, const std::wstring &b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // "TUTORIAL" equals "Tutorial", but letters outside A to Z, such as an accented capital, match
    // only themselves.
    const auto fold = [](const wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// A position in this table is what the rows store. File names are matched exactly, case included:
// "tutorial.cam" would be listed as "tutorial", without a translation.
const CRetailSelectCampaign::Known_Campaign CRetailSelectCampaign::KNOWN_CAMPAIGNS[2] = {
    {L"The House of Halloway", "CAMPAIGN_HOUSE_OF_HALLOWAY"},
    {L"Tutorial", "CAMPAIGN_TUTORIAL"},
};

// The panel and its border go first so that the base class draws the text over them. With any
// other skin only the text is drawn.
void CRetailSelectCampaign::CCustomTextBlock::Draw(Draw_context &context) {
  SetColour(SYNOPSIS_COLOUR, false);
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  if (auto *const skin = dynamic_cast<CQuellvaneSkin *>(Retail_window::Get_Game_Skin())) {
    skin->FillRectB(context, left, top, right, bottom);
    skin->DrawBorder2(context, left, top, right, bottom);
  }
  CPwTextBlock::Draw(context);
}

CRetailSelectCampaign::CRetailSelectCampaign(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("CAMPAIGN_SELECT")),
      selectionCommand(this, &CRetailSelectCampaign::On_Selection_Changed, this) {}

void CRetailSelectCampaign::OnCreate() {
  // A second call would build a second set of widgets and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  campaignContents = new CRetailCampaignContents(Get_Front_End());
  campaignContents->Show(false);
  // The contents screen belongs to the front end's children, not to this window's, and stays
  // hidden until OK pushes it; OnDestroy therefore destroys it explicitly.
  Get_Front_End()->AddChild(campaignContents);

  campaignList = new CPwListBox;
  campaignList->AddColumn(L"", 1.0f);
  campaignList->SetName("Campaigns listbox");
  AddChild(campaignList);
  campaignList->SetFont(proportional_20, false);
  campaignList->SetSkin(Get_Game_Skin(), true);
  campaignList->SetScrollBarWidth(CAMPAIGNS_SCROLL_BAR_WIDTH);
  campaignList->SetLeft(CAMPAIGNS_LIST_LEFT, EDGE_FROM_NEAR);
  campaignList->SetTop(CAMPAIGNS_LIST_TOP, EDGE_FROM_NEAR);
  campaignList->SetRight(CAMPAIGNS_LIST_RIGHT, EDGE_FROM_FAR);
  campaignList->SetBottom(CAMPAIGNS_LIST_BOTTOM, EDGE_FROM_FAR);
  campaignList->AddCommand(PW_EVENT_SELECTION_CHANGED, &selectionCommand);
  campaignList->Show(true);

  synopsis = new CCustomTextBlock;
  synopsis->SetName("Campaign synopsis");
  AddChild(synopsis);
  synopsis->SetSkin(Get_Game_Skin(), true);
  synopsis->SetFont(proportional_15, true);
  synopsis->SetLeft(SYNOPSIS_LEFT, EDGE_FROM_NEAR);
  synopsis->SetTop(SYNOPSIS_TOP, EDGE_FROM_FAR);
  synopsis->SetRight(SYNOPSIS_RIGHT, EDGE_FROM_FAR);
  synopsis->SetBottom(SYNOPSIS_BOTTOM, EDGE_FROM_FAR);
  synopsis->Show(true);

  // Must stay last: selecting the remembered row can bring in On_Selection_Changed, which needs
  // the synopsis.
  Fill_Campaign_List();
}

void CRetailSelectCampaign::OnDestroy() {
  Destroy_Widget(campaignContents);
  Destroy_Widget(campaignList);
  Destroy_Widget(synopsis);
  Retail_menu_window::OnDestroy();
}

void CRetailSelectCampaign::OnShow() {
  Retail_menu_window::OnShow();
  CPwApplication::Instance().SetFocus(campaignList);
}

void CRetailSelectCampaign::Fill_Campaign_List() {
  std::wstring remembered;
  Get_Front_End()->Get_Settings().ReadString("", LAST_CAMPAIGN_VALUE, remembered);
  Game_file_manager *const files = Game_file_manager::Get();
  const std::unique_ptr<File_search> search =
      files != nullptr ? files->Find_Files(CAMPAIGN_PATTERN, false, true, false) : nullptr;
  if (search == nullptr) {
    // The list stays empty, so OK can only ask for a selection.
    Diagnostic_Trace("No campaign can be offered: the campaign folder cannot be searched.\n");
    return;
  }
  while (const wchar_t *const found = search->Next(false, nullptr)) {
    std::wstring name = found;
    // Cuts at the last point only: "a.b.cam" becomes "a.b".
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos) {
      name.resize(dot);
    }
    std::wstring text = name;
    // Stays -1 for a file outside the table; its shown text is then its file name.
    intptr_t index = -1;
    for (size_t i = 0; i < std::size(KNOWN_CAMPAIGNS); ++i) {
      if (name == KNOWN_CAMPAIGNS[i].name) {
        text = Language_Strings().LookupNarrow(KNOWN_CAMPAIGNS[i].key);
        index = static_cast<intptr_t>(i);
        break;
      }
    }
    const int32_t row = campaignList->AddRow(text, Campaigns_Row_Data(index));
    // Compares the shown text because OK stored that; a name remembered in another language finds
    // no row, and nothing is selected.
    if (!remembered.empty() && Campaigns_Equal_Ignoring_Ascii_Case(text, remembered)) {
      campaignList->SetSelection(row);
    }
  }
}

// For a known campaign the row's text may be a translation, so the index gives the file name; for
// -1 the text is the file name already.
std::wstring CRetailSelectCampaign::Selected_Campaign_Name() const {
  const int32_t row = campaignList != nullptr ? campaignList->GetSelection() : -1;
  const std::wstring *const text = row >= 0 ? campaignList->GetItemText(row, 0) : nullptr;
  if (text == nullptr) {
    return {};
  }
  const intptr_t index = Campaigns_Row_Index(campaignList->GetItemData(row));
  if (index >= 0 && static_cast<size_t>(index) < std::size(KNOWN_CAMPAIGNS)) {
    return KNOWN_CAMPAIGNS[index].name;
  }
  return *text;
}

int32_t CRetailSelectCampaign::On_Selection_Changed(CPwWidget *) {
  const std::wstring name = Selected_Campaign_Name();
  // Without a selected campaign the synopsis keeps its last text.
  if (name.empty() || synopsis == nullptr) {
    return 0;
  }
  const std::unique_ptr<Campaign> campaign = Campaign::Load(name);
  // A file that cannot be read empties the panel, so the previous campaign's synopsis does not
  // stand beside the new row. The campaign loaded here is dropped on return; OK loads its own.
  synopsis->SetText(campaign != nullptr ? campaign->Get_Synopsis() : std::wstring());
  return 0;
}

int32_t CRetailSelectCampaign::OK() {
  const std::wstring name = Selected_Campaign_Name();
  if (name.empty()) {
    PwMessageBox(Language_Strings().LookupNarrow("CAMPAIGN_SELECT"),
                 Language_Strings().LookupNarrow("CAMPAIGN_SELECT_A_CAMPAIGN_FIRST"), PW_MESSAGE_BOX_OK, true);
    return 0;
  }
  std::unique_ptr<Campaign> campaign = Campaign::Load(name);
  if (campaign == nullptr) {
    // Its levels cannot be listed without the file: the player stays to
    // choose another.
    Diagnostic_Trace("The campaign \"%s\" cannot be read; it stays unchosen.\n", Printable_Utf8(name).c_str());
    return 0;
  }
  // Reached only after a successful load, so a failed one leaves the earlier current campaign in
  // place. Set before the contents screen is pushed, which then opens on the new campaign.
  Campaign::Set_Current(std::move(campaign));
  // The item text cannot be null here: a name that is not empty came from this same row's text.
  Get_Front_End()->Get_Settings().WriteString("", LAST_CAMPAIGN_VALUE,
                                               *campaignList->GetItemText(campaignList->GetSelection(), 0));
  front_end_push_menu(*Get_Front_End(), campaignContents);
  return 0;
}
