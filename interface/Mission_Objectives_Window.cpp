/*
 * Shows the objectives of the active mission blueprint beside a map picture that carries their
 * markers. Messages and loaded saves change the entries and positions, then Invalidate destroys
 * the widgets made from them and sets a flag, and the next Draw builds them anew through Rebuild.
 * While the flag is clear, Draw just moves the markers of tracked objects. Set_Active has to come
 * before anything that adds positions or looks up entries, since it empties both. Save writes the
 * blueprint's name, the positions and the entries as words, which Load applies on top of a fresh
 * Set_Active.
 */
#include "interface/Mission_Objectives_Window.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Mission_Objectives_Blueprint.h"
#include "gameset/Object_Places.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/Game.h"
#include "interface/Mission_Objectives_Entry.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_image.h"

#include <algorithm>

namespace {

constexpr const char *OBJECTIVES_TITLE_FONT = "Fonts\\Morpheus\\30\\Morpheus - 30";
constexpr const char *ENTRY_FONT = "Fonts\\Morpheus\\20\\Morpheus - 20";
// Where the lines stand in the window, in pixels.
constexpr int32_t ENTRY_LEFT = 376;
constexpr int32_t ENTRY_TOP = 110;
// The bullet is a 16 pixel square (345 to 361, 113 to 129) that ends 15 pixels left of the text
// and starts 3 below its top. Build_Entry adds the line's y to the vertical pair.
constexpr int32_t BULLET_LEFT = 345;
constexpr int32_t BULLET_RIGHT = 361;
constexpr int32_t BULLET_TOP = 113;
constexpr int32_t BULLET_BOTTOM = 129;
// Room kept right of and below the lines.
constexpr int32_t ENTRY_SIDE = 20;
// The lines end above the close button; those that do not fit are scrolled
// into view by a bar at their right.
constexpr int32_t ENTRY_AREA_BOTTOM = Mission_Objectives_Window::HEIGHT - 60;
constexpr int32_t SCROLL_BAR_WIDTH = 16;
constexpr int32_t SCROLL_BAR_GAP = 4;

// Save and Load share these words, so after changing one, saves written with the old word no
// longer match it. The table is static because writer and parser are handed its address.
const Keyword_Table &Save_Keywords() {
  static const Keyword_Table table = {
      {Mission_Objectives_Window::SAVE_ACTIVE_BLUEPRINT, "ACTIVE_BLUEPRINT"},
      {Mission_Objectives_Window::SAVE_MISSION_OBJECTIVE, "MISSION_OBJECTIVE"},
      {Mission_Objectives_Window::SAVE_SHOW, "SHOW"},
      {Mission_Objectives_Window::SAVE_HIDE, "HIDE"},
      {Mission_Objectives_Window::SAVE_SHOW_INACTIVE, "SHOW_INACTIVE"},
      {Mission_Objectives_Window::SAVE_PERMANENT_SPRITE_POS, "PERMANENT_SPRITE_POS"},
  };
  return table;
}

CPwSkin *Objectives_Game_Skin() { return CPwSkinManager::Instance().Register<CQuellvaneSkin>(); }

void Set_Pixel_Edges(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right,
                     const int32_t bottom) {
  widget.SetLeft(left, CPwWidget::EDGE_FROM_NEAR);
  widget.SetTop(top, CPwWidget::EDGE_FROM_NEAR);
  widget.SetRight(right, CPwWidget::EDGE_FROM_NEAR);
  widget.SetBottom(bottom, CPwWidget::EDGE_FROM_NEAR);
}

// Whether the renderer can show the image file.
bool Image_Loads(const std::string &fileName) {
  CPwRenderer *const renderer = CPwApplication::Exists() ? CPwApplication::Instance().GetRenderer() : nullptr;
  if (fileName.empty() || renderer == nullptr) {
    return false;
  }
  // Loaded just to learn whether it works and freed again at once; the picture widget is given the
  // file name, not this sprite.
  Sprite *sprite = renderer->Load_Sprite(fileName);
  if (sprite == nullptr) {
    return false;
  }
  renderer->Free_Sprite(sprite);
  return true;
}

// A count read from the message, checked against what the message still
// holds at entryBits a record.
bool Read_Count(Network_Packet &packet, const uint32_t entryBits, int32_t &count) {
  // The check comes before the callers size a vector by the count, so a wrong count cannot ask for
  // a huge allocation. Three positions at 96 bits need 288 unread bits. The product is taken in 64
  // bits because a large count times 96 would wrap in 32, and negative counts are refused before
  // the conversion to unsigned.
  count = packet.Read_Int32();
  return !packet.Has_Error() && count >= 0 && uint64_t(count) * entryBits <= packet.Stream().Unread_Bit_Count();
}

}  // namespace

