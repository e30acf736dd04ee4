/*
 * Fills the spawn and research panel for the building the game panel shows and keeps it current.
 * OnShow sets the order: RebuildButtons places a button for each displayable command of the
 * building's blueprint, Refresh reads queue counts and progress into them, and the window hides
 * itself if none was placed. The building is looked up anew each time and not stored here. The
 * buttons vector is a pool that keeps its buttons until OnDestroy, while buttonsSetUp tells how
 * many the last rebuild placed. Refresh does not rebuild; it reports a mismatch to its caller.
 */
#include "interface/CCharacterSpawnWnd.h"
#include "clientserver/Client_Object_Parts.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Client_Manifestation.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "interface/GameInterface.h"
#include "interface/cCommandButton.h"
#include "objects/Client_Building.h"
#include "objects/Client_Order_Processor.h"
#include "orders/Order.h"
#include "platform/Tick_Count.h"
#include "v/Structures/Bitmap.h"

#include <algorithm>

namespace {

// The same path twice, since the sprite loader takes narrow text and Bitmap::Load wide text.
// Change both together, or HitTest would test another picture than the one drawn.
constexpr const char *SPAWN_PANEL_PICTURE = "interface\\ingame\\top panel\\Panel with Spawn and Upgrade Tabs.tga";
constexpr const wchar_t *SPAWN_PANEL_PICTURE_WIDE =
    L"interface\\ingame\\top panel\\Panel with Spawn and Upgrade Tabs.tga";

// The picture's place on the screen, in fractions.
constexpr float SPAWN_PICTURE_LEFT = 0.0107421875f;
constexpr float SPAWN_PICTURE_TOP = 0.014322917f;
constexpr float SPAWN_PICTURE_RIGHT = 0.1572265625f;
constexpr float SPAWN_PICTURE_BOTTOM = 0.0625f;

// The two columns of buttons below the picture: spawns on the left,
// research and upgrades on the right, each filled from the top.
constexpr float SPAWN_LEFT = 0.0107421875f;
constexpr float SPAWN_RIGHT = 0.0673828125f;
constexpr float RESEARCH_LEFT = 0.0673828125f;
constexpr float RESEARCH_RIGHT = 0.1240234375f;
constexpr float COLUMN_TOP = 0.0625f;
// On a 1024 by 768 screen this is 58 pixels, as is a column's width (11 to 69), so the buttons
// come out square there.
constexpr float SPAWN_ROW_HEIGHT = 0.0755208f;

// Null when the object has no manifestation part or its blueprint is not an order processor's;
// RebuildButtons then places nothing.
const Order_Processor_Blueprint *Spawn_Blueprint_Of(Client_Side_Object &object) {
  auto *const manifestation = Part_Of<Client_Manifestation>(object, Client_Manifestation::CLIENT_MANIFESTATION_ID);
  return manifestation != nullptr ? dynamic_cast<const Order_Processor_Blueprint *>(manifestation->Blueprint())
                                  : nullptr;
}

// The spawn or research order offered by the building that the command
// issues; null for a command the panel does not show.
const Order_Blueprint *Building_Order(const Command_Blueprint &command) {
  const Order_Blueprint *const order = command.Get_Order();
  return order != nullptr && order->Has_Flag(Order_Blueprint::OFFERED_BY_BUILDINGS) ? order : nullptr;
}

// How far the object being made or researched has come, 0 to 100, from
// the two items the building keeps of it.
int32_t Production_Percent(const Client_Order_Processor &building) {
  const float made = building.Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS_OF_OBJECT_BEING_SPAWNED));
  // Tested before the capacity, so a building with both items at zero reads 0 and not 100.
  if (made == 0.0f) {
    return 0;
  }
  const float capacity =
      building.Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINT_CAPACITY_OF_OBJECT_BEING_SPAWNED));
  // Also keeps the division below from dividing by zero.
  if (capacity <= 0.0f) {
    return 100;
  }
  // The cast drops the fraction: 45 of 60 points gives 75, and 59.9 of 100 gives 59.
  return std::clamp(static_cast<int32_t>(made / capacity * 100.0f), 0, 100);
}

// Matches by blueprint address, so two orders count together only if they share the same blueprint
// object.
int32_t Queued_Orders_Of(const Order_Processor &processor, const Order_Blueprint *order) {
  int32_t count = 0;
  for (int32_t i = 0; i < processor.Order_Count(); ++i) {
    const Order *const queued = processor.Get_Order_At(i);
    if (queued != nullptr && queued->Blueprint() == order) {
      ++count;
    }
  }
  return count;
}

}  // namespace

