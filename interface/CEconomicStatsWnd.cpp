/*
 * Shows seven of the local player's economic counts in five rows, as coloured bars with text, and
 * gives each row a button that sends the server a message. The ROWS table ties a row's button,
 * message, counts and position together. Layout turns its screen fractions into pixels, and Draw
 * reads the counts afresh and hands them to Draw_Row. Showing and hiding the window tell the
 * server whether statistics are wanted. The buttons share one command object, which has to exist
 * before they are made and outlast them.
 */
#include "interface/CEconomicStatsWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Item_Bearer.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

using Economy_Item = Well_Known_Item_Ids::Item;

constexpr const char *TEXTURES[4] = {"interface\\ingame\\Strip 1.tga", "interface\\ingame\\Strip 2.tga",
                                     "interface\\ingame\\Tube 1.tga", "interface\\ingame\\Button Highlight.tga"};
// Indices into TEXTURES and also into the window's loaded sprites, which OnCreate fills in the
// same order.
constexpr size_t STRIP_1 = 0;
constexpr size_t STRIP_2 = 1;
constexpr size_t TUBE = 2;
constexpr size_t HIGHLIGHT = 3;

// The seven counts the rows show, in the order the draw reads them.
constexpr Economy_Item ITEMS[7] = {Economy_Item::WK_SHOP_KEEPER_COUNT,  Economy_Item::WK_GOLD_MINER_COUNT,
                                   Economy_Item::WK_NUMBER_OF_FARMERS,  Economy_Item::WK_STONE_MINER_COUNT,
                                   Economy_Item::WK_WOOD_CHOPPER_COUNT, Economy_Item::WK_BUILDER_COUNT,
                                   Economy_Item::WK_IDLE_PEASANT_COUNT};
// Parallel to ITEMS: a count's bar takes the colour at the count's own index, so both arrays must
// be reordered together.
constexpr uint32_t COLOURS[7] = {0xFFA56903u, 0xFFC2BD2Au, 0xFFC36F09u, 0xFF969696u,
                                 0xFF1CB004u, 0xFF003FC6u, 0xFFE11609u};
constexpr uint32_t TEXT_COLOUR = 0xFF2AE1F2u;
// The counts keep their own font: the one a draw leaves behind may be too
// wide for the space before the row's button.
constexpr const char *COUNT_FONT = "Fonts\\Morpheus\\15\\Morpheus - 15";

struct Row_Entry {
  const wchar_t *tooltipKey;
  const char *name;
  const char *icon;
  uint8_t message;
  // Indices into ITEMS: the first count, and the second for a two-count
  // row (-1: none).
  int32_t first;
  int32_t second;
  // Fractions of the screen height, not of the window's. On a 1200-pixel-high screen a top of 0.43
  // is pixel 516.
  float top, bottom, buttonTop, buttonBottom;
};

// A row's position here fixes its button id, which is the index plus one. In the two-count rows
// the first index is the bar at the right end, and the second is the bar to its left.
constexpr Row_Entry ROWS[CEconomicStatsWnd::ROW_COUNT] = {
    {L"ECONOMIC_BUTTON_TIP_GOLD_PRODUCING", "Shopping Bitmap", "Interface\\Icons\\SIC_Shop.tga", 0xCD, 0, 1, 0.43f,
     0.47083333f, 0.43083334f, 0.47333333f},
    {L"ECONOMIC_BUTTON_TIP_FARMING", "Shopping Bitmap", "Interface\\Icons\\SIC_Farm.tga", 0xCE, 2, -1, 0.48333332f,
     0.52666664f, 0.48333332f, 0.5258333f},
    {L"ECONOMIC_BUTTON_TIP_WOOD_CHOPPING", "Shopping Bitmap", "Interface\\Icons\\SIC_Chop_Wood.tga", 0xCF, 3, 4, 0.54f,
     0.5833333f, 0.54f, 0.5825f},
    {L"ECONOMIC_BUTTON_TIP_BUILDING", "Shopping Bitmap", "Interface\\Icons\\SIC_Build_Civic.tga", 0xD0, 5, -1,
     0.5966667f, 0.64f, 0.5966667f, 0.63916665f},
    {L"ECONOMIC_BUTTON_TIP_IDLE", "Idle peasant select button", "Interface\\InGame\\Lazy Peasant.tga", 0xD1, 6, -1,
     0.6533333f, 0.69666666f, 0.6533333f, 0.6958333f},
};

// Fractions of the screen width shared by all rows. At 1600 pixels a row runs from 1290 to 1598
// and its button starts at 1550.
constexpr float ECONOMY_ROW_LEFT = 0.80625f;
constexpr float ROW_RIGHT = 0.99875f;
constexpr float BUTTON_LEFT = 0.96875f;

