/*
 * Builds two tab pages of credit lines and lays the developer names out in columns that scroll
 * sideways. The name labels start without a position; Show_Name_Columns places them from
 * firstColumn, columnPitch and visibleColumns. Those start as estimates, and Draw replaces the
 * last two once a drawing context can measure the names, then again when the screen width changes.
 * The scroll bar reaches Scroll_Back and Scroll_Forward through the two command members, and their
 * return value tells it whether to move.
 */
#include "frontend/CRetailCreditsWindow.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabPageContent.h"

#include <algorithm>
#include <cmath>

namespace {

std::wstring Credits_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

// The tab control's margins inside the window, in pixels.
constexpr int32_t TABS_SIDE_MARGIN = 20;
constexpr int32_t TABS_TOP_MARGIN = 60;
constexpr int32_t TABS_BOTTOM_MARGIN = 60;

// Inside a page, in pixels from its edges.
constexpr int32_t HEADING_SIDE_MARGIN = 25;
constexpr int32_t HEADING_TOP = 5;
constexpr int32_t HEADING_BOTTOM = 35;
constexpr int32_t SPECIAL_TOP = 240;
constexpr int32_t THANKS_TOP = 270;
constexpr int32_t THANKS_BOTTOM = 300;
// Developer names run down in columns of eight, as many columns across the
// page as its width holds at the widest name; more columns are scrolled in
// from the right by the bar under them. Until the names are first measured
// (when the window is first drawn) a column is FIRST_COLUMN_PITCH wide.
constexpr int32_t NAMES_LEFT = 30;
constexpr int32_t NAMES_TOP = 60;
constexpr int32_t NAME_PITCH = 20;
constexpr int32_t COLUMN_GAP = 20;
constexpr int32_t SCROLL_BAR_TOP = 222;
constexpr int32_t SCROLL_BAR_BOTTOM = 237;
// Publisher credits: the role on the left, the person on the right, the
// names ending this far inside the page's right side.
constexpr int32_t CREDITS_TOP = 50;
constexpr int32_t CREDIT_PITCH = 25;
constexpr int32_t CREDIT_HEIGHT = 20;
constexpr int32_t ROLE_LEFT = 50;
constexpr int32_t ROLE_RIGHT = 250;
constexpr int32_t PERSON_LEFT = 300;
constexpr int32_t PERSON_RIGHT_FROM_FAR = 30;

// The key of the line that names one contributor on the developer page.
constexpr const char *SPECIAL_CREDIT_KEY = "CREDITS_WINDOW_SPECIAL_CREDIT";

// Equal margins on both sides centre the line on the page. Top and bottom both count from the
// page's top, so a heading from 5 to 35 is 30 pixels high. The label does not enter nameLabels, so
// the caller must keep the pointer for OnDestroy.
CPwLabel *Make_Centred_Line(CPwWidget &page, const std::wstring &text, const int32_t top, const int32_t bottom) {
  CPwLabel *const label = new CPwLabel;
  label->text = text;
  label->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  label->SetLeft(HEADING_SIDE_MARGIN, CPwWidget::EDGE_FROM_NEAR);
  label->SetTop(top, CPwWidget::EDGE_FROM_NEAR);
  label->SetRight(HEADING_SIDE_MARGIN, CPwWidget::EDGE_FROM_FAR);
  label->SetBottom(bottom, CPwWidget::EDGE_FROM_NEAR);
  label->SetFont(Retail_fonts::morpheus_20, false);
  label->Show(true);
  page.AddChild(label);
  return label;
}

}  // namespace

// Built once, on the first call. The second and third lists pair up by position, so an entry added
// to one needs its partner at the same place in the other.
const CRetailCreditsWindow::People &CRetailCreditsWindow::Default_People() {
  static const People people = {
      {L"Oswin Harrow", L"Maelis Quenby", L"Dorran Vetch", L"Ilsa Penn", L"Corwen Ash", L"Tamsin Orrel",
       L"Brannoc Hedd", L"Yselde Marr", L"Fenwick Lathe", L"Rosa Cray", L"Edric Tallow"},
      {"PUBLISHER_CREDITS_WEXLEIGH", "PUBLISHER_CREDITS_DUNMORE", "PUBLISHER_CREDITS_SALLOWAY",
       "PUBLISHER_CREDITS_PRIMBECK"},
      {L"Hattie Wexleigh", L"Conall Dunmore", L"Petra Salloway", L"Anselm Primbeck"},
  };
  return people;
}

