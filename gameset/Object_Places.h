#pragma once

#include "core/Vec3.h"
#include "gameset/Spatial_Position.h"

#include <cstdint>

class Client_Side_Object;
class Server_Side_Object;

// Where an object stands and which way it faces, read through the parts it
// answers on its side. Server positional and spatial parts are the server
// kinds' own; a replica's place is its spatial part. False, with nothing
// written, for an object without the part.
bool Position_Of(Server_Side_Object &object, Vec3<float> &position);
bool Position_Of(Client_Side_Object &object, Vec3<float> &position);
bool Spatial_Of(Server_Side_Object &object, Vec3<float> &position, float &pitch, float &heading);
bool Spatial_Of(Client_Side_Object &object, Vec3<float> &position, float &pitch, float &heading);

// Whether the object answers the interface; ids are the server's, a replica
// is asked for the client twin (1000 less).
bool Answers(Server_Side_Object &object, int32_t serverInterfaceId);
bool Answers(Client_Side_Object &object, int32_t serverInterfaceId);
// The part that answers the interface, or null.
void *Part_Of(Server_Side_Object &object, int32_t serverInterfaceId);
void *Part_Of(Client_Side_Object &object, int32_t serverInterfaceId);

// The interface ids of the object kinds that expressions ask about.
namespace Object_Interface {
constexpr int32_t FORMATION = 2001;
constexpr int32_t PHYSICAL = 2002;
constexpr int32_t MANIFESTATION = 2003;
constexpr int32_t ORDER_PROCESSOR = 2004;
constexpr int32_t PLAYER = 2006;
constexpr int32_t ITEM_BEARER = 2009;
constexpr int32_t POSITIONAL = 2010;
constexpr int32_t SPATIAL = 2011;
constexpr int32_t BUILDING = 2013;
constexpr int32_t CHARACTER = 2015;
constexpr int32_t MISSILE = 2018;
constexpr int32_t ARMY = 2020;
// A replica answers the server id less this.
constexpr int32_t CLIENT_OFFSET = 1000;
}  // namespace Object_Interface
