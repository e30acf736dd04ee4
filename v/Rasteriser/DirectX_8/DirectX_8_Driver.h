#pragma once

#include "platform/Render_Device.h"
#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Render_state_block.h"
#include "v/Rasteriser/DirectX_8/Screen_batch.h"
#include "v/Rasteriser/DirectX_8/Sky_box_renderer.h"
#include "v/Rasteriser/DirectX_8/Stopwatch.h"

#include <cstdint>
#include <memory>

namespace platform {
class Render_System;
}

class Bitmap;
class Display_system;
class System_services;
class Texture_cache;

namespace DirectX_8 {

class Geometry_batcher;
class Mode_finder;

// The software clip state the clipper reads: the viewport's rectangle, the
// rectangle the device may draw into unclipped, and that one in normalised
// device coordinates (y upwards) when any guard band is non-zero.
struct Clip_rectangles {
  Rect clip = {};
  Rect guard = {};
  bool anyGuardBand = false;
  float guardLeftNdc = 0.0f;
  float guardRightNdc = 0.0f;
  float guardTopNdc = 0.0f;
  float guardBottomNdc = 0.0f;
};

// The rasteriser on a drawing device of the render system. Everything
// arrives already in screen space; the driver clears and begins each frame,
// ends and presents it no faster than the minimum frame time, draws the 2D
// primitives, loads the gamma ramp and fog colour, and brings the device
// back after a loss: released once, then a reset tried every frame.
class Driver : public Rasteriser_driver {
 public:
  enum class Creation { Made, Failed, Out_Of_Video_Memory };

  // A windowed driver, always on adapter 0. Null, with the outcome, when
  // no device was made.
  static std::unique_ptr<Driver> Create_Windowed(Display_system &display, platform::Render_System &system,
                                                 platform::Device_Type type, uint32_t width, uint32_t height,
                                                 Creation &outcome);
  // A full-screen driver in the mode; the finder (borrowed, it must outlive
  // the driver) picks the mode again whenever the screen size changes. A
  // device failing inside its own driver is reported to the player and
  // marks the display's fatal error.
  static std::unique_ptr<Driver> Create_Full_Screen(Display_system &display, platform::Render_System &system,
                                                    uint32_t adapter, platform::Device_Type type,
                                                    const platform::Display_Mode &mode, const Mode_finder &finder,
                                                    Creation &outcome);
  ~Driver() override;

  void set_viewport(uint32_t left, uint32_t top, uint32_t width, uint32_t height, float minDepth,
                    float maxDepth) override;
  void triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c, Colour colourA, Colour colourB,
                Colour colourC) override;
  void textured_quad(const Rect &area, const Vec2<float> &topLeft, const Vec2<float> &topRight,
                     const Vec2<float> &bottomLeft, const Vec2<float> &bottomRight) override;
  bool rect(const Rect &area, const Rect &texture, Colour colour, bool back) override;
  void point(const Vec4<float> &position, Colour colour) override;
  void line2c(const Vec4<float> &from, Colour fromColour, const Vec4<float> &to, Colour toColour) override;
  void line(const Vec4<float> &from, const Vec4<float> &to, Colour colour) override;
  bool ensure_usable() override { return restore(); }
  std::wstring name() const override { return L"DirectX 8"; }
  // 256 at most on a device with little texture memory.
  uint32_t max_texture_size(uint32_t sizeClass) const override;
  bool restore() override;
  void present() override;
  void screenshot(const std::string &fileName) override;
  void moved() override {}
  bool begin_frame() override;
  void end_frame() override;
  void set_material_state(Rasteriser_material &material) override;
  std::unique_ptr<Rasteriser_texture> create_texture(const Bitmap &bitmap, int32_t mipmaps, int32_t mipKind,
                                                     int32_t formatClass, int32_t sizeClass) override;
  std::unique_ptr<Driver_dynamic_texture> create_dynamic_texture(uint32_t &width, uint32_t &height,
                                                                          uint32_t pixelLayout, int32_t mipmaps,
                                                                          int32_t mipKind) override;
  // One of the eight renderers, chosen by the device and the options.
  Rasteriser_material *create_material(const Material_description &description) override;
  void draw_sprite(float x, float y, const Sprite &sprite, const Vec2<float> *offset) override;
  std::unique_ptr<::Sprite_stack> create_sprite_stack(Sprite_manager &manager, bool reload, uint32_t pageSide,
                                                      const Sprite_page_settings &settings) override;
  std::unique_ptr<Driver_landscape_data> create_landscape_data(Terrain_landscape &landscape,
                                                               Engine_Load_Progress_Callback *progress) override;
  std::unique_ptr<::Terrain_renderer> create_terrain_renderer(Terrain_landscape &landscape) override;
  void draw_sky_box(const Render_context &context) override;
  void flush() override;
  void batch_mode(uint32_t mode) override;
  // Null without a colour function, and for sprites without a page to draw
  // them from.
  Particle_system::Particles *create_particle_points(uint32_t minAge, uint32_t maxAge,
                                                     std::unique_ptr<Particle_system::Colour_fn> &colour,
                                                     const std::vector<std::unique_ptr<Particle_system::Force>> &forces,
                                                     uint32_t capacity, Particle_system::Manager *manager) override;
  Particle_system::Particles *create_particle_streaks(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager) override;
  Particle_system::Particles *create_particle_sprites(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager, Sprite &sprite, const Particle_system::Scale_gradient &scales,
      float rotationMinimum, float rotationRange) override;
  Particle_system::Particles *create_particle_meshes(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager, Animation_cache &animations, Mesh_handle &mesh,
      const Particle_system::Scale_gradient &scales, float rotationMinimum, float rotationRange) override;
  uint32_t shadow_density() const override;
  void guard_bands(float &left, float &top, float &right, float &bottom) const override;
  void mark_lost() override { lost = true; }
  void default_states() override;
  Vertex_staging *vertex_staging(const Camera *camera, const Viewport_record &viewport) override;
  void set_gamma(float gamma) override;
  void set_fog_colour(Colour colour) override;

