/*
 * Keeps the driver state that needs no device: screen size, viewport, settings, texture limits and
 * the list of dynamic textures. Sprites and lines are clipped here against the stored viewport,
 * given their material state and handed to rect or line2c in screen coordinates. The stored
 * viewport and the device's are set together, except in the constructor, which only stores. Most
 * of the create functions give null, so callers have to expect it.
 */
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Structures/Dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"

#include "v/Rasteriser/DirectX_8/Arena_allocator.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_stack.h"

#include <algorithm>

namespace {

constexpr size_t TRANSFORMED_VERTEX_BYTES = Rasteriser_driver::TRANSFORMED_VERTEX_CAPACITY * sizeof(Vec4<float>);

// Cuts the span [start, start + size) to [0, limit).
void Clip_Span(const int32_t start, const int32_t size, const uint32_t limit, uint32_t &clippedStart,
               uint32_t &clippedSize) {
  // 64 bits, because start + size may not fit in 32. A start of -10 and a size of 50 give 0 and
  // 40; a start of 700 with a limit of 640 gives 640 and size 0.
  int64_t low = start;
  int64_t high = static_cast<int64_t>(start) + size;
  low = std::max<int64_t>(low, 0);
  high = std::min<int64_t>(high, limit);
  clippedStart = static_cast<uint32_t>(std::min<int64_t>(low, limit));
  clippedSize = high > low ? static_cast<uint32_t>(high - low) : 0;
}

// Texture coordinates never come closer than half a texel to the page edge,
// so that filtering does not pick up the neighbouring image.
float Clamp_Inside_Page(const float coordinate, const float texel) {
  // On a page 256 wide the result lies between 0.5 / 256 and 255.5 / 256. The width is at least 1,
  // so the lower bound never passes the upper one.
  return std::clamp(coordinate, 0.5f * texel, 1.0f - 0.5f * texel);
}

int32_t Channel_Clamped(const int32_t value) { return std::clamp(value, 0, 255); }

}  // namespace

// The size options hold powers of two: 8 stands for a side of 256. The vertex buffer comes from
// the arena and is given back in the destructor.
Rasteriser_driver::Rasteriser_driver(Display_system *const display_, Engine_options &options_, const bool windowed_,
                                     const uint32_t screenWidth_, const uint32_t screenHeight_)
    : display(display_),
      options(options_),
      screenWidth(screenWidth_),
      screenHeight(screenHeight_),
      windowed(windowed_),
      minTextureSide(1u << options_.min_square_texture_size.Get()),
      maxTextureSide(1u << options_.max_square_texture_size.Get()),
      settings(options_),
      transformedVertices(
          static_cast<Vec4<float> *>(Arena_allocator::Instance().Allocate_Padded(TRANSFORMED_VERTEX_BYTES))) {
  // Only stored: no device call is made during construction.
  Store_Viewport(0, 0, screenWidth, screenHeight, 0.0f, 1.0f);
  settings.width = screenWidth;
  settings.height = screenHeight;
  // When the two limits contradict each other the minimum wins, and the option is corrected too,
  // so that both agree.
  if (maxTextureSide < minTextureSide) {
    maxTextureSide = minTextureSide;
    options.max_square_texture_size.Set(options.min_square_texture_size.Get());
  }
}

Rasteriser_driver::~Rasteriser_driver() { Arena_allocator::Instance().Free(transformedVertices); }

uint32_t Rasteriser_driver::min_texture_size(const uint32_t sizeClass) const {
  (void)sizeClass;
  return minTextureSide;
}

// Class 0 is bounded by the device's own limit, other classes by the limit from the options.
uint32_t Rasteriser_driver::max_texture_size(const uint32_t sizeClass) const {
  return sizeClass != 0 ? maxTextureSide : deviceMaxTextureSide;
}

// The size is stored before restore runs, and the result is that of restore.
bool Rasteriser_driver::set_screen_size(const uint32_t width, const uint32_t height) {
  Set_Screen_Size_Only(width, height);
  return restore();
}

