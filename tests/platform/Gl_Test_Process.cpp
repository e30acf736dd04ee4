#include "Gl_Test_Process.h"

#include <atomic>

namespace {

std::atomic<bool> glWindowOpened{false};

}  // namespace

void Note_Gl_Window_Opened() { glWindowOpened = true; }

// The GL driver ends the process with its own threads and unloaded modules
// still about, and suspending them for the exit-time leak check crashes the
// leak checker on some machines. Each test runs in its own process, so only
// the tests that opened a window go without that check; the rest keep it.
extern "C" int __lsan_is_turned_off() { return glWindowOpened ? 1 : 0; }