// The close button and the scroll bar get plain pointers to these commands, so the window owns
// them and has them ready before OnCreate hooks them up.
Mission_Objectives_Window::Mission_Objectives_Window()
    : closeCommand(std::make_unique<TPwCommand<Mission_Objectives_Window>>(this, &Mission_Objectives_Window::Close,
                                                                          this)),
      scrollBackCommand(std::make_unique<TPwCommand<Mission_Objectives_Window>>(
          this, &Mission_Objectives_Window::Scroll_Back, this)),
      scrollForwardCommand(std::make_unique<TPwCommand<Mission_Objectives_Window>>(
          this, &Mission_Objectives_Window::Scroll_Forward, this)) {
  SetTitleBar(false);
  ShowCloseButton(false);
  SetMovable(false);
}

Mission_Objectives_Window::~Mission_Objectives_Window() = default;

void Mission_Objectives_Window::OnCreate() {
  CPwWindow::OnCreate();
  SetName("Mission Objectives Window");
  SetSkin(Objectives_Game_Skin(), false);
  SetLeft(-WIDTH / 2, EDGE_FROM_CENTRE);
  SetRight(WIDTH / 2, EDGE_FROM_CENTRE);
  SetTop(-HEIGHT / 2, EDGE_FROM_CENTRE);
  SetBottom(HEIGHT / 2, EDGE_FROM_CENTRE);

  missionName = new CPwLabel;
  missionName->SetName("Mission Name");
  missionName->text = Global_String_Table().Lookup(L"MISSION_OBJECTIVES_TITLE");
  missionName->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  missionName->verticalAlignment = CPwLabel::ALIGN_TOP;
  missionName->SetLeft(20, EDGE_FROM_NEAR);
  missionName->SetRight(20, EDGE_FROM_FAR);
  missionName->SetTop(20, EDGE_FROM_NEAR);
  missionName->SetBottom(50, EDGE_FROM_NEAR);

  heading = new CPwLabel;
  heading->SetName("Objectives Heading");
  heading->text = Global_String_Table().Lookup(L"MISSION_OBJECTIVES_OBJECTIVES");
  heading->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  heading->verticalAlignment = CPwLabel::ALIGN_TOP;
  heading->SetLeft(345, EDGE_FROM_NEAR);
  heading->SetRight(20, EDGE_FROM_FAR);
  heading->SetTop(65, EDGE_FROM_NEAR);
  heading->SetBottom(95, EDGE_FROM_NEAR);

  mapPicture = new CPwBitmap;
  mapPicture->SetName("Minimap bitmap");
  // The sides are MAP_SIZE long because Marker_Edges reckons in a square of that size; a different
  // size here would shift the markers against the picture.
  Set_Pixel_Edges(*mapPicture, 25, 65, 25 + MAP_SIZE, 65 + MAP_SIZE);

  closeButton = new CPwButton;
  closeButton->SetName("Close Button");
  closeButton->SetText(Global_String_Table().Lookup(L"BUTTON_ASS"));
  closeButton->SetLeft(-75, EDGE_FROM_CENTRE);
  closeButton->SetRight(75, EDGE_FROM_CENTRE);
  closeButton->SetTop(55, EDGE_FROM_FAR);
  closeButton->SetBottom(20, EDGE_FROM_FAR);
  closeButton->AddCommand(PW_EVENT_CLICK, closeCommand.get());

  for (CPwWidget *const control : std::initializer_list<CPwWidget *>{missionName, heading, mapPicture, closeButton}) {
    control->SetSkin(Objectives_Game_Skin(), false);
    control->Show(true);
    AddChild(control);
  }
  missionName->SetFont(OBJECTIVES_TITLE_FONT, false);
  heading->SetFont(OBJECTIVES_TITLE_FONT, false);
  closeButton->SetFont(ENTRY_FONT, false);
  missionName->SetColour(GOLD, false);
  heading->SetColour(GOLD, false);

  scrollBar = new CPwScrollBar;
  scrollBar->SetName("Objectives scroll bar");
  scrollBar->SetOrientation(CPwScrollBar::VERTICAL);
  // Measured from the right edge: the bar runs from 36 to 20 pixels away from it, which makes it
  // SCROLL_BAR_WIDTH wide.
  scrollBar->SetLeft(ENTRY_SIDE + SCROLL_BAR_WIDTH, EDGE_FROM_FAR);
  scrollBar->SetRight(ENTRY_SIDE, EDGE_FROM_FAR);
  scrollBar->SetTop(ENTRY_TOP, EDGE_FROM_NEAR);
  scrollBar->SetBottom(ENTRY_AREA_BOTTOM, EDGE_FROM_NEAR);
  scrollBar->SetNoFocus(true);
  scrollBar->SetSkin(Objectives_Game_Skin(), false);
  scrollBar->AddCommand(PW_EVENT_SCROLL_BACK, scrollBackCommand.get());
  scrollBar->AddCommand(PW_EVENT_SCROLL_FORWARD, scrollForwardCommand.get());
  AddChild(scrollBar);
  // Stays hidden until Rebuild finds lines that do not fit.
  scrollBar->Show(false);
  // Comes after mapPicture is made, since without the widget Set_Map_Image would just remember the
  // name.
  Set_Map_Image(MAP_FALLBACK);
}

