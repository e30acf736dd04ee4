#include "platform/Memory_Buffer.h"

#include <cstdlib>
#include <new>

namespace platform {

// The bytes start zeroed, as a fresh buffer of a device's does. calloc
// gets a large block's zeroes from the system's fresh pages, which are
// touched only when written: the engine makes several buffers of
// megabytes at start-up and fills a small part of most of them.
Memory_Buffer::Memory_Buffer(const Kind kind, const uint32_t length, const uint32_t usage,
                             const Memory_Pool pool, const uint32_t fvf)
    : kind(kind), usage(usage), pool(pool), fvf(fvf),
      storage(static_cast<uint8_t *>(std::calloc(length == 0 ? 1 : length, 1))), bytes(storage.get(), length) {
  if (storage == nullptr) {
    throw std::bad_alloc();
  }
}

Surface_Format Memory_Buffer::Index_Format() const {
  return kind == Kind::Indices ? Surface_Format::Index16 : Surface_Format::Unknown;
}

Render_Result Memory_Buffer::Lock(const uint32_t offset, const uint32_t size,
                                  [[maybe_unused]] const uint32_t flags,
                                  std::span<uint8_t> &out) {
  const uint64_t end = size == 0 ? bytes.size() : uint64_t{offset} + size;
  if (locked || offset > bytes.size() || end > bytes.size()) {
    return Render_Result::Invalid_Call;
  }
  locked = true;
  out = bytes.subspan(offset, static_cast<size_t>(end - offset));
  return Render_Result::Ok;
}

Render_Result Memory_Buffer::Unlock() {
  if (!locked) {
    return Render_Result::Invalid_Call;
  }
  locked = false;
  return Render_Result::Ok;
}

}  // namespace platform
