/*
 * Shows the buildings that a selected builder can put up, as a two-column grid of buttons under a
 * panel with three tabs. Showing the window or clicking a tab leads through SelectTab, which
 * presses one tab, to RebuildButtons, which fills the grid from the first builder in the
 * selection. A click on a build button hands its command to the game for placement, and Update
 * refreshes the looks of the buttons between rebuilds. Buttons are pooled and reused until the
 * window is destroyed, and tabs and buttons hold plain pointers to commands that the window owns.
 */
#include "interface/CBuildingSelectionWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Manifestation.h"
#include "core/CStringTable.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "interface/Game.h"
#include "objects/Client_Character.h"
#include "platform/Tick_Count.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Draw_context.h"

#include <string>

namespace {

constexpr const char *BUILDINGS_PANEL_PICTURE = "interface\\ingame\\top panel\\Panel with Building Tabs.tga";
// The same file as the narrow path above: one is drawn and the other is read for hit testing, so
// both must change together or clicks will not match the picture.
constexpr const wchar_t *BUILDINGS_PANEL_PICTURE_WIDE = L"interface\\ingame\\top panel\\Panel with Building Tabs.tga";
constexpr const char *TAB_MARKER = "interface\\ingame\\top panel\\tab marker.tga";

// The picture's place on the screen, in fractions.
constexpr float BUILDINGS_PICTURE_LEFT = 0.0107421875f;
// On a 1024 by 768 screen the picture covers 11 to 161 across and 11 to 48 down.
constexpr float BUILDINGS_PICTURE_TOP = 0.014322917f;
constexpr float BUILDINGS_PICTURE_RIGHT = 0.1572265625f;
constexpr float BUILDINGS_PICTURE_BOTTOM = 0.0625f;

// The grid of build buttons under the picture, two columns wide.
constexpr float BUILDINGS_GRID_LEFT = 0.0107421875f;
constexpr float BUILDINGS_GRID_TOP = 0.0625f;
// At 1024 by 768 a cell is 58 pixels wide and 58 high, so the two columns reach from 11 to 127.
constexpr float COLUMN_WIDTH = 0.056640625f;
constexpr float BUILDINGS_ROW_HEIGHT = 0.0755208f;
constexpr int32_t COLUMNS = 2;

// How far the tab marker reaches past a tab, as a share of the screen, and
// how tall it is.
constexpr float MARKER_MARGIN = 1.0f / 256.0f;
constexpr float MARKER_HEIGHT = 0.0546875f;

// What differs between the tabs. left and right are screen fractions, while top and bottom are
// shared by all three; tooltip is a key for the string table, not the text shown.
struct Tab_Row {
  const char *name;
  int32_t tag;
  float left;
  float right;
  const char *pressedImage;
  const wchar_t *tooltip;
};

constexpr float TAB_TOP = 0.01953125f;
constexpr float TAB_BOTTOM = 0.059895833f;

constexpr Tab_Row MILITARY = {"Military buildings tab button", CBuildingSelectionWnd::MILITARY_TAB,
                              0.015625f, 0.0458984375f,
                              "interface\\ingame\\top panel\\Military Building Button Highlighted.tga",
                              L"TOOLTIP_MILITARY_BUILDINGS"};
constexpr Tab_Row ALIGNMENT = {"Alignment buildings tab button", CBuildingSelectionWnd::ALIGNMENT_TAB,
                               0.0517578125f, 0.08203125f,
                               "interface\\ingame\\top panel\\Civic Building Button Highlighted.tga",
                               L"TOOLTIP_ALIGNMENT_BUILDINGS"};
constexpr Tab_Row ECONOMIC = {"Economic buildings tab button", CBuildingSelectionWnd::ECONOMIC_TAB,
                              0.0888671875f, 0.119140625f,
                              "interface\\ingame\\top panel\\Economic Building Button Highlighted.tga",
                              L"TOOLTIP_ECONOMIC_BUILDINGS"};

// Laid over a tab that has no building for the builder.
const Colour EMPTY_TAB_SHADE(0xA0000000u);

// Joined with a building's name to find its command: a building named "Barracks" needs a command
// named "Build Barracks", or it gets no button.
constexpr const char *BUILD_PREFIX = "Build ";
constexpr const char *BUILD_BUTTON_NAME = "A construct building button for a peasant";

// Null unless the object answers to the character interface and its blueprint is a character's;
// callers must check before using it.
const Character_Blueprint *Character_Of(Client_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Client_Character::CLIENT_CHARACTER_ID, &part)) {
    return nullptr;
  }
  auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  return manifestation != nullptr ? dynamic_cast<const Character_Blueprint *>(manifestation->Blueprint()) : nullptr;
}

