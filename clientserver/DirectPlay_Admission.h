#pragma once

#include "platform/Net_Admission_Handler.h"

#include <atomic>
#include <cstdint>
#include <string>

// The hosting session's say over who joins, asked on the transport thread:
// nobody once the session is locked, and only players of the host's own
// version, the others with a refusal that tells them why.
class DirectPlay_Admission : public platform::Net_Admission_Handler {
 public:
  // refusalFormat takes the host's two version numbers at its first two "%d".
  DirectPlay_Admission(int32_t versionMajor, int32_t versionMinor, const std::wstring &refusalFormat);

  bool Admit(const platform::Net_Connect_Request &request, platform::Net_Bytes &reply) override;

  void Set_Locked(bool flag) { locked = flag; }
  bool Is_Locked() const { return locked; }

  // The refusal format with the numbers put in: "%d" takes them in order
  // (text only, never a printf format), "%%" is a percent sign, and
  // everything else stays as it is.
  static std::wstring Format_Refusal(const std::wstring &format, int32_t first, int32_t second);

 private:
  const int32_t versionMajor;
  const int32_t versionMinor;
  const std::wstring refusalText;
  std::atomic<bool> locked{false};
  // Numbers the refusals over the host's life.
  std::atomic<uint32_t> replyNumber{0};
};