float Screen_Width() { return static_cast<float>(CPwApplication::Instance().GetScreenWidth()); }
float Screen_Height() { return static_cast<float>(CPwApplication::Instance().GetScreenHeight()); }

// Gives null when there is no application, so that teardown can still run; callers test the result
// before loading or freeing sprites.
CPwRenderer *Renderer() { return CPwApplication::Exists() ? CPwApplication::Instance().GetRenderer() : nullptr; }

// Null when there is no client, no local player, or the player does not offer the item interface.
// Draw then shows zeros.
Client_Item_Bearer *Local_Items() {
  Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  void *part = nullptr;
  if (player == nullptr || !player->Query_Interface(Client_Item_Bearer::CLIENT_ITEM_BEARER_ID, &part)) {
    return nullptr;
  }
  return static_cast<Client_Item_Bearer *>(part);
}

void Fill(Draw_context &context, const float left, const float top, const float right, const float bottom,
          const uint32_t argb) {
  // A zero count gives a bar whose left equals its right, which is skipped here.
  if (right <= left) {
    return;
  }
  const Colour colour(argb);
  context.Fill_Rect(left, top, right, bottom, colour, colour, colour, colour);
}

}  // namespace

void CEconomicStatsWnd::CCustomButton::SetIcon(const char *const imageName) {
  if (CPwRenderer *const renderer = Renderer()) {
    // The previous icon is freed before its pointer is overwritten, or the sprite would be lost.
    // Without a renderer the icon stays as it was.
    renderer->Free_Sprite(icon);
    icon = renderer->Load_Sprite(imageName);
  }
}

void CEconomicStatsWnd::CCustomButton::Draw(Draw_context &context) {
  // The base draws first so that the icon lies on top of the button's own images.
  CPwButton::Draw(context);
  const CPwRect &rect = GetAbsoluteRect();
  // The rectangle is in fractions of the screen, hence the scaling to pixels.
  CPwApplication::PwDrawTexture(rect.left * Screen_Width(), rect.top * Screen_Height(), rect.right * Screen_Width(),
                                rect.bottom * Screen_Height(), icon, context);
}

void CEconomicStatsWnd::CCustomButton::OnDestroy() {
  if (CPwRenderer *const renderer = Renderer()) {
    renderer->Free_Sprite(icon);
  }
  // Dropped even when no renderer was there to free it, so no old sprite pointer remains.
  icon = nullptr;
  CPwButton::OnDestroy();
}

CEconomicStatsWnd::CEconomicStatsWnd() {
  SetTitleBar(false);
  ShowCloseButton(false);
  SetMovable(false);
  SetNoFocus(true);
}

CEconomicStatsWnd::~CEconomicStatsWnd() = default;

// Works on whole units: 2.9 fills as much as 2. The bar is full once the count times COUNT_STEP
// reaches 1, and a negative count gives an empty bar.
float CEconomicStatsWnd::One_Count_Fraction(const float count) {
  return std::clamp(std::trunc(count) * COUNT_STEP, 0.0f, 1.0f);
}

// Each count is limited to half the bar, so the two together cannot exceed it. Fractions of a unit
// are kept here; Draw_Row truncates the pixel length instead.
float CEconomicStatsWnd::Two_Count_Fraction(const float count) { return std::clamp(count * COUNT_STEP, 0.0f, 0.5f); }

// Maps ids 1 to ROW_COUNT to their row, so id 2 gives ROWS[1] and its 0xCE. Other ids give 0,
// which OnButton takes as nothing to send.
uint8_t CEconomicStatsWnd::Row_Message(const int32_t buttonId) {
  return buttonId >= 1 && buttonId <= ROW_COUNT ? ROWS[buttonId - 1].message : 0;
}

// Takes the zero-based row, unlike Row_Message, and gives null outside the range or while the
// button does not exist.
CEconomicStatsWnd::CCustomButton *CEconomicStatsWnd::Button(const int32_t row) const {
  return row >= 0 && row < ROW_COUNT ? buttons[static_cast<size_t>(row)] : nullptr;
}

void CEconomicStatsWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  // Made before the loop, because each button is handed the raw pointer.
  command = std::make_unique<TPwCommand<CEconomicStatsWnd>>(this, &CEconomicStatsWnd::OnButton, this);
  for (int32_t row = 0; row < ROW_COUNT; ++row) {
    const Row_Entry &entry = ROWS[row];
    CCustomButton *const button = new CCustomButton;
    // Ids start at 1 so that 0, which OnButton uses for a missing sender, matches no row.
    button->SetId(row + 1);
    button->SetName(entry.name);
    button->SetTooltipText(Global_String_Table().Lookup(entry.tooltipKey));
    button->SetImages(nullptr, TEXTURES[HIGHLIGHT], nullptr, nullptr);
    button->SetIcon(entry.icon);
    button->SetNoFocus(true);
    button->AddCommand(PW_EVENT_CLICK, command.get());
    button->Show(true);
    AddChild(button);
    buttons[static_cast<size_t>(row)] = button;
    CPwLabel *const count = new CPwLabel;
    count->SetName("Economic count");
    count->horizontalAlignment = CPwLabel::ALIGN_LEFT;
    count->verticalAlignment = CPwLabel::ALIGN_TOP;
    count->SetFont(COUNT_FONT, false);
    count->SetColour(TEXT_COLOUR, false);
    count->Show(true);
    AddChild(count);
    counts[static_cast<size_t>(row)] = count;
  }
  if (CPwRenderer *const renderer = Renderer()) {
    for (size_t i = 0; i < textures.size(); ++i) {
      textures[i] = renderer->Load_Sprite(TEXTURES[i]);
    }
  }
  // Runs last, since Layout skips buttons and labels that have not been stored yet.
  Layout();
}

void CEconomicStatsWnd::OnDestroy() {
  // A window that was never created has nothing of its own to release and goes straight to the
  // base.
  if (!IsCreated()) {
    CPwWindow::OnDestroy();
    return;
  }
  for (CCustomButton *&button : buttons) {
    if (button != nullptr) {
      // The member is cleared before Destroy, so code reached during the teardown finds null
      // rather than a dying button. The labels below are handled in the same way.
      CCustomButton *const ending = button;
      button = nullptr;
      ending->Destroy();
    }
  }
  for (CPwLabel *&count : counts) {
    if (count != nullptr) {
      CPwLabel *const ending = count;
      count = nullptr;
      ending->Destroy();
    }
  }
  if (CPwRenderer *const renderer = Renderer()) {
    for (Sprite *&texture : textures) {
      renderer->Free_Sprite(texture);
    }
  }
  // Clears the pointers even when no renderer was available to free the sprites.
  textures.fill(nullptr);
  CPwWindow::OnDestroy();
  // Released only after the buttons are destroyed, as they were given its raw pointer.
  command.reset();
}

void CEconomicStatsWnd::OnShow() { RequestStatistics(); }

void CEconomicStatsWnd::OnHide() { StopStatistics(); }

void CEconomicStatsWnd::RequestStatistics() { Send(MESSAGE_STATISTICS_WANTED, 1); }

void CEconomicStatsWnd::StopStatistics() { Send(MESSAGE_STATISTICS_WANTED, 0); }

int32_t CEconomicStatsWnd::OnButton(CPwWidget *const sender) {
  // A null sender becomes id 0 and so sends nothing; the return value is 1 either way.
  const uint8_t type = Row_Message(sender != nullptr ? sender->GetId() : 0);
  if (type != 0) {
    Send(type, -1);
  }
  return 1;
}

// statisticsBit -1: a message of the type byte alone.
void CEconomicStatsWnd::Send(const uint8_t type, const int32_t statisticsBit) const {
  Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  // Without a local player there is nobody to send through, and the message is dropped silently.
  if (player == nullptr) {
    return;
  }
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Write_Bytes(&type, 1);
  // The statistics message carries one bit after its type byte, 1 to start and 0 to stop. The row
  // buttons pass -1 and send the type byte alone.
  if (statisticsBit >= 0) {
    packet.Write_Bit(statisticsBit != 0);
  }
  player->Send_To_Server(packet);
}

void CEconomicStatsWnd::Layout() {
  CPwWindow::Layout();
  const float width = Screen_Width();
  const float height = Screen_Height();
  const CPwRect &own = GetAbsoluteRect();
  for (int32_t row = 0; row < ROW_COUNT; ++row) {
    const Row_Entry &entry = ROWS[row];
    // These rectangles stay in screen pixels for Draw, whereas the child edges below are relative
    // to the window. At 1600 by 1200 the first row becomes 1290, 516, 1598, 565.
    rows[static_cast<size_t>(row)] = {ECONOMY_ROW_LEFT * width, entry.top * height, ROW_RIGHT * width,
                                      entry.bottom * height};
    if (CPwLabel *const count = counts[static_cast<size_t>(row)]) {
      // Printed from the row's text offsets up to its button.
      const Row_Rect &rect = rows[static_cast<size_t>(row)];
      const int32_t textX = static_cast<int32_t>(0.01875f * width);
      const int32_t textY = static_cast<int32_t>(0.009166666f * width);
      count->SetLeft(static_cast<int32_t>(rect.left - own.left * width) + textX, EDGE_FROM_NEAR);
      count->SetTop(static_cast<int32_t>(rect.top - own.top * height) + textY, EDGE_FROM_NEAR);
      // The label ends where the button begins, which keeps the count from running under the icon.
      count->SetRight(static_cast<int32_t>(BUTTON_LEFT * width - own.left * width), EDGE_FROM_NEAR);
      count->SetBottom(static_cast<int32_t>(rect.bottom - own.top * height), EDGE_FROM_NEAR);
    }
    CCustomButton *const button = buttons[static_cast<size_t>(row)];
    if (button == nullptr) {
      continue;
    }
    // Subtracting the window's own origin makes the edge relative. With a window starting at 0.8
    // of a 1600-pixel width, the button's left is 1550 - 1280 = 270.
    const int32_t left = static_cast<int32_t>(BUTTON_LEFT * width - own.left * width);
    const int32_t right = static_cast<int32_t>(ROW_RIGHT * width - own.left * width);
    const int32_t top = static_cast<int32_t>(entry.buttonTop * height - own.top * height);
    const int32_t bottom = static_cast<int32_t>(entry.buttonBottom * height - own.top * height);
    button->SetLeft(left, EDGE_FROM_NEAR);
    button->SetTop(top, EDGE_FROM_NEAR);
    button->SetRight(right, EDGE_FROM_NEAR);
    button->SetBottom(bottom, EDGE_FROM_NEAR);
  }
}