// The markers are children of mapPicture, so the entries, whose destructors destroy their own
// markers, and the permanent markers go before the picture does.
void Mission_Objectives_Window::OnDestroy() {
  Delete_Entries();
  for (CPwBitmap *&marker : permanentMarkers) {
    Destroy_Widget(marker);
  }
  permanentMarkers.clear();
  Destroy_Widget(missionName);
  Destroy_Widget(heading);
  Destroy_Widget(mapPicture);
  Destroy_Widget(closeButton);
  Destroy_Widget(scrollBar);
  CPwWindow::OnDestroy();
}

// Tells the callback, if one is set, that something changed; Close later passes it false.
void Mission_Objectives_Window::Flash() {
  if (flash) {
    flash(true);
  }
}

void Mission_Objectives_Window::OnShow() {
  CPwWindow::OnShow();
  CInGamePanelWnd::Cover_Command_Panel();
}

void Mission_Objectives_Window::OnHide() {
  CPwWindow::OnHide();
  CInGamePanelWnd::Uncover_Command_Panel();
}

// When the game has this window as its open one, the game must close it so that its own record
// stays right. Otherwise the window hides itself and has the client show its popup windows. The
// flashing ends either way.
int32_t Mission_Objectives_Window::Close(CPwWidget *) {
  Game *const game = Game::Instance();
  if (game != nullptr && game->Open_Window() == this) {
    game->Close_Current_Window();
  } else {
    Show(false);
    if (Client *const client = Client::Instance()) {
      client->Show_Popup_Windows();
    }
  }
  if (flash) {
    flash(false);
  }
  return 1;
}

void Mission_Objectives_Window::Set_Landscape_Extent(const float x, const float z) {
  extentX = x;
  extentZ = z;
}

// The pointer is borrowed from entries and holds until the next Delete_Entries, so it must not be
// kept across Set_Active. Null for an unknown key.
Mission_Objectives_Entry *Mission_Objectives_Window::Find_Entry(const int32_t key) const {
  const auto found = entryIndex.find(key);
  return found == entryIndex.end() ? nullptr : found->second;
}

void Mission_Objectives_Window::Set_Map_Image(const std::string &fileName) {
  // An empty name, a file that does not load, or a missing renderer all end at the fallback
  // picture.
  mapImage = Image_Loads(fileName) ? fileName : MAP_FALLBACK;
  if (mapPicture != nullptr) {
    mapPicture->SetImage(mapImage.c_str());
  }
}

// ---------------------------------------------------------------------------
// Messages

bool Mission_Objectives_Window::Handle_Message(const uint8_t type, Network_Packet &packet) {
  // False means an unlisted type or a message that could not be read in full. A readable message
  // that names an unknown entry or blueprint still returns true and changes nothing.
  switch (type) {
    case MESSAGE_SET_ACTIVE:
      return On_Set_Active(packet);
    case 135:
      return On_Set_Map_Graphic(packet);
    case 136:
      return On_Hide_Entry(packet);
    case 137:
      return On_Show_Entry(packet);
    case 138:
      return On_Show_Entry_Inactive(packet);
    case 139:
      return On_Indicate_Position(packet);
    case 140:
      return On_Stop_Indicating(packet);
    case MESSAGE_TRACK_OBJECT:
      return On_Track_Object(packet);
    default:
      return false;
  }
}

bool Mission_Objectives_Window::On_Set_Active(Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  int32_t count = 0;
  // A position is three 32-bit floats, hence 96 bits a record.
  if (!Read_Count(packet, 96, count)) {
    return false;
  }
  std::vector<Vec3<float>> positions(static_cast<size_t>(count));
  for (Vec3<float> &position : positions) {
    position.x = packet.Read_Float();
    position.y = packet.Read_Float();
    position.z = packet.Read_Float();
  }
  // Nothing of the window has been touched yet, so a message that ends early leaves the current
  // mission as it was.
  if (packet.Has_Error()) {
    return false;
  }
  const Mission_Objectives_Blueprint *const blueprint = Mission_Objectives_Blueprint::Registry.Find_By_Id(blueprintId);
  if (blueprint == nullptr) {
    Diagnostic_Trace("Mission objectives %d are not in this game set: not shown\n", blueprintId);
    return true;
  }
  // Set_Active empties permanentPositions, so the message's positions can be added only after it.
  // The rebuild it asks for happens at the next Draw, by which time they are in place.
  Set_Active(blueprint);
  permanentPositions.insert(permanentPositions.end(), positions.begin(), positions.end());
  Flash();
  return true;
}

bool Mission_Objectives_Window::On_Set_Map_Graphic(Network_Packet &packet) {
  std::string fileName;
  packet.Read_String(fileName);
  if (packet.Has_Error()) {
    return false;
  }
  Set_Map_Image(fileName);
  Flash();
  return true;
}

