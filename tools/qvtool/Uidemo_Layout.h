#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <string>

class CPwApplication;
class CPwWindow;

// Where the widget demo puts its windows and controls, in screen pixels.

// Places the widget over the screen pixels (left, top)-(right, bottom),
// counted from its parent's top-left corner, which is already laid out.
void Place(CPwWidget &widget, int32_t left, int32_t top, int32_t right, int32_t bottom);

// A titled window (the application's, or made by the caller) over the
// screen pixels, shown, on the application. Its edges are fractions of the
// screen, as dragging moves them.
CPwWindow *Open_Window(CPwApplication &application, CPwWindow *window, const std::wstring &title,
                       const std::string &name, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Adds a control to the parent (a window's client area for a window) over
// the screen pixels, shown.
template <class Control>
Control *Add_Control(CPwWidget &parent, Control *control, const int32_t left, const int32_t top,
                     const int32_t right, const int32_t bottom) {
  parent.AddChild(control);
  Place(*control, left, top, right, bottom);
  control->Show(true);
  return control;
}
