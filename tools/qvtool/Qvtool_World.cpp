/*
 * Holds a borrowed pointer to the world; Set_Qvtool_World must run before either getter
 * dereferences it.
 */
#include "tools/qvtool/Qvtool_World.h"

#include "frontend/Installed_World.h"

namespace {

Installed_World *qvtoolWorld = nullptr;

}  // namespace

Installed_World &Qvtool_World() { return *qvtoolWorld; }

void Set_Qvtool_World(Installed_World *const world) { qvtoolWorld = world; }

Headless_Sound &Qvtool_Sound() { return *qvtoolWorld->Sound(); }