void Rasteriser_driver::Set_Texture_Limits(const uint32_t minSide, const uint32_t maxSide,
                                           const uint32_t deviceMaxSide) {
  minTextureSide = minSide;
  maxTextureSide = maxSide;
  deviceMaxTextureSide = deviceMaxSide;
}

void Rasteriser_driver::Set_Screen_Size_Only(const uint32_t width, const uint32_t height) {
  screenWidth = width;
  screenHeight = height;
  settings.width = width;
  settings.height = height;
  // A smaller viewport set before is lost; it has to be set again after a change of size.
  Set_Full_Screen_Viewport();
}

Vertex_staging *Rasteriser_driver::vertex_staging(const Camera *camera, const Viewport_record &viewport) {
  (void)camera;
  (void)viewport;
  return nullptr;
}

// Limited when written, and again in Gamma_Clamped when read, since the options are shared by
// reference and may be set without passing here.
void Rasteriser_driver::set_gamma(const float gamma) { options.gamma.Set(std::clamp(gamma, MIN_GAMMA, MAX_GAMMA)); }

void Rasteriser_driver::set_fog_colour(const Colour colour) {
  options.fog_red.Set(colour.Get_Red());
  options.fog_green.Set(colour.Get_Green());
  options.fog_blue.Set(colour.Get_Blue());
}

// The options are plain integers and may lie outside a channel's range: 300 reads as 255 and -5 as
// 0.
Colour Rasteriser_driver::get_fog_colour() const {
  Colour colour;
  colour.Set_RGB(static_cast<uint32_t>(Channel_Clamped(options.fog_red.Get())),
                 static_cast<uint32_t>(Channel_Clamped(options.fog_green.Get())),
                 static_cast<uint32_t>(Channel_Clamped(options.fog_blue.Get())));
  return colour;
}

float Rasteriser_driver::Gamma_Clamped() const { return std::clamp(options.gamma.Get(), MIN_GAMMA, MAX_GAMMA); }

bool Rasteriser_driver::Apply_Graphics_Settings(const Graphics_settings &newSettings) {
  settings.Assign(newSettings);
  settings.Apply_To_Options(options);
  // The settings' size is the screen's; the device is brought up at it.
  Set_Screen_Size_Only(settings.width, settings.height);
  // On failure the settings, options and size already hold the new values, but the landscape and
  // the display have not been told.
  if (!ensure_usable()) {
    return false;
  }
  if (landscape != nullptr) {
    // Asked for only after the device is usable.
    landscape->Request_Rebuild();
    landscape->Reload_Terrain_Textures();
  }
  if (display != nullptr) {
    display->Set_Screen_Size(settings.width, settings.height);
  }
  return true;
}

void Rasteriser_driver::Set_Viewport_Rect(const Screen_rect &rect) {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  Screen_rect::To_Pixels(rect, screenWidth, screenHeight, left, top, width, height);
  uint32_t clippedLeft = 0;
  uint32_t clippedTop = 0;
  uint32_t clippedWidth = 0;
  uint32_t clippedHeight = 0;
  // A rectangle that reaches over the screen's edge is cropped, not moved: on a screen 800 wide,
  // left 700 and width 200 become 700 and 100.
  Clip_Span(left, width, screenWidth, clippedLeft, clippedWidth);
  Clip_Span(top, height, screenHeight, clippedTop, clippedHeight);
  // Stored for the 2D clipping done here, then set on the device; the two must stay equal or
  // sprites and lines would be clipped to the wrong area.
  Store_Viewport(clippedLeft, clippedTop, clippedWidth, clippedHeight, rect.minDepth, rect.maxDepth);
  set_viewport(clippedLeft, clippedTop, clippedWidth, clippedHeight, rect.minDepth, rect.maxDepth);
}

bool Rasteriser_driver::Blit_Sprite(const float left, const float top, const Sprite &sprite,
                                    const Vec2<float> *const scale, const Colour colour, const bool back) {
  return Blit_Sprite(left, top, sprite.image, scale, colour, back);
}

