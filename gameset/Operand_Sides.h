#pragma once

#include "core/Vec3.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

// Lets the operands and finders that ask the same question on both sides
// write it once: a finder's objects, their mean place and a value, each
// evaluated on the context's own side.
inline bool Find_Objects(const Object_Finder_Blueprint &finder, Server_Side_Object &context,
                         Server_Finder_Result_List &found) {
  return finder.Find_Server(context, found);
}
inline bool Find_Objects(const Object_Finder_Blueprint &finder, Client_Side_Object &context,
                         Client_Finder_Result_List &found) {
  return finder.Find_Client(context, found);
}
inline bool Average_Position(const Object_Finder_Blueprint &finder, Server_Side_Object &context,
                             Vec3<float> &position) {
  return finder.Average_Position_Server(context, position);
}
inline bool Average_Position(const Object_Finder_Blueprint &finder, Client_Side_Object &context,
                             Vec3<float> &position) {
  return finder.Average_Position_Client(context, position);
}
inline float Value_Of(const Value_Determination_Blueprint &value, Server_Side_Object &context) {
  return value.Evaluate_Server(context);
}
inline float Value_Of(const Value_Determination_Blueprint &value, Client_Side_Object &context) {
  return value.Evaluate_Client(context);
}
// The first object the finder finds on the context's side, or null.
inline Server_Side_Object *First_Found(const Object_Finder_Blueprint &finder, Server_Side_Object &context) {
  return finder.First_Server(context);
}
inline Client_Side_Object *First_Found(const Object_Finder_Blueprint &finder, Client_Side_Object &context) {
  return finder.First_Client(context);
}