void CEconomicStatsWnd::Draw(Draw_context &context) {
  // Starts at zero so that the rows still draw when no item bearer is found. Each value keeps the
  // index of its entry in ITEMS.
  float values[7] = {};
  if (Client_Item_Bearer *const items = Local_Items()) {
    for (size_t i = 0; i < std::size(ITEMS); ++i) {
      values[i] = items->Get_Item(Well_Known_Item_Ids::Get(ITEMS[i]));
    }
  }
  for (int32_t row = 0; row < ROW_COUNT; ++row) {
    Draw_Row(context, row, values);
  }
  const float width = Screen_Width();
  const float height = Screen_Height();
  // The tubes are drawn after the bars and so lie over them, followed by the two vertical strips
  // that cross all rows.
  for (const Row_Rect &rect : rows) {
    CPwApplication::PwDrawTexture(rect.left, rect.top, rect.right, rect.bottom, textures[TUBE], context);
  }
  CPwApplication::PwDrawTexture(0.815f * width, 0.42333335f * height, 0.82f * width, 0.7583333f * height,
                                textures[STRIP_1], context);
  CPwApplication::PwDrawTexture(0.96375f * width, 0.42333335f * height, 0.96875f * width, 0.7583333f * height,
                                textures[STRIP_2], context);
}

// A one-count bar grows leftward from the right margin; a two-count row's
// first count takes the right half's end and the second lies before it.
void CEconomicStatsWnd::Draw_Row(Draw_context &context, const int32_t row, const float (&values)[7]) const {
  const float width = Screen_Width();
  const float height = Screen_Height();
  const float rightMargin = 0.0375f * width;
  const float leftMargin = 0.01375f * width;
  const float inset = 0.0058333334f * height;
  CPwLabel *const count = counts[static_cast<size_t>(row)];
  wchar_t text[64] = {};
  const Row_Rect &rect = rows[static_cast<size_t>(row)];
  const Row_Entry &entry = ROWS[row];
  // Bars end here and grow to the left. At a width of 1600 the margin is 60, so a row ending at
  // 1598 has its bar end at 1538.
  const float end = rect.right - rightMargin;
  const float top = rect.top + inset;
  const float bottom = rect.bottom - inset;
  const float first = values[entry.first];
  if (entry.second < 0) {
    // At a width of 1600 the bar can reach back to 1290 + 22 = 1312, a span of 226. A fraction of
    // 0.25 then fills the last 56.5 pixels.
    const float span = end - (rect.left + leftMargin);
    Fill(context, end - One_Count_Fraction(first) * span, top, end, bottom, COLOURS[entry.first]);
    std::swprintf(text, std::size(text), L"%.0f", static_cast<double>(first));
  } else {
    const float second = values[entry.second];
    const float span = rect.right - rect.left - rightMargin - leftMargin;
    // Whole pixel lengths let both bars meet at one shared edge. With a span of 226 and both
    // fractions at their limit of 0.5, each is 113 long and together they fill the span exactly.
    const float firstLength = std::trunc(Two_Count_Fraction(first) * span);
    const float secondLength = std::trunc(Two_Count_Fraction(second) * span);
    Fill(context, end - firstLength, top, end, bottom, COLOURS[entry.first]);
    Fill(context, end - firstLength - secondLength, top, end - firstLength, bottom, COLOURS[entry.second]);
    // The second count is printed first to match the bars from left to right: a first count of 7
    // and a second of 4 read "4 + 7".
    std::swprintf(text, std::size(text), L"%.0f + %.0f", static_cast<double>(second), static_cast<double>(first));
  }
  // The label is null before OnCreate and after OnDestroy, in which case only the bars are drawn.
  if (count != nullptr) {
    count->text = text;
  }
}
