/*
 * Builds a demo window with a menu button, a tab control and a drop-down list, and prints what the
 * user does with them. The constructor creates the controls and attaches four member commands to
 * their events; the handlers turn those events into lines on standard output. On_Settled has to be
 * called before tab changes are reported, since On_Page_Shown stays silent until then. The
 * controls are also kept in one list, in creation order, which the destructor walks backwards.
 */
#include "tools/qvtool/Uidemo_Widgets_Window.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwDropDownList.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwPopupMenuItemCommand.h"
#include "PelmWindows/CPwTabButton.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabCtrlPage.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/PopupMenu.h"
#include "core/Text_Encoding.h"
#include "tools/qvtool/Uidemo_Layout.h"

#include <cstdio>
#include <string>

namespace {

// Ids of the menu's entries.
constexpr int32_t FIRST_ID = 101;
constexpr int32_t SECOND_ID = 102;
constexpr int32_t THIRD_ID = 103;
// The menu opens under its button, this wide.
constexpr int32_t MENU_WIDTH = 150;

// A page that tells the window when a tab shows it.
class Uidemo_Page : public CPwTabPageContent {
 public:
  explicit Uidemo_Page(Uidemo_Widgets_Window &window) : window(window) {}

  // The base class handles the event first; the page then passes itself, and the window finds the
  // matching tab by address.
  void OnShow() override {
    CPwTabPageContent::OnShow();
    window.On_Page_Shown(*this);
  }

 private:
  Uidemo_Widgets_Window &window;
};

// The casts drop the fraction, so an edge at 59.9 prints as 59.
void Print_Widget(const CPwWidget &widget, const std::wstring &name) {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  widget.GetScreenRect(left, top, right, bottom);
  std::printf("widget %d %d %d %d %s\n", static_cast<int32_t>(left), static_cast<int32_t>(top),
              static_cast<int32_t>(right), static_cast<int32_t>(bottom), Wide_To_Utf8(name).c_str());
}

std::wstring Widgets_Name_Of(const CPwWidget &widget) { return Utf8_To_Wide(widget.GetName()); }

}  // namespace

Uidemo_Widgets_Window::Uidemo_Widgets_Window(CPwApplication &application, CPwSkin *const gameSkin)
    : menuCommand(this, &Uidemo_Widgets_Window::On_Menu, this),
      entryCommand(this, &Uidemo_Widgets_Window::On_Popup_Entry, this),
      dropCommand(this, &Uidemo_Widgets_Window::On_Drop, this),
      choiceCommand(this, &Uidemo_Widgets_Window::On_Drop_Down_Choice, this) {
  window = Open_Window(application, new CPwWindow, L"Menus, tabs and lists", "Widgets", 40, 360, 760, 580);

  menuButton = Add_Control(*window, new CPwButton, 60, 400, 160, 430);
  menuButton->SetName("Menu");
  menuButton->SetText(L"Menu");
  // The button receives the address of a member, so the commands have to outlive the widgets. They
  // do, because the destructor's body destroys the widgets before any member goes.
  menuButton->AddCommand(PW_EVENT_CLICK, &menuCommand);

  tabs = Add_Control(*window, new CPwTabCtrl, 240, 390, 500, 560);
  tabs->SetName("Tabs");
  widgets.insert(widgets.end(), {menuButton, tabs});
  for (const wchar_t *const title : {L"Alpha", L"Beta"}) {
    CPwTabPageContent *const page = new Uidemo_Page(*this);
    page->SetName(Wide_To_Utf8(title) + " page");
    // The page joins the tab control before it gets its label, because Place counts from a parent
    // that is already laid out.
    tabs->AddPage(page, title);
    CPwLabel *const label = Add_Control(*page, new CPwLabel, 260, 440, 480, 470);
    label->text = std::wstring(L"This is page ") + title;
    // Page before label, so that the reverse walk in the destructor ends the label before the page
    // holding it.
    widgets.insert(widgets.end(), {page, label});
  }

  dropDown = Add_Control(*window, new CPwDropDownList, 540, 400, 740, 424);
  dropDown->SetName("Colours");
  for (const wchar_t *const colour : {L"Red", L"Green", L"Blue"}) {
    dropDown->AddItem(colour, nullptr);
  }
  dropDown->AddCommand(PW_EVENT_SELECTION_CHANGED, &choiceCommand);
  dropDown->GetButton()->AddCommand(PW_EVENT_CLICK, &dropCommand);
  widgets.push_back(dropDown);

  // Added last, so that it lies above the window's other controls.
  menu = new PopupMenu;
  window->AddChild(menu);
  menu->AddCommandItem(FIRST_ID, L"First", &entryCommand);
  menu->AddCommandItem(SECOND_ID, L"Second", &entryCommand);
  menu->AddSeparator();
  menu->AddCommandItem(THIRD_ID, L"Third", &entryCommand);
  widgets.push_back(menu);

  window->SetSkin(gameSkin, true);
  dropDown->SetSkin(gameSkin, true);
}

