#include "PelmWindows/Ime.h"

#include "platform/Text_Input.h"

Ime &Ime::Instance() {
  static Ime ime;
  return ime;
}

void Ime::Open() {
  if (open) {
    return;
  }
  platform::Start_Text_Input();
  open = true;
}

void Ime::Close() {
  if (!open) {
    return;
  }
  platform::Stop_Text_Input();
  open = false;
}
