#pragma once

#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPwRadioButton;

// Keeps exactly one of its radio buttons checked: a click on one checks it
// and unchecks the one checked before. The group covers its whole parent
// and never takes input itself; its radio buttons do. It does not own them.
class CPwRadioButtonGroup : public CPwWidget {
 public:
  static constexpr uint32_t ID_LOW = 0x2A2E4483;
  static constexpr uint32_t ID_HIGH = 0x94911065;

  CPwRadioButtonGroup() = default;

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // A radio button joins the group as well as becoming a child; any other
  // widget only becomes a child.
  void AddChild(CPwWidget *child) override;
  // A radio button that goes away leaves the group.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  bool Accepts(int32_t kind) const override;
  void Draw(Draw_context &context) override;
  // Always the whole parent.
  void Layout() override;
  // Deletes the group's commands. The radio buttons stay with their owner,
  // parentless and so out of reach of clicks until it ends them.
  void OnDestroy() override;

  // Checks the first radio button with that id and unchecks the one checked
  // before; nothing happens when none has it.
  void Select(int32_t id);
  virtual int32_t OnRadioClicked(CPwWidget *sender);

  CPwRadioButton *GetChecked() const { return checked; }
  const std::vector<CPwRadioButton *> &GetRadioButtons() const { return radioButtons; }

 protected:
  ~CPwRadioButtonGroup() override;

 private:
  std::vector<CPwRadioButton *> radioButtons;
  CPwRadioButton *checked = nullptr;
  bool resettingEdges = false;
  std::vector<std::unique_ptr<TPwCommand<CPwRadioButtonGroup>>> commands;
};
