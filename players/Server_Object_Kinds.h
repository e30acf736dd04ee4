#pragma once

// Makes the game set's blueprints of the server object kinds build their
// objects, and lets saved blocks of the eleven child kinds be read. Called
// once before a level or saved game is loaded.
void Install_Server_Object_Kinds();
// True when the kinds' blueprints build their server objects and the
// players raise their building sites.
bool Server_Object_Kinds_Installed();