// An image is a linked list of pieces, each with its own material and place on a texture page.
// Each piece is scaled, clipped and drawn by itself. The position counts from the viewport's
// corner, and a null scale means 1 in both directions.
bool Rasteriser_driver::Blit_Sprite(const float left, const float top, const Sprite_image *const image,
                                    const Vec2<float> *const scale, const Colour colour, const bool back) {
  if (image == nullptr) {
    return false;
  }
  const float sx = scale != nullptr ? scale->x : 1.0f;
  const float sy = scale != nullptr ? scale->y : 1.0f;
  const Rect clip = {viewportLeftF, viewportTopF, viewportLeftF + static_cast<float>(viewportWidth),
                     viewportTopF + static_cast<float>(viewportHeight)};
  bool drawn = false;
  for (const Sprite_piece *piece = image->first_piece; piece != nullptr; piece = piece->next) {
    // A width of 0 would divide by zero below.
    if (piece->material == nullptr || piece->page_width == 0) {
      continue;
    }
    Rect area;
    // The offset and the piece's size are both scaled, so neighbouring pieces still meet. With
    // left 100, offset 10, scale 2 and the viewport at 0, a piece 32 wide runs from 120 to 184.
    area.x0 = left + static_cast<float>(piece->x_offset) * sx + viewportLeftF;
    area.y0 = top + static_cast<float>(piece->y_offset) * sy + viewportTopF;
    area.x1 = area.x0 + (piece->right - piece->left) * sx;
    area.y1 = area.y0 + (piece->bottom - piece->top) * sy;
    Rect moved = {};
    if (!Rect_Clip_With_Offsets(clip, area, moved)) {
      continue;
    }
    // The page's width serves for both axes, so the pages are taken to be square.
    const float texel = 1.0f / static_cast<float>(piece->page_width);
    // What clipping moved is in screen pixels, and dividing by the scale turns it into texels. An
    // edge moved by 10 at scale 2 skips 5 texels; with the piece at 32 on a page of 256, the left
    // coordinate is (5 + 32 + 0.5) / 256.
    const Rect texture = {Clamp_Inside_Page((moved.x0 / sx + piece->left + 0.5f) * texel, texel),
                          Clamp_Inside_Page((moved.y0 / sy + piece->top + 0.5f) * texel, texel),
                          Clamp_Inside_Page((moved.x1 / sx + piece->right) * texel, texel),
                          Clamp_Inside_Page((moved.y1 / sy + piece->bottom) * texel, texel)};
    set_material_state(*piece->material);
    drawn = rect(area, texture, colour, back);
  }
  // False when no piece got as far as rect.
  return drawn;
}

void Rasteriser_driver::Draw_Backdrop(const Sprite &sprite) {
  // The image's size divides below.
  if (sprite.image == nullptr || sprite.image->width == 0 || sprite.image->height == 0) {
    return;
  }
  // Each axis is stretched by itself, so the proportions are not kept. An image of 640 x 480 in a
  // viewport of 800 x 600 is scaled by 1.25 both ways.
  const Vec2<float> scale = {static_cast<float>(viewportWidth) / static_cast<float>(sprite.image->width),
                             static_cast<float>(viewportHeight) / static_cast<float>(sprite.image->height)};
  Blit_Sprite(0.0f, 0.0f, sprite, &scale, Colour::White, false);
}

void Rasteriser_driver::Draw_Line_Clipped(const float x, const float y, const float dx, const float dy,
                                          const Colour fromColour, const Colour toColour) {
  // A segment is a start and a difference, not two ends, so the far end is added up again after
  // clipping. The viewport's corner is added only then too, as clipping works without it.
  Segment_2D segment = {x, y, dx, dy};
  if (!viewportExtent.Clip_Segment(segment)) {
    return;
  }
  Rasteriser_material *const material =
      display != nullptr ? display->Standard_Material(SCREEN_LINE_MATERIAL) : nullptr;
  // Without a display or a standard material the line is drawn with whatever state is set.
  if (material != nullptr) {
    set_material_state(*material);
  }
  const Vec4<float> from = {segment.start_x + viewportLeftF, segment.start_y + viewportTopF, 0.0f, 1.0f};
  const Vec4<float> to = {segment.start_x + segment.delta_x + viewportLeftF,
                          segment.start_y + segment.delta_y + viewportTopF, 0.0f, 1.0f};
  line2c(from, fromColour, to, toColour);
}

