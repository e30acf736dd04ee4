/*
 * Picks and starts the ambient sounds heard around the camera. Update runs two independent paths
 * each frame: one waits out a random countdown and then plays the nearest suitable object's sound
 * at its place, the other refills a single settlement channel whenever it is idle. Both find their
 * source by walking the client's objects, and both leave a link alone while its voice is set.
 */
#include "interface/Ambient_Sounds.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Object_Parts.h"
#include "core/Lcg_Random.h"
#include "clientserver/Client_Positional.h"
#include "players/Client_Settlement.h"
#include "sound/Sound_Chooser.h"
#include "sound/Sound_Manager.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile_Grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A camera read from a save may be infinite or no number at all, where the
// cast would be undefined; the bound keeps differences of two tiles in range.
int32_t Tile_Of(const float coordinate) {
  // Two tiles at opposite bounds differ by 2,000,000,000, which still fits in 32 bits.
  constexpr float BOUND = 1e9f;
  const float tile = std::floor(coordinate * Landscape_Tile_Grid::TILES_PER_UNIT);
  // This has to come before the clamp, which would pass a NaN through to the cast.
  if (std::isnan(tile)) {
    return 0;
  }
  return static_cast<int32_t>(std::clamp(tile, -BOUND, BOUND));
}

// Null unless the map handed back really holds the ambient tag, so callers can take null to mean
// that the object has no ambient sound.
const Sound_Chooser *Ambient_Map(Client_Manifestation &source) {
  const Sound_Chooser *const map = source.Sound_Map_For(Ambient_Sounds::AMBIENT_TAG);
  return map != nullptr && map->Has_Tag(Ambient_Sounds::AMBIENT_TAG) ? map : nullptr;
}

}  // namespace

// The larger of r and upper is divided by the smaller, and the remainder, raised to lower if need
// be, is multiplied by five. With lower 10 and upper 60, r = 1000 leaves 40 and gives 200 frames,
// while r = 7 leaves 4, is raised to 10 and gives 50.
int32_t Ambient_Sounds::Next_Countdown(const uint32_t r, const int32_t lower, const int32_t upper) {
  int64_t m = 0;
  // A draw of 0, or an upper bound of 0 or less, would divide by zero: the
  // shortest wait is taken then.
  if (upper > 0 && r != 0) {
    const auto bound = static_cast<uint32_t>(upper);
    m = r < bound ? bound % r : r % bound;
  }
  return static_cast<int32_t>(5 * (m < lower ? int64_t{lower} : m));
}

Client_Side_Object *Ambient_Sounds::Nearest_Source(const Client &client, const Vec3<float> &camera) {
  // A camera that is nowhere hears nothing.
  if (!std::isfinite(camera.x) || !std::isfinite(camera.z)) {
    return nullptr;
  }
  // Without a landscape every object is skipped below and the result is null.
  const Landscape *const landscape = Landscape::Current();
  const int32_t cameraColumn = Tile_Of(camera.x);
  const int32_t cameraRow = Tile_Of(camera.z);
  Client_Side_Object *best = nullptr;
  // Starting at the limit drops farther objects, while one exactly on ring 19 can still win by
  // distance.
  int32_t bestRing = MAX_RING;
  float bestDistance = std::numeric_limits<float>::max();
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    auto *const positional = Part_Of<Client_Positional>(*object, Client_Positional::CLIENT_POSITIONAL_ID);
    auto *const source = Part_Of<Client_Manifestation>(*object, Client_Manifestation::CLIENT_MANIFESTATION_ID);
    if (positional == nullptr || source == nullptr || object->Is_Destroyed()) {
      continue;
    }
    const Vec3<float> &place = positional->position;
    if (landscape == nullptr || !landscape->Contains(place.x, place.z)) {
      continue;
    }
    // The ring is the larger of the column and row differences: 2 columns and 3 rows away is ring
    // 3.
    const int32_t ring = std::max(std::abs(Tile_Of(place.x) - cameraColumn), std::abs(Tile_Of(place.z) - cameraRow));
    if (ring > bestRing || Ambient_Map(*source) == nullptr) {
      continue;
    }
    const float dx = place.x - camera.x;
    const float dz = place.z - camera.z;
    const float distance = dx * dx + dz * dz;
    // A nearer ring wins whatever the straight distance; distance decides only within a ring, and
    // on a tie the object met first stays. Squared distances are enough for comparing.
    if (ring < bestRing || distance < bestDistance) {
      best = object;
      bestRing = ring;
      bestDistance = distance;
    }
  }
  return best;
}

