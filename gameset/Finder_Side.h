#pragma once

#include "gameset/Object_Finder.h"

// Lets the kinds that work alike on both sides write their logic once: the
// evaluation of a finder for a context of either side.
inline bool Find_On_Side(const Object_Finder &finder, Server_Side_Object &context, Server_Finder_Result_List &results) {
  return finder.Find_Server(context, results);
}
inline bool Find_On_Side(const Object_Finder &finder, Client_Side_Object &context, Client_Finder_Result_List &results) {
  return finder.Find_Client(context, results);
}
// Every sub-finder of the finder in order, on the context's side.
inline bool Find_Sub_Finders_On_Side(const Object_Finder &finder, Server_Side_Object &context,
                                     Server_Finder_Result_List &results) {
  return finder.Find_All_Server(context, results);
}
inline bool Find_Sub_Finders_On_Side(const Object_Finder &finder, Client_Side_Object &context,
                                     Client_Finder_Result_List &results) {
  return finder.Find_All_Client(context, results);
}
