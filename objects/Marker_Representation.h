#pragma once

#include "objects/Indicator.h"

#include <memory>

class Client_Manifestation;
class Client_Spatial;
struct Animation_resource;

// What stands for a marker or a building site in the scene: an indicator
// standing for the object, showing the model (the game set's default
// indicator model when null) at the object's place and heading, made in the
// client's scene and taken out of it again at once, so that it is never
// drawn. It does not follow the object's later moves.
std::unique_ptr<Indicator> Make_Marker_Representation(Client_Manifestation &object, const Client_Spatial &place,
                                                      Animation_resource *model);
