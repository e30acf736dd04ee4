#pragma once

#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/Driver_enumeration.h"

#include <cstdint>

namespace platform {
class Render_System;
}

namespace DirectX_8::Enumeration {

// An adapter of the render system.
class Driver : public Driver_enumeration {
 public:
  // The render system is borrowed; the display system that owns it outlives
  // the adapter tree.
  Driver(platform::Render_System &system, const platform::Adapter_Identifier &identifier, uint32_t ordinal)
      : Driver_enumeration(identifier.driver, identifier.description),
        system(system),
        identifier(identifier),
        ordinal(ordinal) {}

  platform::Render_System &system;
  const platform::Adapter_Identifier identifier;
  const uint32_t ordinal;
};

}  // namespace DirectX_8::Enumeration
