#include "frontend/Retail_dialog.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Retail_button.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Widget_Edges.h"
#include "frontend/Language_Strings.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Places, in pixels from the screen's centre.
constexpr int32_t DIALOG_HALF_WIDTH = 200;
constexpr int32_t DIALOG_HALF_HEIGHT = 95;
// The buttons and the text's lines, in pixels from the dialog's bottom and
// top, so that a dialog grown for a longer text keeps them in place.
constexpr int32_t DIALOG_BUTTON_TOP_FROM_FOOT = 60;
constexpr int32_t DIALOG_BUTTON_BOTTOM_FROM_FOOT = 25;
constexpr int32_t TEXT_TOP = 40;
constexpr int32_t LINE_PITCH = 30;
// Room kept free below the text, the buttons included.
constexpr int32_t ROOM_BELOW_TEXT = 90;
// Pixels left free between the text and each side of the dialog, and
// between the dialog and each side of the screen.
constexpr int32_t TEXT_SIDE_MARGIN = 20;
constexpr int32_t SCREEN_MARGIN = 10;

void Place_Buttons(CPwWidget &button, const int32_t left, const int32_t right) {
  button.SetLeft(left, CPwWidget::EDGE_FROM_CENTRE);
  button.SetTop(DIALOG_BUTTON_TOP_FROM_FOOT, CPwWidget::EDGE_FROM_FAR);
  button.SetRight(right, CPwWidget::EDGE_FROM_CENTRE);
  button.SetBottom(DIALOG_BUTTON_BOTTOM_FROM_FOOT, CPwWidget::EDGE_FROM_FAR);
}

void Place_Line(CPwWidget &label, const int32_t halfWidth, const size_t line) {
  const int32_t top = TEXT_TOP + LINE_PITCH * static_cast<int32_t>(line);
  label.SetLeft(-halfWidth, CPwWidget::EDGE_FROM_CENTRE);
  label.SetTop(top, CPwWidget::EDGE_FROM_NEAR);
  label.SetRight(halfWidth, CPwWidget::EDGE_FROM_CENTRE);
  label.SetBottom(top + LINE_PITCH, CPwWidget::EDGE_FROM_NEAR);
}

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
    Place_Buttons(*firstButton, -162, -12);
    Place_Buttons(*secondButton, 12, 162);
  } else {
    Place_Buttons(*firstButton, -75, 75);
  }

  textLabel = Make_Line(text);
  Place_Line(*textLabel, DIALOG_HALF_WIDTH, 0);
}

CPwLabel *Retail_dialog::Make_Line(const std::wstring &line) {
  CPwLabel *const label = new CPwLabel;
  label->SetFont(morpheus_20, false);
  label->SetSkin(Get_Game_Skin(), false);
  label->text = line;
  label->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  AddChild(label);
  label->Show(true);
  return label;
}

// The dialog keeps its size while its text fits; a longer text widens it
// up to the screen's width, and past that is wrapped into lines that make
// it taller, so that no text runs past its sides or under its buttons.
void Retail_dialog::Fit_To_Text(Draw_context &context) {
  CPwApplication &application = CPwApplication::Instance();
  const int32_t screenWidth = application.GetScreenWidth();
  const int32_t screenHeight = application.GetScreenHeight();
  if (textLabel == nullptr || screenWidth == fittedScreenWidth) {
    return;
  }
  fittedScreenWidth = screenWidth;
  context.Set_Font(textLabel->GetDrawingFont());
  const CPwMessageBox::Measure measure = [&context, screenWidth](const std::wstring &line) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, line);
    return width * static_cast<float>(screenWidth);
  };
  const int32_t widestHalf = std::max(DIALOG_HALF_WIDTH, screenWidth / 2 - SCREEN_MARGIN);
  std::vector<std::wstring> lines = CPwMessageBox::Wrap_Text(text, 2 * (widestHalf - TEXT_SIDE_MARGIN), measure);
  if (lines.empty()) {
    lines.emplace_back();
  }
  float widest = 0.0f;
  for (const std::wstring &line : lines) {
    widest = std::max(widest, measure(line));
  }
  const int32_t halfWidth =
      std::clamp(static_cast<int32_t>(std::ceil(widest * 0.5f)) + TEXT_SIDE_MARGIN, DIALOG_HALF_WIDTH, widestHalf);
  const int32_t height = TEXT_TOP + LINE_PITCH * static_cast<int32_t>(lines.size()) + ROOM_BELOW_TEXT;
  const int32_t halfHeight =
      std::clamp((height + 1) / 2, DIALOG_HALF_HEIGHT, std::max(DIALOG_HALF_HEIGHT, screenHeight / 2 - SCREEN_MARGIN));
  Place_From_Centre(*this, -halfWidth, -halfHeight, halfWidth, halfHeight);

  for (CPwLabel *&label : moreLines) {
    Destroy_Widget(label);
  }
  moreLines.clear();
  textLabel->text = lines.front();
  Place_Line(*textLabel, halfWidth, 0);
  for (size_t line = 1; line < lines.size(); ++line) {
    moreLines.push_back(Make_Line(lines[line]));
    Place_Line(*moreLines.back(), halfWidth, line);
  }
  Layout();
}

void Retail_dialog::OnDestroy() {
  for (CPwLabel *&label : moreLines) {
    Destroy_Widget(label);
  }
  moreLines.clear();
  Destroy_Widget(textLabel);
  Destroy_Widget(firstButton);
  Destroy_Widget(secondButton);
  Retail_window::OnDestroy();
}

void Retail_dialog::DrawFrame(Draw_context &context) {
  Fit_To_Text(context);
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
