/*
 * Carries the back command and passes opening and closing on to the front end's stack; Back calls
 * the virtual Cancel first, so a derived screen can act before it is popped.
 */
#include "frontend/Retail_menu.h"

#include "frontend/Retail_front_end.h"

Retail_menu::Retail_menu(Retail_front_end *const frontEnd)
    : frontEnd(frontEnd), backCommand(this, &Retail_menu::Back, this) {}

int32_t Retail_menu::Back(CPwWidget *) {
  Cancel();
  front_end_pop_menu(*frontEnd);
  return 1;
}

void Retail_menu::Cancel() {}

void Retail_menu::Close_Menu() { front_end_pop_menu(*frontEnd); }

void Retail_menu::Open_Menu(CPwWindow *const menu) { front_end_push_menu(*frontEnd, menu); }
