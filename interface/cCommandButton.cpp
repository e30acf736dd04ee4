/*
 * Handles the look, clicks and drawing of command buttons. A mouse release on an enabled button
 * reaches the virtual OnClick: the plain button picks by the command's order whether to arm it,
 * select it or open the building window, while the progress button gives or cancels research and
 * spawning. The offered object is held through a back reference, which SetObject swaps and
 * OnDestroy gives up.
 */
#include "interface/cCommandButton.h"

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client_Side_Object.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "interface/Game.h"
#include "interface/GameInterface.h"
#include "interface/Shaded_Bar.h"
#include "v/Structures/Draw_context.h"

namespace {

constexpr const char *COMMAND_BUTTON_FONT = "Fonts\\Morpheus\\20\\Morpheus - 20";
constexpr uint32_t BAR_FILLED = 0xFF008BC6u;
constexpr uint32_t BAR_EMPTY = 0xFF004F8Au;

// Registered on first use; taking and releasing the reference must name the same number.
int32_t Object_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Command Button Object");
  return reason;
}

// Arms the command when a left click may still aim it, else gives it now.
void Arm_Or_Select(Game &game, const Command_Blueprint &command, const bool left) {
  // A right click never arms the command, even one that offers a cursor.
  if (left && command.Offers_Cursor()) {
    game.Set_Pending_Command(&command);
    return;
  }
  game.Clear_Focus_Object();
  game.Select_Command(&command);
}

void Click_Order(Game &game, CGameInterface &panel, const Command_Blueprint &command, const Order_Blueprint &order,
                 const bool left) {
  switch (order.Get_Class_Type()) {
    case ORDER_CLASS_OBJECT_REFERENCE:
    case ORDER_CLASS_ATTACK:
    case ORDER_CLASS_MISSILE:
    case ORDER_CLASS_REPAIR:
      panel.RemoveSpawnCommandButton();
      Arm_Or_Select(game, command, left);
      return;
    // Unlike the orders above, a move is never armed and leaves the focus object as it is.
    case ORDER_CLASS_MOVE:
      panel.RemoveSpawnCommandButton();
      game.Select_Command(&command);
      return;
    case ORDER_CLASS_BUILD:
      panel.HidePanels(false);
      panel.RemoveSpawnCommandButton();
      panel.ShowBuildingWindow();
      return;
    default:
      panel.HidePanels(false);
      panel.RemoveSpawnCommandButton();
      game.Select_Command(&command);
      return;
  }
}

}  // namespace

CCommandButton::~CCommandButton() = default;

CCommandButton::Look CCommandButton::Look_Of(const Command_Blueprint &command, Client_Side_Object &object) {
  Look look;
  // The call returns the state and fills in the images and the tooltip through its arguments.
  look.state = command.Get_Button_State(object, look.normal, look.highlighted, look.depressed, look.tooltip);
  return look;
}

void CCommandButton::Apply_Look(const Look &look) {
  // The fourth image would show a disabled button; an impossible command
  // shows its own image instead.
  SetImages(look.normal.c_str(), look.depressed.c_str(), look.highlighted.c_str(), nullptr);
  Enable(look.state != COMMAND_BUTTON_IMPOSSIBLE);
  SetTooltipText(look.tooltip);
}

void CCommandButton::SetObject(Client_Side_Object *const newObject) {
  if (object == newObject) {
    return;
  }
  if (object != nullptr) {
    object->Release_Back_Reference(this, Object_Reason(), __LINE__, __FILE__);
  }
  object = newObject;
  if (object != nullptr) {
    object->Add_Back_Reference(this, Object_Reason(), __LINE__, __FILE__);
  }
}

bool CCommandButton::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // Only the reference this button took, on its present object and for its own reason, is given up
  // here; anything else is reported as unknown.
  if (reason != Object_Reason() || target != object) {
    return Report_Unknown_Safe_Reference(reason);
  }
  object->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  object = nullptr;
  return true;
}

void CCommandButton::OnCreate() {
  CPwButton::OnCreate();
  SetFont(COMMAND_BUTTON_FONT, false);
}

void CCommandButton::OnDestroy() {
  // Given up before the base class tears the widget down, so the object keeps no reference to a
  // destroyed button.
  SetObject(nullptr);
  CPwButton::OnDestroy();
}

void CCommandButton::OnLButtonUp(int32_t, int32_t, uint32_t) {
  // Cleared even on a disabled button, so a press made before it was disabled does not linger.
  Set_Left_Down_Here(false);
  if (IsEnabled()) {
    // Must come before OnClick, after which the button may no longer exist.
    Set_Pressed_Flag(false);
    OnClick(true, false);
  }
}

void CCommandButton::OnRButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  if (IsEnabled()) {
    // Clears the right-pressed state; nothing is bound to the click event.
    CPwButton::OnRButtonUp(x, y, keyFlags);
    Set_Pressed_Flag(false);
    OnClick(false, true);
  }
}