Uidemo_Widgets_Window::~Uidemo_Widgets_Window() {
  // Children go before their parents: the menu, the drop-down list, then Beta's label and page,
  // Alpha's label and page, the tab control and the menu button.
  for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
    (*widget)->Destroy();
  }
  window->Destroy();
}

void Uidemo_Widgets_Window::On_Settled() {
  settled = true;
  Print_Widgets();
}

void Uidemo_Widgets_Window::On_Page_Shown(const CPwWidget &page) {
  if (!settled) {
    return;
  }
  // The page does not know its caption, so the tab is looked up by the page's address and named by
  // its button.
  for (const auto &entry : tabs->GetPages()) {
    if (entry->page == &page) {
      std::printf("tab %s\n", Wide_To_Utf8(entry->tabButton->GetCaption()).c_str());
      std::fflush(stdout);
    }
  }
}

int32_t Uidemo_Widgets_Window::On_Menu(CPwWidget *) {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  menuButton->GetScreenRect(left, top, right, bottom);
  // Two pixels below the button: with its edges at 60 and 430 the menu opens at (60, 432). It
  // opens before the printing, which lists entries only of a visible menu.
  menu->Open(static_cast<int32_t>(left), static_cast<int32_t>(bottom) + 2, MENU_WIDTH);
  Print_Widgets();
  return 0;
}

int32_t Uidemo_Widgets_Window::On_Popup_Entry(CPwWidget *const sender) {
  // The unchecked cast relies on entryCommand being attached to command items only, as the
  // constructor does.
  const auto &entry = static_cast<const CPwPopupMenuItemCommand &>(*sender);
  std::printf("popup %d %s\n", entry.GetId(), Wide_To_Utf8(entry.GetText()).c_str());
  std::fflush(stdout);
  return 0;
}

int32_t Uidemo_Widgets_Window::On_Drop(CPwWidget *) {
  Print_Widgets();
  return 0;
}

int32_t Uidemo_Widgets_Window::On_Drop_Down_Choice(CPwWidget *) {
  // Reported before a row is chosen too (the list's own click comes
  // first): only choices are printed.
  if (const std::wstring *const text = dropDown->GetSelectedText()) {
    std::printf("dropdown %s\n", Wide_To_Utf8(*text).c_str());
    std::fflush(stdout);
  }
  return 0;
}

void Uidemo_Widgets_Window::Print_Widgets() const {
  if (menuButton->IsVisible()) {
    Print_Widget(*menuButton, menuButton->GetCaption());
  }
  for (const auto &entry : tabs->GetPages()) {
    Print_Widget(*entry->tabButton, entry->tabButton->GetCaption());
  }
  if (menu->IsVisible()) {
    for (const CPwWidget *const item : menu->GetItems()) {
      // The type code is tested before the cast, since the menu also holds a separator; an item of
      // another type is printed under its widget name.
      const auto *const command = item->GetTypeCode() == CPwPopupMenuItemCommand::TYPE_CODE
                                      ? static_cast<const CPwPopupMenuItemCommand *>(item)
                                      : nullptr;
      Print_Widget(*item, command != nullptr ? command->GetText() : Widgets_Name_Of(*item));
    }
  }
  for (const CPwWidget *const part : {static_cast<const CPwWidget *>(dropDown->GetTextBox()),
                                      static_cast<const CPwWidget *>(dropDown->GetButton()),
                                      static_cast<const CPwWidget *>(dropDown->GetList())}) {
    if (part != nullptr && part->IsVisible()) {
      Print_Widget(*part, Widgets_Name_Of(*part));
    }
  }
  // One flush for the whole batch, so a program reading through a pipe gets the lines at once.
  std::fflush(stdout);
}
