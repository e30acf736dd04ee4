/*
 * Packs enumeration queries and answers into datagrams and reads them back field by field in the
 * same fixed order, so a change to an encoder needs the same change in its decoder. Both kinds
 * open with a magic word and a version, and a mismatch in either makes decoding fail. Nothing is
 * kept between calls. The encoders replace whatever their output held, and a call that returns
 * false leaves its output argument as it was.
 */
#include "platform/Net_Enumeration_Message.h"

#include "platform/Net_Byte_Reader.h"
#include "platform/Net_Byte_Writer.h"

#include <utility>

namespace platform {

namespace {

// "QVEQ" and "QVEA" read as little-endian words.
constexpr uint32_t QUERY_MAGIC = 0x51455651;
constexpr uint32_t ANSWER_MAGIC = 0x41455651;
constexpr uint32_t PROTOCOL_VERSION = 1;

}  // namespace

void Net_Enumeration_Message::Encode_Query(const Net_Enumeration_Query &query, Net_Bytes &out) {
  out.clear();
  Net_Byte_Writer writer(out);
  writer.Write_U32(QUERY_MAGIC);
  writer.Write_U32(PROTOCOL_VERSION);
  writer.Write_Guid(query.application);
  writer.Write_U32(query.token);
  writer.Write_U32(query.sentTime);
  // The fields above take 4 + 4 + 16 + 4 + 4 = 32 bytes; zeros fill the rest, because Decode_Query
  // accepts only the full datagram size.
  writer.Write_Zeros(Net_Enumeration_Datagram_Size - out.size());
}

bool Net_Enumeration_Message::Encode_Answer(const Net_Enumeration_Answer &answer, Net_Bytes &out) {
  // With both fields at their limits the answer comes to exactly Net_Enumeration_Datagram_Size: 48
  // fixed bytes, two counts of 4, two bytes a name unit and the application's bytes.
  if (answer.sessionName.size() > Net_Maximum_Name_Units ||
      answer.answer.size() > Net_Maximum_Enumeration_Answer) {
    return false;
  }
  out.clear();
  Net_Byte_Writer writer(out);
  writer.Write_U32(ANSWER_MAGIC);
  writer.Write_U32(PROTOCOL_VERSION);
  writer.Write_Guid(answer.application);
  writer.Write_Guid(answer.instance);
  writer.Write_U32(answer.token);
  writer.Write_U32(answer.sentTime);
  writer.Write_Counted_Units(answer.sessionName);
  writer.Write_Counted_Bytes(answer.answer);
  return true;
}

bool Net_Enumeration_Message::Decode_Query(const uint8_t *bytes, const size_t size,
                                           Net_Enumeration_Query &query) {
  // A short query could be answered with more than it carried.
  if (size != Net_Enumeration_Datagram_Size) {
    return false;
  }
  Net_Byte_Reader reader(bytes, size);
  const uint32_t magic = reader.Read_U32();
  const uint32_t version = reader.Read_U32();
  Net_Enumeration_Query decoded;
  decoded.application = reader.Read_Guid();
  decoded.token = reader.Read_U32();
  decoded.sentTime = reader.Read_U32();
  // The padding after sentTime is left unread, so there is no At_End test here as there is in
  // Decode_Answer.
  if (!reader.Ok() || magic != QUERY_MAGIC || version != PROTOCOL_VERSION) {
    return false;
  }
  query = decoded;
  return true;
}

bool Net_Enumeration_Message::Decode_Answer(const uint8_t *bytes, const size_t size,
                                            Net_Enumeration_Answer &answer) {
  Net_Byte_Reader reader(bytes, size);
  const uint32_t magic = reader.Read_U32();
  const uint32_t version = reader.Read_U32();
  Net_Enumeration_Answer decoded;
  decoded.application = reader.Read_Guid();
  decoded.instance = reader.Read_Guid();
  decoded.token = reader.Read_U32();
  decoded.sentTime = reader.Read_U32();
  decoded.sessionName = reader.Read_Counted_Units(Net_Maximum_Name_Units);
  decoded.answer = reader.Read_Counted_Bytes(Net_Maximum_Enumeration_Answer);
  if (!reader.Ok() || !reader.At_End() || magic != ANSWER_MAGIC || version != PROTOCOL_VERSION) {
    return false;
  }
  answer = std::move(decoded);
  return true;
}

}  // namespace platform