// The people are copied, so the caller's lists need not outlive the call. The commands are members
// because the scroll bar is given their addresses.
CRetailCreditsWindow::CRetailCreditsWindow(Retail_front_end *const frontEnd, const People &people)
    : Retail_menu_window(frontEnd, Credits_Text("CREDITS_WINDOW_TITLE")),
      people(people),
      scrollBackCommand(this, &CRetailCreditsWindow::Scroll_Back, this),
      scrollForwardCommand(this, &CRetailCreditsWindow::Scroll_Forward, this) {}

void CRetailCreditsWindow::OnCreate() {
  if (IsCreated()) {
    // A second call would build a second set of pages and lose the pointers to the first.
    return;
  }
  Retail_menu_window::OnCreate();
  Show_Cancel_Button(false);

  developerPage = new CPwTabPageContent;
  developerPage->SetName("Pelm page");
  publisherPage = new CPwTabPageContent;
  publisherPage->SetName("Corvanta page");
  tabControl = new CPwTabCtrl;
  tabControl->SetLeft(TABS_SIDE_MARGIN, EDGE_FROM_NEAR);
  tabControl->SetTop(TABS_TOP_MARGIN, EDGE_FROM_NEAR);
  tabControl->SetRight(TABS_SIDE_MARGIN, EDGE_FROM_FAR);
  tabControl->SetBottom(TABS_BOTTOM_MARGIN, EDGE_FROM_FAR);
  tabControl->SetFont(morpheus_20, true);
  tabControl->AddPage(developerPage, L"Pelmarsh");
  tabControl->AddPage(publisherPage, L"Corvanta");

  // Both pages must exist by now, since the fill methods put their labels straight into them.
  Fill_Developer_Page();
  Fill_Publisher_Page();

  AddChild(tabControl);
  tabControl->Show(true);
  SetSkin(Get_Game_Skin(), true);
  SetFont(morpheus_20, false);
}

void CRetailCreditsWindow::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(publisherHeading);
    Destroy_Widget(developerHeading);
    Destroy_Widget(specialCreditLine);
    Destroy_Widget(thanksLine);
    // Covers the names on both pages, the publisher's roles and persons included, since Add_Name
    // enters each of its labels here.
    for (CPwLabel *&label : nameLabels) {
      Destroy_Widget(label);
    }
    nameLabels.clear();
    // Holds some of the same pointers as nameLabels, whose labels are already destroyed, so it is
    // only emptied; destroying through it as well would hit those labels twice.
    developerNameLabels.clear();
    Destroy_Widget(nameScrollBar);
    Destroy_Widget(developerPage);
    Destroy_Widget(publisherPage);
    Destroy_Widget(tabControl);
  }
  Retail_menu_window::OnDestroy();
}

