/*
 * Holds the one global pointer behind Current and Install; Install overwrites it unconditionally,
 * null included.
 */
#include "objects/Collidable_Roster.h"

namespace {

Collidable_Roster *currentRoster = nullptr;

}  // namespace

Collidable_Roster *Collidable_Roster::Current() { return currentRoster; }

void Collidable_Roster::Install(Collidable_Roster *const roster) { currentRoster = roster; }
