#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>

class CPwLabel;

// A square push button at the left end with a text label beside it,
// behaving as one control: a click on the square toggles it (a group keeps
// it checked instead) and reports event 1000 from the radio button; a
// click on the label does nothing.
class CPwRadioButton : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0x07094A37;
  static constexpr uint32_t ID_HIGH = 0x7EE7CCD4;
  // The id of every radio button's square.
  static constexpr int32_t INNER_BUTTON_ID = 36871;

  // The square: a push button that the radio button's skin draws.
  class CCustomPushButton : public CPwPushButton {
   public:
    void Draw(Draw_context &context) override;

   protected:
    ~CCustomPushButton() override = default;
  };

  CPwRadioButton();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  void SetFont(const std::string &fontName, bool recursive) override;
  void SetSkin(CPwSkin *skin, bool recursive) override;
  void SetColour(uint32_t argb, bool recursive) override;
  // Places the square and the label and makes them children.
  void OnCreate() override;
  // Ends the square and the label.
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // The radio button and its square show the same tooltip.
  virtual void SetTooltipText(const std::wstring &text);

  void SetChecked(bool state) { innerButton->SetPressed(state); }
  bool IsChecked() const { return innerButton->IsPressed(); }
  void SetText(const std::wstring &text);

  CCustomPushButton &GetInnerButton() const { return *innerButton; }
  CPwLabel &GetLabel() const { return *label; }

 protected:
  ~CPwRadioButton() override;

 private:
  // The square's click, reported as the radio button's own.
  int32_t On_Inner_Click(CPwWidget *sender);

  TPwCommand<CPwRadioButton> innerClick;
  CCustomPushButton *innerButton;
  CPwLabel *label;
};
