#pragma once

class CPwTabButton;
class CPwWidget;

// One page of a tab control: the page widget (its owner's) and the tab
// made for it (the control's).
class CPwTabCtrlPage {
 public:
  CPwTabCtrlPage(CPwWidget *page, CPwTabButton *tabButton) : page(page), tabButton(tabButton) {}
  virtual ~CPwTabCtrlPage() = default;

  CPwWidget *page;
  CPwTabButton *tabButton;
};