// Unlike Nearest_Source this has no range limit and no map check. A camera whose x or z is not
// finite yields null, because no distance then compares as smaller.
Client_Side_Object *Ambient_Sounds::Nearest_Settlement(const Client &client, const Vec3<float> &camera) {
  Client_Side_Object *best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    auto *const settlement = Part_Of<Client_Settlement>(*object, Client_Settlement::CLIENT_SETTLEMENT_ID);
    if (settlement == nullptr || object->Is_Destroyed() || Ambient_Map(*settlement) == nullptr) {
      continue;
    }
    const Vec3<float> &place = settlement->position;
    const float dx = place.x - camera.x;
    const float dz = place.z - camera.z;
    const float distance = dx * dx + dz * dz;
    if (distance < bestDistance) {
      best = object;
      bestDistance = distance;
    }
  }
  return best;
}

void Ambient_Sounds::Update(Client &client, Sound_Manager &sound, const int32_t lower, const int32_t upper,
                            const uint32_t tickCount) {
  Update_Objects(client, sound, lower, upper, tickCount);
  Update_Settlement(client, sound);
}

void Ambient_Sounds::Update_Settlement(const Client &client, Sound_Manager &sound) {
  // After a failed search the counter runs from 1 up to 11 and back to 0, so the next search comes
  // 12 frames after the failed one.
  if (settlementRetry != 0) {
    settlementRetry = (settlementRetry + 1) % SETTLEMENT_RETRY_FRAMES;
    return;
  }
  if (settlementChannel.voice != nullptr) {
    return;
  }
  Client_Side_Object *const nearest = Nearest_Settlement(client, client.Camera_Position());
  if (nearest == nullptr) {
    settlementRetry = 1;
    return;
  }
  auto *const settlement = Part_Of<Client_Settlement>(*nearest, Client_Settlement::CLIENT_SETTLEMENT_ID);
  settlementChannel.soundMap = Ambient_Map(*settlement);
  // Filed with the settlement's blueprint, as its own sounds are.
  settlementChannel.owner = settlement->Own_Sound_Link().owner;
  // Registered without a position, unlike the object sounds below.
  sound.Register_Source(AMBIENT_TAG, settlementChannel, 0);
}

void Ambient_Sounds::Update_Objects(Client &client, Sound_Manager &sound, const int32_t lower, const int32_t upper,
                                    const uint32_t tickCount) {
  if (countdown > 0) {
    --countdown;
    return;
  }
  Lcg_Random random(tickCount);
  // Drawn before the search, so a search that finds nothing also waits the full time and the
  // object list is not walked every frame.
  countdown = Next_Countdown(random.Next(), lower, upper);
  Client_Side_Object *const object = Nearest_Source(client, client.Camera_Position());
  if (object == nullptr) {
    return;
  }
  // Neither part can be null here, since Nearest_Source passes over objects that lack one of them.
  auto *const source = Part_Of<Client_Manifestation>(*object, Client_Manifestation::CLIENT_MANIFESTATION_ID);
  auto *const positional = Part_Of<Client_Positional>(*object, Client_Positional::CLIENT_POSITIONAL_ID);
  Sound_Source_Link &link = source->Own_Sound_Link();
  // An object whose earlier sound still plays is left to it.
  if (link.voice != nullptr) {
    return;
  }
  link.soundMap = Ambient_Map(*source);
  sound.Register_Object_Source(AMBIENT_TAG, link, positional->position, 0);
}
