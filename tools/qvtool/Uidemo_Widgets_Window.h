#pragma once

#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <vector>

class CPwApplication;
class CPwButton;
class CPwDropDownList;
class CPwSkin;
class CPwTabCtrl;
class CPwWidget;
class CPwWindow;
class PopupMenu;

// The widget demo's third window, in the game's skin: a "Menu" button that
// opens a popup menu, a tab control of two pages and a drop-down list of
// three colours. What the player does with them is printed on standard
// output, one line each:
//   widget L T R B NAME   the pixels of each shown button, tab, popup entry
//                         and drop-down part (its caption, else its name),
//                         once the screen has settled and again whenever the
//                         menu opens or the list drops
//   tab CAPTION           a tab click showed its page
//   popup ID CAPTION      an entry's command ran
//   dropdown TEXT         the drop-down reported its chosen row
class Uidemo_Widgets_Window {
 public:
  Uidemo_Widgets_Window(CPwApplication &application, CPwSkin *gameSkin);
  ~Uidemo_Widgets_Window();
  Uidemo_Widgets_Window(const Uidemo_Widgets_Window &) = delete;
  Uidemo_Widgets_Window &operator=(const Uidemo_Widgets_Window &) = delete;

  // The first frame has drawn the tabs in their places.
  void On_Settled();
  // The page of the tab shown, once the screen has settled.
  void On_Page_Shown(const CPwWidget &page);

 private:
  int32_t On_Menu(CPwWidget *sender);
  int32_t On_Popup_Entry(CPwWidget *sender);
  int32_t On_Drop(CPwWidget *sender);
  int32_t On_Drop_Down_Choice(CPwWidget *sender);
  void Print_Widgets() const;

  TPwCommand<Uidemo_Widgets_Window> menuCommand;
  TPwCommand<Uidemo_Widgets_Window> entryCommand;
  TPwCommand<Uidemo_Widgets_Window> dropCommand;
  TPwCommand<Uidemo_Widgets_Window> choiceCommand;
  CPwWindow *window = nullptr;
  CPwButton *menuButton = nullptr;
  PopupMenu *menu = nullptr;
  CPwTabCtrl *tabs = nullptr;
  CPwDropDownList *dropDown = nullptr;
  // Ended in reverse order; the window last.
  std::vector<CPwWidget *> widgets;
  bool settled = false;
};
