// The game window's mouse: events latched by the toolkit's handlers and
// worked off once a frame after the view has picked inside the rectangle the
// window gave the camera, the selection they make, and the bars drawn over
// what is selected.

#include "interface/Game.h"
#include "clientserver/Client_Object_Parts.h"

#include "interface/GameInterface.h"

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/Cached_Dynamic_Cast.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "interface/CGameCamera.h"
#include "interface/Minimap.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "objects/Client_Character.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Physical_Object.h"
#include "objects/Wall.h"
#include "players/Player_Messages.h"
#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Renderable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The key flag of a button event that says Ctrl was down.
constexpr uint32_t MK_CONTROL = 0x8;
// A press and release closer than this in either direction is a click.
constexpr int32_t CLICK_PIXELS = 25;
// Ground distances within which a double-click selects alike units, and
// buildings.
constexpr float SAME_KIND_RANGE = 30.0f;
// A double-click compares Ground_Distance with these limits in Pick_In_Box, so a like unit 29 away
// joins and one 31 away does not, while a building may be up to 100 away. Holding Q lifts both
// limits.
constexpr float SAME_KIND_BUILDING_RANGE = 100.0f;
// The square around the cursor that the view picks in, in screen fractions.
constexpr float CURSOR_HALF_WIDTH = 0.0078125f;
// On a 1024 by 768 screen both halves come to 8 pixels, giving a square 16 pixels wide. The
// fractions are of width and height separately, so another aspect ratio gives a rectangle.
constexpr float CURSOR_HALF_HEIGHT = 0.01041667f;

// The values index both PANEL_IMAGES and panelImages, so a new panel has to be added at the same
// position in the enum and the path list.
enum Panel { BOTTOM_LEFT, BOTTOM_RIGHT, TOP };
constexpr const wchar_t *PANEL_IMAGES[] = {
    L"Interface\\InGame\\Bottom_Left_Panel.tga",
    L"Interface\\InGame\\Bottom_Right_Panel.tga",
    L"Interface\\InGame\\top panel\\Standard Panel.tga",
};

// Asked of every unit a box holds, frame after frame.
template <typename Part>
Part *As(Client_Side_Object *object) {
  return Cached_Dynamic_Cast<Part>(object);
}

// Accepts null, so callers can pass Owner() straight in for an object that has none.
bool Is_Formation(Client_Side_Object *object) {
  return object != nullptr && Kind_Answers<Client_Group::FORMATION_ID>(*object);
}

bool Is_Pickable(const Client_Physical_Object &body) { return (body.Flags() & Renderable::PICK_TARGET) != 0; }

// The object a pick stands for; indicators and schematics of objects are
// not offered to the pick yet.
Client_Physical_Object *Object_Of(Renderable *pick) { return Cached_Dynamic_Cast<Client_Physical_Object>(pick); }

// Equal blueprints are the same kind, and so are two wall sections whose blueprints differ. A
// double-click on one piece of wall therefore gathers differently shaped pieces too.
bool Same_Kind(Client_Physical_Object &a, Client_Physical_Object &b) {
  if (a.Blueprint() == b.Blueprint()) {
    return true;
  }
  return Wall::Is_Wall_Section(dynamic_cast<const Building_Blueprint *>(a.Blueprint())) &&
         Wall::Is_Wall_Section(dynamic_cast<const Building_Blueprint *>(b.Blueprint()));
}

// Height is left out: units 3 apart in x and 4 apart in z are 5 apart, even if one stands on a
// hill.
float Ground_Distance(const Client_Physical_Object &a, const Client_Physical_Object &b) {
  const Vec3<float> p = a.Position();
  const Vec3<float> q = b.Position();
  return std::hypot(p.x - q.x, p.z - q.z);
}

// An object that bears no items reads as 0, which the callers take as the item not being set.
float Mouse_Item(Client_Side_Object *object, const Well_Known_Item_Ids::Item item) {
  const auto *const bearer = dynamic_cast<Client_Item_Bearer *>(object);
  return bearer != nullptr ? bearer->Get_Item(Well_Known_Item_Ids::Get(item)) : 0.0f;
}

}  // namespace

bool Game::Key_Down(const uint32_t virtualKey) const { return input != nullptr && input->Is_Key_Down(virtualKey); }

// No hovered widget counts as the game window, so picking goes on when the toolkit reports nothing
// under the pointer.
bool Game::Over_Game_Window() const {
  const CPwWidget *const hovered = CPwApplication::Instance().GetHovered();
  return hovered == nullptr || hovered == this;
}

