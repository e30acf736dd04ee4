// The game window's head-up drawing beyond the panels: the selection box,
// the player's flag and stocks, the food gauge, the wall cost tag, the
// score list and the disconnection icon, and the window's own tooltip.
#include "interface/Game.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CPwSkinManager.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "interface/GameInterface.h"
#include "interface/Resource_Strip.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Wall.h"
#include "platform/Tick_Count.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "clientserver/Player_Colour_Table.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Renderable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <numeric>

namespace {

// Draws the parts of the game window that lie outside its panels, straight into the draw context
// with positions worked out from the screen size, and picks the window's tooltip. The figures come
// from items held by the local player, or by the listed players for the score list, read through
// one helper that turns a missing item bearer into zero. Sprites and the disconnection icon are
// kept in members between frames, so the drawing methods test them for null and leave that piece
// out or load it on first need. Loading the flag and creating the icon are separate steps from
// drawing, and the tooltip methods share one text buffer.
constexpr const char *HUD_NUMBER_FONT = "FONTS\\Small_Numbers\\10\\Small_Numbers - 10";
constexpr const char *HUD_LARGE_FONT = "Fonts\\Proportional\\20\\Proportional - 20";
constexpr const char *HUD_SMALL_FONT = "Fonts\\Proportional\\15\\Proportional - 15";
constexpr const char *HUD_WOOD_ICON = "Interface\\InGame\\Info Panel\\tree.tga";
constexpr const char *DISCONNECTION_IMAGE = "Interface\\Icons\\Special Icons\\Dis-connection.tga";
// The skin of the game's own windows.
constexpr int32_t GAME_SKIN_ID = 1000;
constexpr uint32_t HUD_WHITE = 0xFFFFFFFFu;
constexpr uint32_t TAG_FILL = 0xFF000080u;
constexpr uint32_t TAG_EDGE = 0xFFFEFFFBu;
// Colour indexes above this have no flag.
constexpr int32_t LAST_FLAG = 8;

// An object that bears no items reads as 0, so callers need no test of their own, but they can't
// tell that case from a true zero.
float Hud_Item(const Client_Side_Object &object, const Well_Known_Item_Ids::Item item) {
  const auto *const bearer = dynamic_cast<const Client_Item_Bearer *>(&object);
  return bearer != nullptr ? bearer->Get_Item(Well_Known_Item_Ids::Get(item)) : 0.0f;
}

// The text's size as fractions of the screen.
void Hud_Measure(Draw_context &context, const std::wstring &text, float &width, float &height) {
  width = 0.0f;
  height = 0.0f;
  context.Measure_Plain_Text(width, height, text);
}

}  // namespace

// Returns indexes into the scores, lowest score first, and leaves the scores themselves untouched.
std::vector<size_t> Game::Score_Order(const std::vector<float> &scores) {
  // Ties go to the later player first: sorted stably from the back.
  std::vector<size_t> order(scores.size());
  // Filling through the reverse iterators gives n-1 down to 0, which the stable sort keeps among
  // equals. Scores {5, 3, 5} start as {2, 1, 0} and end as {1, 2, 0}.
  std::iota(order.rbegin(), order.rend(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&scores](const size_t a, const size_t b) { return scores[a] < scores[b]; });
  return order;
}

// The two vectors must be different ones: the result is cleared before the players are read out in
// their new order. The player pointers must not be null.
void Game::Sort_Players_By_Score(const std::vector<Client_Player *> &players, std::vector<Client_Player *> &sorted) {
  std::vector<float> scores;
  scores.reserve(players.size());
  for (const Client_Player *const player : players) {
    scores.push_back(Hud_Item(*player, Well_Known_Item_Ids::WK_PLAYER_SCORE));
  }
  sorted.clear();
  for (const size_t at : Score_Order(scores)) {
    sorted.push_back(players[at]);
  }
}