// Points at the client's own member list rather than a copy, so use it at once and do not keep it
// across a change of selection. Null without a client.
const std::vector<Client_Side_Object *> *Selection() {
  Client *const client = Client::Instance();
  return client != nullptr ? &client->Current_Selection().Members() : nullptr;
}

// The first selected character that can build anything.
Client_Side_Object *Find_Builder() {
  const std::vector<Client_Side_Object *> *const members = Selection();
  if (members == nullptr) {
    return nullptr;
  }
  // Selection order decides: with several builders selected, the grid shows what the first of them
  // can build.
  for (Client_Side_Object *const member : *members) {
    const Character_Blueprint *const blueprint = Character_Of(*member);
    if (blueprint != nullptr && !blueprint->Get_Buildable_Buildings().empty()) {
      return member;
    }
  }
  return nullptr;
}

}  // namespace

void CBuildingSelectionWnd::CBuildButton::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  CPwButton::OnLButtonUp(x, y, keyFlags);
}

void CBuildingSelectionWnd::CBuildButton::OnRButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  CPwButton::OnRButtonUp(x, y, keyFlags);
}

void CBuildingSelectionWnd::CCustomButton::OnCreate() {
  CPwPushButton::OnCreate();
  // The renderer is asked only while there is no marker yet, so a repeated call does not load the
  // sprite twice.
  if (CPwRenderer *const renderer = marker == nullptr ? CPwApplication::Instance().GetRenderer() : nullptr) {
    marker = renderer->Load_Sprite(TAB_MARKER);
  }
}

void CBuildingSelectionWnd::CCustomButton::OnDestroy() {
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    renderer->Free_Sprite(marker);
  }
  marker = nullptr;
  CPwPushButton::OnDestroy();
}

// Acts on the press rather than on the release. A disabled tab notes that the button went down on
// it but reports no click, so it cannot be chosen.
void CBuildingSelectionWnd::CCustomButton::OnLButtonDown(int32_t, int32_t, uint32_t) {
  Set_Left_Down_Here(true);
  if (IsEnabled()) {
    Set_Pressed_Flag(true);
    Report_Click();
  }
}

void CBuildingSelectionWnd::CCustomButton::Draw(Draw_context &context) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  if (!IsEnabled()) {
    // The tab's caption on the panel picture shows through, dimmed.
    context.Fill_Rect(left, top, right, bottom, EMPTY_TAB_SHADE, EMPTY_TAB_SHADE, EMPTY_TAB_SHADE, EMPTY_TAB_SHADE);
  }
  if (!IsPressed()) {
    return;
  }
  CPwApplication::PwDrawTexture(left, top, right, bottom, GetPressedImage(), context);
  const float width = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float height = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  // The marker is placed from the tab's own rectangle. For a tab at 16 to 47 across and 15 to 46
  // down on a 1024 by 768 screen, it covers 12 to 51 across and 12 to 54 down.
  const float markerTop = top - height * MARKER_MARGIN;
  CPwApplication::PwDrawTexture(left - width * MARKER_MARGIN, markerTop, right + width * MARKER_MARGIN,
                                markerTop + height * MARKER_HEIGHT, marker, context);
}

CBuildingSelectionWnd::CBuildingSelectionWnd() {
  SetTitleBar(false);
  ShowCloseButton(false);
  // Made here, ahead of the other two tabs, so that currentTab has a tab to name before the window
  // is first shown.
  militaryTab = new CCustomButton;
  currentTab = militaryTab;
}

CBuildingSelectionWnd::~CBuildingSelectionWnd() = default;

// Needs tabCommand to exist already. The tag also becomes the type code, by which SelectTab
// recognises the tab again.
void CBuildingSelectionWnd::Set_Up_Tab(CCustomButton &tab, const int32_t tag) {
  const Tab_Row &row = tag == MILITARY_TAB ? MILITARY : (tag == ALIGNMENT_TAB ? ALIGNMENT : ECONOMIC);
  tab.SetName(row.name);
  tab.SetTooltipText(Global_String_Table().Lookup(row.tooltip));
  tab.SetRectValues(row.left, TAB_TOP, row.right, TAB_BOTTOM);
  // Only the pressed image is given; an unpressed tab lets the caption on the panel picture show.
  tab.SetImages(nullptr, row.pressedImage, nullptr, nullptr);
  tab.SetTypeCode(tag);
  tab.Show(true);
  tab.SetNoFocus(true);
  tab.AddCommand(PW_EVENT_CLICK, tabCommand.get());
}

void CBuildingSelectionWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  // Both commands come before the widgets, because Set_Up_Tab and RebuildButtons hand out plain
  // pointers to them.
  buildCommand = std::make_unique<TPwCommand<CBuildingSelectionWnd>>(this, &CBuildingSelectionWnd::OnBuildButton, this);
  tabCommand = std::make_unique<TPwCommand<CBuildingSelectionWnd>>(this, &CBuildingSelectionWnd::SelectTab, this);
  Set_Up_Tab(*militaryTab, MILITARY_TAB);
  alignmentTab = new CCustomButton;
  Set_Up_Tab(*alignmentTab, ALIGNMENT_TAB);
  economicTab = new CCustomButton;
  Set_Up_Tab(*economicTab, ECONOMIC_TAB);
  AddChild(alignmentTab);
  AddChild(militaryTab);
  AddChild(economicTab);
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    picture = renderer->Load_Sprite(BUILDINGS_PANEL_PICTURE);
  }
  // A second copy of the picture whose pixels HitTest can read. If it does not load, the pointer
  // is dropped and HitTest reports a miss everywhere.
  hitTestBitmap = std::make_unique<Bitmap>();
  if (!hitTestBitmap->Load(BUILDINGS_PANEL_PICTURE_WIDE)) {
    hitTestBitmap.reset();
  }
}

// Null for an unknown tag, and also for a tab that is not made yet or already destroyed.
CBuildingSelectionWnd::CCustomButton *CBuildingSelectionWnd::Tab_Of(const int32_t tag) const {
  switch (tag) {
    case MILITARY_TAB: return militaryTab;
    case ALIGNMENT_TAB: return alignmentTab;
    case ECONOMIC_TAB: return economicTab;
    default: return nullptr;
  }
}

// Presses the chosen tab and releases the others, so that one at most stays down. With null or a
// widget that is no tab, the pressed states stay as they are and the buttons are still rebuilt.
int32_t CBuildingSelectionWnd::SelectTab(CPwWidget *const tab) {
  if (CCustomButton *const chosen = tab != nullptr ? Tab_Of(tab->GetTypeCode()) : nullptr) {
    for (CCustomButton *const each : {militaryTab, alignmentTab, economicTab}) {
      if (each != nullptr) {
        each->SetPressed(each == chosen);
      }
    }
  }
  RebuildButtons();
  return 1;
}

CBuildingSelectionWnd::CCustomButton *CBuildingSelectionWnd::Pressed_Tab() const {
  for (CCustomButton *const tab : {alignmentTab, militaryTab, economicTab}) {
    if (tab != nullptr && tab->IsPressed()) {
      return tab;
    }
  }
  return nullptr;
}

// Turns a building's display category into a tab tag. The result 0 stands for no tab, so no tab's
// tag may be 0.
int32_t CBuildingSelectionWnd::Tab_Tag_Of(const int32_t category) {
  return category == Building_Blueprint::MILITARY    ? MILITARY_TAB
         : category == Building_Blueprint::ALIGNMENT ? ALIGNMENT_TAB
         : category == Building_Blueprint::ECONOMIC  ? ECONOMIC_TAB
                                                     : 0;
}

bool CBuildingSelectionWnd::Shows_Category(const int32_t category) const {
  const CCustomButton *const tab = Tab_Of(Tab_Tag_Of(category));
  return tab != nullptr && tab->IsPressed();
}

