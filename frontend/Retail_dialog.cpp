#include "frontend/Retail_dialog.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Retail_button.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Widget_Edges.h"
#include "frontend/Language_Strings.h"

namespace {

// Places, in pixels from the screen's centre.
constexpr int32_t DIALOG_HALF_WIDTH = 200;
constexpr int32_t DIALOG_HALF_HEIGHT = 95;
constexpr int32_t DIALOG_BUTTON_TOP = 35;
constexpr int32_t DIALOG_BUTTON_BOTTOM = 70;
constexpr int32_t TEXT_TOP = -55;
constexpr int32_t TEXT_BOTTOM = -25;

struct Captions {
  const char *first;
  const char *second;
};

Captions Captions_Of(const int32_t kind) {
  switch (kind) {
    case Retail_dialog::KIND_YES_NO:
      return {"DIALOG_YES_BUTTON", "DIALOG_NO_BUTTON"};
    case Retail_dialog::KIND_OK_CANCEL:
      return {"DIALOG_OK_BUTTON", "DIALOG_CANCEL_BUTTON"};
    case Retail_dialog::KIND_OK:
      return {"DIALOG_OK_BUTTON", nullptr};
    default:
      return {nullptr, nullptr};
  }
}

Retail_button *Dialog_Make_Button(CPwWidget &parent, const char *captionKey, CPwCommand *command) {
  Retail_button *const button = new Retail_button;
  if (captionKey != nullptr) {
    button->SetText(Language_Strings().LookupNarrow(captionKey));
  }
  button->AddCommand(PW_EVENT_CLICK, command);
  button->SetSkin(Retail_window::Get_Game_Skin(), false);
  parent.AddChild(button);
  button->Show(true);
  return button;
}

}  // namespace

Retail_dialog::Retail_dialog(const int32_t kind, const std::wstring &text)
    : kind(kind),
      text(text),
      acceptCommand(this, &Retail_dialog::Accept, this),
      declineCommand(this, &Retail_dialog::Decline, this) {}

void Retail_dialog::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  Place_From_Centre(*this, -DIALOG_HALF_WIDTH, -DIALOG_HALF_HEIGHT, DIALOG_HALF_WIDTH, DIALOG_HALF_HEIGHT);

  const Captions captions = Captions_Of(kind);
  firstButton = Dialog_Make_Button(*this, captions.first, &acceptCommand);
  if (captions.second != nullptr) {
    secondButton = Dialog_Make_Button(*this, captions.second, &declineCommand);
    Place_From_Centre(*firstButton, -162, DIALOG_BUTTON_TOP, -12, DIALOG_BUTTON_BOTTOM);
    Place_From_Centre(*secondButton, 12, DIALOG_BUTTON_TOP, 162, DIALOG_BUTTON_BOTTOM);
  } else {
    Place_From_Centre(*firstButton, -75, DIALOG_BUTTON_TOP, 75, DIALOG_BUTTON_BOTTOM);
  }

  textLabel = new CPwLabel;
  textLabel->SetFont(morpheus_20, false);
  textLabel->SetSkin(Get_Game_Skin(), false);
  textLabel->text = text;
  textLabel->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  AddChild(textLabel);
  textLabel->Show(true);
  Place_From_Centre(*textLabel, -DIALOG_HALF_WIDTH, TEXT_TOP, DIALOG_HALF_WIDTH, TEXT_BOTTOM);
}

void Retail_dialog::OnDestroy() {
  Destroy_Widget(textLabel);
  Destroy_Widget(firstButton);
  Destroy_Widget(secondButton);
  Retail_window::OnDestroy();
}

void Retail_dialog::DrawFrame(Draw_context &context) {
  CPwSkin *const skin = Get_Game_Skin();
  auto *const gameSkin = dynamic_cast<CQuellvaneSkin *>(skin);
  if (gameSkin == nullptr) {
    skin->DrawWindow(context, *this);
    return;
  }
  // The frame of the game's message boxes: the panel fill in the border.
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  gameSkin->FillRectB(context, left, top, right, bottom);
  gameSkin->DrawBorder(context, left, top, right, bottom);
}

int32_t Retail_dialog::DoModal() {
  // Over every sibling, as the only thing the player may use meanwhile.
  if (CPwWidget *const parent = GetParent()) {
    parent->BringChildToFront(this);
  }
  Show(true);
  CPwApplication::Instance().RunModal(this, true);
  return result;
}

int32_t Retail_dialog::Accept(CPwWidget *) {
  result = 1;
  CPwApplication::Instance().EndModal();
  return 1;
}

int32_t Retail_dialog::Decline(CPwWidget *) {
  result = 0;
  CPwApplication::Instance().EndModal();
  return 1;
}
