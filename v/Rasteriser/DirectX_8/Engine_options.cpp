/*
 * Builds the engine's option set from the registry and hands the values back at exit. Instance
 * makes the single set on first use, after Loaded_Shared_Registry has reported any damage to the
 * settings; the constructor then gives each option its key, storage class, default and, for some,
 * bounds. Each option also receives the shared options list, which Write_Back later walks.
 * Destroy_Instance closes the cycle: write back, save, free. One default is not fixed but depends
 * on the machine's memory.
 */
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include "core/Diagnostic_Trace.h"
#include "platform/Registry.h"

#include <sys/sysinfo.h>

#include <cstdint>
#include <memory>

namespace {

// 1,048,576 bytes. The 64-bit type carries over into the two limits below.
constexpr uint64_t MEGABYTE = 1024u * 1024u;
// 196 * 1,048,576 = 205,520,896 bytes of RAM. Swap cannot make up for a shortfall here, because
// this limit is tested on its own.
constexpr uint64_t MINIMUM_PHYSICAL = 196u * MEGABYTE;
// 450 * 1,048,576 = 471,859,200 bytes of RAM and swap together.
constexpr uint64_t MINIMUM_PHYSICAL_AND_SWAP = 450u * MEGABYTE;

// Supplies the default of enable_high_quality_animations_v2. Both limits must be met: 256 MB of
// RAM with 128 MB of swap passes the first but gives 384 MB in all and fails the second; with 256
// MB of swap the sum is 512 MB and the answer is true.
bool Memory_Allows_High_Quality_Animations() {
  struct sysinfo info = {};
  // sysinfo returns 0 on success. When the memory size is unknown the answer is false, so the
  // option defaults to off.
  if (sysinfo(&info) != 0) {
    return false;
  }
  // The kernel reports sizes in multiples of mem_unit bytes. A zero would turn both sizes into 0
  // and fail the limits, so it counts as one byte.
  const uint64_t unit = info.mem_unit == 0 ? 1u : info.mem_unit;
  // Multiplied in 64 bits: in 32 bits, 1,048,576 units of 4,096 bytes would wrap from 4 GB to 0.
  const uint64_t physical = static_cast<uint64_t>(info.totalram) * unit;
  const uint64_t swap = static_cast<uint64_t>(info.totalswap) * unit;
  return physical >= MINIMUM_PHYSICAL && physical + swap >= MINIMUM_PHYSICAL_AND_SWAP;
}

// The holder is a function-local static, so it is made on the first call and not at some unordered
// point during static initialisation. It is returned by reference because Instance fills the
// pointer and Destroy_Instance empties it.
std::unique_ptr<Engine_options> &Instance_Holder() {
  static std::unique_ptr<Engine_options> instance;
  return instance;
}

platform::Registry &Loaded_Shared_Registry() {
  platform::Registry &registry = platform::Registry::Shared();
  const platform::Registry_Load_Result result = registry.Last_Load_Result();
  // Only these two results are traced. Whatever the result, the registry is returned and the
  // options are built from it.
  if (result == platform::Registry_Load_Result::Corrupt || result == platform::Registry_Load_Result::Unreadable) {
    Diagnostic_Trace("Settings damaged, defaults used for what could not be read: %s", registry.Load_Error().c_str());
  }
  return registry;
}

}  // namespace

// A call after Destroy_Instance finds the holder empty and makes a new set, which needs another
// Destroy_Instance to be written back. References taken before the reset no longer point to a live
// object.
Engine_options &Engine_options::Instance() {
  std::unique_ptr<Engine_options> &instance = Instance_Holder();
  if (!instance) {
    instance = std::make_unique<Engine_options>(Loaded_Shared_Registry());
  }
  return *instance;
}

// Does nothing when no instance was made, so an exit before the first use neither creates options
// nor saves the registry. A second call returns the same way.
void Engine_options::Destroy_Instance() {
  std::unique_ptr<Engine_options> &instance = Instance_Holder();
  if (!instance) {
    return;
  }
  // Must come before Save, as it moves the current values from the options into the registry. With
  // the two swapped, a gamma changed during the run from 1.0 to 1.2 would miss the save.
  instance->Write_Back();
  // A failed save is only traced, and the instance is freed all the same. The trace reads the path
  // through the instance, so it has to stay ahead of the reset.
  if (!instance->registry.Save()) {
    Diagnostic_Trace("Settings not saved to \"%s\"", instance->registry.File_Path().c_str());
  }
  instance.reset();
}

// Calls every option whatever its storage class; the loop leaves it to the option whether anything
// is stored. Saving the registry is a separate step, done by Destroy_Instance.
void Engine_options::Write_Back() const {
  for (const Var_base *option : options) {
    option->Write_Back();
  }
}

