#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwTabCtrlPage.h"
#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CPwTabButton;

// Pages shown one at a time under a row of tabs along the control's top,
// one tab per page; clicking a tab shows its page and hides the one shown
// before. The skin draws the whole control, tabs included.
//
// The page widgets stay their owner's: the control hides, shows and places
// them, and forgets a page that is destroyed.
class CPwTabCtrl : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0x8924460F;
  static constexpr uint32_t ID_HIGH = 0x50E57E8B;

  // Pixels between the control's top and the frame around the pages.
  static constexpr int32_t FRAME_TOP = 30;
  // Each tab is this much wider and taller than its caption, in pixels.
  static constexpr int32_t TAB_EXTRA_WIDTH = 60;
  static constexpr int32_t TAB_EXTRA_HEIGHT = 10;
  // Where a page sits inside the control, in pixels from its edges.
  static constexpr int32_t PAGE_TOP = 35;
  static constexpr int32_t PAGE_INSET = 5;

  CPwTabCtrl();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // A destroyed page is forgotten; when it was current the first page left
  // becomes current, without being shown.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  // Tabs added later get the font too.
  void SetFont(const std::string &fontName, bool recursive) override;
  // The tabs are placed again at the next draw.
  void Layout() override;
  void Draw(Draw_context &context) override;
  // Destroys the tabs; the pages stay with their owner.
  void OnDestroy() override;

  // The page (borrowed) under a tab of the title; the first page added is
  // shown, later ones stay hidden. Nothing for a null page.
  void AddPage(CPwWidget *page, const std::wstring &title);

  const std::list<std::unique_ptr<CPwTabCtrlPage>> &GetPages() const { return pages; }
  // Null while the control has no page.
  CPwTabCtrlPage *GetCurrentPage() const { return current; }
  bool IsLayoutPending() const { return layoutPending; }

 protected:
  ~CPwTabCtrl() override;

 private:
  int32_t On_Tab_Clicked(CPwWidget *sender);
  void Place_Tabs(Draw_context &context);

  std::list<std::unique_ptr<CPwTabCtrlPage>> pages;
  // Tabs whose page was destroyed: they stay (a click on one does
  // nothing) until the control ends them with the others.
  std::vector<CPwTabButton *> orphanTabs;
  CPwTabCtrlPage *current = nullptr;
  TPwCommand<CPwTabCtrl> tabCommand;
  bool layoutPending = false;
  std::string fontName;
};