// Index 0 borrows the last flag's number, so 0 and 8 both give Player8.tga, while 3 gives
// Player3.tga. An index outside 0 to 8 gives an empty string, which the caller takes as no flag.
std::string Game::Player_Flag_File(const int32_t colourIndex) {
  if (colourIndex < 0 || colourIndex > LAST_FLAG) {
    return {};
  }
  const int32_t number = colourIndex == 0 ? LAST_FLAG : colourIndex;
  return "Interface\\InGame\\Top Panel\\Player" + std::to_string(number) + ".tga";
}

void Game::Load_Player_Flag() {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  const auto *const player = dynamic_cast<const Client_Player *>(Local_Player());
  // Without a renderer or a local player the flag loaded earlier stays as it is.
  if (renderer == nullptr || player == nullptr) {
    return;
  }
  if (playerFlag != nullptr) {
    renderer->Free_Sprite(playerFlag);
    // Cleared at once because a colour without a flag file loads nothing below; the freed sprite
    // would otherwise still be drawn by Draw_Top_Strip.
    playerFlag = nullptr;
  }
  const std::string file = Player_Flag_File(player->Colour_Index());
  if (!file.empty()) {
    playerFlag = renderer->Load_Sprite(file);
  }
}

void Game::Create_Disconnection_Icon() {
  disconnectionIcon = new CPwBitmap;
  disconnectionIcon->SetName("Disconnection icon");
  disconnectionIcon->SetImage(DISCONNECTION_IMAGE);
  disconnectionIcon->SetRectValues(0.88f, 0.2f, 0.95f, 0.3f);
  if (CPwSkin *const skin = CPwSkinManager::Instance().FindSkin(GAME_SKIN_ID)) {
    disconnectionIcon->SetSkin(skin, false);
  }
  // Starts hidden; Update_Disconnection_Icon shows it when the watch says so.
  disconnectionIcon->Show(false);
  // The qualified name calls the base widget's version directly, passing by any override in a
  // class derived from it.
  CPwWidget::AddChild(disconnectionIcon);
}

void Game::Update_Disconnection_Icon(const uint32_t now) {
  // Until the game has begun, and throughout a single-player game, the watch is not even updated,
  // so no waiting is reported to it.
  if (disconnectionIcon == nullptr || client == nullptr || !begun || Is_Single_Player()) {
    return;
  }
  const Time_Manager &clock = Time_Manager::Client_Clock();
  // The client counts as waiting when its clock stands exactly at the time it is chasing and so
  // has nothing left to run towards.
  const bool waiting = clock.Current_Milliseconds() == clock.Chase_Target();
  switch (disconnectionWatch.Update(waiting, now)) {
    case Disconnection_Watch::HIDE:
      disconnectionIcon->Show(false);
      break;
    case Disconnection_Watch::SHOW:
      disconnectionIcon->Show(true);
      break;
    // The icon keeps whatever state the last SHOW or HIDE gave it.
    case Disconnection_Watch::KEEP:
      break;
  }
}

void Game::Draw_Selection_Box(Draw_context &context) const {
  if (!boxSelecting) {
    return;
  }
  // The drag may run in any direction, so the corners are sorted first. A drag from (300, 200) to
  // (100, 250) frames (100, 200) to (300, 250).
  const float x0 = std::min(boxStart[0], static_cast<float>(mouseX));
  const float y0 = std::min(boxStart[1], static_cast<float>(mouseY));
  const float x1 = std::max(boxStart[0], static_cast<float>(mouseX));
  const float y1 = std::max(boxStart[1], static_cast<float>(mouseY));
  context.Frame_Rect_Corners(x0, y0, x1, y1, Colour(HUD_WHITE));
}

