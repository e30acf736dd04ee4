#pragma once

#include "platform/Render_Types.h"

#include <cstdint>
#include <span>

namespace platform {

// A vertex or 16-bit index buffer made by a Render_Device. The engine's
// buffers live in system memory, are written whole after a lock with
// discard and read by the device only when it draws from them.
class Render_Buffer {
 public:
  enum class Kind : uint32_t { Vertices = 1, Indices = 2 };

  virtual ~Render_Buffer() = default;

  virtual Kind Buffer_Kind() const = 0;
  virtual uint32_t Length() const = 0;  // bytes
  virtual uint32_t Usage() const = 0;
  virtual Memory_Pool Pool() const = 0;
  // The vertex format of a vertex buffer, 0 for an index buffer.
  virtual uint32_t Vertex_Format() const = 0;
  // Index16 for an index buffer, Unknown for a vertex buffer.
  virtual Surface_Format Index_Format() const = 0;

  // Gives write access to bytes [offset, offset + size) (size 0: to the
  // end) until Unlock. Invalid_Call when the range lies outside the buffer
  // or the buffer is already locked. With Lock::DISCARD the previous
  // contents need not be kept.
  virtual Render_Result Lock(uint32_t offset, uint32_t size, uint32_t flags,
                             std::span<uint8_t> &out) = 0;
  virtual Render_Result Unlock() = 0;
  virtual bool Is_Locked() const = 0;
  // The whole contents, for the device that draws from them.
  virtual std::span<const uint8_t> Bytes() const = 0;
};

}  // namespace platform