bool Mission_Objectives_Window::Set_Entry_State(Network_Packet &packet, const int32_t state) {
  const int32_t key = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Mission_Objectives_Entry *const entry = Find_Entry(key);
  // A state the entry already has causes neither a rebuild nor a flash, so repeated messages go
  // unnoticed by the player.
  if (entry != nullptr && entry->state != state) {
    entry->state = state;
    Invalidate();
    Flash();
  }
  return true;
}

bool Mission_Objectives_Window::On_Hide_Entry(Network_Packet &packet) {
  return Set_Entry_State(packet, Mission_Objectives_Entry::HIDDEN);
}

bool Mission_Objectives_Window::On_Show_Entry(Network_Packet &packet) {
  return Set_Entry_State(packet, Mission_Objectives_Entry::SHOWN);
}

bool Mission_Objectives_Window::On_Show_Entry_Inactive(Network_Packet &packet) {
  return Set_Entry_State(packet, Mission_Objectives_Entry::INACTIVE);
}

bool Mission_Objectives_Window::On_Indicate_Position(Network_Packet &packet) {
  const int32_t key = packet.Read_Int32();
  const float x = packet.Read_Float();
  const float z = packet.Read_Float();
  if (packet.Has_Error()) {
    return false;
  }
  if (Mission_Objectives_Entry *const entry = Find_Entry(key)) {
    // Positions add up: the same place sent twice gets two markers. The marker stays null until
    // Rebuild makes it.
    entry->positions.push_back({x, z, nullptr});
    Invalidate();
    Flash();
  }
  return true;
}

bool Mission_Objectives_Window::On_Stop_Indicating(Network_Packet &packet) {
  const int32_t key = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  if (Mission_Objectives_Entry *const entry = Find_Entry(key)) {
    // This drops the indicated positions and the tracked objects together; there is no way here to
    // withdraw a single one.
    entry->Stop_Indicating();
    Invalidate();
    Flash();
  }
  return true;
}

// Only objects this client has, and that stand somewhere, are followed.
bool Mission_Objectives_Window::On_Track_Object(Network_Packet &packet) {
  const int32_t key = packet.Read_Int32();
  int32_t count = 0;
  // Object ids take 32 bits each.
  if (!Read_Count(packet, 32, count)) {
    return false;
  }
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t &id : ids) {
    id = packet.Read_Int32();
  }
  if (packet.Has_Error()) {
    return false;
  }
  // The ids have been read by now, so leaving early here still consumes the whole message.
  Mission_Objectives_Entry *const entry = Find_Entry(key);
  const Client *const client = Client::Instance();
  if (entry == nullptr || client == nullptr) {
    return true;
  }
  for (const int32_t id : ids) {
    Client_Side_Object *const object = client->Find_Object(id);
    if (Mission_Objectives_Entry::Can_Track(object)) {
      entry->Track(*object);
    }
  }
  Invalidate();
  Flash();
  return true;
}

// ---------------------------------------------------------------------------
// The mission and its lines

void Mission_Objectives_Window::Set_Active(const Mission_Objectives_Blueprint *const blueprint) {
  // Puts the window back to its empty state first, then fills it from the blueprint; null stops
  // after the first half. The fallback picture and the general title therefore remain when there
  // is no mission.
  if (missionName != nullptr) {
    missionName->text = Global_String_Table().Lookup(L"MISSION_OBJECTIVES_TITLE");
  }
  Set_Map_Image(MAP_FALLBACK);
  activeBlueprint = nullptr;
  Delete_Entries();
  firstShown = 0;
  permanentPositions.clear();
  // With activeBlueprint null and the entries gone, this only destroys the old mission's permanent
  // markers. The call at the end of the method is the one that sets the rebuild flag.
  Invalidate();
  activeBlueprint = blueprint;
  if (blueprint == nullptr) {
    return;
  }
  Create_Entries();
  Set_Map_Image(blueprint->Default_Map_Graphic());
  if (missionName != nullptr) {
    missionName->text = blueprint->Mission_Name() != nullptr
                            ? std::wstring(blueprint->Mission_Name())
                            : std::wstring(Global_String_Table().Lookup(L"MISSION_OBJECTIVES_NO_TITLE"));
  }
  Invalidate();
}

void Mission_Objectives_Window::Delete_Entries() {
  // The index holds plain pointers into entries, so it is emptied before what it points at is
  // destroyed.
  entryIndex.clear();
  entries.clear();
}

// A line whose key has no text is left out; a later line of the same key
// is the one messages reach, while both are listed.
void Mission_Objectives_Window::Create_Entries() {
  for (const Mission_Objectives_Blueprint::Objective &objective : activeBlueprint->Objectives()) {
    const wchar_t *const text = Global_String_Table().GetTextByIndex(objective.key);
    if (text == nullptr) {
      continue;
    }
    // The entry keeps the text pointer without copying the characters, so the string table's
    // storage has to outlive the entry.
    auto entry = std::make_unique<Mission_Objectives_Entry>(objective.state, objective.key, text, objective.sprite);
    entryIndex[objective.key] = entry.get();
    entries.push_back(std::move(entry));
  }
}