// Members are initialised in the header's declaration order, not in the order written here, so
// registry and options must stay declared above the options that receive them. After storage class
// and key come the default and, where present, the lower and upper bound: default_screen_width has
// 640 as its default, within 640 to 4096. Key and member name agree except for
// 32_bit_in_fullscreen, as a C++ name cannot start with a digit.
// Memory_Allows_High_Quality_Animations runs on each construction, even if the registry already
// holds a value for that option.
Engine_options::Engine_options(platform::Registry &registry_)
    : registry(registry_),
      dump_fonts(options, registry, Storage_class::Memory, "dump_fonts", 0),
      show_missing_glyphs(options, registry, Storage_class::Read_Only, "show_missing_glyphs", 0),
      verbose(options, registry, Storage_class::Memory, "verbose", 0),
      enable_logging(options, registry, Storage_class::Memory, "enable_logging", 0),
      enum_refrast(options, registry, Storage_class::Memory, "enum_refrast", 0),
      prefered_device(options, registry, Storage_class::Read_Write, "prefered_device", "Accelerator Name"),
      prefered_driver(options, registry, Storage_class::Read_Write, "prefered_driver", "HAL"),
      enum_non_display_devices(options, registry, Storage_class::Memory, "enum_non_display_devices", 0),
      enum_detached_display_devices(options, registry, Storage_class::Memory, "enum_detached_display_devices", 0),
      enum_attached_display_devices(options, registry, Storage_class::Memory, "enum_attached_display_devices", 1),
      fov(options, registry, Storage_class::Memory, "fov", 0.9f, 0.017453292f, 3.1241393f),
      near_clip(options, registry, Storage_class::Memory, "near_clip", 1.0f),
      far_clip(options, registry, Storage_class::Memory, "far_clip", 350.0f),
      clear_screen(options, registry, Storage_class::Memory, "clear_screen", 0),
      pulse_background(options, registry, Storage_class::Memory, "pulse_background", 0),
      cls_blue(options, registry, Storage_class::Memory, "cls_blue", 0.6f, 0.0f, 1.0f),
      cls_green(options, registry, Storage_class::Memory, "cls_green", 0.0f, 0.0f, 1.0f),
      cls_red(options, registry, Storage_class::Memory, "cls_red", 0.0f, 0.0f, 1.0f),
      performance_stats(options, registry, Storage_class::Memory, "performance_stats", 0),
      fullscreen(options, registry, Storage_class::Read_Only, "fullscreen", 1),
      min_frame_time_in_milliseconds(options, registry, Storage_class::Memory, "min_frame_time_in_milliseconds", 0, 0, 1000),
      thirty_two_bit_in_fullscreen(options, registry, Storage_class::Read_Write, "32_bit_in_fullscreen", 0),
      use_w_buffering(options, registry, Storage_class::Read_Write, "use_w_buffering", 0),
      min_square_texture_size(options, registry, Storage_class::Memory, "min_square_texture_size", 0, 0, 12),
      max_square_texture_size(options, registry, Storage_class::Read_Write, "max_square_texture_size", 12, 6, 12),
      convert_32_bit_textures_to_16_bit(options, registry, Storage_class::Read_Write, "convert_32_bit_textures_to_16_bit", 1),
      enable_texture_compression(options, registry, Storage_class::Read_Write, "enable_texture_compression", 1),
      enable_bump_maps(options, registry, Storage_class::Read_Write, "enable_bump_maps", 1),
      enable_gloss_maps(options, registry, Storage_class::Memory, "enable_gloss_maps", 0),
      enable_bright_maps(options, registry, Storage_class::Memory, "enable_bright_maps", 1),
      save_enumerations_to_file(options, registry, Storage_class::Read_Write, "save_enumerations_to_file", 0),
      default_screen_height(options, registry, Storage_class::Read_Write, "default_screen_height", 480, 480, 4096),
      default_screen_width(options, registry, Storage_class::Read_Write, "default_screen_width", 640, 640, 4096),
      wireframe_landscape(options, registry, Storage_class::Memory, "wireframe_landscape", 0),
      wireframe(options, registry, Storage_class::Memory, "wireframe", 0),
      show_gloss_maps(options, registry, Storage_class::Memory, "show_gloss_maps", 0),
      enable_dot3_bumpmapping(options, registry, Storage_class::Memory, "enable_dot3_bumpmapping", 1),
      hide_system_cursor(options, registry, Storage_class::Memory, "hide_system_cursor", 1),
      show_bounding_spheres(options, registry, Storage_class::Memory, "show_bounding_spheres", 0),
      show_bounding_boxes(options, registry, Storage_class::Memory, "show_bounding_boxes", 0),
      show_attachment_points(options, registry, Storage_class::Memory, "show_attachment_points", 0),
      fog_blue(options, registry, Storage_class::Memory, "fog_blue", 230, 0, 255),
      fog_green(options, registry, Storage_class::Memory, "fog_green", 197, 0, 255),
      fog_red(options, registry, Storage_class::Memory, "fog_red", 159, 0, 255),
      screen_shot_filename(options, registry, Storage_class::Memory, "screen_shot_filename", "ScreenGrabs\\Frame"),
      enable_lod(options, registry, Storage_class::Memory, "enable_lod", 1),
      vsync(options, registry, Storage_class::Read_Write, "vsync", 0),
      vbm_num_buffers(options, registry, Storage_class::Memory, "vbm_num_buffers", 4, 1, 20),
      vbm_max_polygons(options, registry, Storage_class::Memory, "vbm_max_polygons", 2048, 1, 16384),
      enable_self_optimising_vbm(options, registry, Storage_class::Memory, "enable_self_optimising_vbm", 1),
      tiles_per_bucket(options, registry, Storage_class::Memory, "tiles_per_bucket", 300, 2, 1000),
      particle_system_directory(options, registry, Storage_class::Memory, "particle_system_directory", "Particle_Systems"),
      particle_system_texture_directory(options, registry, Storage_class::Memory, "particle_system_texture_directory", "Particle_Systems\\Textures"),
      renderable_attachment_point_path(options, registry, Storage_class::Memory, "renderable_attachment_point_path", "."),
      particle_system_detail_level(options, registry, Storage_class::Read_Write, "particle_system_detail_level", 10, 0, 100),
      landscape_height_scale_fector(options, registry, Storage_class::Memory, "landscape_height_scale_fector", 0.2f),
      no_alpha(options, registry, Storage_class::Memory, "no_alpha", 0),
      interpolate_vertex_normals(options, registry, Storage_class::Memory, "interpolate_vertex_normals", 1),
      accept_all_dx8_devices(options, registry, Storage_class::Memory, "accept_all_dx8_devices", 0),
      enum_software(options, registry, Storage_class::Memory, "enum_software", 0),
      min_mode_width(options, registry, Storage_class::Memory, "min_mode_width", 640, 640, 4096),
      min_mode_height(options, registry, Storage_class::Memory, "min_mode_height", 480, 480, 4096),
      enable_mipmaps(options, registry, Storage_class::Memory, "enable_mipmaps", 1),
      enable_anisotropic_mipmaps(options, registry, Storage_class::Memory, "enable_anisotropic_mipmaps", 0),
      number_of_samples_per_pixel(options, registry, Storage_class::Memory, "number_of_samples_per_pixel", 0, 0, 16),
      enable_sky_plane(options, registry, Storage_class::Memory, "enable_sky_plane", 0),
      enable_sky_cube(options, registry, Storage_class::Memory, "enable_sky_cube", 1),
      enable_landscape_rendering(options, registry, Storage_class::Memory, "enable_landscape_rendering", 1),
      shadow_pixel_density_per_tile(options, registry, Storage_class::Memory, "shadow_pixel_density_per_tile", 4),
      enable_tile_augmentation(options, registry, Storage_class::Read_Write, "enable_tile_augmentation", 1),
      enable_static_shadows(options, registry, Storage_class::Read_Write, "enable_static_shadows", 1),
      enable_dynamic_shadows(options, registry, Storage_class::Read_Write, "enable_dynamic_shadows", 1),
      shadow_blob_filename(options, registry, Storage_class::Memory, "shadow_blob_filename", "Quellvane Game Set\\Textures\\Shadow.pcx"),
      enable_hardware_clipping(options, registry, Storage_class::Memory, "enable_hardware_clipping", 1),
      enable_guard_bands(options, registry, Storage_class::Memory, "enable_guard_bands", 1),
      enable_fog_of_war(options, registry, Storage_class::Memory, "enable_fog_of_war", 1),
      water_detail_level(options, registry, Storage_class::Read_Write, "water_detail_level", 1, 0, 1),
      enable_lakes(options, registry, Storage_class::Memory, "enable_lakes", 1),
      enable_high_quality_animations_v2(options, registry, Storage_class::Read_Write, "enable_high_quality_animations_v2", Memory_Allows_High_Quality_Animations() ? 1 : 0),
      fog_of_war_shadow_intensity(options, registry, Storage_class::Memory, "fog_of_war_shadow_intensity", 100, 0, 255),
      enable_mouse_free_look(options, registry, Storage_class::Read_Write, "enable_mouse_free_look", 0),
      mouse_free_look_sensitivity(options, registry, Storage_class::Read_Write, "mouse_free_look_sensitivity", 0.8f, 0.1f, 3.0f),
      enable_push_scroll(options, registry, Storage_class::Read_Write, "enable_push_scroll", 1),
      minimap_camera_snapping(options, registry, Storage_class::Read_Write, "minimap_camera_snapping", 0),
      single_click_selects_all_military_units(options, registry, Storage_class::Read_Write, "single_click_selects_all_military_units", 1),
      invert_mouse_wheel(options, registry, Storage_class::Read_Write, "invert_mouse_wheel", 0),
      max_camera_speed_in_meters_per_second(options, registry, Storage_class::Memory, "max_camera_speed_in_meters_per_second", 50.0f, 0.00001f, 100000.0f),
      reference_vectors(options, registry, Storage_class::Memory, "reference_vectors", 0),
      gravity(options, registry, Storage_class::Memory, "gravity", -9.81f),
      gamma(options, registry, Storage_class::Read_Write, "gamma", 1.0f) {}
