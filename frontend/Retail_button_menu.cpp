/*
 * Builds a menu screen from a title and a list of items, placing everything relative to the
 * screen's centre. Build creates the widgets and keeps pointers to them, and OnDestroy destroys
 * them before the base class tears down the menu itself.
 */
#include "frontend/Retail_button_menu.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Retail_button.h"

#include "PelmWindows/CPwLabel.h"

namespace {

// The title's place, in pixels from the screen's centre.
constexpr int32_t TITLE_LEFT = -240;
constexpr int32_t TITLE_TOP = -200;
constexpr int32_t TITLE_RIGHT = 240;
constexpr int32_t TITLE_BOTTOM = -167;

}  // namespace

Retail_button_menu::Retail_button_menu(Retail_front_end *const frontEnd) : Retail_menu(frontEnd) {}

void Retail_button_menu::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(titleLabel);
    for (Retail_button *&button : buttons) {
      Destroy_Widget(button);
    }
    // Dropped so that Get_Buttons does not hand out pointers to destroyed buttons.
    buttons.clear();
  }
  Retail_menu::OnDestroy();
}

void Retail_button_menu::Draw(Draw_context &) {}

void Retail_button_menu::Build(const std::wstring &title, const std::vector<Retail_button_menu_item> &items) {
  titleLabel = new CPwLabel;
  titleLabel->SetFont(morpheus_61, false);
  AddChild(titleLabel);
  titleLabel->Show(true);
  titleLabel->SetSkin(Get_Game_Skin(), false);
  titleLabel->text = title;
  titleLabel->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  titleLabel->SetLeft(TITLE_LEFT, EDGE_FROM_CENTRE);
  titleLabel->SetTop(TITLE_TOP, EDGE_FROM_CENTRE);
  titleLabel->SetRight(TITLE_RIGHT, EDGE_FROM_CENTRE);
  titleLabel->SetBottom(TITLE_BOTTOM, EDGE_FROM_CENTRE);

  int32_t top = FIRST_TOP;
  for (size_t i = 0; i < items.size(); ++i) {
    const Retail_button_menu_item &item = items[i];
    // The extra gap goes in before the last button. Three items get tops of -121, -70 and -3 (-19
    // plus 16); a single item is also the last, so it starts at -105.
    if (i + 1 == items.size()) {
      top += LAST_GAP;
    }
    Retail_button *const button = new Retail_button;
    button->SetText(item.caption);
    if (item.command != nullptr) {
      button->AddCommand(PW_EVENT_CLICK, item.command);
    }
    AddChild(button);
    button->Show(true);
    button->SetSkin(Get_Game_Skin(), false);
    button->Enable(item.enabled);
    // Enable governs whether the button can be pressed, the mode only how it is drawn, so both are
    // set from the same flag.
    button->SetMode(item.enabled ? 1 : 0);
    button->SetLeft(-HALF_WIDTH, EDGE_FROM_CENTRE);
    button->SetTop(top, EDGE_FROM_CENTRE);
    button->SetRight(HALF_WIDTH, EDGE_FROM_CENTRE);
    button->SetBottom(top + BUTTON_HEIGHT, EDGE_FROM_CENTRE);
    buttons.push_back(button);
    top += BUTTON_PITCH;
  }
}