// Removes the widgets at once but leaves making new ones to the next Draw, so three messages
// between two frames cost one rebuild. Positions, tracked objects and states are kept, as Rebuild
// works from them.
void Mission_Objectives_Window::Invalidate() {
  if (activeBlueprint != nullptr) {
    rebuild = true;
  }
  for (CPwBitmap *&marker : permanentMarkers) {
    Destroy_Widget(marker);
  }
  permanentMarkers.clear();
  for (const std::unique_ptr<Mission_Objectives_Entry> &entry : entries) {
    entry->Destroy_Widgets();
  }
}

// The lines and markers are placed by Rebuild and not by the base layout, so a new layout discards
// them and has them made again.
void Mission_Objectives_Window::Layout() {
  CPwWindow::Layout();
  Invalidate();
}

// ---------------------------------------------------------------------------
// Drawing

void Mission_Objectives_Window::Draw(Draw_context &context) {
  CPwWindow::Draw(context);
  // Done before either branch, so that neither a rebuilt nor a moved marker stands for an object
  // already destroyed.
  Release_Fallen_Objects();
  if (rebuild) {
    Rebuild(&context);
  } else {
    // Not needed after a rebuild, which has just placed the markers at the current positions.
    Follow_Tracked_Objects();
  }
}

void Mission_Objectives_Window::Rebuild(Draw_context *const context) {
  // The extent is fetched from the landscape when nobody has set it. If there is no landscape yet
  // it stays zero, and Place_Marker then leaves the markers unplaced.
  if (extentX <= 0.0f || extentZ <= 0.0f) {
    const Client_Landscape *const tiles = Client_Landscape::Current();
    if (const Landscape *const ground = tiles != nullptr ? tiles->Ground() : nullptr) {
      Set_Landscape_Extent(ground->Play_Area().maxX - ground->Play_Area().minX,
                           ground->Play_Area().maxZ - ground->Play_Area().minZ);
    }
  }
  const std::vector<Mission_Objectives_Blueprint::Marker_Line> &lines = activeBlueprint->Marker_Lines();
  auto position = permanentPositions.begin();
  // The first position belongs to the first marker line, the second to the second, and the shorter
  // list decides: three lines with two positions give two markers. Changing the order of
  // permanentPositions would swap sprites.
  for (size_t i = 0; i < lines.size() && position != permanentPositions.end(); ++i, ++position) {
    permanentMarkers.push_back(Add_Marker(lines[i].sprite, position->x, position->z));
  }
  const auto shownCount = static_cast<int32_t>(
      std::count_if(entries.begin(), entries.end(), [](const std::unique_ptr<Mission_Objectives_Entry> &entry) {
        return entry->state != Mission_Objectives_Entry::HIDDEN;
      }));
  // Entries may have been hidden since the last scroll. With firstShown at 4 and three lines left
  // it becomes 2, so at least one line stays in view; with none left it becomes 0.
  firstShown = std::clamp(firstShown, 0, std::max(0, shownCount - 1));
  moreBelow = false;
  // The y of the next line, counted from ENTRY_TOP; Build_Entry moves it on.
  int32_t y = 0;
  int32_t shown = 0;
  bool areaFull = false;
  for (const std::unique_ptr<Mission_Objectives_Entry> &entry : entries) {
    if (entry->state == Mission_Objectives_Entry::HIDDEN) {
      continue;
    }
    // Lines out of view keep their markers on the map.
    if (shown++ < firstShown) {
      Add_Entry_Markers(*entry);
      continue;
    }
    if (areaFull) {
      moreBelow = true;
      Add_Entry_Markers(*entry);
      continue;
    }
    Build_Entry(*entry, y, context);
    // Only a drawn block knows whether all of it showed.
    const bool cut = context != nullptr && !entry->textBlock->IsAllShown();
    if (cut && entry->textBlock->GetUsedHeight() == 0) {
      // Not one of its lines had room: its bullet would stand alone.
      entry->Destroy_Widgets();
      // Destroy_Widgets took away the markers Build_Entry had made as well, so they are made again
      // without the text and bullet. The y already added for this line does no harm, because a cut
      // line also fills the area and no further line is built.
      Add_Entry_Markers(*entry);
    }
    moreBelow = moreBelow || cut;
    // The area counts as full once the next line would start at its bottom or lower. With
    // ENTRY_TOP at 110 and the bottom at HEIGHT - 60, that is from a y of HEIGHT - 170 on.
    areaFull = cut || ENTRY_TOP + y >= ENTRY_AREA_BOTTOM;
  }
  if (scrollBar != nullptr) {
    // The bar must also show when the last line is in view but earlier ones are scrolled away, or
    // there would be no way back.
    const bool scrolls = firstShown > 0 || moreBelow;
    // The bar counts lines, not pixels: five shown lines give a highest position of 4, the same
    // limit firstShown is clamped to above.
    scrollBar->SetRange(scrolls ? shownCount - 1 : 0);
    scrollBar->SetPos(firstShown);
    scrollBar->Show(scrolls);
  }
  rebuild = false;
}

