#pragma once

class Blueprint;

// The body of a command under its line of a game-set listing; nothing for
// other blueprints.
void Print_Command_Body(const Blueprint &blueprint);
