#pragma once

// Destroys a widget a window owns and forgets it, so that a second clean-up
// finds nothing to do.
template <class Widget>
void Destroy_Widget(Widget *&widget) {
  if (widget != nullptr) {
    Widget *const ending = widget;
    widget = nullptr;
    ending->Destroy();
  }
}