// The ends are taken by value because clipping moves them. It has to come before the division by
// w, which would mirror points behind the camera to the front.
bool Rasteriser_driver::Draw_Line_Clip_Space(Clip_Space_Point from, Clip_Space_Point to) {
  // An end left exactly on w = 0 lies at infinity and has no screen place.
  if (!Clip_Homogeneous_Line(from, to) || from.position.w <= 0.0f || to.position.w <= 0.0f) {
    return false;
  }
  const auto to_viewport = [this](const Vec4<float> &p) {
    // Clip space runs from -1 to 1 with y upward, the screen from the top down, hence 1 - y. In a
    // viewport of 640 x 480 at 0, 0 the point x = 1, y = 1, w = 2 lands at 320 * 1.5 = 480 and 240
    // * 0.5 = 120.
    const float rhw = 1.0f / p.w;
    return Vec4<float>{viewportLeftF + static_cast<float>(viewportWidth) * 0.5f * (p.x * rhw + 1.0f),
                       viewportTopF + static_cast<float>(viewportHeight) * 0.5f * (1.0f - p.y * rhw), p.z * rhw, rhw};
  };
  Rasteriser_material *const material =
      display != nullptr ? display->Standard_Material(WORLD_LINE_MATERIAL) : nullptr;
  if (material != nullptr) {
    set_material_state(*material);
  }
  line2c(to_viewport(from.position), from.colour, to_viewport(to.position), to.colour);
  return true;
}

// Takes both ends to clip space with the current camera's combined matrix and leaves clipping and
// drawing to Draw_Line_Clip_Space. False when there is no camera, or nothing of the line is left.
bool Rasteriser_driver::Draw_Line_3D(const Vec3<float> &from, const Vec3<float> &to, const Colour fromColour,
                                     const Colour toColour) {
  // Before the camera's first projection update there is no matrix yet.
  if (currentCamera == nullptr || currentCamera->Stacks().Combined().Depth() == 0) {
    return false;
  }
  const Matrix4x4_template<float> &worldToClip = currentCamera->Stacks().Combined().Top();
  Clip_Space_Point a{{}, fromColour};
  Clip_Space_Point b{{}, toColour};
  Matrix4x4_Transform_Point(worldToClip, from, a.position);
  Matrix4x4_Transform_Point(worldToClip, to, b.position);
  return Draw_Line_Clip_Space(a, b);
}

void Rasteriser_driver::Update_Camera_Projection() {
  if (currentCamera != nullptr) {
    currentCamera->Update_Projection(*this);
  }
}

// Null and repeated registrations are ignored, so each texture is released and restored once. The
// list holds bare pointers: a texture must be unregistered before it is destroyed.
void Rasteriser_driver::Register_Dynamic_Texture(Dynamic_texture *const texture) {
  if (texture == nullptr || std::find(dynamicTextures.begin(), dynamicTextures.end(), texture) != dynamicTextures.end()) {
    return;
  }
  dynamicTextures.push_back(texture);
}

// Does nothing for a texture that is not in the list.
void Rasteriser_driver::Unregister_Dynamic_Texture(Dynamic_texture *const texture) {
  std::erase(dynamicTextures, texture);
}

// The textures stay registered, so that Restore_Dynamic_Textures finds them again. Release_Device
// must not register or unregister a texture, since that would change the list under the loop.
void Rasteriser_driver::Release_Dynamic_Textures() {
  for (Dynamic_texture *const texture : dynamicTextures) {
    texture->Release_Device();
  }
}

void Rasteriser_driver::Restore_Dynamic_Textures() {
  for (Dynamic_texture *const texture : dynamicTextures) {
    // The device part has to exist again before its picture can be made anew.
    texture->Restore_Device();
    texture->Regenerate();
  }
}

