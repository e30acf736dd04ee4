#pragma once

#include "platform/Memory_Buffer.h"

#include <cstdint>
#include <memory>

namespace platform {

class Recording_Log;

// A system-memory buffer of the recording device whose locks and unlocks
// are written to the log.
class Recording_Buffer : public Memory_Buffer {
 public:
  Recording_Buffer(std::shared_ptr<Recording_Log> log, Kind kind, uint32_t length, uint32_t usage,
                   Memory_Pool pool, uint32_t fvf);
  ~Recording_Buffer() override;

  uint32_t Id() const { return id; }
  Render_Result Lock(uint32_t offset, uint32_t size, uint32_t flags,
                     std::span<uint8_t> &out) override;
  Render_Result Unlock() override;

 private:
  const std::shared_ptr<Recording_Log> log;
  const uint32_t id;
};

}  // namespace platform
