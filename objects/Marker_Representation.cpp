/*
 * Builds an indicator for a client object at its position, turned by pitch and then heading, and
 * gives the caller sole ownership of it.
 */
#include "objects/Marker_Representation.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Spatial.h"
#include "terrain/Client_Landscape.h"
#include "v/Structures/Scene_manager.h"

std::unique_ptr<Indicator> Make_Marker_Representation(Client_Manifestation &object, const Client_Spatial &place,
                                                      Animation_resource *const model) {
  const float orientation[2] = {place.Pitch(), place.Heading()};
  auto representation = std::make_unique<Indicator>(&object, model, place.Position(), orientation);
  // Without a client scene there is nothing to take it out of.
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Remove_Renderable(*representation);
  }
  return representation;
}
