#pragma once

// Installs the makers of the task kinds that work on buildings, characters,
// missiles and their players: move, object reference (attack, build,
// repair, formation create), spawn, missile and upgrade. The program calls
// it once where it starts, before any order is given; calling it again
// changes nothing.
void Add_Object_Task_Kinds();
// True when each of those kinds has its maker installed.
bool Object_Task_Kinds_Added();
