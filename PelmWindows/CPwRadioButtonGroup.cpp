/*
 * Turns separate radio buttons into a single choice. AddChild gives each radio button a click
 * command of the group, a click arrives in OnRadioClicked, and Select moves the check from the old
 * button to the new one. The list and the checked pointer are borrowed, so OnNotify must drop a
 * button as soon as it reports its destruction. No button is checked until the first Select or
 * click.
 */
#include "PelmWindows/CPwRadioButtonGroup.h"

#include "PelmWindows/CPwRadioButton.h"

#include <algorithm>

CPwRadioButtonGroup::~CPwRadioButtonGroup() = default;

bool CPwRadioButtonGroup::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

void CPwRadioButtonGroup::AddChild(CPwWidget *const child) {
  CPwRadioButton *const radioButton = dynamic_cast<CPwRadioButton *>(child);
  if (radioButton != nullptr) {
    // Each command is allocated on its own, so the pointer handed to the radio button stays valid
    // when the vector grows.
    commands.push_back(std::make_unique<TPwCommand<CPwRadioButtonGroup>>(
        this, &CPwRadioButtonGroup::OnRadioClicked, this));
    radioButtons.push_back(radioButton);
    radioButton->AddCommand(PW_EVENT_CLICK, commands.back().get());
  }
  CPwWidget::AddChild(child);
}

// A destroyed radio button must not be found by a later Select.
int32_t CPwRadioButtonGroup::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    std::erase(radioButtons, sender);
    // Otherwise the next Select would call SetChecked(false) on a widget that is gone.
    if (checked == sender) {
      checked = nullptr;
    }
  }
  return CPwWidget::OnNotify(sender, event);
}

bool CPwRadioButtonGroup::Accepts(int32_t) const { return false; }

void CPwRadioButtonGroup::Draw(Draw_context &context) {
  if (!IsVisible()) {
    return;
  }
  for (CPwRadioButton *const radioButton : radioButtons) {
    if (radioButton->IsVisible()) {
      radioButton->Draw(context);
    }
  }
}

void CPwRadioButtonGroup::Layout() {
  // SetRectValues calls Layout again. The flag sends that inner call to the base class; without it
  // the two would call each other without end.
  if (resettingEdges) {
    CPwWidget::Layout();
    return;
  }
  // Setting the edges lays the group out again, this time as a widget.
  resettingEdges = true;
  SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  resettingEdges = false;
}

void CPwRadioButtonGroup::OnDestroy() {
  commands.clear();
  CPwWidget::OnDestroy();
}

void CPwRadioButtonGroup::Select(const int32_t id) {
  const auto found = std::find_if(radioButtons.begin(), radioButtons.end(),
                                  [id](const CPwRadioButton *radioButton) { return radioButton->GetId() == id; });
  if (found == radioButtons.end()) {
    return;
  }
  // Unchecking comes first because both may be the same button. A click on the checked button
  // toggles its square off, and the last line here checks it again.
  if (checked != nullptr) {
    checked->SetChecked(false);
  }
  checked = *found;
  checked->SetChecked(true);
}

int32_t CPwRadioButtonGroup::OnRadioClicked(CPwWidget *const sender) {
  // The sender is the radio button itself, not its square, whose id is the same in all of them.
  // Since the search goes by id, radio buttons in one group need different ids.
  Select(sender->GetId());
  return 1;
}
