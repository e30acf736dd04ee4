/*
 * Switches between page widgets by a row of tab buttons. AddPage makes a tab for the page and
 * stores the two as one entry; a click comes back through tabCommand, which finds the entry by its
 * tab and swaps the visible page. Tab widths depend on measured text, which needs a drawing
 * context, so Layout only sets a flag and the next Draw places the tabs before the skin draws.
 */
#include "PelmWindows/CPwTabCtrl.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwTabButton.h"
#include "PelmWindows/CPwTabCtrlPage.h"
#include "v/Structures/Draw_context.h"

CPwTabCtrl::CPwTabCtrl() : tabCommand(this, &CPwTabCtrl::On_Tab_Clicked, this) {}

CPwTabCtrl::~CPwTabCtrl() = default;

bool CPwTabCtrl::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwTabCtrl::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    for (auto entry = pages.begin(); entry != pages.end(); ++entry) {
      if ((*entry)->page != sender) {
        continue;
      }
      // Has to be worked out before the erase, which frees the entry that current may point to.
      const bool wasCurrent = entry->get() == current;
      orphanTabs.push_back((*entry)->tabButton);
      pages.erase(entry);
      if (wasCurrent) {
        current = pages.empty() ? nullptr : pages.front().get();
      }
      break;
    }
  }
  return CPwWidget::OnNotify(sender, event);
}

void CPwTabCtrl::SetFont(const std::string &name, const bool recursive) {
  CPwWidget::SetFont(name, recursive);
  // When the font did not load, the name is not kept for later tabs.
  if (GetFont() == nullptr) {
    return;
  }
  for (const std::unique_ptr<CPwTabCtrlPage> &entry : pages) {
    entry->tabButton->SetFont(name, true);
  }
  fontName = name;
}

void CPwTabCtrl::Layout() {
  CPwWidget::Layout();
  layoutPending = true;
}

void CPwTabCtrl::Draw(Draw_context &context) {
  if (layoutPending) {
    Place_Tabs(context);
  }
  GetDrawingSkin()->DrawTabCtrl(context, *this);
}

void CPwTabCtrl::OnDestroy() {
  for (const std::unique_ptr<CPwTabCtrlPage> &entry : pages) {
    // Undoes the link made in AddPage, since the page may outlive this control.
    entry->page->Unobserve(this);
    // OnNotify compares the sender with page widgets, not tabs, so destroying a tab does not
    // change the list under this loop.
    entry->tabButton->Destroy();
  }
  pages.clear();
  for (CPwTabButton *const tab : orphanTabs) {
    tab->Destroy();
  }
  orphanTabs.clear();
  current = nullptr;
  CPwWidget::OnDestroy();
}

void CPwTabCtrl::AddPage(CPwWidget *const page, const std::wstring &title) {
  if (page == nullptr) {
    return;
  }
  page->Observe(this);
  // In a control of 400 by 300 pixels the page spans 5 to 395 across and 35 to 295 down.
  page->SetLeft(PAGE_INSET, EDGE_FROM_NEAR);
  page->SetTop(PAGE_TOP, EDGE_FROM_NEAR);
  page->SetRight(PAGE_INSET, EDGE_FROM_FAR);
  page->SetBottom(PAGE_INSET, EDGE_FROM_FAR);
  page->Show(false);
  AddChild(page);

  CPwTabButton *const tab = new CPwTabButton;
  tab->SetName("Tab ctrl button");
  tab->SetText(title);
  tab->Show(true);
  tab->AddCommand(PW_EVENT_CLICK, &tabCommand);
  if (!fontName.empty()) {
    tab->SetFont(fontName, true);
  }
  AddChild(tab);

  pages.push_back(std::make_unique<CPwTabCtrlPage>(page, tab));
  layoutPending = true;
  // Also true once all earlier pages have been destroyed, so the next one added is shown.
  if (current == nullptr) {
    current = pages.back().get();
    page->Show(true);
  }
}

int32_t CPwTabCtrl::On_Tab_Clicked(CPwWidget *const sender) {
  for (const std::unique_ptr<CPwTabCtrlPage> &entry : pages) {
    if (entry->tabButton != sender) {
      continue;
    }
    if (current != nullptr) {
      // Hiding comes before showing, so a click on the current page's own tab leaves that page
      // visible.
      current->page->Show(false);
    }
    current = entry.get();
    current->page->Show(true);
  }
  return 0;
}

void CPwTabCtrl::Place_Tabs(Draw_context &context) {
  const CPwApplication &application = CPwApplication::Instance();
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  // Measuring uses the context's font, so it has to be set before the loop.
  context.Set_Font(GetDrawingFont());
  int32_t x = 0;
  for (const std::unique_ptr<CPwTabCtrlPage> &entry : pages) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, entry->tabButton->GetCaption());
    CPwTabButton &tab = *entry->tabButton;
    tab.SetLeft(x, EDGE_FROM_NEAR);
    tab.SetTop(0, EDGE_FROM_NEAR);
    // The sum is cut to whole pixels before it is used as this tab's right edge and the next one's
    // left, so the tabs meet without gaps. A caption 0.0625 wide on a 1600 pixel screen gives 100
    // + 60 = 160.
    x += static_cast<int32_t>(width * screenWidth + static_cast<float>(TAB_EXTRA_WIDTH));
    tab.SetRight(x, EDGE_FROM_NEAR);
    tab.SetBottom(static_cast<int32_t>(height * screenHeight + static_cast<float>(TAB_EXTRA_HEIGHT)), EDGE_FROM_NEAR);
  }
  layoutPending = false;
}
