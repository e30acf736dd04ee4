/*
 * Encodes and decodes the two opening records, a request from the joining machine and a reply from
 * the host. Each decoder reads the fields in the order its encoder writes them, so the pairs must
 * change together. Size limits are checked on both sides. A false return leaves the output
 * argument untouched and does not say which test failed.
 */
#include "platform/Net_Handshake.h"

#include "platform/Net_Byte_Reader.h"
#include "platform/Net_Byte_Writer.h"

#include <utility>

namespace platform {

namespace {

// "QVCR" and "QVCA" read as little-endian words.
constexpr uint32_t REQUEST_MAGIC = 0x52435651;
constexpr uint32_t REPLY_MAGIC = 0x41435651;
// Version 2: the record stream also carries round-trip probes and echoes.
constexpr uint32_t HANDSHAKE_VERSION = 2;

bool Is_Reply_Outcome(const uint32_t value) {
  // Relies on Wrong_Application being the highest value a reply may carry: an outcome numbered
  // above it is refused by both encoder and decoder until this bound moves. A negative value turns
  // into a large unsigned one and is refused too.
  return value <= static_cast<uint32_t>(Net_Result::Wrong_Application);
}

}  // namespace

bool Net_Handshake::Encode_Request(const Net_Connect_Request &request, Net_Bytes &out) {
  if (request.connectData.size() > Net_Maximum_Handshake_Data ||
      request.playerName.size() > Net_Maximum_Name_Units) {
    return false;
  }
  out.clear();
  Net_Byte_Writer writer(out);
  // Without connect data or a name the record is 32 bytes: 4 + 4 + 16, then two counts of 4. A
  // five-unit name adds 10.
  writer.Write_U32(REQUEST_MAGIC);
  writer.Write_U32(HANDSHAKE_VERSION);
  writer.Write_Guid(request.application);
  writer.Write_Counted_Bytes(request.connectData);
  writer.Write_Counted_Units(request.playerName);
  return true;
}

bool Net_Handshake::Encode_Reply(const Net_Connect_Reply &reply, Net_Bytes &out) {
  if (reply.reply.size() > Net_Maximum_Handshake_Data ||
      !Is_Reply_Outcome(static_cast<uint32_t>(reply.outcome))) {
    return false;
  }
  out.clear();
  Net_Byte_Writer writer(out);
  writer.Write_U32(REPLY_MAGIC);
  writer.Write_U32(HANDSHAKE_VERSION);
  writer.Write_U32(static_cast<uint32_t>(reply.outcome));
  writer.Write_U32(reply.playerId);
  writer.Write_Counted_Bytes(reply.reply);
  return true;
}

bool Net_Handshake::Decode_Request(const uint8_t *bytes, const size_t size,
                                   Net_Connect_Request &request) {
  Net_Byte_Reader reader(bytes, size);
  const uint32_t magic = reader.Read_U32();
  const uint32_t version = reader.Read_U32();
  Net_Connect_Request decoded;
  decoded.application = reader.Read_Guid();
  decoded.connectData = reader.Read_Counted_Bytes(Net_Maximum_Handshake_Data);
  decoded.playerName = reader.Read_Counted_Units(Net_Maximum_Name_Units);
  // The version must match exactly, so a peer with an older or a newer one is turned away.
  if (!reader.Ok() || !reader.At_End() || magic != REQUEST_MAGIC || version != HANDSHAKE_VERSION) {
    return false;
  }
  request = std::move(decoded);
  return true;
}

bool Net_Handshake::Decode_Reply(const uint8_t *bytes, const size_t size, Net_Connect_Reply &reply) {
  Net_Byte_Reader reader(bytes, size);
  const uint32_t magic = reader.Read_U32();
  const uint32_t version = reader.Read_U32();
  const uint32_t outcome = reader.Read_U32();
  Net_Connect_Reply decoded;
  decoded.playerId = reader.Read_U32();
  decoded.reply = reader.Read_Counted_Bytes(Net_Maximum_Handshake_Data);
  if (!reader.Ok() || !reader.At_End() || magic != REPLY_MAGIC || version != HANDSHAKE_VERSION ||
      !Is_Reply_Outcome(outcome)) {
    return false;
  }
  // Cast only after the range test, so no outcome above Wrong_Application reaches the caller.
  decoded.outcome = static_cast<Net_Result>(outcome);
  reply = std::move(decoded);
  return true;
}

}  // namespace platform