// Refills the grid for the pressed tab. All buttons are hidden first and then reused from the
// front, so a builder with 12 buildings of which 5 belong on this tab leaves 12 or more buttons,
// the first 5 shown. Without a builder all stay hidden and the tabs keep their enabled state.
void CBuildingSelectionWnd::RebuildButtons() {
  if (!IsCreated() || !IsVisible()) {
    return;
  }
  for (CBuildButton *const button : buildButtons) {
    button->Show(false);
  }
  Client_Side_Object *const builder = Find_Builder();
  if (builder == nullptr) {
    return;
  }
  const std::vector<Building_Blueprint *> &buildable = Character_Of(*builder)->Get_Buildable_Buildings();
  // The pool only grows here, to at least one button for each buildable building, so the cursor
  // below cannot run past its end.
  while (buildButtons.size() < buildable.size()) {
    buildButtons.push_back(new CBuildButton);
  }
  // A tab with nothing for this builder takes no click, so that the player
  // never picks a tab the next refresh would leave for another.
  bool filled[3] = {false, false, false};
  int32_t column = 0;
  int32_t row = 0;
  size_t cursor = 0;
  for (const Building_Blueprint *const building : buildable) {
    const Command_Blueprint *const command =
        Command_Blueprint::Registry.Find_By_Name(std::string(BUILD_PREFIX) + building->Get_Name());
    const int32_t category = building->Get_Display_Category();
    if (command == nullptr || !command->Should_Display(*builder)) {
      continue;
    }
    // Noted before the test for the pressed tab, so that the other tabs are judged too. The index
    // relies on the three categories being consecutive, with MILITARY lowest and ALIGNMENT
    // highest.
    if (category >= Building_Blueprint::MILITARY && category <= Building_Blueprint::ALIGNMENT) {
      filled[category - Building_Blueprint::MILITARY] = true;
    }
    if (!Shows_Category(category)) {
      continue;
    }
    CBuildButton &button = *buildButtons[cursor++];
    const CCommandButton::Look look = CCommandButton::Look_Of(*command, *builder);
    button.state = look.state;
    button.SetName(BUILD_BUTTON_NAME);
    // The third button shown has column 0 and row 1: at 1024 by 768 it covers 11 to 69 across and
    // 106 to 164 down.
    button.SetRectValues(BUILDINGS_GRID_LEFT + static_cast<float>(column) * COLUMN_WIDTH,
                         BUILDINGS_GRID_TOP + static_cast<float>(row) * BUILDINGS_ROW_HEIGHT,
                         BUILDINGS_GRID_LEFT + static_cast<float>(column + 1) * COLUMN_WIDTH,
                         BUILDINGS_GRID_TOP + static_cast<float>(row + 1) * BUILDINGS_ROW_HEIGHT);
    button.Apply_Look(look);
    button.SetCommand(command);
    button.SetNoFocus(true);
    button.Show(true);
    // A button without a parent is used for the first time. Reused ones skip this, or the click
    // command would be added again at each rebuild.
    if (button.GetParent() == nullptr) {
      button.AddCommand(PW_EVENT_CLICK, buildCommand.get());
      AddChild(&button);
    }
    if (++column == COLUMNS) {
      column = 0;
      ++row;
    }
  }
  for (const int32_t category :
       {Building_Blueprint::MILITARY, Building_Blueprint::ECONOMIC, Building_Blueprint::ALIGNMENT}) {
    if (CCustomButton *const tab = Tab_Of(Tab_Tag_Of(category))) {
      tab->Enable(filled[category - Building_Blueprint::MILITARY]);
    }
  }
}

// Only a button in the warning or available state starts a placement; clicks in other states are
// ignored. The command is set as pending before placement begins.
int32_t CBuildingSelectionWnd::OnBuildButton(CPwWidget *const sender) {
  auto *const button = dynamic_cast<CBuildButton *>(sender);
  if (button == nullptr || button->GetCommand() == nullptr ||
      (button->state != COMMAND_BUTTON_WARNING && button->state != COMMAND_BUTTON_AVAILABLE)) {
    return 1;
  }
  if (Game *const game = Game::Instance()) {
    game->Set_Pending_Command(button->GetCommand());
    game->Begin_Placement(button->GetCommand());
  }
  return 1;
}

void CBuildingSelectionWnd::Update() {
  const std::vector<Client_Side_Object *> *const members = Selection();
  if (members == nullptr || members->empty()) {
    return;
  }
  const uint32_t now = platform::GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // milliseconds.
  if (now - lastUpdate < UPDATE_INTERVAL_MS) {
    return;
  }
  Client_Side_Object &front = *members->front();
  for (CBuildButton *const button : buildButtons) {
    // Buttons get their parent in order from the front, so the first one without a parent ends the
    // used part of the pool.
    if (button->GetParent() == nullptr) {
      break;
    }
    if (button->GetCommand() != nullptr) {
      button->Apply_Look(CCommandButton::Look_Of(*button->GetCommand(), front));
    }
  }
  lastUpdate = now;
}

