#pragma once

#include <cstdint>

// Whether the server has gone quiet: the client's clock caught up with the
// last frame the server sent and waits. A short wait is normal between
// frames, so the disconnection icon shows only once it lasts.
class Disconnection_Watch {
 public:
  static constexpr uint32_t GRACE_MS = 400;
  enum Verdict : uint8_t { HIDE, KEEP, SHOW };

  // Each drawn frame: waiting is whether the clock stands at the time it
  // chases. The first frame of a wait leaves the icon as it is.
  Verdict Update(bool waiting, uint32_t now);

 private:
  bool timing = false;
  uint32_t since = 0;
};
