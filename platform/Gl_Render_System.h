#pragma once

#include "platform/Render_System.h"

#include <cstdint>
#include <vector>

namespace platform {

class Window;

// The one adapter of the machine, its primary display, with one device,
// "HAL", drawing on the window's OpenGL context. The window must outlive
// the system and every device made by it.
class Gl_Render_System : public Render_System {
 public:
  explicit Gl_Render_System(Window &window);

  // How far past the screen's edges the device may be asked to draw; the
  // library clips by itself, so any band is safe. None unless set.
  void Set_Guard_Bands(float left, float top, float right, float bottom);
  // Offers no more than stages texture stages (at least one), as a device
  // of fewer units would; devices made afterwards report it.
  void Limit_Texture_Stages(uint32_t stages);
  // Whether the library takes S3TC-compressed (DXT) textures.
  bool Offers_Compression() const { return compression; }

  // The modes listed for a display: its own modes (or, when it lists none
  // beyond its desktop, 640 x 480, 800 x 600 and 1024 x 768 up to the
  // desktop's size and the desktop itself), each 32-bit one followed by
  // the same size in R5G6B5.
  static std::vector<Display_Mode> Listed_Modes(const std::vector<Display_Mode> &displayModes,
                                                const Display_Mode &desktop);

  uint32_t Adapter_Count() const override;
  Render_Result Adapter_Identifier(uint32_t adapter,
                                   platform::Adapter_Identifier &out) const override;
  uint32_t Adapter_Mode_Count(uint32_t adapter) const override;
  Render_Result Enum_Adapter_Mode(uint32_t adapter, uint32_t index,
                                  Display_Mode &out) const override;
  Render_Result Adapter_Display_Mode(uint32_t adapter, Display_Mode &out) const override;
  Render_Result Device_Caps_Of(uint32_t adapter, Device_Type type,
                               Device_Caps &out) const override;
  Render_Result Check_Device_Format(uint32_t adapter, Device_Type type,
                                    Surface_Format displayFormat, uint32_t usage,
                                    Resource_Type resource, Surface_Format format) const override;
  Render_Result Check_Depth_Stencil_Match(uint32_t adapter, Device_Type type,
                                          Surface_Format displayFormat,
                                          Surface_Format renderTargetFormat,
                                          Surface_Format depthFormat) const override;
  Render_Result Check_Device_Multi_Sample_Type(uint32_t adapter, Device_Type type,
                                               Surface_Format format, bool windowed,
                                               uint32_t samples) const override;
  Render_Result Create_Device(uint32_t adapter, Device_Type type, Window *focusWindow,
                              uint32_t behaviourFlags, const Present_Parameters &parameters,
                              std::unique_ptr<Render_Device> &out) override;

 private:
  bool Is_Device(uint32_t adapter, Device_Type type) const;
  std::vector<Display_Mode> Modes() const;

  Window &window;
  Device_Caps caps;
  bool compression = false;
  uint32_t maxSamples = 0;
};

}  // namespace platform