CCharacterSpawnWnd::CCharacterSpawnWnd(CGameInterface &panel) : panel(panel) {
  SetTitleBar(false);
  ShowCloseButton(false);
}

CCharacterSpawnWnd::~CCharacterSpawnWnd() = default;

// Null also when the shown object is not a building, which makes both RebuildButtons and Refresh
// do nothing further.
Client_Side_Object *CCharacterSpawnWnd::Shown_Building() const {
  Client_Side_Object *const shown = panel.GetShownObject();
  return shown != nullptr && Part_Of<Client_Building>(*shown, Client_Building::CLIENT_BUILDING_ID) != nullptr
             ? shown
             : nullptr;
}

void CCharacterSpawnWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    picture = renderer->Load_Sprite(SPAWN_PANEL_PICTURE);
  }
  // A second copy of the picture whose pixels HitTest can read. If it fails to load, the pointer
  // goes back to null and HitTest answers false.
  hitTestBitmap = std::make_unique<Bitmap>();
  if (!hitTestBitmap->Load(SPAWN_PANEL_PICTURE_WIDE)) {
    hitTestBitmap.reset();
  }
}

void CCharacterSpawnWnd::OnShow() {
  CPwWindow::OnShow();
  RebuildButtons();
  Refresh(true);
  // RebuildButtons leaves zero here when there is no suitable building or no command to display,
  // so an empty panel does not stay up.
  if (buttonsSetUp == 0) {
    Show(false);
  }
}

void CCharacterSpawnWnd::OnHide() {
  CPwWindow::OnHide();
  // The whole pool is hidden, so the next OnShow starts with no button showing and RebuildButtons
  // shows just those it places.
  for (CCommandProgressButton *const button : buttons) {
    button->Show(false);
  }
}

void CCharacterSpawnWnd::Draw(Draw_context &context) {
  const float width = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float height = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  CPwApplication::PwDrawTexture(width * SPAWN_PICTURE_LEFT, height * SPAWN_PICTURE_TOP, width * SPAWN_PICTURE_RIGHT,
                                height * SPAWN_PICTURE_BOTTOM, picture, context);
}

void CCharacterSpawnWnd::OnDestroy() {
  hitTestBitmap.reset();
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    renderer->Free_Sprite(picture);
  }
  picture = nullptr;
  // The member list is emptied before the first Destroy, so code reached from it finds no button
  // that is already going away.
  std::vector<CCommandProgressButton *> ending;
  ending.swap(buttons);
  for (CCommandProgressButton *const button : ending) {
    button->Destroy();
  }
  CPwWindow::OnDestroy();
}

void CCharacterSpawnWnd::RebuildButtons() {
  // Cleared before the early return below, so a rebuild that places nothing reports zero.
  buttonsSetUp = 0;
  Client_Side_Object *const building = IsCreated() && IsVisible() ? Shown_Building() : nullptr;
  const Order_Processor_Blueprint *const blueprint = building != nullptr ? Spawn_Blueprint_Of(*building) : nullptr;
  if (blueprint == nullptr) {
    return;
  }
  // Counts and bars belong to the building they were read from.
  if (building != panel.GetPreviousShownObject()) {
    for (CCommandProgressButton *const button : buttons) {
      button->ShowProgress(false);
      button->SetCount(0);
    }
  }
  const int32_t offered = blueprint->Get_Offered_Command_Count();
  // Enough for the case that every offered command is displayed. Existing buttons are reused, and
  // the surplus stays without a place.
  while (static_cast<int32_t>(buttons.size()) < offered) {
    buttons.push_back(new CCommandProgressButton);
  }
  int32_t spawnRow = 0;
  int32_t researchRow = 0;
  size_t cursor = 0;
  for (int32_t i = 0; i < offered; ++i) {
    const Command_Blueprint *const command = blueprint->Get_Offered_Command(i);
    if (command == nullptr || !command->Should_Display(*building) || Building_Order(*command) == nullptr) {
      continue;
    }
    // The cursor moves only for placed commands, so these fill the pool from its front without
    // gaps. It never passes i, which keeps the index inside the pool.
    CCommandProgressButton &button = *buttons[cursor++];
    const bool spawn = command->Get_Order()->Get_Class_Type() == ORDER_CLASS_SPAWN;
    // Each column counts its own rows: a spawn, a research and another spawn take rows 0, 0 and 1,
    // with tops at 0.0625, 0.0625 and about 0.138.
    int32_t &row = spawn ? spawnRow : researchRow;
    const float top = COLUMN_TOP + static_cast<float>(row) * SPAWN_ROW_HEIGHT;
    const float bottom = COLUMN_TOP + static_cast<float>(row + 1) * SPAWN_ROW_HEIGHT;
    ++row;
    button.SetName(spawn ? "A character spawn button" : "A research upgrade button");
    button.SetTypeCode(spawn ? CCommandProgressButton::CHARACTER_SPAWN : CCommandProgressButton::RESEARCH);
    button.SetRectValues(spawn ? SPAWN_LEFT : RESEARCH_LEFT, top, spawn ? SPAWN_RIGHT : RESEARCH_RIGHT, bottom);
    button.Apply_Look(CCommandButton::Look_Of(*command, *building));
    button.SetCommand(command);
    button.SetNoFocus(true);
    ++buttonsSetUp;
    // A reused button is already a child from an earlier rebuild and must not be added twice.
    if (button.GetParent() == nullptr) {
      AddChild(&button);
    }
    button.Show(true);
  }
}