bool Game::Over_Minimap_Widget() const {
  const Client *const game = Game_Client();
  const auto *const minimap = game != nullptr ? dynamic_cast<const Minimap *>(game->Minimap()) : nullptr;
  return minimap != nullptr && minimap->Is_Widget(CPwApplication::Instance().GetHovered());
}

Client *Game::Game_Client() const {
  // A network game's client is the application's, not the window's.
  return client != nullptr ? client : Client::Instance();
}

// Falls back to looking up the active player's id when the client has no local player object set.
// The result can still be null, and callers check for that.
Client_Side_Object *Game::Local_Player() const {
  const Client *const game = Game_Client();
  if (game == nullptr) {
    return nullptr;
  }
  Client_Side_Object *const chosen = game->Local_Player();
  return chosen != nullptr ? chosen : game->Find_Object(game->Active_Player_Id());
}

// Compares the network id of the object's controller, not of the object itself. A null object, an
// object without a controller or a missing client gives false, so callers may pass Focus_Object()
// unchecked.
bool Game::Is_Local(const Client_Side_Object *const object) const {
  const Client *const game = Game_Client();
  const Client_Side_Object *const controller = object != nullptr ? object->Controller() : nullptr;
  return game != nullptr && controller != nullptr && controller->Network_Id() == game->Local_Player_Or_Active_Id();
}

// Sizes are raised to at least 1, so a missing input or a screen of size 0 cannot cause a division
// by zero. At 800 by 600, a mouse at (200, 300) gives (0.25, 0.5).
void Game::Cursor_Fractions(float &x, float &y) const {
  const float width = static_cast<float>(std::max(1, input != nullptr ? input->Screen_Width() : 1));
  const float height = static_cast<float>(std::max(1, input != nullptr ? input->Screen_Height() : 1));
  x = static_cast<float>(mouseX) / width;
  y = static_cast<float>(mouseY) / height;
}

// ---- Panels under the cursor

bool Game::Over_Panel_Image(const int32_t panel, const float x, const float y, const float left, const float top,
                            const float right, const float bottom) {
  // The rectangle test comes first, so the images are not loaded until the cursor first enters a
  // panel's rectangle.
  if (x < left || x > right || y < top || y > bottom) {
    return false;
  }
  if (!panelImagesLoaded) {
    // Set before loading, so an image that fails is warned about once and not tried again on later
    // mouse events. Its slot stays null and the panel then never counts as hit.
    panelImagesLoaded = true;
    for (size_t i = 0; i < std::size(PANEL_IMAGES); ++i) {
      auto image = std::make_unique<Bitmap>();
      if (image->Load(PANEL_IMAGES[i])) {
        panelImages[i] = std::move(image);
      } else {
        std::fprintf(stderr, "quellvane: warning: panel image \"%s\" did not load; clicks pass through it\n",
                     Wide_To_Utf8(PANEL_IMAGES[i]).c_str());
      }
    }
  }
  const Bitmap *const image = panelImages[panel].get();
  if (image == nullptr || image->Get_Width() == 0 || image->Get_Height() == 0) {
    return false;
  }
  // Maps the cursor linearly onto the image. For the bottom left panel, x = 0.103125 is half of
  // 0.20625, so an image 256 wide gives 0.5 * 255 = 127.5, cut to column 127. The right edge gives
  // 255, the last column.
  const auto column = static_cast<uint32_t>((x - left) / (right - left) * static_cast<float>(image->Get_Width() - 1));
  const auto row = static_cast<uint32_t>((y - top) / (bottom - top) * static_cast<float>(image->Get_Height() - 1));
  // Only a fully transparent pixel lets the click through to the world. A faint one with alpha 1
  // still counts as panel.
  return image->Get_Pixel(std::min(column, image->Get_Width() - 1), std::min(row, image->Get_Height() - 1))
             .Get_Alpha() != 0;
}

bool Game::Over_Bottom_Left_Panel(const float x, const float y) {
  return Over_Panel_Image(BOTTOM_LEFT, x, y, 0.0f, 0.7291667f, 0.20625f, 1.0f);
}

bool Game::Over_Bottom_Right_Panel(const float x, const float y) {
  return Over_Panel_Image(BOTTOM_RIGHT, x, y, 0.785f, 0.7141667f, 1.0f, 1.0f);
}

bool Game::Over_Top_Panel(const float x, const float y) {
  if (Over_Panel_Image(TOP, x, y, 0.0107421875f, 0.01041667f, 0.9892578125f, 0.06901041f)) {
    return true;
  }
  // The command panel's building and spawn windows count as part of the top panel, so a press on
  // them does not start a selection box behind them.
  return commandPanel != nullptr && (commandPanel->IsOverBuildingWindow(x, y) || commandPanel->IsOverSpawnWindow(x, y));
}

