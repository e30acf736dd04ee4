/*
 * Keeps one maker for the whole program, through which computer players are made without naming
 * their class here.
 */
#include "players/Computer_Player.h"

namespace {

Computer_Player::Maker installedMaker = nullptr;

}  // namespace

void Computer_Player::Install_Maker(const Maker maker) { installedMaker = maker; }

bool Computer_Player::Has_Maker() { return installedMaker != nullptr; }

std::unique_ptr<Computer_Player> Computer_Player::Make() {
  return installedMaker != nullptr ? installedMaker() : nullptr;
}
