/*
 * Decides whether a joining machine gets in by decoding its connect data and comparing both
 * version numbers with the host's. The refusal text is formatted once, at construction, and each
 * version refusal sends it under the next reply number.
 */
#include "clientserver/DirectPlay_Admission.h"

#include "clientserver/Network_App_Message.h"

DirectPlay_Admission::DirectPlay_Admission(const int32_t versionMajor, const int32_t versionMinor,
                                           const std::wstring &refusalFormat)
    : versionMajor(versionMajor),
      versionMinor(versionMinor),
      refusalText(Format_Refusal(refusalFormat, versionMajor, versionMinor)) {}

bool DirectPlay_Admission::Admit(const platform::Net_Connect_Request &request, platform::Net_Bytes &reply) {
  reply.clear();
  // A locked session refuses with an empty reply and uses up no reply number.
  if (locked) {
    return false;
  }
  Connect_Data data;
  // Data that does not decode gets the same refusal as a wrong version.
  if (Network_App_Message::Decode_Connect_Data(request.connectData.data(),
                                               static_cast<uint32_t>(request.connectData.size()), data) &&
      data.versionMajor == versionMajor && data.versionMinor == versionMinor) {
    return true;
  }
  reply = Network_App_Message::Encode_Rejection_Reply(replyNumber++, refusalText);
  return false;
}

std::wstring DirectPlay_Admission::Format_Refusal(const std::wstring &format, const int32_t first,
                                                  const int32_t second) {
  const int32_t numbers[2] = {first, second};
  int32_t used = 0;
  std::wstring text;
  for (size_t i = 0; i < format.size(); ++i) {
    // A percent sign at the very end is copied as it is. With 1 and 4, "%d.%d %d%%" becomes "1.4
    // %d%", as no number is left for the third.
    const bool directive = format[i] == L'%' && i + 1 < format.size();
    if (directive && format[i + 1] == L'%') {
      text += L'%';
      ++i;
    } else if (directive && format[i + 1] == L'd' && used < 2) {
      text += std::to_wstring(numbers[used++]);
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}
