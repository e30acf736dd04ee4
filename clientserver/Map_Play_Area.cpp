/*
 * Holds the current play area without owning it; Install simply overwrites the pointer.
 */
#include "clientserver/Map_Play_Area.h"

namespace {

const Map_Play_Area *currentPlayArea = nullptr;

}  // namespace

const Map_Play_Area *Map_Play_Area::Current() { return currentPlayArea; }

void Map_Play_Area::Install(const Map_Play_Area *const area) { currentPlayArea = area; }
