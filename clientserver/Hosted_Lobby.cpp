#include "clientserver/Hosted_Lobby.h"

namespace {

Hosted_Lobby *installed = nullptr;

}  // namespace

Hosted_Lobby *Hosted_Lobby::Current() { return installed; }

Hosted_Lobby *Hosted_Lobby::Install(Hosted_Lobby *const lobby) {
  Hosted_Lobby *const previous = installed;
  installed = lobby;
  return previous;
}