// This area lies inside the bottom right panel's rectangle and its bounds are exclusive. Pick uses
// it to leave the focus alone while the pointer is on the map.
bool Game::Over_Minimap(const float x, const float y) const {
  return x > 0.82f && x < 0.964375f && y > 0.7616667f && y < 0.9533333f;
}

bool Game::Over_Panels(const float x, const float y) {
  return Over_Bottom_Left_Panel(x, y) || Over_Bottom_Right_Panel(x, y) || Over_Top_Panel(x, y);
}

// ---- Latching handlers

void Game::OnMouseMove(const int32_t x, const int32_t y, uint32_t) {
  mouseX = x;
  mouseY = y;
  Vec3<float> ground;
  if (Game_Client() != nullptr) {
    // The origin stands for a cursor that met no ground, because Landscape_Pick writes its
    // argument even when it answers false.
    cursorPoint = Landscape_Pick(ground) ? ground : Vec3<float>{0.0f, 0.0f, 0.0f};
  }
}

// A press is only recorded here and carried out by Process_Mouse_Events. While one is waiting, a
// further left press is dropped. A press on a panel is not latched at all.
void Game::OnLButtonDown(const int32_t x, const int32_t y, uint32_t) {
  // Cleared before the early return, so even a press that is ignored ends the suppression of
  // releases that a double-click began.
  leftDoubleClickSeen = false;
  if (latched.leftDown || Is_Input_Locked()) {
    return;
  }
  mouseX = x;
  mouseY = y;
  float fx = 0.0f;
  float fy = 0.0f;
  Cursor_Fractions(fx, fy);
  if (Over_Panels(fx, fy)) {
    return;
  }
  jumpPreviousKey = 0;
  jumpIndex = 0;
  // A left press cancels a placement in progress and then carries on as an ordinary press, so the
  // same click can also select.
  if (Is_Placing()) {
    End_Placement_Preview();
    Clear_Focus_Object();
  }
  latched.leftDown = true;
  latched.leftDownX = x;
  latched.leftDownY = y;
}

void Game::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  // Windows sends a double-click as press, release, double-click, release. The last release is
  // dropped here, as otherwise Left_Up would treat it as a single click and undo what the
  // double-click selected.
  if (latched.leftUp || Is_Input_Locked() || leftDoubleClickSeen) {
    return;
  }
  latched.leftUp = true;
  latched.leftUpX = x;
  latched.leftUpY = y;
  // The key flags are kept with the event because Ctrl may have been let go by the time the frame
  // handles it.
  latched.leftUpFlags = keyFlags;
}

void Game::OnLButtonDblClk(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  if (leftDoubleClickSeen || latched.leftDouble || Is_Input_Locked()) {
    return;
  }
  mouseX = x;
  mouseY = y;
  float fx = 0.0f;
  float fy = 0.0f;
  Cursor_Fractions(fx, fy);
  if (Over_Panels(fx, fy)) {
    return;
  }
  if (Is_Placing()) {
    End_Placement_Preview();
  }
  latched.leftDouble = true;
  latched.leftDoubleX = x;
  latched.leftDoubleY = y;
  latched.leftDoubleFlags = keyFlags;
  leftDoubleClickSeen = true;
}

void Game::OnRButtonDown(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  // A right press ends the jump sequence even when input is locked, since the lock is tested
  // afterwards.
  jumpPreviousKey = 0;
  jumpIndex = 0;
  if (Is_Input_Locked()) {
    return;
  }
  // The press over a placement belongs to it: a wall section starts a run.
  if (Is_Placing()) {
    Begin_Wall_Run();
    return;
  }
  if (latched.rightDown) {
    return;
  }
  latched.rightDown = true;
  latched.rightDownX = x;
  latched.rightDownY = y;
  latched.rightDownFlags = keyFlags;
}

void Game::OnRButtonUp(int32_t, int32_t, uint32_t) {
  if (latched.rightUp || Is_Input_Locked()) {
    return;
  }
  // The release that ends a right double-click is swallowed once, and the flag is cleared so that
  // the next release counts again.
  if (rightDoubleClickSeen) {
    rightDoubleClickSeen = false;
    return;
  }
  latched.rightUp = true;
  // During a placement the release is also passed on to the placement, which waits for the next
  // pick. A direction drag is left out because Right_Up ends it.
  if (!directionDrag && Is_Placing()) {
    Release_Placement_After_Next_Pick();
  }
}

