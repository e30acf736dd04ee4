#pragma once

#include "frontend/Retail_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class Retail_front_end;

// A screen of the front end's menu stack. It is made once by its owner,
// added to the front end hidden, and shown only while it is the top of the
// stack.
class Retail_menu : public Retail_window {
 public:
  // frontEnd: the stack the menu lives on (borrowed; it outlives the menu).
  explicit Retail_menu(Retail_front_end *frontEnd);

  // Runs Cancel, then pops the top menu. Bound to the back command, so any
  // button can leave the menu. Returns 1.
  virtual int32_t Back(CPwWidget *sender);
  // What must happen before the menu leaves; nothing here.
  virtual void Cancel();

  void Close_Menu();
  // Pushes the window over this menu.
  void Open_Menu(CPwWindow *menu);

  Retail_front_end *Get_Front_End() const { return frontEnd; }
  // The command a Back or Cancel button takes.
  TPwCommand<Retail_menu> *Get_Back_Command() { return &backCommand; }

 protected:
  ~Retail_menu() override = default;

 private:
  Retail_front_end *frontEnd;
  TPwCommand<Retail_menu> backCommand;
};
