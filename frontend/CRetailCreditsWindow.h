#pragma once

#include "PelmWindows/TPwCommand.h"
#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwLabel;
class CPwScrollBar;
class CPwTabCtrl;
class CPwTabPageContent;

// Who made the program, on two tab pages: the developer's team and the
// publisher's. OK alone, centred, leaves. The developer names run down
// columns of eight, as many columns in view as the page holds; a longer
// list gets a bar under them that brings the further columns in.
class CRetailCreditsWindow : public Retail_menu_window {
 public:
  static constexpr int32_t ROWS = 8;

  // The people named on the pages. Names are shown as they are; each
  // publisher key ("PUBLISHER_CREDITS_" and a surname) is looked up, and
  // its person's name stands at the same place of the names list.
  struct People {
    std::vector<std::wstring> developerNames;
    std::vector<std::string> publisherCreditKeys;
    std::vector<std::wstring> publisherNames;
  };

  // The program's own lists.
  static const People &Default_People();

  explicit CRetailCreditsWindow(Retail_front_end *frontEnd, const People &people = Default_People());

  void OnCreate() override;
  void OnDestroy() override;
  // Fits the name columns to the page first.
  void Draw(Draw_context &context) override;
  // Returns 1: the window pops.
  int32_t OK() override { return 1; }

  // Null until the window is created.
  CPwTabCtrl *Get_Tab_Control() const { return tabControl; }
  CPwTabPageContent *Get_Developer_Page() const { return developerPage; }
  CPwTabPageContent *Get_Publisher_Page() const { return publisherPage; }
  const std::vector<CPwLabel *> &Get_Name_Labels() const { return nameLabels; }
  // Shown while some developer name is out of view.
  CPwScrollBar *Get_Name_Scroll_Bar() const { return nameScrollBar; }
  // The bar's steps: a column back or forward; 1 (the bar stays) at either
  // end, else 0.
  int32_t Scroll_Back(CPwWidget *sender);
  int32_t Scroll_Forward(CPwWidget *sender);

 protected:
  ~CRetailCreditsWindow() override = default;

 private:
  void Fill_Developer_Page();
  void Fill_Publisher_Page();
  // Places the developer names with the column given leftmost; the columns
  // outside the view are hidden.
  void Show_Name_Columns(int32_t first);
  void Fit_Names(Draw_context &context);
  void Fit_Scroll_Bar();
  int32_t Name_Columns() const;
  // A label on the page, kept in the name-label list.
  CPwLabel *Add_Name(CPwTabPageContent &page, const std::wstring &text, int32_t left, int32_t top, int32_t right,
                     int32_t bottom);

  People people;
  CPwLabel *publisherHeading = nullptr;
  CPwLabel *developerHeading = nullptr;
  CPwLabel *specialCreditLine = nullptr;
  CPwLabel *thanksLine = nullptr;
  CPwTabCtrl *tabControl = nullptr;
  CPwTabPageContent *developerPage = nullptr;
  CPwTabPageContent *publisherPage = nullptr;
  std::vector<CPwLabel *> nameLabels;
  std::vector<CPwLabel *> developerNameLabels;
  CPwScrollBar *nameScrollBar = nullptr;
  int32_t firstColumn = 0;
  static constexpr int32_t FIRST_COLUMN_PITCH = 200;
  int32_t columnPitch = FIRST_COLUMN_PITCH;
  int32_t visibleColumns = 3;
  // The screen width the columns were fitted at; 0 before the first draw.
  int32_t fittedScreenWidth = 0;
  TPwCommand<CRetailCreditsWindow> scrollBackCommand;
  TPwCommand<CRetailCreditsWindow> scrollForwardCommand;
};
