#pragma once

class Installed_World;

// The whole world the game runs, installed by qvtool where it starts, for
// every subcommand; its models are the game sets' services. Valid while a
// subcommand runs.
Installed_World &Qvtool_World();
void Set_Qvtool_World(Installed_World *world);
