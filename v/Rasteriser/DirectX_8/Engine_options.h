#pragma once

#include "v/Rasteriser/DirectX_8/Var_boolean.h"
#include "v/Rasteriser/DirectX_8/Var_int32.h"
#include "v/Rasteriser/DirectX_8/Var_real.h"
#include "v/Rasteriser/DirectX_8/Var_string.h"

#include <vector>

namespace platform {
class Registry;
}

// The engine's tunable options, read anywhere in the engine. Each reads its
// registry value when made; the read-write ones are stored back by
// Write_Back, which Destroy_Instance runs at exit.
class Engine_options {
 public:
  // The single instance, made on first use from the user's registry.
  static Engine_options &Instance();
  // Stores the read-write options into the user's registry, saves it and
  // frees the instance. The application calls it once at exit.
  static void Destroy_Instance();

  // Options over a registry of the caller's (tests make their own).
  explicit Engine_options(platform::Registry &registry);
  Engine_options(const Engine_options &) = delete;
  Engine_options &operator=(const Engine_options &) = delete;

  // Every option in creation order.
  const std::vector<Var_base *> &Options() const { return options; }
  // Stores each read-write option's current value, in creation order.
  void Write_Back() const;

 private:
  platform::Registry &registry;
  std::vector<Var_base *> options;

 public:
  Var_boolean dump_fonts;
  Var_boolean show_missing_glyphs;
  Var_boolean verbose;
  Var_boolean enable_logging;
  Var_boolean enum_refrast;
  Var_string prefered_device;
  Var_string prefered_driver;
  Var_boolean enum_non_display_devices;
  Var_boolean enum_detached_display_devices;
  Var_boolean enum_attached_display_devices;
  Var_real fov;
  Var_real near_clip;
  Var_real far_clip;
  Var_boolean clear_screen;
  Var_boolean pulse_background;
  Var_real cls_blue;
  Var_real cls_green;
  Var_real cls_red;
  Var_boolean performance_stats;
  Var_boolean fullscreen;
  Var_int32 min_frame_time_in_milliseconds;
  Var_boolean thirty_two_bit_in_fullscreen;
  Var_boolean use_w_buffering;
  Var_int32 min_square_texture_size;
  Var_int32 max_square_texture_size;
  Var_boolean convert_32_bit_textures_to_16_bit;
  Var_boolean enable_texture_compression;
  Var_boolean enable_bump_maps;
  Var_boolean enable_gloss_maps;
  Var_boolean enable_bright_maps;
  Var_boolean save_enumerations_to_file;
  Var_int32 default_screen_height;
  Var_int32 default_screen_width;
  Var_boolean wireframe_landscape;
  Var_boolean wireframe;
  Var_boolean show_gloss_maps;
  Var_boolean enable_dot3_bumpmapping;
  Var_boolean hide_system_cursor;
  Var_boolean show_bounding_spheres;
  Var_boolean show_bounding_boxes;
  Var_boolean show_attachment_points;
  Var_int32 fog_blue;
  Var_int32 fog_green;
  Var_int32 fog_red;
  Var_string screen_shot_filename;
  Var_boolean enable_lod;
  Var_boolean vsync;
  Var_int32 vbm_num_buffers;
  Var_int32 vbm_max_polygons;
  Var_boolean enable_self_optimising_vbm;
  Var_int32 tiles_per_bucket;
  Var_string particle_system_directory;
  Var_string particle_system_texture_directory;
  Var_string renderable_attachment_point_path;
  Var_int32 particle_system_detail_level;
  Var_real landscape_height_scale_fector;
  Var_boolean no_alpha;
  Var_boolean interpolate_vertex_normals;
  Var_boolean accept_all_dx8_devices;
  Var_boolean enum_software;
  Var_int32 min_mode_width;
  Var_int32 min_mode_height;
  Var_boolean enable_mipmaps;
  Var_boolean enable_anisotropic_mipmaps;
  Var_int32 number_of_samples_per_pixel;
  Var_boolean enable_sky_plane;
  Var_boolean enable_sky_cube;
  Var_boolean enable_landscape_rendering;
  Var_int32 shadow_pixel_density_per_tile;
  Var_boolean enable_tile_augmentation;
  Var_boolean enable_static_shadows;
  Var_boolean enable_dynamic_shadows;
  Var_string shadow_blob_filename;
  Var_boolean enable_hardware_clipping;
  Var_boolean enable_guard_bands;
  Var_boolean enable_fog_of_war;
  Var_int32 water_detail_level;
  Var_boolean enable_lakes;
  Var_boolean enable_high_quality_animations_v2;
  Var_int32 fog_of_war_shadow_intensity;
  Var_boolean enable_mouse_free_look;
  Var_real mouse_free_look_sensitivity;
  Var_boolean enable_push_scroll;
  Var_boolean minimap_camera_snapping;
  Var_boolean single_click_selects_all_military_units;
  Var_boolean invert_mouse_wheel;
  Var_real max_camera_speed_in_meters_per_second;
  Var_boolean reference_vectors;
  Var_real gravity;
  Var_real gamma;
};
