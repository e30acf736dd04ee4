/*
 * Exercises the host's decision on a connect request: how the refusal text is filled from the
 * version numbers, and which requests are admitted or refused, with what reply.
 */
#include "clientserver/DirectPlay_Admission.h"

#include "clientserver/Network_App_Message.h"

#include <gtest/gtest.h>

namespace directplay_admission_test {

TEST(DirectPlay_Admission, Refusal_Text_Takes_The_Versions_But_Is_Never_A_Format) {
  // In the second case the first two %d take 1 and 7, %% becomes one percent sign, and the third
  // %d stays as written because no number is left. %s and %n are copied through, so they never
  // read an argument.
  const struct {
    const wchar_t *format;
    const wchar_t *text;
  } cases[] = {
      {L"Version %d.%d needed", L"Version 1.7 needed"},
      {L"%s %n %d %% %d %d", L"%s %n 1 % 7 %d"},
      {L"no numbers", L"no numbers"},
      {L"ends in %", L"ends in %"},
  };
  for (const auto &item : cases) {
    EXPECT_EQ(item.text, DirectPlay_Admission::Format_Refusal(item.format, 1, 7));
  }
}

TEST(DirectPlay_Admission, Admits_Its_Own_Version_Only_And_Nobody_Once_Locked) {
  DirectPlay_Admission admission(1, 7, L"v%d.%d");
  platform::Net_Connect_Request request;
  platform::Net_Bytes reply;

  request.connectData = Network_App_Message::Encode_Connect_Data(Connect_Data{{}, 1, 7});
  EXPECT_TRUE(admission.Admit(request, reply));
  EXPECT_TRUE(reply.empty());

  request.connectData = Network_App_Message::Encode_Connect_Data(Connect_Data{{}, 1, 8});
  EXPECT_FALSE(admission.Admit(request, reply));
  EXPECT_EQ(L"v1.7", Network_App_Message::Decode_Rejection_Text(reply.data(), static_cast<uint32_t>(reply.size())));

  // Connect data of another size is another program's.
  request.connectData.assign(20, 0);
  EXPECT_FALSE(admission.Admit(request, reply));
  EXPECT_FALSE(reply.empty());

  // The same 1.7 data was admitted above, so the lock alone refuses it. The reply still holds the
  // last refusal's bytes, which Admit has to clear.
  admission.Set_Locked(true);
  request.connectData = Network_App_Message::Encode_Connect_Data(Connect_Data{{}, 1, 7});
  EXPECT_FALSE(admission.Admit(request, reply));
  EXPECT_TRUE(reply.empty());
}

}  // namespace directplay_admission_test
