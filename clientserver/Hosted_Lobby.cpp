/*
 * Holds the one installed lobby without owning it; Install returns the lobby it displaces, so a
 * caller can put that back.
 */
#include "clientserver/Hosted_Lobby.h"

namespace {

Hosted_Lobby *installedLobby = nullptr;

}  // namespace

Hosted_Lobby *Hosted_Lobby::Current() { return installedLobby; }

Hosted_Lobby *Hosted_Lobby::Install(Hosted_Lobby *const lobby) {
  Hosted_Lobby *const previous = installedLobby;
  installedLobby = lobby;
  return previous;
}
