/*
 * Tracks the window's activation, minimising and cursor state, telling the activation callback
 * only when the active value changes. The cursor flag pairs each hide with one show.
 */
#include "v/Rasteriser/DirectX_8/V_interface.h"

#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/System_services.h"

V_interface::V_interface(Engine_options &options_, System_services &services_)
    : options(options_), services(services_) {}

V_interface::~V_interface() {
  // The display goes first, while the services are still in use and before the cursor is given
  // back.
  display.reset();
  if (!systemCursorShown && options.hide_system_cursor.Get() == 1) {
    services.Show_System_Cursor(true);
  }
}

void V_interface::Hide_System_Cursor() {
  if (systemCursorShown && options.hide_system_cursor.Get() == 1) {
    services.Show_System_Cursor(false);
    systemCursorShown = false;
  }
}

void V_interface::Show_System_Cursor() {
  if (!systemCursorShown && options.hide_system_cursor.Get() == 1) {
    services.Show_System_Cursor(true);
    systemCursorShown = true;
  }
}

void V_interface::Become_Active() {
  // The starting value -1 differs from both states, so the first change is reported either way.
  if (active != 1) {
    active = 1;
    if (activationCallback) {
      activationCallback(1);
    }
  }
  suspended = false;
  if (fullScreen) {
    Hide_System_Cursor();
  }
  minimised = false;
}

void V_interface::Become_Inactive() {
  if (active != 0) {
    active = 0;
    if (activationCallback) {
      activationCallback(0);
    }
  }
}

void V_interface::Become_Minimised() {
  if (minimised) {
    return;
  }
  // Set before Become_Inactive so that the callback already sees the window as minimised;
  // suspended follows only after the callback.
  minimised = true;
  Become_Inactive();
  suspended = true;
}
