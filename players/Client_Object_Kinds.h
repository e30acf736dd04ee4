#pragma once

// Makes the game set's blueprints of the kinds whose client replicas exist
// (the level, its landscape, its players, their users, the objects in the
// world and the groups the players keep) build them, so that the world the
// server sends at a level's start can be built on the client. Called once
// before a client takes part in a game.
void Install_Client_Object_Kinds();
// True when those blueprints build their replicas.
bool Client_Object_Kinds_Installed();
