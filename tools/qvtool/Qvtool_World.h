#pragma once

class Headless_Sound;
class Installed_World;

// The whole world the game runs, installed by qvtool where it starts, for
// every subcommand; its models are the game sets' services. Valid while a
// subcommand runs.
Installed_World &Qvtool_World();
void Set_Qvtool_World(Installed_World *world);
// The world's sound, mixed without a card: qvtool installs no sound
// manager of its own before the world, so the world always has one.
Headless_Sound &Qvtool_Sound();
