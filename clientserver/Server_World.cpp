/*
 * Refuses both loads for a world that overrides neither: each sets a failure text and returns
 * false.
 */
#include "clientserver/Server_World.h"

bool Server_World::Load_Game_Set(const std::string &, std::string &failure) {
  failure = "This world loads no game sets";
  return false;
}

bool Server_World::Read_Level_Block(Save_Game_Parser &, int32_t, const std::string &, Level_Load_Failure &failure) {
  failure.text = "This world has no levels";
  return false;
}