void CRetailCreditsWindow::Fill_Developer_Page() {
  developerHeading =
      Make_Centred_Line(*developerPage, Credits_Text("CREDITS_WINDOW_DEVELOPMENT_TEAM"), HEADING_TOP, HEADING_BOTTOM);
  for (const std::wstring &name : people.developerNames) {
    // An empty name ends the list: names after it get no label and do not count towards the
    // columns.
    if (name.empty()) {
      break;
    }
    // The zeros are placeholders; Fit_Scroll_Bar below gives the labels their places through
    // Show_Name_Columns.
    developerNameLabels.push_back(Add_Name(*developerPage, name, 0, 0, 0, 0));
  }
  nameScrollBar = new CPwScrollBar;
  nameScrollBar->SetName("Developer names scroll bar");
  nameScrollBar->SetOrientation(CPwScrollBar::HORIZONTAL);
  nameScrollBar->SetLeft(NAMES_LEFT, EDGE_FROM_NEAR);
  nameScrollBar->SetTop(SCROLL_BAR_TOP, EDGE_FROM_NEAR);
  nameScrollBar->SetRight(NAMES_LEFT, EDGE_FROM_FAR);
  nameScrollBar->SetBottom(SCROLL_BAR_BOTTOM, EDGE_FROM_NEAR);
  nameScrollBar->SetNoFocus(true);
  nameScrollBar->AddCommand(PW_EVENT_SCROLL_BACK, &scrollBackCommand);
  nameScrollBar->AddCommand(PW_EVENT_SCROLL_FORWARD, &scrollForwardCommand);
  developerPage->AddChild(nameScrollBar);
  // Has to follow both the labels and the bar, because it places the former and sets the range of
  // the latter. On the first creation it works with columns 200 pixels wide, three in view.
  Fit_Scroll_Bar();
  specialCreditLine = Make_Centred_Line(*developerPage, Credits_Text(SPECIAL_CREDIT_KEY), SPECIAL_TOP, THANKS_TOP);
  thanksLine = Make_Centred_Line(*developerPage, Credits_Text("CREDITS_WINDOW_THANKS"), THANKS_TOP, THANKS_BOTTOM);
}

// Rounds up, so a partly filled column counts: 11 names give (11 + 7) / 8 = 2 columns, 8 names
// give 1 and none give 0.
int32_t CRetailCreditsWindow::Name_Columns() const {
  return (static_cast<int32_t>(developerNameLabels.size()) + ROWS - 1) / ROWS;
}

void CRetailCreditsWindow::Draw(Draw_context &context) {
  // Runs before the base class draws, so that the labels are already in their new places in the
  // same frame. Text can be measured only with the context at hand.
  Fit_Names(context);
  Retail_menu_window::Draw(context);
}

// The columns are as wide as the widest name in the labels' font, and as
// many are in view as the page holds (one at least).
void CRetailCreditsWindow::Fit_Names(Draw_context &context) {
  const int32_t screenWidth = CPwApplication::Instance().GetScreenWidth();
  // Draw calls this each time, so an unchanged screen width ends it before any measuring.
  if (developerNameLabels.empty() || developerPage == nullptr || screenWidth == fittedScreenWidth) {
    return;
  }
  fittedScreenWidth = screenWidth;
  // Widths depend on the font set in the context. The first label can stand for the rest because
  // Add_Name gives them all the same font.
  context.Set_Font(developerNameLabels.front()->GetDrawingFont());
  float widest = 0.0f;
  for (const CPwLabel *const label : developerNameLabels) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, label->text);
    // The measured width is a fraction of the screen's width: 0.1 on a screen 800 wide makes 80
    // pixels.
    widest = std::max(widest, width * static_cast<float>(screenWidth));
  }
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  developerPage->GetScreenRect(left, top, right, bottom);
  const int32_t namesWidth = static_cast<int32_t>(right - left) - 2 * NAMES_LEFT;
  columnPitch = static_cast<int32_t>(std::ceil(widest)) + COLUMN_GAP;
  // The last column needs no gap after it, so one gap is added to the width before dividing. With
  // 660 pixels and a pitch of 170, 680 / 170 gives 4 columns where 660 / 170 would give 3. A page
  // narrower than one column still shows one.
  visibleColumns = std::max(1, (namesWidth + COLUMN_GAP) / columnPitch);
  Fit_Scroll_Bar();
}

// The bar moves itself after a step its owner allowed; only a new fit
// places it.
void CRetailCreditsWindow::Fit_Scroll_Bar() {
  // The number of columns out of view is also the furthest the view can move: 30 names make 4
  // columns, and with 3 in view the range is 1.
  const int32_t hidden = std::max(0, Name_Columns() - visibleColumns);
  // Pulls the view back when more columns now fit, so that no empty columns open up on the right.
  Show_Name_Columns(std::min(firstColumn, hidden));
  nameScrollBar->SetRange(hidden);
  nameScrollBar->SetPos(firstColumn);
  nameScrollBar->Show(hidden > 0);
}