// Takes screen fractions and covers just the panel picture, not the grid below it. A point over a
// fully transparent pixel is a miss.
bool CBuildingSelectionWnd::HitTest(const float x, const float y) const {
  if (!IsVisible() || x < BUILDINGS_PICTURE_LEFT || x > BUILDINGS_PICTURE_RIGHT || y < BUILDINGS_PICTURE_TOP ||
      y > BUILDINGS_PICTURE_BOTTOM || hitTestBitmap == nullptr || hitTestBitmap->Get_Width() == 0 ||
      hitTestBitmap->Get_Height() == 0) {
    return false;
  }
  const float across = (x - BUILDINGS_PICTURE_LEFT) / (BUILDINGS_PICTURE_RIGHT - BUILDINGS_PICTURE_LEFT);
  const float down = (y - BUILDINGS_PICTURE_TOP) / (BUILDINGS_PICTURE_BOTTOM - BUILDINGS_PICTURE_TOP);
  // Scaling by the width less one keeps the right edge inside the bitmap: for a picture 150 pixels
  // wide, 1.0 gives column 149.
  const auto column = static_cast<uint32_t>(across * static_cast<float>(hitTestBitmap->Get_Width() - 1));
  const auto row = static_cast<uint32_t>(down * static_cast<float>(hitTestBitmap->Get_Height() - 1));
  return hitTestBitmap->Get_Pixel(column, row).Get_Alpha() != 0;
}

// The remembered tab opens again; when it shows nothing the next tab in the
// cycle military, alignment, economic is tried, three times at most.
void CBuildingSelectionWnd::OnShow() {
  CPwWindow::OnShow();
  SelectTab(currentTab);
  // The pool stays empty until a rebuild has found a builder, so there is nothing to show and the
  // window hides itself again.
  if (buildButtons.empty()) {
    Show(false);
    return;
  }
  // Buttons are filled from the front, so a hidden first button means an empty tab. If all three
  // are empty, the third try comes back to the tab it began with.
  for (int32_t tries = 0; tries < 3 && !buildButtons.front()->IsVisible() && currentTab != nullptr; ++tries) {
    if (militaryTab->IsPressed()) {
      SelectTab(alignmentTab);
    } else if (alignmentTab->IsPressed()) {
      SelectTab(economicTab);
    } else if (economicTab->IsPressed()) {
      SelectTab(militaryTab);
    }
  }
}

void CBuildingSelectionWnd::OnHide() {
  CPwWindow::OnHide();
  // Remembered for the next OnShow; if no tab is pressed, the earlier choice stands.
  if (CCustomButton *const pressed = Pressed_Tab()) {
    currentTab = pressed;
  }
  for (CBuildButton *const button : buildButtons) {
    button->Show(false);
  }
}

void CBuildingSelectionWnd::Draw(Draw_context &context) {
  const float width = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float height = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  // Draws the panel picture alone; tabs and build buttons are child widgets with their own
  // drawing.
  CPwApplication::PwDrawTexture(width * BUILDINGS_PICTURE_LEFT, height * BUILDINGS_PICTURE_TOP,
                                width * BUILDINGS_PICTURE_RIGHT, height * BUILDINGS_PICTURE_BOTTOM, picture, context);
}

void CBuildingSelectionWnd::OnDestroy() {
  hitTestBitmap.reset();
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    renderer->Free_Sprite(picture);
  }
  picture = nullptr;
  for (CCustomButton **const tab : {&alignmentTab, &militaryTab, &economicTab}) {
    if (*tab != nullptr) {
      // The member is cleared before the tab is destroyed, so anything that runs meanwhile and
      // looks the tab up finds null instead of a dying widget.
      CCustomButton *const ending = *tab;
      *tab = nullptr;
      ending->Destroy();
    }
  }
  currentTab = nullptr;
  std::vector<CBuildButton *> ending;
  // Emptied first for the same reason: code reached from Destroy sees no buttons.
  ending.swap(buildButtons);
  for (CBuildButton *const button : ending) {
    button->Destroy();
  }
  // Released only after the tabs and buttons, which hold plain pointers to these commands.
  buildCommand.reset();
  tabCommand.reset();
  CPwWindow::OnDestroy();
}
