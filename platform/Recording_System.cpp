/*
 * Answers questions about graphics adapters from lists held in memory and creates the
 * Recording_Device that goes with them. Each public query is logged before it is checked, so
 * refused ones show in the sequence too. The system and its devices write to the same log, which
 * they share ownership of, so the log outlives whichever of them goes first. Create_Device hands
 * its device a copy of the prepared settings together with the caps found for the chosen adapter
 * and type.
 */
#include "platform/Recording_System.h"

#include "platform/Recording_Log.h"

#include <algorithm>

namespace platform {

namespace {

template <typename T>
bool Contains(const std::vector<T> &list, const T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Starts with one adapter that has a single Hal device and six modes: three sizes in each of two
// formats, all at 60. The format lists apply to every adapter alike.
Recording_System::Recording_System() : log(std::make_shared<Recording_Log>()) {
  Recording_Adapter adapter;
  for (const Surface_Format format : {Surface_Format::X8R8G8B8, Surface_Format::R5G6B5}) {
    for (const auto &[w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      adapter.modes.push_back({w, h, 60, format});
    }
  }
  adapter.devices.push_back(Capable_Caps(Device_Type::Hal, 0));
  adapters.push_back(adapter);
  textureFormats = {Surface_Format::R8G8B8,   Surface_Format::A8R8G8B8, Surface_Format::X8R8G8B8,
                    Surface_Format::R5G6B5,   Surface_Format::X1R5G5B5, Surface_Format::A1R5G5B5,
                    Surface_Format::A4R4G4B4, Surface_Format::X4R4G4B4, Surface_Format::A8};
  depthFormats = {Surface_Format::D16, Surface_Format::D24X8, Surface_Format::D24S8};
}

// Members not set here keep what Device_Caps gives them. The texture limits have an effect later:
// Create_Device passes the caps on, and the device's Create_Texture refuses anything wider or
// higher than 2048.
Device_Caps Recording_System::Capable_Caps(const Device_Type type, const uint32_t adapter) {
  Device_Caps caps;
  caps.deviceType = type;
  caps.adapterOrdinal = adapter;
  caps.caps2 = Caps2::CAN_RENDER_WINDOWED;
  caps.srcBlendCaps = 0x3FF;
  caps.destBlendCaps = 0x3FF;
  caps.textureOpCaps = Texture_Op_Caps::DISABLE | Texture_Op_Caps::SELECT_ARG1 |
                       Texture_Op_Caps::SELECT_ARG2 | Texture_Op_Caps::MODULATE |
                       Texture_Op_Caps::DOT_PRODUCT3;
  caps.rasterCaps = Raster_Caps::FOG_VERTEX;
  caps.maxTextureWidth = 2048;
  caps.maxTextureHeight = 2048;
  caps.maxSimultaneousTextures = 2;
  caps.maxTextureBlendStages = 2;
  return caps;
}

void Recording_System::Record(const char *name, const std::initializer_list<uint32_t> args) const {
  log->Add(name, args);
}

// Does not log, so the methods that use it leave only their own entry. The first device of the
// type wins, and the pointer leads into the adapter's own list, so it must not be kept across a
// change to that list.
const Device_Caps *Recording_System::Find_Device(const uint32_t adapter,
                                                 const Device_Type type) const {
  if (adapter >= adapters.size()) {
    return nullptr;
  }
  for (const Device_Caps &caps : adapters[adapter].devices) {
    if (caps.deviceType == type) {
      return &caps;
    }
  }
  return nullptr;
}

uint32_t Recording_System::Adapter_Count() const {
  Record("Adapter_Count", {});
  return static_cast<uint32_t>(adapters.size());
}

Render_Result Recording_System::Adapter_Identifier(const uint32_t adapter,
                                                   platform::Adapter_Identifier &out) const {
  Record("Adapter_Identifier", {adapter});
  // identifierFails makes just this query fail; the adapter is still counted and still lists its
  // modes and devices.
  if (adapter >= adapters.size() || adapters[adapter].identifierFails) {
    return Render_Result::Invalid_Call;
  }
  out = adapters[adapter].identifier;
  return Render_Result::Ok;
}

uint32_t Recording_System::Adapter_Mode_Count(const uint32_t adapter) const {
  Record("Adapter_Mode_Count", {adapter});
  // An unknown adapter has 0 modes, so a caller looping over them does nothing.
  return adapter < adapters.size() ? static_cast<uint32_t>(adapters[adapter].modes.size()) : 0;
}

Render_Result Recording_System::Enum_Adapter_Mode(const uint32_t adapter, const uint32_t index,
                                                  Display_Mode &out) const {
  Record("Enum_Adapter_Mode", {adapter, index});
  // The adapter has to be tested first, as the second test already indexes with it.
  if (adapter >= adapters.size() || index >= adapters[adapter].modes.size()) {
    return Render_Result::Invalid_Call;
  }
  out = adapters[adapter].modes[index];
  return Render_Result::Ok;
}

Render_Result Recording_System::Adapter_Display_Mode(const uint32_t adapter,
                                                     Display_Mode &out) const {
  Record("Adapter_Display_Mode", {adapter});
  if (adapter >= adapters.size()) {
    return Render_Result::Invalid_Call;
  }
  out = adapters[adapter].displayMode;
  return Render_Result::Ok;
}

Render_Result Recording_System::Device_Caps_Of(const uint32_t adapter, const Device_Type type,
                                               Device_Caps &out) const {
  Record("Device_Caps_Of", {adapter, static_cast<uint32_t>(type)});
  const Device_Caps *const caps = Find_Device(adapter, type);
  // A missing device is Not_Available here and in Create_Device, while the format checks below
  // answer Invalid_Call for it.
  if (caps == nullptr) {
    return Render_Result::Not_Available;
  }
  out = *caps;
  return Render_Result::Ok;
}

Render_Result Recording_System::Check_Device_Format(const uint32_t adapter,
                                                    const Device_Type type,
                                                    const Surface_Format displayFormat,
                                                    const uint32_t usage,
                                                    const Resource_Type resource,
                                                    const Surface_Format format) const {
  Record("Check_Device_Format",
         {adapter, static_cast<uint32_t>(type), static_cast<uint32_t>(displayFormat), usage,
          static_cast<uint32_t>(resource), static_cast<uint32_t>(format)});
  if (Find_Device(adapter, type) == nullptr) {
    return Render_Result::Invalid_Call;
  }
  // The usage bit picks the list and the resource type that must go with it. With the default
  // lists, D16 is offered as a depth-stencil Surface, but not as a Texture, and not as a Surface
  // without the bit. The display format is logged but does not affect the answer.
  const bool depth = (usage & Usage::DEPTH_STENCIL) != 0;
  const bool offered = depth ? resource == Resource_Type::Surface && Contains(depthFormats, format)
                             : resource == Resource_Type::Texture && Contains(textureFormats, format);
  return offered ? Render_Result::Ok : Render_Result::Not_Available;
}

Render_Result Recording_System::Check_Depth_Stencil_Match(
    const uint32_t adapter, const Device_Type type, const Surface_Format displayFormat,
    const Surface_Format renderTargetFormat, const Surface_Format depthFormat) const {
  Record("Check_Depth_Stencil_Match",
         {adapter, static_cast<uint32_t>(type), static_cast<uint32_t>(displayFormat),
          static_cast<uint32_t>(renderTargetFormat), static_cast<uint32_t>(depthFormat)});
  if (Find_Device(adapter, type) == nullptr) {
    return Render_Result::Invalid_Call;
  }
  // Only the depth format counts: any display and render target formats match one that is in the
  // list.
  return Contains(depthFormats, depthFormat) ? Render_Result::Ok : Render_Result::Not_Available;
}

Render_Result Recording_System::Check_Device_Multi_Sample_Type(
    const uint32_t adapter, const Device_Type type, const Surface_Format format,
    const bool windowed, const uint32_t samples) const {
  Record("Check_Device_Multi_Sample_Type",
         {adapter, static_cast<uint32_t>(type), static_cast<uint32_t>(format), windowed ? 1u : 0u,
          samples});
  if (Find_Device(adapter, type) == nullptr) {
    return Render_Result::Invalid_Call;
  }
  // No multisampling is accepted without being listed; other sample counts must be in
  // multiSampleTypes.
  return samples == MULTISAMPLE_NONE || Contains(multiSampleTypes, samples)
             ? Render_Result::Ok
             : Render_Result::Not_Available;
}

Render_Result Recording_System::Create_Device(const uint32_t adapter, const Device_Type type,
                                              Window *, const uint32_t behaviourFlags,
                                              const Present_Parameters &parameters,
                                              std::unique_ptr<Render_Device> &out) {
  Record("Create_Device",
         {adapter, static_cast<uint32_t>(type), behaviourFlags, parameters.backBufferWidth,
          parameters.backBufferHeight, static_cast<uint32_t>(parameters.backBufferFormat),
          parameters.multiSampleType, parameters.windowed ? 1u : 0u,
          static_cast<uint32_t>(parameters.autoDepthStencilFormat),
          static_cast<uint32_t>(parameters.presentationInterval)});
  // Done before the new device is made: a Recording_Device held there logs its release and takes
  // itself off the log as current device, and only then can the new one register.
  out.reset();
  const Device_Caps *const caps = Find_Device(adapter, type);
  if (caps == nullptr) {
    return Render_Result::Not_Available;
  }
  // Comes before the queue is read, so a call with a zero size uses up no planned answer.
  if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0) {
    return Render_Result::Invalid_Call;
  }
  // One answer is used per call that gets this far. A queued Ok lets the creation go on, so Ok
  // followed by a failure makes the first device succeed and the second fail; an empty queue means
  // success.
  if (createResults.empty() == false) {
    const Render_Result result = createResults.front();
    createResults.pop_front();
    if (result != Render_Result::Ok) {
      return result;
    }
  }
  // A copy, so the answers one device uses up are still there for the next one. The caps of the
  // device found replace whatever caps deviceSettings holds.
  Recording_Device_Settings settings = deviceSettings;
  settings.caps = *caps;
  out = std::make_unique<Recording_Device>(log, std::move(settings), parameters);
  return Render_Result::Ok;
}

}  // namespace platform