// Moves the view up by one shown line. At the top nothing changes and 1 is returned instead of 0.
int32_t Mission_Objectives_Window::Scroll_Back(CPwWidget *) {
  if (firstShown <= 0) {
    return 1;
  }
  --firstShown;
  Invalidate();
  return 0;
}

// Relies on moreBelow from the last Rebuild, which is why the number of lines need not be compared
// here.
int32_t Mission_Objectives_Window::Scroll_Forward(CPwWidget *) {
  if (!moreBelow) {
    return 1;
  }
  ++firstShown;
  // One step at a time: whether more lies below is known at the next
  // drawing.
  moreBelow = false;
  Invalidate();
  return 0;
}

// Makes the line's text block and bullet at y and moves y on for the next line. The widgets become
// children of the window, while the entry keeps the pointers through which Destroy_Widgets removes
// them.
void Mission_Objectives_Window::Build_Entry(Mission_Objectives_Entry &entry, int32_t &y, Draw_context *const context) {
  auto *const block = new CPwTextBlock;
  block->SetName("Mission Objectives Entry");
  block->SetText(entry.text);
  block->SetSkin(Objectives_Game_Skin(), false);
  block->SetLeft(ENTRY_LEFT, EDGE_FROM_NEAR);
  block->SetTop(y + ENTRY_TOP, EDGE_FROM_NEAR);
  // The 20 + 16 + 4 = 40 pixels on the right are kept free even while the bar is hidden, so the
  // text has the same width whether or not the bar shows.
  block->SetRight(ENTRY_SIDE + SCROLL_BAR_WIDTH + SCROLL_BAR_GAP, EDGE_FROM_FAR);
  // The block reaches down to the end of the area and not just its own height, so a long text can
  // use the room that is left and what does not fit is cut there.
  block->SetBottom(ENTRY_AREA_BOTTOM, EDGE_FROM_NEAR);
  block->Show(true);
  AddChild(block);
  block->SetFont(ENTRY_FONT, false);
  block->SetColour(entry.state == Mission_Objectives_Entry::INACTIVE ? DIM : GOLD, false);
  block->Layout();
  // Drawn here already, outside the window's own drawing, because Rebuild asks right afterwards
  // how much of the text showed.
  if (context != nullptr) {
    block->Draw(*context);
  }
  entry.textBlock = block;

  auto *const bullet = new CPwBitmap;
  bullet->SetName("Mission Objectives Bullet");
  Set_Pixel_Edges(*bullet, BULLET_LEFT, y + BULLET_TOP, BULLET_RIGHT, y + BULLET_BOTTOM);
  bullet->SetImage(entry.sprite.empty() ? Mission_Objectives_Entry::PLAIN_BULLET : entry.sprite.c_str());
  bullet->Show(true);
  AddChild(bullet);
  entry.bullet = bullet;

  // Must follow the placing of both widgets, which use the old y. The step depends on the height
  // the text took, so a text of two lines pushes the next entry further down.
  y += block->GetUsedHeight() + LINE_SPACING;
  Add_Entry_Markers(entry);
}

// Overwrites the marker pointers, so earlier markers must have been destroyed, as Invalidate and
// Destroy_Widgets do; otherwise they would stay on the map with nothing left to remove them.
void Mission_Objectives_Window::Add_Entry_Markers(Mission_Objectives_Entry &entry) {
  for (Mission_Objectives_Entry::Indicated_Position &position : entry.positions) {
    position.marker = Add_Marker(entry.sprite, position.x, position.z);
  }
  for (Mission_Objectives_Entry::Tracked_Object &tracked : entry.trackedObjects) {
    Vec3<float> at{0.0f, 0.0f, 0.0f};
    Position_Of(*tracked.object, at);
    tracked.marker = Add_Marker(entry.sprite, at.x, at.z);
  }
}

// The caller has to store the returned marker, since it is destroyed through that pointer.
CPwBitmap *Mission_Objectives_Window::Add_Marker(const std::string &sprite, const float x, const float z) {
  auto *const marker = new CPwBitmap;
  marker->SetName("Mission Objectives Marker");
  marker->SetImage(sprite.empty() ? MARKER_FALLBACK : sprite.c_str());
  // The image has to be set before this, because Place_Marker takes the marker's size from the
  // sprite.
  Place_Marker(x, z, *marker);
  marker->Show(true);
  mapPicture->AddChild(marker);
  return marker;
}

void Mission_Objectives_Window::Place_Marker(const float x, const float z, CPwBitmap &marker) const {
  const Sprite *const sprite = marker.GetImage();
  // Without an image there is no size to centre, and a zero extent would divide by zero in
  // Marker_Edges. The marker then keeps the edges it has.
  if (sprite == nullptr || sprite->image == nullptr || extentX <= 0.0f || extentZ <= 0.0f) {
    return;
  }
  const std::array<int32_t, 4> edges =
      Marker_Edges(x, z, extentX, extentZ, static_cast<int32_t>(sprite->image->width),
                   static_cast<int32_t>(sprite->image->height));
  Set_Pixel_Edges(marker, edges[0], edges[1], edges[2], edges[3]);
  marker.Layout();
}

