#pragma once

#include "core/Rect.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "core/Vec4.h"
#include "core/Vector_Kernels.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"
#include "v/Rasteriser/DirectX_8/Homogeneous_Line_Clip.h"
#include "v/Structures/Screen_extent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Bitmap;
class Camera;
class Driver_dynamic_texture;
class Rasteriser_texture;
class Display_system;
class Driver_landscape_data;
class Dynamic_texture;
class Engine_Load_Progress_Callback;
class Engine_options;
class Material_description;
class Rasteriser_material;
class Vertex_staging;
struct Screen_rect;
struct Sprite;
struct Sprite_image;
struct Sprite_page_settings;
class Sprite_manager;
class Sprite_stack;
class Terrain_landscape;
class Terrain_renderer;
struct Render_context;
class Animation_cache;
struct Mesh_handle;
namespace Particle_system {
class Colour_fn;
class Force;
class Manager;
class Particles;
class Scale_gradient;
}  // namespace Particle_system

// The abstract rasteriser through which the whole engine draws; one exists at
// a time, owned by the display system. The base keeps what any device needs:
// the screen size, the current viewport, the texture size limits, the
// registered dynamic textures, a scratch area for transformed vertices, and
// the gamma and fog colour (both kept in the engine options); it builds
// sprite blits and clipped lines on the device's primitives.
//
// 2D coordinates are screen pixels from the top left; a point of four floats
// is x, y, depth and reciprocal w.
class Rasteriser_driver {
 public:
  // Room for this many transformed vertices of four floats each.
  static constexpr uint32_t TRANSFORMED_VERTEX_CAPACITY = 196608;
  static constexpr float MIN_GAMMA = 0.1f;
  static constexpr float MAX_GAMMA = 8.0f;
  // The display system's standard materials used by the 2D lines.
  static constexpr uint32_t SCREEN_LINE_MATERIAL = 2;
  static constexpr uint32_t WORLD_LINE_MATERIAL = 3;
  static constexpr uint32_t STANDARD_TRIANGLE_MATERIAL = 4;

  // A full-screen viewport with depth 0 to 1, and the texture limits from
  // the options (the maximum raised to the minimum when set below it).
  Rasteriser_driver(Display_system *display, Engine_options &options, bool windowed, uint32_t screenWidth,
                    uint32_t screenHeight);
  virtual ~Rasteriser_driver();
  Rasteriser_driver(const Rasteriser_driver &) = delete;
  Rasteriser_driver &operator=(const Rasteriser_driver &) = delete;