void Game::OnRButtonDblClk(int32_t, int32_t, uint32_t) {
  if (Is_Input_Locked() || latched.rightDouble) {
    return;
  }
  // The second press of a right double-click is not latched as a right press; it just marks its
  // own release to be ignored.
  rightDoubleClickSeen = true;
}

void Game::OnMouseWheel(const int32_t delta) {
  if (Game_Client() == nullptr || camera == nullptr) {
    return;
  }
  // A notch of 120 zooms 10 steps.
  const int32_t steps = delta / 12;
  // Steps are added, not assigned, so several wheel events before the camera reads its input add
  // up. Integer division drops the rest: a delta of 30 gives 2 steps, and one below 12 gives none.
  camera->Get_Input().wheelSteps += Engine_options::Instance().invert_mouse_wheel.Get() ? -steps : steps;
}

// ---- The frame's pick

void Game::Collect_Picks(std::vector<Renderable *> &picks) {
  picks.clear();
  if (view != nullptr) {
    view->Collect_Picks(picks);
  }
}

// The point is overwritten even on failure, with (1, 1, 1) as the view returned it, so test the
// result before using it. Without a view the point is left untouched.
bool Game::Landscape_Pick(Vec3<float> &point) {
  if (view == nullptr) {
    return false;
  }
  point = view->Get_Landscape_Pick();
  // The view answers (1, 1, 1) when the cursor met no ground.
  return !(point.x == 1.0f && point.y == 1.0f && point.z == 1.0f);
}

