#pragma once

#include "clientserver/Server_Side_Object.h"
#include "core/Vec3.h"

// Where the server object's spatial part stands, read in place: null for an
// object without one. Borrowed from the object.
inline const Vec3<float> *Spatial_Position_Of(Server_Side_Object &object) { return object.Spatial_Position(); }