  // The device; null only inside a failed creation.
  platform::Render_Device *Device() const { return device.get(); }
  const platform::Device_Caps &Caps() const { return caps; }
  // Null only inside a failed creation.
  Geometry_batcher *Batcher() const { return batcher.get(); }
  // Sends what differs from the device's states and forgets the current
  // material, so that the next one set is applied again.
  void Apply_Block(const Render_state_block &block);
  // Sends the 2D primitives held back for the current states. Whatever
  // changes the device's states, draws otherwise, or changes a texture's
  // pixels calls it first.
  void Flush_Screen_Batch();
  // The states the device holds now, as far as materials set them.
  const Render_state_block &Cached_Block() const { return cachedBlock; }
  Rasteriser_material *Current_Material() const { return currentMaterial; }
  // Whether the device makes textures of the format on the current display.
  bool Supports_Texture_Format(platform::Surface_Format format) const;
  const Clip_rectangles &Clip_State() const { return clipState; }
  bool Is_Lost() const { return lost; }
  bool Is_Released() const { return released; }
  bool Low_Texture_Memory() const { return lowTextureMemory; }
  // The back buffer as a colour bitmap; false when it cannot be read. 2D
  // drawing held back reaches it when the frame ends.
  bool Read_Back_Buffer(Bitmap &out) const;

 private:
  Driver(Display_system &display, platform::Render_System &system, bool windowed, uint32_t adapter,
         platform::Device_Type type, uint32_t width, uint32_t height, const Mode_finder *finder,
         platform::Surface_Format displayFormat);

  platform::Render_Result Create_Device();
  bool Build_Present_Parameters(platform::Present_Parameters &out);
  bool Choose_Depth_Format(platform::Present_Parameters &parameters) const;
  void Set_Up_Device();
  void Read_Caps_And_Limits();
  void Read_Texture_Memory();
  void Release_Device_Objects();
  void Restore_Device_Objects();
  void Clear_Frame();
  void Apply_Fill_Mode();
  Texture_cache *State_Textures() const;
  // Holds the primitives (of a list type) back for the next flush; false
  // outside a scene, where the device would refuse them.
  bool Queue(platform::Primitive_Type type, uint32_t primitives, uint32_t fvf, const void *vertices,
             uint32_t vertexCount, uint32_t stride);

  System_services &services;
  platform::Render_System &system;
  const platform::Device_Type deviceType;
  std::unique_ptr<platform::Render_Device> device;
  const uint32_t adapter;
  platform::Device_Caps caps;
  platform::Surface_Format displayFormat;
  Rasteriser_material *currentMaterial = nullptr;
  Render_state_block cachedBlock;
  uint32_t minFrameTime = 0;
  uint32_t lastPresentTime = 0;
  bool lost = false;
  bool released = false;
  bool inScene = false;
  Screen_batch screenBatch;
  std::unique_ptr<Vertex_staging> clipSpaceStaging;
  std::unique_ptr<Vertex_staging> projectingStaging;
  uint32_t batchMode = 0;
  std::unique_ptr<Geometry_batcher> batcher;
  Sky_box_renderer skyBox;
  // Times each frame's scene for the batcher.
  Stopwatch frameStopwatch;
  const Mode_finder *const modeFinder;
  bool lowTextureMemory = false;
  Clip_rectangles clipState;
};

}  // namespace DirectX_8