// The click may rebuild the panel, which destroys this button: nothing of
// the button is touched once the command has gone to the game window.
void CCommandButton::OnClick(const bool left, const bool right) {
  Game *const game = Game::Instance();
  CGameInterface *const panel = game != nullptr ? game->Command_Panel() : nullptr;
  // Kept in a local because Click_Order still uses the command after removing buttons from the
  // panel.
  const Command_Blueprint *const chosen = command;
  if (panel == nullptr || chosen == nullptr) {
    return;
  }
  const bool honoured = left || (right && chosen->Has_Flag(Command_Blueprint::HONOURS_RIGHT_CLICK));
  if (honoured) {
    if (const Order_Blueprint *const order = chosen->Get_Order()) {
      // These flags tell the panel and the game window which button was used while the order is
      // handled. They hold for this click only and are cleared below, also when the click was not
      // honoured.
      panel->SetClickFlags(left, right);
      game->Set_Right_Click_Command(right);
      Click_Order(*game, *panel, *chosen, *order, left);
    } else {
      Arm_Or_Select(*game, *chosen, left);
    }
  }
  panel->SetClickFlags(false, false);
  game->Set_Right_Click_Command(false);
}

void CCommandButton::Draw(Draw_context &context) {
  CPwButton::Draw(context);
  Draw_Face(context, IsPressed());
}

void CCommandButton::Draw_Face(Draw_context &context, const bool pressedLook) {
  // A pressed look wins over hovering, and hovering over the normal image. A missing image falls
  // through to the next choice.
  Sprite *image = GetNormalImage();
  if (pressedLook && GetPressedImage() != nullptr) {
    image = GetPressedImage();
  } else if (IsHover() && GetHoverImage() != nullptr) {
    image = GetHoverImage();
  }
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  if (image != nullptr) {
    CPwApplication::PwDrawTexture(left, top, right, bottom, image, context);
  } else {
    // Without an image the skin's button is drawn instead, so the caption still has something
    // under it.
    CPwButton::Draw(context);
  }
  const std::wstring &caption = GetCaption();
  if (caption.empty()) {
    return;
  }
  context.Set_Font(GetDrawingFont());
  float textWidth = 0.0f;
  float textHeight = 0.0f;
  // The measured height is a fraction of the context's height. With a height of 768, a bottom of
  // 700 and a text height of 0.02, the text goes at 700 - 15.36 - 1.92, cut to 682.
  context.Measure_Plain_Text(textWidth, textHeight, caption);
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  // The count sits in the lower left corner of the picture.
  context.Print_Plain_Text(static_cast<int32_t>(left + width * 0.005f),
                           static_cast<int32_t>(bottom - height * textHeight - height * 0.0025f), caption);
}

void CCommandProgressButton::SetCount(const int32_t n) {
  count = n;
  // Handled before the test for a repeat, so the caption is cleared even when the shown count is
  // already 0.
  if (n == 0) {
    SetText(L"");
    shownCount = 0;
    return;
  }
  if (n == shownCount) {
    return;
  }
  SetText(std::to_wstring(n));
  shownCount = n;
}

void CCommandProgressButton::ShowProgress(const bool flag) {
  // Remembered even without a bar, so OnShow can apply it once there is one.
  progressShown = flag;
  if (bar != nullptr) {
    bar->Show(flag);
  }
}

void CCommandProgressButton::OnCreate() {
  CCommandButton::OnCreate();
  // A repeated call keeps the bar it has instead of adding a second one.
  if (bar != nullptr) {
    return;
  }
  bar = new CCustomProgressBar;
  bar->SetName("Command Button Progress Bar");
  bar->SetRange(100);
  bar->SetRectValues(0.0f, 0.0f, 1.0f, 0.1f);
  bar->SetNoFocus(true);
  AddChild(bar);
}

void CCommandProgressButton::OnDestroy() {
  if (bar != nullptr) {
    // The member is cleared first, so nothing that runs during Destroy can reach the dying bar
    // through it.
    CCustomProgressBar *const ending = bar;
    bar = nullptr;
    ending->Destroy();
  }
  CCommandButton::OnDestroy();
}

void CCommandProgressButton::OnShow() {
  CCommandButton::OnShow();
  if (bar != nullptr) {
    // Applied after the base class's own handling, so the bar follows the remembered flag whatever
    // that did.
    bar->Show(progressShown);
  }
}

void CCommandProgressButton::Draw(Draw_context &context) {
  CCommandButton::Draw(context);
  // Drawn after the face so that it lies on top. The bar widget supplies only the place, the
  // fraction and whether it shows, since its own Draw is empty.
  if (bar == nullptr || !bar->IsVisible()) {
    return;
  }
  Shaded_Rect rect{};
  bar->GetScreenRect(rect.left, rect.top, rect.right, rect.bottom);
  Draw_Shaded_Bar(context, rect, bar->GetFraction(), BAR_FILLED, BAR_EMPTY);
}

void CCommandProgressButton::OnClick(const bool left, const bool right) {
  Game *const game = Game::Instance();
  const Command_Blueprint *const chosen = GetCommand();
  if (game == nullptr || chosen == nullptr) {
    return;
  }
  const int32_t tag = GetTypeCode();
  // Any other tag makes the button ignore clicks.
  if (tag != RESEARCH && tag != CHARACTER_SPAWN) {
    return;
  }
  if (left) {
    // The game window refuses a research it has just been given, among
    // others, until that is done with.
    if (tag == CHARACTER_SPAWN || game->Can_Apply_Command(chosen)) {
      game->Select_Command(chosen);
    }
    return;
  }
  // A cancel is sent for the order, so a command without one has nothing to cancel.
  if (!right || chosen->Get_Order() == nullptr) {
    return;
  }
  if (tag == RESEARCH) {
    // Only research passes through the Can_Apply_Command check, and only its cancel clears the
    // last command as well.
    game->Clear_Last_Command();
    game->Send_Command_Cancel(*chosen->Get_Order());
  } else {
    game->Send_Spawn_Cancel(*chosen->Get_Order());
  }
}
