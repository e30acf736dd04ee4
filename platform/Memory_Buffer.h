#pragma once

#include "platform/Render_Buffer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace platform {

// A vertex or index buffer in system memory: the kind every device of this
// layer makes, since the engine transforms and clips on the processor and
// the device only reads the bytes when it draws.
class Memory_Buffer : public Render_Buffer {
 public:
  // A vertex buffer of the format, or (fvf 0) an Index16 buffer.
  Memory_Buffer(Kind kind, uint32_t length, uint32_t usage, Memory_Pool pool, uint32_t fvf);

  Kind Buffer_Kind() const override { return kind; }
  uint32_t Length() const override { return static_cast<uint32_t>(bytes.size()); }
  uint32_t Usage() const override { return usage; }
  Memory_Pool Pool() const override { return pool; }
  uint32_t Vertex_Format() const override { return fvf; }
  Surface_Format Index_Format() const override;
  Render_Result Lock(uint32_t offset, uint32_t size, uint32_t flags,
                     std::span<uint8_t> &out) override;
  Render_Result Unlock() override;
  bool Is_Locked() const override { return locked; }
  std::span<const uint8_t> Bytes() const override { return bytes; }

 private:
  const Kind kind;
  const uint32_t usage;
  const Memory_Pool pool;
  const uint32_t fvf;
  struct Free {
    void operator()(uint8_t *block) const { std::free(block); }
  };
  std::unique_ptr<uint8_t[], Free> storage;
  std::span<uint8_t> bytes;
  bool locked = false;
};

}  // namespace platform
