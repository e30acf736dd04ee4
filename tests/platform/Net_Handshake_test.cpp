/*
 * Checks the encoders and decoders of the opening handshake and of the enumeration datagrams
 * against fixed bytes, round trips and damaged input. Small builders produce one valid request,
 * reply and answer, and Decoder_Cases pairs each with its decoder, so that the same cuts,
 * additions and header changes run over all three. The size tests patch counts straight into
 * encoded bytes with Put_U32, at offsets that follow from the layout spelled out in the request
 * test: a change to that layout must be carried over to those offsets. No sockets are opened; the
 * work is done on byte buffers in memory.
 */
#include "platform/Net_Enumeration_Message.h"
#include "platform/Net_Handshake.h"

#include <gtest/gtest.h>

#include <functional>

namespace net_handshake_test {

using namespace platform;

namespace {

// Gives each of the bytes a different value, so a decoder that shifts, swaps or drops bytes yields
// a guid that compares unequal. Counting_Guid(100) holds 100 to 115 and shares no byte with
// Counting_Guid(0).
Net_Guid Counting_Guid(const uint8_t first) {
  Net_Guid guid{};
  for (size_t i = 0; i < guid.size(); ++i) {
    guid[i] = static_cast<uint8_t>(first + i);
  }
  return guid;
}

// This request is 38 bytes: 24 of magic, version and guid, then 4 + 2 for the connect data and 4 +
// 4 for the two-unit name. The byte layout test lists them all, so a new value here needs a new
// list there.
Net_Bytes Valid_Request() {
  Net_Connect_Request request;
  request.application = Counting_Guid(0);
  request.connectData = {0xAA, 0xBB};
  request.playerName = u"Hi";
  Net_Bytes bytes;
  Net_Handshake::Encode_Request(request, bytes);
  return bytes;
}

Net_Bytes Valid_Reply() {
  Net_Connect_Reply reply;
  reply.outcome = Net_Result::Host_Rejected;
  reply.reply = {1, 2, 3};
  Net_Bytes bytes;
  Net_Handshake::Encode_Reply(reply, bytes);
  return bytes;
}

Net_Bytes Valid_Answer() {
  Net_Enumeration_Answer answer;
  answer.application = Counting_Guid(0);
  answer.instance = Counting_Guid(100);
  answer.token = 7;
  answer.sentTime = 9;
  answer.sessionName = u"Game";
  answer.answer = {4, 0, 0, 0, 8, 0, 0, 0};
  Net_Bytes bytes;
  Net_Enumeration_Message::Encode_Answer(answer, bytes);
  return bytes;
}

using Decoder = std::function<bool(const Net_Bytes &)>;

// The valid bytes must decode as they stand; decode keeps only the verdict and drops the decoded
// value.
struct Decoder_Case {
  const char *what;
  Net_Bytes valid;
  Decoder decode;
};

std::vector<Decoder_Case> Decoder_Cases() {
  return {
      {"request", Valid_Request(),
       [](const Net_Bytes &b) {
         Net_Connect_Request r;
         return Net_Handshake::Decode_Request(b.data(), b.size(), r);
       }},
      {"reply", Valid_Reply(),
       [](const Net_Bytes &b) {
         Net_Connect_Reply r;
         return Net_Handshake::Decode_Reply(b.data(), b.size(), r);
       }},
      {"answer", Valid_Answer(),
       [](const Net_Bytes &b) {
         Net_Enumeration_Answer a;
         return Net_Enumeration_Message::Decode_Answer(b.data(), b.size(), a);
       }},
  };
}

// Little-endian, as the messages store their counts: 0x01020304 becomes 04 03 02 01. It overwrites
// in place, so at + 4 must not pass the end of the bytes.
void Put_U32(Net_Bytes &bytes, const size_t at, const uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

uint32_t Get_U32(const Net_Bytes &bytes, const size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  }
  return value;
}

}  // namespace

TEST(Net_Handshake, RequestMatchesItsByteLayoutAndRoundTrips) {
  const Net_Bytes expected = {
      0x51, 0x56, 0x43, 0x52,  // "QVCR"
      2, 0, 0, 0,              // version
      0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
      2, 0, 0, 0, 0xAA, 0xBB,  // connect data
      2, 0, 0, 0, 'H', 0, 'i', 0,
  };
  const Net_Bytes bytes = Valid_Request();
  EXPECT_EQ(bytes, expected);

  Net_Connect_Request decoded;
  ASSERT_TRUE(Net_Handshake::Decode_Request(bytes.data(), bytes.size(), decoded));
  EXPECT_EQ(decoded.application, Counting_Guid(0));
  EXPECT_EQ(decoded.connectData, (Net_Bytes{0xAA, 0xBB}));
  EXPECT_EQ(decoded.playerName, u"Hi");
}

TEST(Net_Handshake, ReplyAndAnswerRoundTrip) {
  const Net_Bytes replyBytes = Valid_Reply();
  Net_Connect_Reply reply;
  ASSERT_TRUE(Net_Handshake::Decode_Reply(replyBytes.data(), replyBytes.size(), reply));
  EXPECT_EQ(reply.outcome, Net_Result::Host_Rejected);
  EXPECT_EQ(reply.reply, (Net_Bytes{1, 2, 3}));

  const Net_Bytes answerBytes = Valid_Answer();
  Net_Enumeration_Answer answer;
  ASSERT_TRUE(Net_Enumeration_Message::Decode_Answer(answerBytes.data(), answerBytes.size(), answer));
  EXPECT_EQ(answer.instance, Counting_Guid(100));
  EXPECT_EQ(answer.token, 7u);
  EXPECT_EQ(answer.sentTime, 9u);
  EXPECT_EQ(answer.sessionName, u"Game");
  EXPECT_EQ(answer.answer, (Net_Bytes{4, 0, 0, 0, 8, 0, 0, 0}));
}

TEST(Net_Handshake, TruncatedOrPaddedMessagesAreRejected) {
  for (const Decoder_Case &c : Decoder_Cases()) {
    // Decoding the untouched message first shows that the refusals below come from the damage
    // alone.
    ASSERT_TRUE(c.decode(c.valid)) << c.what;
    // Tries every proper prefix, for the request 0 to 37 of its 38 bytes, so that each field is
    // cut at each of its bytes.
    for (size_t size = 0; size < c.valid.size(); ++size) {
      EXPECT_FALSE(c.decode(Net_Bytes(c.valid.begin(), c.valid.begin() + size)))
          << c.what << " cut to " << size;
    }
    Net_Bytes padded = c.valid;
    padded.push_back(0);
    EXPECT_FALSE(c.decode(padded)) << c.what << " with a trailing byte";
    Net_Bytes wrongMagic = c.valid;
    wrongMagic[0] ^= 1;
    EXPECT_FALSE(c.decode(wrongMagic)) << c.what;
    // The versions on either side of the one the message was made with.
    const uint32_t made = Get_U32(c.valid, 4);
    // The version follows the four magic bytes. For the request, made is 2, so 1 and 3 are tried.
    for (const uint32_t version : {made - 1, made + 1}) {
      Net_Bytes wrongVersion = c.valid;
      Put_U32(wrongVersion, 4, version);
      EXPECT_FALSE(c.decode(wrongVersion)) << c.what << " version " << version;
    }
  }
}

TEST(Net_Handshake, HugeCountsAndUnknownOutcomesAreRejected) {
  Net_Connect_Request request;
  // The connect data count claims 4 GiB: refused before any allocation.
  Net_Bytes bytes = Valid_Request();
  // Offset 24 is 4 bytes of magic, 4 of version and 16 of guid.
  Put_U32(bytes, 24, 0xFFFFFFFF);
  EXPECT_FALSE(Net_Handshake::Decode_Request(bytes.data(), bytes.size(), request));

  // A name over the limit is refused even when its units are all there.
  Net_Connect_Request longName;
  longName.playerName.assign(Net_Maximum_Name_Units, u'x');
  ASSERT_TRUE(Net_Handshake::Encode_Request(longName, bytes));
  ASSERT_TRUE(Net_Handshake::Decode_Request(bytes.data(), bytes.size(), request));
  // The connect data is empty here, so the name count comes right after the data count, at 28.
  const size_t nameCount = 24 + 4;
  // Raising the count and appending one two-byte unit keeps count and length in agreement, so only
  // the limit itself can refuse the message.
  Put_U32(bytes, nameCount, Net_Maximum_Name_Units + 1);
  bytes.push_back('x');
  bytes.push_back(0);
  EXPECT_FALSE(Net_Handshake::Decode_Request(bytes.data(), bytes.size(), request));
  longName.playerName.push_back(u'x');
  EXPECT_FALSE(Net_Handshake::Encode_Request(longName, bytes));

  Net_Connect_Reply reply;
  bytes = Valid_Reply();
  // In a reply the outcome follows magic and version, hence offset 8.
  Put_U32(bytes, 8, 4);  // not an outcome a host sends
  EXPECT_FALSE(Net_Handshake::Decode_Reply(bytes.data(), bytes.size(), reply));

  Net_Connect_Request bigData;
  bigData.connectData.resize(Net_Maximum_Handshake_Data + 1);
  EXPECT_FALSE(Net_Handshake::Encode_Request(bigData, bytes));
}

TEST(Net_Enumeration_Message, QueriesHaveOneSizeAndAnswersNeverExceedIt) {
  Net_Enumeration_Query query;
  query.application = Counting_Guid(0);
  query.token = 0x01020304;
  query.sentTime = 55;
  Net_Bytes bytes;
  Net_Enumeration_Message::Encode_Query(query, bytes);
  ASSERT_EQ(bytes.size(), Net_Enumeration_Datagram_Size);
  Net_Enumeration_Query decoded;
  ASSERT_TRUE(Net_Enumeration_Message::Decode_Query(bytes.data(), bytes.size(), decoded));
  EXPECT_EQ(decoded.token, 0x01020304u);
  EXPECT_EQ(decoded.sentTime, 55u);
  EXPECT_FALSE(Net_Enumeration_Message::Decode_Query(bytes.data(), bytes.size() - 1, decoded));
  bytes.push_back(0);
  EXPECT_FALSE(Net_Enumeration_Message::Decode_Query(bytes.data(), bytes.size(), decoded));

  // The largest answer with the longest name still fits in a query.
  Net_Enumeration_Answer answer;
  // Both fields at their maximum fill the datagram exactly. Raising either limit without the
  // datagram size breaks this, and one byte more must already fail in the encoder.
  answer.sessionName.assign(Net_Maximum_Name_Units, u'n');
  answer.answer.resize(Net_Maximum_Enumeration_Answer);
  ASSERT_TRUE(Net_Enumeration_Message::Encode_Answer(answer, bytes));
  EXPECT_EQ(bytes.size(), Net_Enumeration_Datagram_Size);
  answer.answer.push_back(0);
  EXPECT_FALSE(Net_Enumeration_Message::Encode_Answer(answer, bytes));
}

}  // namespace net_handshake_test
