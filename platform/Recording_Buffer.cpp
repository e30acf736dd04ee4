/*
 * Logs each lock, unlock and destruction of a buffer and leaves the work to Memory_Buffer. The
 * entry is made before the base call, so a lock that is refused is logged too.
 */
#include "platform/Recording_Buffer.h"

#include "platform/Recording_Log.h"

namespace platform {

// The id comes from this->log, because the parameter of that name has already been moved from.
Recording_Buffer::Recording_Buffer(std::shared_ptr<Recording_Log> log, const Kind kind,
                                   const uint32_t length, const uint32_t usage,
                                   const Memory_Pool pool, const uint32_t fvf)
    : Memory_Buffer(kind, length, usage, pool, fvf), log(std::move(log)),
      id(this->log->Next_Id()) {}

Recording_Buffer::~Recording_Buffer() { log->Add("Buffer.Release", {id}); }

Render_Result Recording_Buffer::Lock(const uint32_t offset, const uint32_t size,
                                     const uint32_t flags, std::span<uint8_t> &out) {
  log->Add("Buffer.Lock", {id, offset, size, flags});
  return Memory_Buffer::Lock(offset, size, flags, out);
}

Render_Result Recording_Buffer::Unlock() {
  log->Add("Buffer.Unlock", {id});
  return Memory_Buffer::Unlock();
}

}  // namespace platform
