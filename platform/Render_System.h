#pragma once

#include "platform/Render_Device.h"
#include "platform/Render_Types.h"

#include <cstdint>
#include <memory>

namespace platform {

class Window;

// The adapters of the machine and the factory of drawing devices: what the
// engine enumerates before it sets a display mode. Adapters count from 0.
// Devices made by it may outlive it.
class Render_System {
 public:
  virtual ~Render_System() = default;

  virtual uint32_t Adapter_Count() const = 0;
  virtual Render_Result Adapter_Identifier(uint32_t adapter, platform::Adapter_Identifier &out) const = 0;
  // The display modes of the adapter, in its own order.
  virtual uint32_t Adapter_Mode_Count(uint32_t adapter) const = 0;
  virtual Render_Result Enum_Adapter_Mode(uint32_t adapter, uint32_t index,
                                          Display_Mode &out) const = 0;
  // The mode the adapter's display is in now.
  virtual Render_Result Adapter_Display_Mode(uint32_t adapter, Display_Mode &out) const = 0;
  // Not_Available when the adapter offers no device of the type.
  virtual Render_Result Device_Caps_Of(uint32_t adapter, Device_Type type,
                                       Device_Caps &out) const = 0;
  // Ok when a resource of the type, usage and format can be made on a
  // display in displayFormat; Not_Available otherwise.
  virtual Render_Result Check_Device_Format(uint32_t adapter, Device_Type type,
                                            Surface_Format displayFormat, uint32_t usage,
                                            Resource_Type resource, Surface_Format format) const = 0;
  // Ok when the depth format works with the render-target format.
  virtual Render_Result Check_Depth_Stencil_Match(uint32_t adapter, Device_Type type,
                                                  Surface_Format displayFormat,
                                                  Surface_Format renderTargetFormat,
                                                  Surface_Format depthFormat) const = 0;
  // Ok when the back buffer can have the samples per pixel (0 always can).
  virtual Render_Result Check_Device_Multi_Sample_Type(uint32_t adapter, Device_Type type,
                                                       Surface_Format format, bool windowed,
                                                       uint32_t samples) const = 0;
  // Makes a device drawing into the window (borrowed; it must outlive the
  // device). Full screen is the window covering the display with a back
  // buffer of the parameters' size.
  virtual Render_Result Create_Device(uint32_t adapter, Device_Type type, Window *focusWindow,
                                      uint32_t behaviourFlags, const Present_Parameters &parameters,
                                      std::unique_ptr<Render_Device> &out) = 0;
};

}  // namespace platform
