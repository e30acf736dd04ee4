#include "v/Particle_system/Particle_trail.h"

#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Render_context.h"

#include <algorithm>
#include <cmath>

namespace Particle_system {

namespace {

// A corner fades from half opacity when fixed to nothing at 1024 ms:
// (131072 - 128 age) / 1024.
constexpr uint32_t FADE_START = 131072;
constexpr uint32_t FADE_PER_MS = 128;
constexpr uint32_t FADE_SHIFT = 10;
// The newest corner follows the point fully opaque.
constexpr uint32_t HEAD_ALPHA = 255;
// The trail is a pale version of the scene's tint: 30 % of it over 70 % white.
constexpr float TINT_SHARE = 0.3f;
constexpr uint32_t WHITE_SHARE = 178;

Colour With_Alpha(const Colour colour, const uint32_t alpha) {
  Colour result = colour;
  return result.Set_ARGB(alpha, colour.Get_Red(), colour.Get_Green(), colour.Get_Blue());
}

uint32_t Pale_Channel(const uint8_t tint) {
  const auto share = static_cast<uint32_t>(std::lround(TINT_SHARE * static_cast<float>(tint)));
  return std::min<uint32_t>(share + WHITE_SHARE, 255);
}

}  // namespace

Particle_trail::Particle_trail() : colour(Colour::White) {}

size_t Particle_trail::Live_Count() const { return (head <= tail ? tail - head : tail + RING_SIZE - head); }

const Particle_trail::Corner &Particle_trail::Live(const size_t index) const { return ring[(head + index) % RING_SIZE]; }

uint32_t Particle_trail::Age_Corners(const uint32_t now) {
  uint32_t count = 0;
  for (size_t entry = head; entry != tail; entry = Forward(entry)) {
    Corner &corner = ring[entry];
    const uint32_t age = now - corner.time;
    if (age >= CORNER_LIFE_MS) {
      // Everything from here on is older still.
      tail = entry;
      break;
    }
    corner.alpha = (FADE_START - FADE_PER_MS * age) >> FADE_SHIFT;
    ++count;
  }
  return count;
}

void Particle_trail::position_changed(const Vec3<float> &world, Render_context &context) {
  const uint32_t now = context.time;
  if (head == tail) {
    head = Back(head);
    ring[head].time = now;
  } else {
    uint32_t count = Age_Corners(now);
    if (now - ring[head].time >= CORNER_INTERVAL_MS) {
      if (head == Forward(tail)) {
        tail = Back(tail);
      } else {
        ++count;
      }
      head = Back(head);
      ring[head].time = now;
    }
    // A scene without particles (a panel's) has no pass to draw it in; its
    // corners are still kept, so that it shows whole in the next scene that
    // has one.
    if (count >= 2 && context.particleManager != nullptr) {
      context.particleManager->Queue_Trail(*this);
    }
  }
  Corner &newest = ring[head];
  newest.x = world.x;
  newest.y = world.y;
  newest.z = world.z;
  newest.alpha = HEAD_ALPHA;
  Take_Tint(context.tint);
}

void Particle_trail::Take_Tint(const Colour tint) {
  colour = Colour().Set_ARGB(0, Pale_Channel(tint.Get_Red()), Pale_Channel(tint.Get_Green()),
                             Pale_Channel(tint.Get_Blue()));
}

void Particle_trail::Draw(Render_context &context) const {
  if (context.driver == nullptr || head == tail) {
    return;
  }
  Rasteriser_driver &driver = *context.driver;
  size_t nearEntry = head;
  Colour nearColour = With_Alpha(colour, ring[Forward(head)].alpha);
  for (size_t farEntry = Forward(head); farEntry != tail; farEntry = Forward(farEntry)) {
    const Corner &nearCorner = ring[nearEntry];
    const Corner &farCorner = ring[farEntry];
    const Colour farColour = With_Alpha(colour, farCorner.alpha);
    driver.Draw_Line_3D({nearCorner.x, nearCorner.y, nearCorner.z}, {farCorner.x, farCorner.y, farCorner.z},
                        nearColour, farColour);
    nearColour = farColour;
    nearEntry = farEntry;
  }
}

}  // namespace Particle_system