void Game::Draw_Top_Strip(Draw_context &context, CPwRenderer *const renderer) {
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  if (playerFlag != nullptr) {
    // Both sizes from the width: the flag keeps its shape on any screen.
    const float left = 0.6357421875f * width;
    const float top = 0.0182291667f * height;
    // On a 1024 by 768 screen the flag starts at (651, 14) and is about 14.7 pixels wide and 31.6
    // high.
    CPwApplication::PwDrawTexture(left, top, left + 0.014375f * width, top + 0.0308333f * width, playerFlag, context);
  }
  const Client_Side_Object *const player = Local_Player();
  // Tested only after the flag is drawn: the flag needs just its sprite, while the stocks need the
  // player's items.
  if (player == nullptr) {
    return;
  }
  // The small number font is asked for only on screens up to 600 pixels high; otherwise the strip
  // is handed a null font.
  Font_reference *const numberFont =
      height <= 600.0f && renderer != nullptr ? renderer->Load_Font(HUD_NUMBER_FONT) : nullptr;
  context.Set_Text_Colour(Colour(HUD_WHITE));
  Resource_Strip::Draw(
      context,
      Resource_Strip::Texts_Of([player](const Well_Known_Item_Ids::Item item) { return Hud_Item(*player, item); }),
      numberFont);
}

void Game::Draw_Food_Gauge(Draw_context &context, CPwRenderer *const renderer) {
  // Advanced before the player is looked up, so the blink keeps time even in frames where no gauge
  // is drawn.
  foodGauge.Advance_Blink(platform::GetTickCount());
  const Client_Side_Object *const player = Local_Player();
  if (player == nullptr) {
    return;
  }
  using W = Well_Known_Item_Ids;
  const Food_Gauge::Look look =
      foodGauge.Look_Of(Hud_Item(*player, W::WK_FOOD_SUPPORT_NOT_APPLICABLE), Hud_Item(*player, W::WK_FOOD_SUPPORT_VALUE),
                        Hud_Item(*player, W::WK_FOOD_CONSUMPTION));
  const bool small = context.Pixel_Height() <= 600;
  Food_Gauge::Draw(context, look, small && renderer != nullptr ? renderer->Load_Font(HUD_NUMBER_FONT) : nullptr);
}

// Gives how many wall sections the cost tag has to price, with 0 meaning no tag. It needs a
// placement preview, a local player and at least one pending section.
int32_t Game::Wall_Cost_Sections() const {
  auto *const player = dynamic_cast<Client_Player *>(Local_Player());
  if (placementPreview == nullptr || player == nullptr) {
    return 0;
  }
  const Client_Wall &wall = player->Wall_Layout();
  if (wall.Pending().empty()) {
    return 0;
  }
  const bool shown = (placementPreview->Flags() & Renderable::VISIBLE) != 0;
  const auto *const piece = dynamic_cast<const Building_Blueprint *>(placementSentBlueprint);
  // A visible preview of a wall section is priced as a single piece; in other cases the whole
  // pending run counts. With seven sections pending the result is 1 in the first case and 7 in the
  // second.
  return shown && Wall::Is_Wall_Section(piece) ? 1 : static_cast<int32_t>(wall.Pending().size());
}

void Game::Draw_Wall_Cost_Tag(Draw_context &context, CPwRenderer *const renderer) {
  const int32_t count = Wall_Cost_Sections();
  auto *const player = dynamic_cast<Client_Player *>(Local_Player());
  if (count == 0 || player == nullptr) {
    return;
  }
  // The straight piece sets the price for every section, whatever kinds are pending. If the layout
  // has no such piece the tag shows 0.
  const Building_Blueprint *const piece = player->Wall_Layout().Piece(Wall::STRAIGHT);
  const float cost =
      piece != nullptr ? piece->Get_Starting_Amount(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WOOD_COST)) : 0.0f;
  wchar_t text[64];
  std::swprintf(text, std::size(text), L"%.0f", static_cast<double>(static_cast<float>(count) * cost));
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  // At 1024 by 768 the icon is about 13.7 by 13.4 pixels. The tag then begins 67 pixels below the
  // cursor and is some 71 wide and 19 high: one icon height plus 3 pixels of margin above and
  // below.
  const float iconWidth = 0.0133333f * width;
  const float iconHeight = 0.0175f * height;
  const float left = static_cast<float>(mouseX);
  const float top = static_cast<float>(mouseY) + 5.0f * iconHeight;
  const float right = left + 5.0f * iconWidth + 3.0f;
  const float bottom = static_cast<float>(mouseY) + 6.0f * iconHeight + 6.0f;
  const Colour fill(TAG_FILL);
  context.Fill_Rect(left, top, right, bottom, fill, fill, fill, fill);
  context.Frame_Rect_Corners(left, top, right, bottom, Colour(TAG_EDGE));
  if (renderer != nullptr) {
    // Loaded with the first tag drawn and kept in the member for later frames.
    if (woodIcon == nullptr) {
      woodIcon = renderer->Load_Sprite(HUD_WOOD_ICON);
    }
    CPwApplication::PwDrawTexture(left + 3.0f, top + 3.0f, left + 3.0f + iconWidth, bottom - 3.0f, woodIcon, context);
  }
  context.Set_Text_Colour(Colour(HUD_WHITE));
  // The number starts one icon's width to the right of the icon.
  context.Print_Plain_Text(static_cast<int32_t>(left + 3.0f + 2.0f * iconWidth), static_cast<int32_t>(top), text);
}