void CRetailCreditsWindow::Show_Name_Columns(const int32_t first) {
  firstColumn = first;
  for (size_t i = 0; i < developerNameLabels.size(); ++i) {
    CPwLabel &label = *developerNameLabels[i];
    // Counted from the leftmost column in view. With first at 1, name 10 gets column 10 / 8 - 1 =
    // 0 and row 2, so it stands at left 30 and top 60 + 2 * 20 = 100. Columns scrolled off to the
    // left come out negative.
    const int32_t column = static_cast<int32_t>(i) / ROWS - first;
    const int32_t top = NAMES_TOP + static_cast<int32_t>(i) % ROWS * NAME_PITCH;
    const int32_t left = NAMES_LEFT + column * columnPitch;
    label.SetLeft(left, EDGE_FROM_NEAR);
    label.SetTop(top, EDGE_FROM_NEAR);
    // Leaves the gap out of the label, so neighbouring names cannot touch.
    label.SetRight(left + columnPitch - COLUMN_GAP, EDGE_FROM_NEAR);
    label.SetBottom(top + NAME_PITCH, EDGE_FROM_NEAR);
    label.Show(column >= 0 && column < visibleColumns);
  }
}

int32_t CRetailCreditsWindow::Scroll_Back(CPwWidget *) {
  // The 1 refuses the step, so the bar stays where it is and the two keep in agreement.
  if (firstColumn <= 0) {
    return 1;
  }
  Show_Name_Columns(firstColumn - 1);
  return 0;
}

int32_t CRetailCreditsWindow::Scroll_Forward(CPwWidget *) {
  // With 4 columns and 3 in view, the first step passes (0 + 3 < 4) and the second is refused (1 +
  // 3 = 4).
  if (firstColumn + visibleColumns >= Name_Columns()) {
    return 1;
  }
  Show_Name_Columns(firstColumn + 1);
  return 0;
}

// Roles and persons are laid out in two separate passes that both start at CREDITS_TOP and go down
// by CREDIT_PITCH. Entry 2 of either list therefore stands at 50 + 2 * 25 = 100, which puts each
// role beside its person.
void CRetailCreditsWindow::Fill_Publisher_Page() {
  publisherHeading = Make_Centred_Line(*publisherPage, Credits_Text("PUBLISHER"), HEADING_TOP, HEADING_BOTTOM);
  int32_t y = CREDITS_TOP;
  for (const std::string &key : people.publisherCreditKeys) {
    // Ends the roles only; the persons below have their own end.
    if (key.empty()) {
      break;
    }
    Add_Name(*publisherPage, Credits_Text(key.c_str()), ROLE_LEFT, y, ROLE_RIGHT, y + CREDIT_HEIGHT);
    y += CREDIT_PITCH;
  }
  y = CREDITS_TOP;
  for (const std::wstring &name : people.publisherNames) {
    if (name.empty()) {
      break;
    }
    // The right edge of 0 is a placeholder, replaced on the next line by one measured from the
    // page's far side.
    CPwLabel *const person = Add_Name(*publisherPage, name, PERSON_LEFT, y, 0, y + CREDIT_HEIGHT);
    person->SetRight(PERSON_RIGHT_FROM_FAR, EDGE_FROM_FAR);
    person->horizontalAlignment = CPwLabel::ALIGN_RIGHT;
    y += CREDIT_PITCH;
  }
}

// The label also goes into nameLabels, through which OnDestroy finds it. The list follows creation
// order: developer names, then roles, then persons.
CPwLabel *CRetailCreditsWindow::Add_Name(CPwTabPageContent &page, const std::wstring &text, const int32_t left,
                                         const int32_t top, const int32_t right, const int32_t bottom) {
  CPwLabel *const label = new CPwLabel;
  label->text = text;
  label->SetLeft(left, EDGE_FROM_NEAR);
  label->SetTop(top, EDGE_FROM_NEAR);
  label->SetRight(right, EDGE_FROM_NEAR);
  label->SetBottom(bottom, EDGE_FROM_NEAR);
  label->SetFont(morpheus_20, false);
  label->Show(true);
  page.AddChild(label);
  nameLabels.push_back(label);
  return label;
}