// Chooses the screen area the view picks in and records which kind it was for Pick. A drag with
// both width and height comes first, then a waiting select-all, then the small area around the
// cursor. It has to run before the view picks, and Process_Mouse_Events after.
void Game::Update_Pick_Rectangle() {
  if (camera == nullptr || input == nullptr) {
    return;
  }
  int32_t x = mouseX;
  int32_t y = mouseY;
  // If the current position cannot be read, the one from the last mouse event is used.
  if (input->Cursor_Position(x, y)) {
    mouseX = x;
    mouseY = y;
  }
  const float width = static_cast<float>(std::max(1, input->Screen_Width()));
  const float height = static_cast<float>(std::max(1, input->Screen_Height()));
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  // A drag along a single row or column has no area, so it is picked like a plain cursor position.
  // Sorting the corners lets a drag run in either direction: from (200, 300) to (100, 500) on a
  // 1000 by 1000 screen gives 0.1, 0.3, 0.2, 0.5.
  if (boxSelecting && fx != boxStart[0] && fy != boxStart[1]) {
    boxPending = true;
    boxPendingKind = false;
    const float box[4] = {std::min(fx, boxStart[0]) / width, std::min(fy, boxStart[1]) / height,
                          std::max(fx, boxStart[0]) / width, std::max(fy, boxStart[1]) / height};
    camera->Set_View_Rectangle(box, CGameCamera::SELECTION_BOX);
  } else if (selectAllPending) {
    boxPending = true;
    boxPendingKind = false;
    const float screen[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    camera->Set_View_Rectangle(screen, CGameCamera::WHOLE_SCREEN);
    // Moves the request from pending to done, so the whole screen is picked for one frame and Pick
    // then knows that these results belong to a select-all.
    selectAllDone = true;
    selectAllPending = false;
  } else {
    boxPending = false;
    boxPendingKind = true;
    const float square[4] = {fx / width - CURSOR_HALF_WIDTH, fy / height - CURSOR_HALF_HEIGHT,
                             fx / width + CURSOR_HALF_WIDTH, fy / height + CURSOR_HALF_HEIGHT};
    camera->Set_View_Rectangle(square, CGameCamera::AROUND_CURSOR);
  }
}

// Until the camera reports that its rectangle was taken, the pick results would not match the
// flags, so the events stay latched for a later frame. A press and its release that arrive in the
// same frame are both handled here, in that order.
void Game::Process_Mouse_Events() {
  if (camera == nullptr || !camera->Is_Rectangle_Taken()) {
    return;
  }
  Pick();
  // A pass either clears one latch or returns, and the latch is cleared before its handler runs,
  // so the loop ends once the latches are used up.
  for (;;) {
    if (!camera->Is_Rectangle_Taken()) {
      return;
    }
    Pick();
    if (latched.leftDown) {
      latched.leftDown = false;
      Left_Down();
    } else if (latched.leftUp) {
      latched.leftUp = false;
      Left_Up();
    } else if (latched.leftDouble) {
      latched.leftDouble = false;
      Left_Double_Click();
    } else if (latched.rightDown) {
      latched.rightDown = false;
      On_Right_Press();
    } else if (latched.rightUp) {
      latched.rightUp = false;
      Right_Up();
    } else if (latched.rightDouble) {
      latched.rightDouble = false;
    } else {
      return;
    }
  }
}

// Turns the view's results into a selection or a focus, depending on the flags set by
// Update_Pick_Rectangle.
void Game::Pick() {
  float fx = 0.0f;
  float fy = 0.0f;
  Cursor_Fractions(fx, fy);
  // A box holds what it spans in the world, wherever the pointer stands.
  if (boxPending) {
    Pick_In_Box(selectAllDone);
  } else if (!Over_Minimap(fx, fy)) {
    if (boxPendingKind && Over_Game_Window()) {
      Pick_Under_Cursor();
    } else if (auto *const body = As<Client_Physical_Object>(Focus_Object())) {
      Client *const game = Game_Client();
      const bool selected = game != nullptr && game->Current_Selection().Contains(body);
      if (!selected && !body->Is_Selected()) {
        body->Set_Selected(false);
      }
    }
  }
  // Clearing both flags keeps a repeated Pick in the same frame from gathering the box or the
  // cursor's object again.
  boxPending = false;
  boxPendingKind = false;
  // A select-all was started after its click had been handled, so the command panel is rebuilt
  // here, once the units have been added.
  if (selectAllDone) {
    selectAllDone = false;
    Reset_Selection(nullptr);
  }
}

// Adds the local player's picked objects to the current selection. For a select-all it keeps those
// of the same kind as the focus and near it; without a focus, a select-all adds nothing.
void Game::Pick_In_Box(const bool selectAll) {
  Client *const game = Game_Client();
  if (game == nullptr) {
    return;
  }
  // A select-all skips this call because Left_Up and Left_Double_Click make it when they request
  // one. With Ctrl held, the box adds to what is already selected.
  if (!selectAll && !Key_Down(VK_CONTROL)) {
    game->Select_Group(-1);
  }
  std::vector<Renderable *> picks;
  Collect_Picks(picks);
  auto *const focus = As<Client_Physical_Object>(Focus_Object());
  const bool anyDistance = Key_Down('Q');
  std::vector<Client_Side_Object *> characters;
  std::vector<Client_Side_Object *> others;
  for (Renderable *const pick : picks) {
    Client_Physical_Object *const object = Object_Of(pick);
    if (object == nullptr || !Is_Local(object)) {
      continue;
    }
    if (Kind_Answers<Client_Group::CHARACTER_ID>(*object)) {
      if (!Is_Pickable(*object) || !object->Is_Selectable()) {
        continue;
      }
      if (selectAll) {
        // A select-all passes over characters that belong to a formation or have no owner, so it
        // gathers loose units and does not pull in whole formations.
        Client_Side_Object *const owner = object->Owner();
        if (focus == nullptr || owner == nullptr || Is_Formation(owner) || !Same_Kind(*object, *focus) ||
            (!anyDistance && Ground_Distance(*object, *focus) > SAME_KIND_RANGE)) {
          continue;
        }
      }
      characters.push_back(object);
    } else if (characters.empty()) {
      if (selectAll) {
        const float range =
            Has_Part(*object, Client_Group::BUILDING_ID) ? SAME_KIND_BUILDING_RANGE : SAME_KIND_RANGE;
        if (focus == nullptr || !Same_Kind(*object, *focus) ||
            (!anyDistance && Ground_Distance(*object, *focus) > range)) {
          continue;
        }
      }
      others.push_back(object);
    }
  }
  Client_Group &selection = game->Current_Selection();
  const std::vector<Client_Side_Object *> &chosen = characters.empty() ? others : characters;
  if (chosen.empty()) {
    return;
  }
  for (Client_Side_Object *const object : chosen) {
    // A soldier in a formation brings in the formation instead of himself, so boxing one member
    // selects the whole body.
    Client_Side_Object *const owner = object->Owner();
    if (Is_Formation(owner)) {
      selection.Add_Member_Selecting_All(owner);
    } else {
      selection.Add_Member(object);
    }
  }
  selection.Select_All();
}

// Finds the object under the cursor and makes it the focus. The old focus is dropped first, so
// with nothing picked, or during a placement, there is no focus.
void Game::Pick_Under_Cursor() {
  Clear_Focus_Object();
  if (camera == nullptr) {
    return;
  }
  if (Is_Placing()) {
    return;
  }
  std::vector<Renderable *> picks;
  Collect_Picks(picks);
  const Vec3<float> eye = camera->Position();
  // Squared distances are enough for comparing and save the square root.
  const auto distance = [&eye](Renderable *pick) {
    const Vec3<float> at = pick->position;
    return (at.x - eye.x) * (at.x - eye.x) + (at.y - eye.y) * (at.y - eye.y) + (at.z - eye.z) * (at.z - eye.z);
  };
  Renderable *nearestCharacter = nullptr;
  Renderable *nearest = nullptr;
  // Keeps the nearest character and the nearest pick of any sort apart. A character 40 away wins
  // over a wall 10 away, which makes units easier to hit among buildings. Without a character, a
  // nearest pick that is not a physical object leaves the focus empty.
  for (Renderable *const pick : picks) {
    Client_Physical_Object *const object = Object_Of(pick);
    if (object != nullptr && Has_Part(*object, Client_Group::CHARACTER_ID) &&
        (nearestCharacter == nullptr || distance(pick) < distance(nearestCharacter))) {
      nearestCharacter = pick;
    }
    if (nearest == nullptr || distance(pick) < distance(nearest)) {
      nearest = pick;
    }
  }
  Renderable *const chosen = nearestCharacter != nullptr ? nearestCharacter : nearest;
  Client_Physical_Object *const object = chosen != nullptr ? Object_Of(chosen) : nullptr;
  if (object == nullptr || !Is_Pickable(*object) || object == Focus_Object()) {
    return;
  }
  Set_Focus_Object(object);
  // The marker shows what a click would select.
  if (object->Is_Selectable()) {
    object->Set_Selected(true);
  }
}

// ---- Handled events

void Game::Left_Down() {
  Client *const game = Game_Client();
  if (pendingCommand != nullptr && pendingCommand->Offers_Cursor() &&
      pendingCommand != Well_Known_Blueprints::Move_Command) {
    // An armed command takes the left click as its target, as a right click
    // would; where it cannot apply, the click only disarms it.
    const Command_Blueprint *const armed = pendingCommand;
    pendingCommand = nullptr;
    // Tells Left_Up that this press was spent on a command, so the matching release does not also
    // select what lies under the cursor.
    pressAimedCommand = true;
    if (Can_Apply_Command(armed)) {
      Select_Command(armed);
    }
    return;
  }
  // Pressing on nothing without Ctrl drops the selection at once, before it is known whether a box
  // will follow.
  if (Focus_Object() == nullptr && !Key_Down(VK_CONTROL) && game != nullptr) {
    game->Select_Group(-1);
    Reset_Selection(nullptr);
    if (commandPanel != nullptr) {
      commandPanel->Show_Object_Model(nullptr, 0);
    }
  }
  // Every other press starts a box at the latched position, not at the present one, because the
  // mouse may have moved since. Left_Up later decides whether it was a click.
  boxSelecting = true;
  boxStart[0] = static_cast<float>(latched.leftDownX);
  boxStart[1] = static_cast<float>(latched.leftDownY);
  Hide_Rally_Markers();
}

void Game::Left_Up() {
  Client *const game = Game_Client();
  if (game == nullptr) {
    return;
  }
  // The press started no box in this case, so there is nothing else to end.
  if (pressAimedCommand) {
    pressAimedCommand = false;
    return;
  }
  if (boxPending && !game->Current_Selection().Is_Empty()) {
    Reset_Selection(nullptr);
    boxSelecting = false;
    return;
  }
  boxSelecting = false;
  selectAllPending = false;
  Client_Side_Object *const focus = Focus_Object();
  // Shift on an own object sends a request to the server's side and leaves the selection as it is.
  if (Key_Down(VK_SHIFT) && Is_Local(focus)) {
    Send_Focus_Request();
    return;
  }
  // Both directions must be within 25 pixels here: from (100, 100), a release at (125, 90) is near
  // and one at (126, 100) is not.
  const bool near = std::abs(static_cast<float>(latched.leftUpX) - boxStart[0]) <= CLICK_PIXELS &&
                    std::abs(static_cast<float>(latched.leftUpY) - boxStart[1]) <= CLICK_PIXELS;
  // With the option on, one click on a unit carrying the item selects its like nearby. The units
  // are not gathered here: selectAllPending makes the next Update_Pick_Rectangle cover the whole
  // screen, and the following Pick adds them.
  if (!Key_Down(VK_CONTROL) && focus != nullptr &&
      Engine_options::Instance().single_click_selects_all_military_units.Get() && near && Is_Local(focus) &&
      Has_Part(*focus, Client_Group::ITEM_BEARER_ID) &&
      Mouse_Item(focus, Well_Known_Item_Ids::WK_SINGLE_CLICK_SELECTS_ALL_UNITS_OF_THIS_TYPE) != 0.0f &&
      focus->Owner() != nullptr && !Is_Formation(focus->Owner())) {
    game->Select_Group(-1);
    if (Has_Part(*focus, Client_Group::CHARACTER_ID) || Has_Part(*focus, Client_Group::BUILDING_ID)) {
      selectAllPending = true;
    }
    return;
  }
  Click_Selection(latched.leftUpX, latched.leftUpY, latched.leftUpFlags);
}

// Applies a click, or the end of a drag, to the selection. Positions are compared with boxStart,
// so it relies on Left_Down having stored the press.
void Game::Click_Selection(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  Client *const game = Game_Client();
  if (game == nullptr) {
    return;
  }
  const auto dx = static_cast<int32_t>(std::abs(static_cast<float>(x) - boxStart[0]));
  const auto dy = static_cast<int32_t>(std::abs(static_cast<float>(y) - boxStart[1]));
  Client_Side_Object *const focus = Focus_Object();
  // One short side is enough here, unlike in Left_Up: a release 300 pixels across but 10 down from
  // the press still selects an own object under the cursor.
  if ((dx <= CLICK_PIXELS || dy <= CLICK_PIXELS) && Is_Local(focus)) {
    auto *const body = As<Client_Physical_Object>(focus);
    if (body != nullptr && !(Is_Pickable(*body) && body->Is_Selectable())) {
      boxSelecting = false;
      return;
    }
    // Uses the Ctrl state stored with the event, not the key's state now.
    if ((keyFlags & MK_CONTROL) != 0) {
      if (!game->Toggle_Selected(focus)) {
        Reset_Selection(nullptr);
      } else {
        Reset_Selection(game->Current_Selection().Is_Empty() ? focus : nullptr);
      }
      return;
    }
    // A copy, because Select_Only changes the members. If they come out the same, as when clicking
    // the sole selected unit again, the focus itself is handed to the command panel to show.
    const std::vector<Client_Side_Object *> before = game->Current_Selection().Members();
    game->Select_Only(focus);
    const bool changed = before != game->Current_Selection().Members();
    Reset_Selection(changed ? nullptr : focus);
    return;
  }
  // A drag that caught units ends here with its selection kept, since it is neither still nor
  // empty. A click on the very pixel of the press, or a drag that caught nothing, calls
  // Select_Group(-1) unless Ctrl is held.
  const bool still = static_cast<float>(x) == boxStart[0] && static_cast<float>(y) == boxStart[1];
  if (!Key_Down(VK_CONTROL) && (still || game->Current_Selection().Is_Empty())) {
    game->Select_Group(-1);
  }
  Reset_Selection(Is_Local(focus) ? focus : nullptr);
}

void Game::Left_Double_Click() {
  Client *const game = Game_Client();
  Client_Side_Object *const focus = Focus_Object();
  if (game == nullptr) {
    return;
  }
  if (focus == nullptr) {
    game->Select_Group(-1);
    return;
  }
  if (!Is_Local(focus)) {
    return;
  }
  if (Key_Down(VK_SHIFT)) {
    Send_Focus_Request();
    return;
  }
  // The option swaps the two gestures for units with the item: a single click takes all alike, so
  // a double-click is treated as a click on that one unit. The pending select-all is cancelled, or
  // it would widen the selection again.
  if (Engine_options::Instance().single_click_selects_all_military_units.Get() &&
      Mouse_Item(focus, Well_Known_Item_Ids::WK_SINGLE_CLICK_SELECTS_ALL_UNITS_OF_THIS_TYPE) != 0.0f) {
    Reset_Selection(nullptr);
    Click_Selection(latched.leftDoubleX, latched.leftDoubleY, latched.leftDoubleFlags);
    selectAllPending = false;
    return;
  }
  if (Has_Part(*focus, Client_Group::CHARACTER_ID) || Has_Part(*focus, Client_Group::BUILDING_ID)) {
    game->Select_Group(-1);
    selectAllPending = true;
  }
}

void Game::Right_Up() {
  if (directionDrag) {
    End_Direction_Drag();
  }
}

// The message is one type byte followed by the focus object's network id, queued under the local
// player's id. Nothing is sent for another player's object.
void Game::Send_Focus_Request() {
  Client *const game = Game_Client();
  Client_Side_Object *const focus = Focus_Object();
  Client_Side_Object *const player = Local_Player();
  if (game == nullptr || player == nullptr || !Is_Local(focus)) {
    return;
  }
  Network_Packet packet(8);
  const uint8_t type = Player_Messages::ASK_UNITS_DOING_SAME_ORDER;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(focus->Network_Id());
  game->Queue_Message(player->Network_Id(), packet);
}

// ---- Focus and the selection reset

Client_Side_Object *Game::Focus_Object() const {
  const Client *const game = Game_Client();
  return game != nullptr && focusId >= 0 ? game->Find_Object(focusId) : nullptr;
}

// The preview appears only while nothing is selected, so that hovering does not replace what the
// panel shows for a selection.
void Game::Set_Focus_Object(Client_Side_Object *const object) {
  Clear_Focus_Object();
  focusId = object != nullptr ? object->Network_Id() : -1;
  const Client *const game = Game_Client();
  if (object != nullptr && commandPanel != nullptr && game != nullptr && game->Current_Selection().Members().empty() &&
      As<Client_Physical_Object>(object) != nullptr) {
    commandPanel->ShowObjectPreview(*object);
  }
}

void Game::Clear_Focus_Object() {
  // The object has to be looked up before the id is cleared, since Focus_Object depends on that
  // id.
  Client_Side_Object *const focus = Focus_Object();
  focusId = -1;
  auto *const body = As<Client_Physical_Object>(focus);
  if (body == nullptr) {
    return;
  }
  const Client *const game = Game_Client();
  Client_Side_Object *const owner = body->Owner();
  // An object counts as held if it is selected itself or through its formation. If neither, the
  // marker that hovering switched on goes back to the object's own state.
  const bool held = game != nullptr && (game->Current_Selection().Contains(body) ||
                                        (Is_Formation(owner) && game->Current_Selection().Contains(owner)));
  if (!held) {
    body->Set_Selected(body->Is_Selected());
  }
  if (commandPanel != nullptr && commandPanel->Shown_Model() == body) {
    commandPanel->Show_Object_Model(nullptr, 0);
  }
}

// Leaves the members of the selection alone and resets what the interface derives from them: last
// command, placement, hover text, rally markers and command panel. Call it after changing the
// selection; shown is the object the panel is rebuilt for, or null. Without a local player it does
// nothing.
void Game::Reset_Selection(Client_Side_Object *const shown) {
  if (Local_Player() == nullptr) {
    return;
  }
  if (const Client *const game = Game_Client()) {
    const Client_Group &selection = game->Current_Selection();
    // The last member is read only when there is a front one, because back() on an empty vector is
    // undefined.
    const Client_Side_Object *const front = selection.Get_Front();
    Diagnostic_Trace("Selection of %zu, first %d, last %d\n", selection.Size(),
                     front != nullptr ? front->Network_Id() : -1,
                     front != nullptr ? selection.Members().back()->Network_Id() : -1);
  }
  lastCommand = nullptr;
  End_Placement_Preview();
  hoverText.clear();
  Hide_Rally_Markers();
  if (commandPanel != nullptr) {
    commandPanel->SetRebuildSound(true);
    commandPanel->RebuildCommands(shown, false, false);
  }
}

void Game::Unit_Terminated(Client_Side_Object &unit) {
  // The panel is rebuilt when the unit it shows goes away, so that it does not keep pointing to
  // it.
  if (commandPanel != nullptr && commandPanel->GetShownObject() == &unit) {
    Reset_Selection(nullptr);
  }
}

// ---- Bars under the focus and the selection

// A formation stands for its members the fog of war leaves in sight.
void Game::Show_Bars_Of(Client_Side_Object &object, const bool own, Health_Bar_Decals::Decal_List &decals) {
  // Uses scene without a test of its own; Draw_Bar_Decals checks it before calling.
  if (!Is_Formation(&object)) {
    healthBars.Show(object, own, *scene, decals);
    return;
  }
  for (Client_Side_Object *const member : Client_Group::Formation_Members(object)) {
    const auto *const body = As<Client_Physical_Object>(member);
    if (body != nullptr && !body->Hidden_By_Fog_Now(Landscape::Current())) {
      healthBars.Show(*member, own, *scene, decals);
    }
  }
}

void Game::Draw_Bar_Decals(Health_Bar_Decals::Decal_List &decals) {
  Client *const game = Game_Client();
  if (interfaceOff || game == nullptr || scene == nullptr) {
    return;
  }
  Client_Side_Object *const focus = Focus_Object();
  // A selected focus is skipped because the loop below draws its bars, which would otherwise
  // appear twice. Hovering one soldier of a formation shows the bars of the whole formation.
  if (focus != nullptr && !focus->Is_Selected() && Local_Player() != nullptr) {
    Client_Side_Object *const group = focus->Owner();
    if (Is_Formation(group)) {
      Show_Bars_Of(*group, Is_Local(group), decals);
    } else {
      Show_Bars_Of(*focus, Is_Local(focus), decals);
    }
  }
  for (Client_Side_Object *const member : game->Current_Selection().Members()) {
    Show_Bars_Of(*member, true, decals);
  }
}