// A level's player has no name of its own in a network game: the player
// who took its colour in the lobby gives it.
std::wstring Game::Score_Name(const Client_Player &player) const {
  // The player's own name wins. With no client there is no table to search, so the name is
  // returned even when empty.
  if (!player.Display_Name().empty() || client == nullptr) {
    return player.Display_Name();
  }
  // The first entry with the player's colour gives the name; if none matches, the result is empty
  // and the score line shows blanks in its place.
  for (const Player_Table_Entry &entry : client->Player_Table()) {
    if (entry.colour == player.Colour_Index()) {
      return entry.name;
    }
  }
  return {};
}

void Game::Draw_Score_List(Draw_context &context, CPwRenderer *const renderer) {
  const auto *const level = client != nullptr ? dynamic_cast<const Client_Level *>(client->Level()) : nullptr;
  if (!scoreListShown || level == nullptr || Is_Single_Player()) {
    return;
  }
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  if (renderer != nullptr) {
    // Chosen before the measuring below, so that the columns and line height are taken after the
    // font change.
    context.Set_Font(renderer->Load_Font(width >= 800.0f ? HUD_LARGE_FONT : HUD_SMALL_FONT));
  }
  float nameWidth = 0.0f;
  float lineHeight = 0.0f;
  float scoreWidth = 0.0f;
  float unused = 0.0f;
  // The columns are sized from sample texts and not from the real names, so the list keeps its
  // place whoever is playing.
  Hud_Measure(context, L"(sd) WWWWWWWWWWWWWWW", nameWidth, lineHeight);
  Hud_Measure(context, L" - 00000", scoreWidth, unused);
  // Measured widths are fractions of the screen, and the list's right edge lies at 0.79 of it.
  // With widths of 0.20 and 0.06 the names start at 0.53.
  const float x = width * (0.79f - (nameWidth + scoreWidth));
  // The letters reach below the line's measured height: the lowest line
  // keeps half a line clear of the screen's foot, where half a line's
  // start would cut them.
  float y = height * (1.0f - lineHeight);
  std::vector<Client_Player *> sorted;
  // Lowest score first, because the lines are drawn from the foot of the screen upwards and the
  // leader ends on top.
  Sort_Players_By_Score(level->Players(), sorted);
  for (const Client_Player *const player : sorted) {
    // Skipped players leave no gap, since y moves only after a line has been printed.
    if (!player->Is_Human() || player->Is_Out_Of_Game()) {
      continue;
    }
    // Keeps the table lookup in bounds for a colour index outside the table.
    const int32_t index = std::clamp(player->Colour_Index(), 0, PLAYER_COLOUR_COUNT - 1);
    context.Set_Text_Colour(Colour(0xFF000000u | Readable_Player_Colour(Player_Colour_Table[index])));
    wchar_t name[128];
    std::swprintf(name, std::size(name), L"%-20ls", Score_Name(*player).c_str());
    wchar_t score[64];
    std::swprintf(score, std::size(score), L" - %5.0f",
                  static_cast<double>(Hud_Item(*player, Well_Known_Item_Ids::WK_PLAYER_SCORE)));
    // Half a line up here and 0.55 below make a step of 1.05 lines. With a height of 800 and a
    // line of 0.025, y starts at 780 and the lines print at 770, 749 and so on.
    const float lineY = y - 0.5f * height * lineHeight;
    context.Print_Plain_Text(static_cast<int32_t>(x), static_cast<int32_t>(lineY), name);
    // Printed apart from the name at a fixed offset, so the scores line up even in a proportional
    // font.
    context.Print_Plain_Text(static_cast<int32_t>(x + width * nameWidth), static_cast<int32_t>(lineY), score);
    y = lineY - 0.55f * height * lineHeight;
  }
  // Puts white back so that text drawn later doesn't take on the last player's colour.
  context.Set_Text_Colour(Colour(HUD_WHITE));
}

