#pragma once

#include "clientserver/CDPConnectWaitCallback.h"

#include <string>

class CNetworkMessageWnd;

// The joining session's wait as the player sees it: the wait window over
// the application's windows, redrawn on every pass, its Cancel giving up,
// and the toolkit's box for a failed connect.
class Network_Connect_Wait : public CDPConnectWaitCallback {
 public:
  Network_Connect_Wait() = default;
  ~Network_Connect_Wait() override;
  Network_Connect_Wait(const Network_Connect_Wait &) = delete;
  Network_Connect_Wait &operator=(const Network_Connect_Wait &) = delete;

  void Open_Wait(const char *fontName, const char *textKey) override;
  bool Keep_Waiting() override;
  void Close_Wait() override;
  void Show_Connect_Failure(const char *titleKey, const std::wstring &text, const char *textKey) override;

  // Null while no wait is open.
  CNetworkMessageWnd *Get_Window() const { return window; }

 private:
  CNetworkMessageWnd *window = nullptr;
};

// The wait every joining session of the program shows.
Network_Connect_Wait &Program_Connect_Wait();
