#include "frontend/Termination_Signal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t terminationSignalled = 0;

void Note_Termination(int) { terminationSignalled = 1; }

}  // namespace

// Installed before the window library starts, which then leaves these
// signals to the program: the quit does not depend on that library's
// settings or on a window being there to receive it.
void Install_Termination_Signal_Handler() {
  struct sigaction action = {};
  action.sa_handler = &Note_Termination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool Termination_Signalled() { return terminationSignalled != 0; }
