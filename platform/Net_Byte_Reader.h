#pragma once

#include "platform/Byte_Reader.h"
#include "platform/Net_Types.h"

#include <string>

namespace platform {

// The bounded reader over bytes that came from a peer, with the transport's
// own fields besides the fixed-width ones. It fails as every bounded reader
// does: for good, yielding zero or empty.
class Net_Byte_Reader : public Byte_Reader {
 public:
  using Byte_Reader::Byte_Reader;

  Net_Guid Read_Guid();
  // A 32-bit count, then that many bytes; a count above maximumCount fails
  // before anything is allocated.
  Net_Bytes Read_Counted_Bytes(uint32_t maximumCount);
  std::u16string Read_Counted_Units(uint32_t maximumCount);
};

}  // namespace platform
