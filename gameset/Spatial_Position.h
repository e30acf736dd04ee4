#pragma once

#include "core/Vec3.h"

class Server_Side_Object;

// Where the server object's spatial part stands, read in place: null for an
// object without one. Borrowed from the object.
const Vec3<float> *Spatial_Position_Of(Server_Side_Object &object);
