#include "Gl_Window_Leak_Check.h"

#include <atomic>

namespace {

std::atomic<bool> glWindowOpened{false};

}  // namespace

void Note_Gl_Window_Opened() { glWindowOpened = true; }

// Each test runs in its own process, so only those that opened a window go
// without the leak check; the rest keep it.
extern "C" int __lsan_is_turned_off() { return glWindowOpened ? 1 : 0; }
