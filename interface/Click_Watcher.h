#pragma once

#include "platform/Window.h"

// Sees every message of the main window before it is handled as usual
// while something plays modally over it; the watcher's answer is not used.
class Click_Watcher {
 public:
  virtual ~Click_Watcher() = default;
  virtual const platform::Window_Message &Watch_Message(const platform::Window_Message &message) = 0;
};

// The watcher of the main window's messages now; null when none.
extern Click_Watcher *Click_Watcher_Slot;