void Rasteriser_driver::Set_Full_Screen_Viewport() {
  Store_Viewport(0, 0, screenWidth, screenHeight, 0.0f, 1.0f);
  set_viewport(0, 0, screenWidth, screenHeight, 0.0f, 1.0f);
}

// Records the viewport without touching the device. The half sizes and the float corner are
// derived here, so the fields must not be set one by one elsewhere.
void Rasteriser_driver::Store_Viewport(const uint32_t left, const uint32_t top, const uint32_t width,
                                       const uint32_t height, const float minDepth, const float maxDepth) {
  viewportLeft = left;
  viewportTop = top;
  viewportWidth = width;
  viewportHeight = height;
  viewportMinDepth = minDepth;
  viewportMaxDepth = maxDepth;
  viewportExtent.halfWidth = 0.5f * static_cast<float>(width);
  viewportExtent.halfHeight = 0.5f * static_cast<float>(height);
  viewportLeftF = static_cast<float>(left);
  viewportTopF = static_cast<float>(top);
}

// No texture is made at this level; callers must be ready for null.
std::unique_ptr<Rasteriser_texture> Rasteriser_driver::create_texture(const Bitmap &, int32_t, int32_t, int32_t,
                                                                      int32_t) {
  return nullptr;
}

std::unique_ptr<Driver_dynamic_texture> Rasteriser_driver::create_dynamic_texture(uint32_t &, uint32_t &,
                                                                                           uint32_t, int32_t,
                                                                                           int32_t) {
  return nullptr;
}

// Unlike its neighbours this gives a real object, which is handed this driver and the landscape by
// reference.
std::unique_ptr<Driver_landscape_data> Rasteriser_driver::create_landscape_data(Terrain_landscape &newLandscape,
                                                                                Engine_Load_Progress_Callback *) {
  return std::make_unique<Driver_landscape_data>(*this, newLandscape);
}

std::unique_ptr<Terrain_renderer> Rasteriser_driver::create_terrain_renderer(Terrain_landscape &) { return nullptr; }

void Rasteriser_driver::draw_sky_box(const Render_context &) {}

std::unique_ptr<Sprite_stack> Rasteriser_driver::create_sprite_stack(Sprite_manager &, bool, uint32_t,
                                                                    const Sprite_page_settings &) {
  return nullptr;
}

// Takes the stack over. Its page material is released first, while the stack still exists; the
// stack itself is destroyed when the call ends.
void Rasteriser_driver::free_sprite_stack(std::unique_ptr<Sprite_stack> stack) {
  if (stack != nullptr) {
    stack->Release_Page_Material();
  }
}

// This and the three functions below make no particles: they ignore their arguments and return
// null, and the colour function passed by reference stays with the caller.
Particle_system::Particles *Rasteriser_driver::create_particle_points(
    uint32_t, uint32_t, std::unique_ptr<Particle_system::Colour_fn> &,
    const std::vector<std::unique_ptr<Particle_system::Force>> &, uint32_t, Particle_system::Manager *) {
  return nullptr;
}

Particle_system::Particles *Rasteriser_driver::create_particle_streaks(
    uint32_t, uint32_t, std::unique_ptr<Particle_system::Colour_fn> &,
    const std::vector<std::unique_ptr<Particle_system::Force>> &, uint32_t, Particle_system::Manager *) {
  return nullptr;
}

Particle_system::Particles *Rasteriser_driver::create_particle_sprites(
    uint32_t, uint32_t, std::unique_ptr<Particle_system::Colour_fn> &,
    const std::vector<std::unique_ptr<Particle_system::Force>> &, uint32_t, Particle_system::Manager *, Sprite &,
    const Particle_system::Scale_gradient &, float, float) {
  return nullptr;
}

Particle_system::Particles *Rasteriser_driver::create_particle_meshes(
    uint32_t, uint32_t, std::unique_ptr<Particle_system::Colour_fn> &,
    const std::vector<std::unique_ptr<Particle_system::Force>> &, uint32_t, Particle_system::Manager *,
    Animation_cache &, Mesh_handle &, const Particle_system::Scale_gradient &, float, float) {
  return nullptr;
}