bool CCharacterSpawnWnd::Refresh(const bool force) {
  Client_Side_Object *const building = Shown_Building();
  if (building == nullptr) {
    return false;
  }
  const uint32_t now = platform::GetTickCount();
  // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x000000F4
  // is 500 ms, so the refresh runs.
  if (!force && refreshed && now - lastRefresh < REFRESH_INTERVAL_MS) {
    return false;
  }
  int32_t displayed = 0;
  for (CCommandProgressButton *const button : buttons) {
    // Buttons get their parent from the front of the pool on, so the first one without a parent
    // ends the ones ever placed.
    if (button->GetParent() == nullptr) {
      break;
    }
    // Leaves before lastRefresh is set, so this attempt does not start a new waiting period.
    if (button->GetCommand() == nullptr) {
      return false;
    }
    Refresh_Button(*button, *building, displayed);
  }
  lastRefresh = now;
  refreshed = true;
  // With five buttons placed and one command no longer displayed, displayed is 4 and the caller
  // learns that the panel is out of date.
  return displayed != buttonsSetUp;
}

void CCharacterSpawnWnd::Refresh_Button(CCommandProgressButton &button, Client_Side_Object &building,
                                        int32_t &displayed) {
  const Command_Blueprint &command = *button.GetCommand();
  button.Apply_Look(CCommandButton::Look_Of(command, building));
  // Counted before the processor is looked up, so a building without that part still gives Refresh
  // a correct number.
  if (button.IsVisible() && command.Should_Display(building)) {
    ++displayed;
  }
  auto *const processor = Part_Of<Client_Order_Processor>(building, Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID);
  if (processor == nullptr) {
    return;
  }
  const Order_Blueprint *const order = command.Get_Order();
  button.SetCount(Queued_Orders_Of(*processor, order));
  const Order *const active = processor->Get_Active_Order();
  // Only the button whose order is the active one shows a bar; the others may still show a queue
  // count.
  if (active == nullptr || active->Blueprint() != order || Building_Order(command) == nullptr) {
    button.ShowProgress(false);
    return;
  }
  // The position is set before the bar is shown, so it does not appear with an old value.
  button.GetProgressBar()->SetPos(Production_Percent(*processor));
  if (!button.IsProgressShown()) {
    button.ShowProgress(true);
  }
}

bool CCharacterSpawnWnd::HitTest(const float x, const float y) const {
  if (!IsVisible() || x < SPAWN_PICTURE_LEFT || x > SPAWN_PICTURE_RIGHT || y < SPAWN_PICTURE_TOP ||
      y > SPAWN_PICTURE_BOTTOM || hitTestBitmap == nullptr || hitTestBitmap->Get_Width() == 0 ||
      hitTestBitmap->Get_Height() == 0) {
    return false;
  }
  const float across = (x - SPAWN_PICTURE_LEFT) / (SPAWN_PICTURE_RIGHT - SPAWN_PICTURE_LEFT);
  const float down = (y - SPAWN_PICTURE_TOP) / (SPAWN_PICTURE_BOTTOM - SPAWN_PICTURE_TOP);
  // Scaling by the width less one keeps the right edge inside the bitmap: in a picture 150 wide,
  // across = 1 gives column 149, the last one. Rows work alike.
  const auto column = static_cast<uint32_t>(across * static_cast<float>(hitTestBitmap->Get_Width() - 1));
  const auto row = static_cast<uint32_t>(down * static_cast<float>(hitTestBitmap->Get_Height() - 1));
  return hitTestBitmap->Get_Pixel(column, row).Get_Alpha() != 0;
}
