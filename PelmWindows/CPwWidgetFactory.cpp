/*
 * Builds toolkit widgets by kind: each Create method picks the class, and one shared template
 * allocates the widget, gives it its id and name, and returns the plain pointer. No pointer is
 * kept here, so a result that is dropped is lost.
 */
#include "PelmWindows/CPwWidgetFactory.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwWindow.h"

namespace {

// Needs a class with a default constructor. The name is set before the widget can join a parent,
// which matters for windows: CPwWindow::OnCreate derives the names of its parts from it.
template <class Widget>
Widget *Make(const int32_t id, const std::string &name) {
  Widget *const widget = new Widget;
  widget->SetId(id);
  widget->SetName(name);
  return widget;
}

}  // namespace

CPwWindow *CPwWidgetFactory::CreateWindow(const int32_t id, const std::string &name) {
  return Make<CPwWindow>(id, name);
}

CPwButton *CPwWidgetFactory::CreateButton(const int32_t id, const std::string &name) {
  return Make<CPwButton>(id, name);
}

CPwEditBox *CPwWidgetFactory::CreateEditBox(const int32_t id, const std::string &name) {
  return Make<CPwEditBox>(id, name);
}

CPwScrollBar *CPwWidgetFactory::CreateScrollBar(const int32_t id, const std::string &name) {
  return Make<CPwScrollBar>(id, name);
}

CPwListBox *CPwWidgetFactory::CreateListBox(const int32_t id, const std::string &name) {
  return Make<CPwListBox>(id, name);
}

CPwPushButton *CPwWidgetFactory::CreatePushButton(const int32_t id, const std::string &name) {
  return Make<CPwPushButton>(id, name);
}

CPwRadioButton *CPwWidgetFactory::CreateRadioButton(const int32_t id, const std::string &name) {
  return Make<CPwRadioButton>(id, name);
}
