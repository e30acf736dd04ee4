#pragma once

#include <cstdint>
#include <string>

class CPwButton;
class CPwEditBox;
class CPwListBox;
class CPwPushButton;
class CPwRadioButton;
class CPwScrollBar;
class CPwWindow;

// Makes plain toolkit widgets by kind, each with an id and a name, so that
// code can build controls without naming their classes. A made widget is
// hidden and parentless and belongs to the caller, who adds it to a parent
// and ends it with Destroy.
class CPwWidgetFactory {
 public:
  CPwWidgetFactory() = default;
  virtual ~CPwWidgetFactory() = default;
  CPwWidgetFactory(const CPwWidgetFactory &) = delete;
  CPwWidgetFactory &operator=(const CPwWidgetFactory &) = delete;

  virtual CPwWindow *CreateWindow(int32_t id, const std::string &name);
  virtual CPwButton *CreateButton(int32_t id, const std::string &name);
  virtual CPwEditBox *CreateEditBox(int32_t id, const std::string &name);
  virtual CPwScrollBar *CreateScrollBar(int32_t id, const std::string &name);
  virtual CPwListBox *CreateListBox(int32_t id, const std::string &name);
  virtual CPwPushButton *CreatePushButton(int32_t id, const std::string &name);
  virtual CPwRadioButton *CreateRadioButton(int32_t id, const std::string &name);
};