  virtual void set_viewport(uint32_t left, uint32_t top, uint32_t width, uint32_t height, float minDepth,
                            float maxDepth) = 0;
  // An untextured triangle with one colour per corner.
  virtual void triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c, Colour colourA,
                        Colour colourB, Colour colourC) = 0;
  // A quad in the current material with texture coordinates per corner.
  virtual void textured_quad(const Rect &area, const Vec2<float> &topLeft, const Vec2<float> &topRight,
                             const Vec2<float> &bottomLeft, const Vec2<float> &bottomRight) = 0;
  // A quad in the current material over the texture rectangle, at the back
  // of the depth range when back is set. False when nothing was drawn.
  virtual bool rect(const Rect &area, const Rect &texture, Colour colour, bool back) = 0;
  virtual void point(const Vec4<float> &position, Colour colour) = 0;
  // A line whose colour runs from the first end's to the second's.
  virtual void line2c(const Vec4<float> &from, Colour fromColour, const Vec4<float> &to, Colour toColour) = 0;
  virtual void line(const Vec4<float> &from, const Vec4<float> &to, Colour colour) = 0;
  // True when the device can draw.
  virtual bool ensure_usable() = 0;
  virtual std::wstring name() const = 0;
  virtual uint32_t min_texture_size(uint32_t sizeClass) const;
  // Size class 0 asks for the device's own maximum, any other for the
  // maximum the options allow.
  virtual uint32_t max_texture_size(uint32_t sizeClass) const;
  // Brings a lost device back; true when it is usable.
  virtual bool restore() = 0;
  virtual void present() = 0;
  virtual void screenshot(const std::string &fileName) = 0;
  // The window was moved.
  virtual void moved() = 0;
  // True when a frame was begun.
  virtual bool begin_frame() = 0;
  virtual void end_frame() = 0;
  virtual void set_material_state(Rasteriser_material &material) = 0;
  // A new screen size with a full-screen viewport; the result of restore.
  virtual bool set_screen_size(uint32_t width, uint32_t height);
  // A texture made from the bitmap with the mip-map flag, mip kind, format
  // class and size class; null when none was made (and from a driver that
  // makes no device textures).
  virtual std::unique_ptr<Rasteriser_texture> create_texture(const Bitmap &bitmap, int32_t mipmaps, int32_t mipKind,
                                                             int32_t formatClass, int32_t sizeClass);
  // A texture that its owner regenerates; width and height become the side
  // actually used. Null when none was made.
  virtual std::unique_ptr<Driver_dynamic_texture> create_dynamic_texture(uint32_t &width, uint32_t &height,
                                                                                  uint32_t pixelLayout,
                                                                                  int32_t mipmaps, int32_t mipKind);
  // This driver's data of the landscape (borrowed; it outlives the data),
  // made while the landscape is built; progress (may be null) hears of the
  // work it takes. The base keeps the tiles' light masks but no pages, and
  // reports nothing.
  virtual std::unique_ptr<Driver_landscape_data> create_landscape_data(Terrain_landscape &landscape,
                                                                       Engine_Load_Progress_Callback *progress);
  // The renderer of the landscape's tiles (borrowed; it outlives the
  // renderer); null from a driver that draws no terrain.
  virtual std::unique_ptr<Terrain_renderer> create_terrain_renderer(Terrain_landscape &landscape);
  // The context's sky box around its camera; nothing without a sky. The
  // base draws nothing.
  virtual void draw_sky_box(const Render_context &context);
  // Null when no material could be made.
  virtual Rasteriser_material *create_material(const Material_description &description) = 0;
  // The sprite at the position plus the offset when one is given.
  virtual void draw_sprite(float x, float y, const Sprite &sprite, const Vec2<float> *offset) = 0;
  // A stack that packs images into pages of this device for the manager
  // (borrowed; it must outlive the stack); reload is set while rebuilding
  // after a reset. Null from a driver that makes no pages.
  virtual std::unique_ptr<Sprite_stack> create_sprite_stack(Sprite_manager &manager, bool reload, uint32_t pageSide,
                                                            const Sprite_page_settings &settings);
  // Releases the stack's page material, then deletes it.
  virtual void free_sprite_stack(std::unique_ptr<Sprite_stack> stack);
  // Draws every open geometry batch.
  virtual void flush() = 0;
  virtual void batch_mode(uint32_t mode) = 0;

  // Particle stores of the four kinds a system file asks for, with their
  // capacity, the whole seconds of the shortest and the longest life, the
  // colour function, the forces (each cloned into the store) and the
  // manager that runs it (may be null: no running set). A new store with
  // one reference, or null when this driver makes none; the base makes
  // none. A store made takes the colour function (leaving the pointer
  // empty); with null the caller keeps it and everything else it passed.
  //
  // Points and streaks are simulated but not drawn.
  virtual Particle_system::Particles *create_particle_points(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager);
  virtual Particle_system::Particles *create_particle_streaks(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager);
  // Camera-facing quads of the sprite, spinning at rotationMinimum plus up
  // to rotationRange turns a second, sized by age along the scales. The
  // store takes over the caller's reference to the sprite; when no store is
  // made the caller keeps it.
  virtual Particle_system::Particles *create_particle_sprites(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager, Sprite &sprite, const Particle_system::Scale_gradient &scales,
      float rotationMinimum, float rotationRange);
  // The mesh drawn at each particle, spinning about two axes. The store
  // takes over the caller's reference to the mesh and holds the model the
  // animation cache (which must outlive the store) makes of it; when no
  // store is made the caller keeps the mesh.
  virtual Particle_system::Particles *create_particle_meshes(
      uint32_t minAge, uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
      const std::vector<std::unique_ptr<Particle_system::Force>> &forces, uint32_t capacity,
      Particle_system::Manager *manager, Animation_cache &animations, Mesh_handle &mesh,
      const Particle_system::Scale_gradient &scales, float rotationMinimum, float rotationRange);

  // Shadow texels per tile side.
  virtual uint32_t shadow_density() const { return 1; }
  // How far the device may draw past each viewport edge without clipping.
  virtual void guard_bands(float &left, float &top, float &right, float &bottom) const = 0;
  virtual void mark_lost() = 0;
  // Puts every device state back to its default.
  virtual void default_states() = 0;
  // A point transformer primed with the camera and the viewport record; null
  // from a driver without one.
  virtual Vertex_staging *vertex_staging(const Camera *camera, const Viewport_record &viewport);
  // Clamped to the gamma range, then kept in the options.
  virtual void set_gamma(float gamma);
  virtual void set_fog_colour(Colour colour);
  // The fog colour kept in the options, each channel clamped to 0 .. 255.
  virtual Colour get_fog_colour() const;

  // Places the viewport by the rectangle (a hidden one gives an empty
  // viewport), cut to the screen.
  void Set_Viewport_Rect(const Screen_rect &rect);
  // Draws each piece of the sprite cut to the viewport; a null scale is
  // (1, 1). The result of the last piece drawn, false when none was.
  bool Blit_Sprite(float left, float top, const Sprite &sprite, const Vec2<float> *scale, Colour colour,
                   bool back);
  // The same for an image alone (a glyph of a bitmap font); nothing for null.
  bool Blit_Sprite(float left, float top, const Sprite_image *image, const Vec2<float> *scale, Colour colour,
                   bool back);
  // The sprite stretched over the whole viewport.
  void Draw_Backdrop(const Sprite &sprite);
  // The segment from (x, y) to (x + dx, y + dy) in viewport pixels, cut to
  // the viewport.
  void Draw_Line_Clipped(float x, float y, float dx, float dy, Colour fromColour, Colour toColour);
  // A line whose ends are already in clip space: cut to the view volume
  // (nothing beyond the far plane is drawn), mapped to the viewport. False
  // when nothing of it was left to draw.
  bool Draw_Line_Clip_Space(Clip_Space_Point from, Clip_Space_Point to);

  // The world segment through the current camera's top combined matrix, cut
  // and drawn as Draw_Line_Clip_Space does. False without a camera (or before its first projection) or when
  // nothing was left to draw.
  bool Draw_Line_3D(const Vec3<float> &from, const Vec3<float> &to, Colour fromColour, Colour toColour);
  // The current camera's projection for the current viewport; nothing
  // without a camera.
  void Update_Camera_Projection();

  // The camera of the viewport being drawn; not owned. The facade clears it
  // at shutdown.
  void Set_Current_Camera(Camera *camera) { currentCamera = camera; }
  Camera *Current_Camera() const { return currentCamera; }

  // Not owned; a texture already registered is not added again.
  void Register_Dynamic_Texture(Dynamic_texture *texture);
  void Unregister_Dynamic_Texture(Dynamic_texture *texture);
  const std::vector<Dynamic_texture *> &Dynamic_Textures() const { return dynamicTextures; }
  // Around a device reset: every registered texture lets go of its device
  // half, then makes it again and computes its pixels anew.
  void Release_Dynamic_Textures();
  void Restore_Dynamic_Textures();

  float Gamma_Clamped() const;
  Engine_options &Options() const { return options; }

  // The landscape whose data this driver made, while that data lives; new
  // graphics settings reach it. Null when there is none.
  Terrain_landscape *Current_Landscape() const { return landscape; }
  void Attach_Landscape(Terrain_landscape *newLandscape) { landscape = newLandscape; }

  // Takes the settings as the driver's own, writes them to the options and
  // brings the device up with them. False when the device cannot take them;
  // on success the landscape, if any, rebuilds and reloads its terrain
  // textures, and the display gets the new screen size.
  bool Apply_Graphics_Settings(const Graphics_settings &newSettings);
  // Its width and height are the screen's; the device search fills its
  // capabilities and its mode list.
  const Graphics_settings &Current_Graphics_Settings() const { return settings; }
  Graphics_settings &Current_Graphics_Settings() { return settings; }

  bool Windowed() const { return windowed; }
  uint32_t Screen_Width() const { return screenWidth; }
  uint32_t Screen_Height() const { return screenHeight; }
  uint32_t Viewport_Left() const { return viewportLeft; }
  uint32_t Viewport_Top() const { return viewportTop; }
  uint32_t Viewport_Width() const { return viewportWidth; }
  uint32_t Viewport_Height() const { return viewportHeight; }
  float Viewport_Min_Depth() const { return viewportMinDepth; }
  float Viewport_Max_Depth() const { return viewportMaxDepth; }
  const Screen_extent &Viewport_Extent() const { return viewportExtent; }
  // Null when the memory could not be had.
  Vec4<float> *Transformed_Vertices() const { return transformedVertices; }

 protected:
  Display_system *const display;
  Engine_options &options;
  // Set by the device when it reports its limit.
  uint32_t deviceMaxTextureSide = 0;

  // The device's limits: the smallest side, the largest the options allow
  // and the largest the device takes.
  void Set_Texture_Limits(uint32_t minSide, uint32_t maxSide, uint32_t deviceMaxSide);
  void Set_Screen_Size_Only(uint32_t width, uint32_t height);

 private:
  void Set_Full_Screen_Viewport();
  void Store_Viewport(uint32_t left, uint32_t top, uint32_t width, uint32_t height, float minDepth,
                      float maxDepth);

  Camera *currentCamera = nullptr;
  uint32_t screenWidth;
  uint32_t screenHeight;
  uint32_t viewportLeft = 0;
  uint32_t viewportTop = 0;
  uint32_t viewportWidth = 0;
  uint32_t viewportHeight = 0;
  float viewportMinDepth = 0.0f;
  float viewportMaxDepth = 1.0f;
  Screen_extent viewportExtent;
  float viewportLeftF = 0.0f;
  float viewportTopF = 0.0f;
  const bool windowed;
  uint32_t minTextureSide;
  uint32_t maxTextureSide;
  // In registration order, so that every reset visits them alike.
  std::vector<Dynamic_texture *> dynamicTextures;
  Graphics_settings settings;
  Vec4<float> *transformedVertices;
  Terrain_landscape *landscape = nullptr;
};