void Mission_Objectives_Window::Release_Fallen_Objects() {
  for (const std::unique_ptr<Mission_Objectives_Entry> &entry : entries) {
    entry->Release_Fallen();
  }
}

void Mission_Objectives_Window::Follow_Tracked_Objects() {
  for (const std::unique_ptr<Mission_Objectives_Entry> &entry : entries) {
    for (const Mission_Objectives_Entry::Tracked_Object &tracked : entry->trackedObjects) {
      Vec3<float> at{0.0f, 0.0f, 0.0f};
      // Lines without a marker are skipped, and an object whose position cannot be had leaves its
      // marker where it last stood.
      if (tracked.marker != nullptr && Position_Of(*tracked.object, at)) {
        Place_Marker(at.x, at.z, *tracked.marker);
      }
    }
  }
}

namespace {

// One axis of a marker: its centre at the point, pushed inside the picture.
void Marker_Span(const int32_t centre, const int32_t size, const int32_t picture, int32_t &low, int32_t &high) {
  // With a size of 16 in a picture of 256, a centre at 100 gives 92 to 108. A centre at 3 is less
  // than 8 from the edge and gives 0 to 16, and one at 250 lies beyond 248 and gives 240 to 256.
  const int32_t half = size / 2;
  if (centre < half) {
    low = 0;
    high = size;
  } else if (centre > picture - half) {
    low = picture - size;
    high = picture;
  } else {
    low = centre - half;
    high = centre + half;
  }
}

}  // namespace

// A landscape that is not square keeps its shape: the shorter side fills
// the middle part of the picture only.
std::array<int32_t, 4> Mission_Objectives_Window::Marker_Edges(const float x, const float z, const float extentX,
                                                               const float extentZ, const int32_t w,
                                                               const int32_t h) {
  const float size = static_cast<float>(MAP_SIZE);
  int32_t px = 0;
  // With extents of 100 by 200, r is 0.5 and the map takes the middle half of the width. An x of 0
  // lands at a quarter of the picture, 50 at a quarter plus a quarter, which is the middle, and
  // 100 at three quarters.
  if (extentX < extentZ) {
    const float r = extentX / extentZ;
    px = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(x / extentX * r * size)) +
                              (1.0f - r) * 0.5f * size);
  } else {
    px = static_cast<int32_t>(x / extentX * size);
  }
  // z is turned round because pixels count downwards: z equal to extentZ is at the top of the map
  // and 0 at its bottom. The margin above and below works as for x.
  int32_t py = 0;
  if (extentZ < extentX) {
    const float s = extentZ / extentX;
    py = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>((extentZ - z) / extentZ * s * size)) +
                              (1.0f - s) * 0.5f * size);
  } else {
    py = static_cast<int32_t>((extentZ - z) / extentZ * size);
  }
  std::array<int32_t, 4> edges{};
  // The result is left, top, right, bottom, the order in which Place_Marker passes it on, so the
  // horizontal span fills 0 and 2 and the vertical one 1 and 3.
  Marker_Span(px, w, MAP_SIZE, edges[0], edges[2]);
  Marker_Span(py, h, MAP_SIZE, edges[1], edges[3]);
  return edges;
}

// ---------------------------------------------------------------------------
// Saved games

void Mission_Objectives_Window::Save(Text_File_Writer &writer) const {
  if (activeBlueprint == nullptr) {
    return;
  }
  writer.Add_Keyword_Table(&Save_Keywords());
  writer.Write_Indented_Keyword(SAVE_ACTIVE_BLUEPRINT, NO_LINE_END);
  writer.Write_Quoted_String(activeBlueprint->Get_Name(), LINE_END);
  for (const Vec3<float> &position : permanentPositions) {
    writer.Write_Indented_Keyword(SAVE_PERMANENT_SPRITE_POS, NO_LINE_END);
    writer.Write_Vec3(position, LINE_END);
  }
  for (const std::unique_ptr<Mission_Objectives_Entry> &entry : entries) {
    std::string key;
    // The key goes out as its name in the string table and not as the index, and Load_Entry looks
    // the index up again from the name.
    Global_String_Table().GetKeyByIndex(entry->key, key);
    writer.Write_Indented_Keyword(SAVE_MISSION_OBJECTIVE, NO_LINE_END);
    writer.Write_String(key, NO_LINE_END);
    // Indexed by the entry's state: 0 hides, 1 shows, 2 shows inactive. The clamp keeps a state
    // outside that range from reading past the array; a 5 would be saved as inactive.
    static constexpr int32_t STATE_WORDS[] = {SAVE_HIDE, SAVE_SHOW, SAVE_SHOW_INACTIVE};
    writer.Write_Keyword(STATE_WORDS[std::clamp(entry->state, 0, 2)], NO_LINE_END);
    writer.Write_Int(static_cast<int32_t>(entry->positions.size()), NO_LINE_END);
    for (const Mission_Objectives_Entry::Indicated_Position &position : entry->positions) {
      writer.Write_Float(position.x, NO_LINE_END);
      writer.Write_Float(position.z, NO_LINE_END);
    }
    // A body the window has not been drawn since is no longer followed.
    std::vector<int32_t> followed;
    // The ids are gathered first because their count stands before them on the line and must leave
    // out the destroyed objects.
    for (const Mission_Objectives_Entry::Tracked_Object &tracked : entry->trackedObjects) {
      if (!tracked.object->Is_Destroyed()) {
        followed.push_back(tracked.object->Network_Id());
      }
    }
    writer.Write_Int(static_cast<int32_t>(followed.size()), NO_LINE_END);
    for (const int32_t id : followed) {
      writer.Write_Int(id, NO_LINE_END);
    }
    writer.Write_Line_End(LINE_END);
  }
}

