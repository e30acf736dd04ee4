#pragma once

#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwLabel;
class CPwTabCtrl;
class CPwTabPageContent;

// Who made the program, on two tab pages: the developer's team and the
// publisher's. OK alone, centred, leaves.
class CRetailCreditsWindow : public Retail_menu_window {
 public:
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
  // Returns 1: the window pops.
  int32_t OK() override { return 1; }

  // Null until the window is created.
  CPwTabCtrl *Get_Tab_Control() const { return tabControl; }
  CPwTabPageContent *Get_Developer_Page() const { return developerPage; }
  CPwTabPageContent *Get_Publisher_Page() const { return publisherPage; }
  const std::vector<CPwLabel *> &Get_Name_Labels() const { return nameLabels; }

 protected:
  ~CRetailCreditsWindow() override = default;

 private:
  void Fill_Developer_Page();
  void Fill_Publisher_Page();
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
};
