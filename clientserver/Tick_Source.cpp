#include "clientserver/Tick_Source.h"

#include <chrono>
#include <thread>

namespace {

class System_Tick_Source : public Tick_Source {
 public:
  uint32_t Now() override {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // Wraps every 49.7 days like any 32-bit tick count; differences stay right.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
  }
};

}  // namespace

void Tick_Source::Wait() { std::this_thread::yield(); }

Tick_Source &Tick_Source::System() {
  static System_Tick_Source source;
  return source;
}
