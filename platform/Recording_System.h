#pragma once

#include "platform/Recording_Device.h"
#include "platform/Render_System.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

class Recording_Log;

// One adapter as the recording system shows it.
struct Recording_Adapter {
  platform::Adapter_Identifier identifier{"recording", "Recording Adapter"};
  bool identifierFails = false;
  std::vector<Display_Mode> modes;
  Display_Mode displayMode{1024, 768, 60, Surface_Format::X8R8G8B8};
  // One entry per device type the adapter offers, with its capabilities.
  std::vector<Device_Caps> devices;
};

// A Render_System whose adapters, modes, formats and creation results are
// what the test (or tool) sets, and which makes Recording_Devices. Every
// call of it and of what it makes goes to one shared log.
class Recording_System : public Render_System {
 public:
  // One adapter with a hardware device able to draw windowed, two stages
  // with every operation and blend, the modes 640 x 480, 800 x 600 and
  // 1024 x 768 at 32 and 16 bits, every uncompressed texture format, and
  // the depth formats D16, D24X8 and D24S8.
  Recording_System();

  static Device_Caps Capable_Caps(Device_Type type, uint32_t adapter);

  std::vector<Recording_Adapter> adapters;
  std::vector<Surface_Format> textureFormats;  // answered Ok by Check_Device_Format
  std::vector<Surface_Format> depthFormats;    // Ok for depth-stencil checks and matches
  std::vector<uint32_t> multiSampleTypes;      // Ok besides 0
  // Answers of the next Create_Device calls (Ok when none is left).
  std::deque<Render_Result> createResults;
  // How each device made from now on answers; its caps come from the adapter.
  Recording_Device_Settings deviceSettings;

  Recording_Log &Log() { return *log; }
  const std::shared_ptr<Recording_Log> &Shared_Log() const { return log; }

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
  void Record(const char *name, std::initializer_list<uint32_t> args) const;
  const Device_Caps *Find_Device(uint32_t adapter, Device_Type type) const;

  std::shared_ptr<Recording_Log> log;
};

}  // namespace platform