// Tries the sources in order: the resource strip, the object under focus, the reason held for a
// bad placement, then the window's own text. A pointer to tooltipText holds its words only until a
// later call writes over them.
const std::wstring *Game::GetTooltipText() const {
  if (CPwApplication::Instance().GetHovered() != this) {
    return CPwWindow::GetTooltipText();
  }
  float x = 0.0f;
  float y = 0.0f;
  Cursor_Fractions(x, y);
  // Comes before the panel test, so the strip's tooltips work while the command panel is hidden.
  if (const wchar_t *const key = Resource_Strip::Tooltip_Key_At(x, y)) {
    tooltipText = Global_String_Table().Lookup(key);
    return &tooltipText;
  }
  if (commandPanel == nullptr || !commandPanel->IsVisible()) {
    return CPwWindow::GetTooltipText();
  }
  if (Client_Side_Object *const focus = Focus_Object()) {
    // The answer is final even when null: an object under focus keeps the placement text and the
    // window's own tooltip from being tried.
    return Focus_Tooltip(*focus);
  }
  if (placementPreview != nullptr && !placementValid && !hoverText.empty()) {
    tooltipText = hoverText;
    return &tooltipText;
  }
  return CPwWindow::GetTooltipText();
}

// What the cursor over an object names: the command a click would give,
// else the object itself when its blueprint has a name for the player.
const std::wstring *Game::Focus_Tooltip(Client_Side_Object &focus) const {
  auto *const body = dynamic_cast<Renderable *>(&focus);
  if (body == nullptr) {
    return nullptr;
  }
  const auto *const player = dynamic_cast<const Client_Player *>(Local_Player());
  // A building hidden by fog that the player has not discovered gets only the window's own text.
  // The test stands before the commands and the blueprint's name, as either could give the
  // building away.
  if ((body->Flags() & Renderable::FOG_HIDDEN) != 0 && Has_Part(focus, Client_Group::BUILDING_ID) &&
      (player == nullptr || player->Discovered_Buildings().count(focus.Network_Id()) == 0)) {
    return CPwWindow::GetTooltipText();
  }
  // The hovered command goes before the pending one, and a command without a tooltip key is passed
  // over.
  for (const Command_Blueprint *const command : {hoveredCommand, pendingCommand}) {
    if (command != nullptr && !command->Get_Tooltip_Key().empty()) {
      tooltipText = Global_String_Table().LookupString(command->Get_Tooltip_Key());
      return &tooltipText;
    }
  }
  if (auto *const manifestation = dynamic_cast<Client_Manifestation *>(&focus)) {
    if (const Manifestor_Blueprint *const blueprint = manifestation->Blueprint();
        blueprint != nullptr && !blueprint->Get_Tooltip_Key().empty()) {
      tooltipText = Global_String_Table().LookupString(blueprint->Get_Tooltip_Key());
      return &tooltipText;
    }
  }
  return nullptr;
}