// True only when the end of the block is reached. When the opening keyword or the blueprint is
// missing, the window is left unchanged; after Set_Active, what has been read stays in force even
// if the result is false.
bool Mission_Objectives_Window::Load(Text_File_Parser &parser) {
  parser.Add_Keyword_Table(&Save_Keywords());
  if (!parser.Next_Keyword() || parser.Get_Keyword() != SAVE_ACTIVE_BLUEPRINT) {
    return false;
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const Mission_Objectives_Blueprint *const blueprint = Mission_Objectives_Blueprint::Registry.Find_By_Name(name);
  if (blueprint == nullptr) {
    return false;
  }
  // Creates the entries that Load_Entry looks up and empties permanentPositions, so it has to run
  // before the lines that follow are read.
  Set_Active(blueprint);
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        return true;
      case SAVE_PERMANENT_SPRITE_POS: {
        Vec3<float> position{0.0f, 0.0f, 0.0f};
        parser.Read_Vec3(position, CONSUME);
        permanentPositions.push_back(position);
        break;
      }
      case SAVE_MISSION_OBJECTIVE:
        // The result is passed over on purpose of the loop: one entry that cannot be restored does
        // not stop the rest from loading.
        Load_Entry(parser);
        break;
      default:
        break;
    }
  }
  return false;
}

// A count the line does not hold is named in a warning, and the entry's
// places and objects are passed over.
bool Mission_Objectives_Window::Line_Holds(const Text_File_Parser &parser, const int32_t count, const size_t wordsEach,
                                           const char *const entries, const size_t wordsAfter) {
  std::string why;
  if (parser.Holds_Entries("MISSION_OBJECTIVE", count, wordsEach, entries, why, wordsAfter)) {
    return true;
  }
  // The line's own ending is taken off so that the warning stays on one line.
  std::string located = parser.Get_Located_Line();
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  Diagnostic_Trace("Warning: %s: %s; they are passed over\n", located.c_str(), why.c_str());
  return false;
}

bool Mission_Objectives_Window::Load_Entry(Text_File_Parser &parser) {
  std::string key;
  parser.Read_Word(key, CONSUME);
  Mission_Objectives_Entry *const entry = Find_Entry(Global_String_Table().FindIndex(key));
  if (entry == nullptr) {
    return false;
  }
  // The state takes effect even if the counts further on are refused. An unknown word leaves the
  // state the blueprint gave.
  switch (parser.Read_Keyword(CONSUME)) {
    case SAVE_SHOW:
      entry->state = Mission_Objectives_Entry::SHOWN;
      break;
    case SAVE_HIDE:
      entry->state = Mission_Objectives_Entry::HIDDEN;
      break;
    case SAVE_SHOW_INACTIVE:
      entry->state = Mission_Objectives_Entry::INACTIVE;
      break;
    default:
      break;
  }
  // The places, then the count of the objects followed, then the objects;
  // the places are taken once both counts are known to be the line's.
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  // A place takes two words, x and z, and the count of objects must still follow, so two places
  // ask for 2 * 2 + 1 = 5 words.
  if (!Line_Holds(parser, count, 2, "places", 1)) {
    return false;
  }
  std::vector<Mission_Objectives_Entry::Indicated_Position> places;
  for (int32_t i = 0; i < count; ++i) {
    Mission_Objectives_Entry::Indicated_Position place;
    parser.Read_Float(place.x, CONSUME);
    parser.Read_Float(place.z, CONSUME);
    places.push_back(place);
  }
  // Set back so that the number of places cannot be carried over as the number of objects.
  count = 0;
  parser.Read_Int(count, CONSUME);
  if (!Line_Holds(parser, count, 1, "objects", 0)) {
    return false;
  }
  entry->positions.insert(entry->positions.end(), places.begin(), places.end());
  const Client *const client = Client::Instance();
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    parser.Read_Int(id, CONSUME);
    // An id is read even without a client, which keeps the parser in step with the line; objects
    // that cannot be found or followed are dropped quietly.
    Client_Side_Object *const object = client != nullptr ? client->Find_Object(id) : nullptr;
    if (Mission_Objectives_Entry::Can_Track(object)) {
      entry->Track(*object);
    }
  }
  Invalidate();
  return true;
}
