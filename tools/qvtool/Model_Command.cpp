/*
 * Loads one model or animation through the same caches as the game and prints the mesh, then the
 * key times of its first animation, then the box, and if asked the points, at each requested time.
 * The path is converted from the terminal's encoding to the game's before loading, and game
 * strings are converted back for printing. Everything printed is read from the loaded resource,
 * which is released only afterwards. The caches live in a scope of their own, so that they are
 * gone before the game file manager is deleted.
 */
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Cache_name.h"
#include "v/Structures/Emulated_renderable.h"
#include "v/Structures/Mesh_cache.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The times decide which poses are printed. The points flag only adds to those poses, so without a
// time it prints nothing.
struct Model_Options {
  std::string path;
  std::vector<uint32_t> times;
  bool points = false;
};

// Reads "0,500" as two pieces. The loop also runs when from equals the size, so that the empty
// piece after a trailing comma is seen and refused; an empty text is refused in the same way.
// Pieces before a bad one have already been added.
bool Model_Parse_Times(const std::string &text, std::vector<uint32_t> &times) {
  size_t from = 0;
  while (from <= text.size()) {
    // Without a further comma the search gives npos, which is cut down to the end of the text.
    const size_t comma = std::min(text.find(',', from), text.size());
    uint32_t time = 0;
    const char *const first = text.data() + from;
    const char *const last = text.data() + comma;
    const auto [end, error] = std::from_chars(first, last, time);
    if (first == last || error != std::errc() || end != last) {
      return false;
    }
    times.push_back(time);
    from = comma + 1;
  }
  return true;
}

// The path is the one bare word, and a second one is refused. Repeated --t options add their times
// to the same list.
bool Model_Parse(const std::vector<std::string> &arguments, Model_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--points") {
      options.points = true;
    } else if (arguments[i] == "--t") {
      // The index moves on only once the bounds test has passed, as the right side is not
      // evaluated otherwise.
      if (i + 1 >= arguments.size() || !Model_Parse_Times(arguments[++i], options.times)) {
        return false;
      }
    } else if (options.path.empty()) {
      options.path = arguments[i];
    } else {
      return false;
    }
  }
  return !options.path.empty();
}

// Game text is ANSI; the terminal takes UTF-8.
std::string Model_Shown(const std::string &ansi) { return Wide_To_Utf8(Ansi_To_Wide(ansi)); }

void Print_Vec(const char *label, const Vec3<float> &v) { std::printf(" %s %g %g %g", label, v.x, v.y, v.z); }

void Print_Mesh(const Mesh &mesh) {
  std::printf("points %zu normals %zu texture sets %zu vertex lists %zu levels %zu\n", mesh.points.size(),
              mesh.normalCodes.size(), mesh.textureCoordinateSets.size(), mesh.vertexLists.size(), mesh.levels.size());
  for (size_t l = 0; l < mesh.levels.size(); ++l) {
    const Mesh_level &level = mesh.levels[l];
    // The faces of a level are spread over its groups, so the triangle count is their sum.
    size_t triangles = 0;
    for (const Mesh_face_group &group : level.groups) {
      triangles += group.faces.size();
    }
    std::printf("level %zu threshold %g points %u normals %u triangles %zu\n", l, level.threshold, level.pointCount,
                level.normalCount, triangles);
  }
  std::printf("box");
  Print_Vec("corner", mesh.box.corner);
  Print_Vec("size", mesh.box.size);
  std::printf("\nsphere");
  Print_Vec("centre", mesh.sphere.centre);
  std::printf(" radius %g\n", mesh.sphere.radius);
  for (size_t i = 0; i < mesh.attachmentPoints.size(); ++i) {
    const Attachment_point_factory::Manufacturer &point = *mesh.attachmentPoints[i];
    std::printf("attachment %zu tag \"%s\" id %u name \"%s\" active %u", i, Model_Shown(point.tag).c_str(), point.tagId,
                Model_Shown(point.name).c_str(), point.restKey.active);
    Print_Vec("rest", point.restKey.position);
    std::printf(" model \"%s\"\n", Model_Shown(point.modelPath).c_str());
  }
}

// Lists when the keys fall, not what they hold.
void Print_Keys(const char *label, const Key_track &keys) {
  std::printf("keys %s:", label);
  for (const uint32_t time : keys.times) {
    std::printf(" %u", time);
  }
  std::printf("\n");
}

void Print_Animation(const Animation &animation) {
  std::printf("animation mesh \"%s\" length %u values %u\n", Model_Shown(animation.meshName).c_str(), animation.length,
              animation.points.valueCount);
  const char *const axes[] = {"x", "y", "z"};
  // Each axis has its own key track, so the three lists may differ in length and times.
  for (uint32_t a = 0; a < 3; ++a) {
    Print_Keys(axes[a], animation.points.axes[a].keys);
  }
  Print_Keys("normals", animation.normals.keys);
  for (size_t i = 0; i < animation.attachments.tracks.size(); ++i) {
    const std::string label = "attachment " + std::to_string(i);
    Print_Keys(label.c_str(), animation.attachments.tracks[i].keys);
  }
}

// Prints the pose at each requested time. A resource without an animation shows the mesh's own box
// and points, the same at each time.
void Print_Times(Animation_resource &resource, const Model_Options &options) {
  const Animation *const animation = resource.bundle->First();
  const Mesh &mesh = *resource.bundle->mesh->mesh;
  // One buffer with room for each mesh point, filled anew for each time; its size is also the
  // count given to Decode.
  std::vector<Vec3<float>> points(mesh.points.size());
  for (const uint32_t time : options.times) {
    // Copied afresh for each time, so that the bounds of one time are not carried into the next.
    Box box = mesh.box;
    if (animation != nullptr) {
      animation->points.Bounds_At(box.corner, box.size, time, true);
      animation->points.Decode(points.data(), static_cast<uint32_t>(points.size()), time, true);
    } else {
      points = mesh.points;
    }
    std::printf("t %u box", time);
    Print_Vec("corner", box.corner);
    Print_Vec("size", box.size);
    std::printf("\n");
    if (options.points) {
      for (size_t i = 0; i < points.size(); ++i) {
        std::printf("point %zu %g %g %g\n", i, points[i].x, points[i].y, points[i].z);
      }
    }
  }
}

// Reads a ".Mesh3" or ".Anim3" at PATH (a game path) through the model
// caches and prints what it holds. Exit status 0 when it loads, 1 when it
// does not, 2 for a wrong command line.
int Run_Model(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Model_Options options;
  if (!Take_Data_Option(arguments, data) || !Model_Parse(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool model [--data DIR] PATH [--t T,...] [--points]\n");
    return 2;
  }
  if (!Mount_Data_Option(data, "model")) {
    return 1;
  }
  std::string path;
  // The game's paths are ANSI while the argument is UTF-8, so it goes through wide characters. The
  // line naming the model prints the argument as it was typed.
  Wide_To_Ansi(Utf8_To_Wide(options.path), path);
  int status = 0;
  {
    // Declared before the animation cache, which refers to it, and therefore destroyed after it.
    Mesh_cache meshes;
    Animation_cache cache(meshes, Engine_options::Instance().enable_high_quality_animations_v2.Get() != 0);
    cache.Register_Start_Up_Tags();
    // The normalised copy serves only to find the folder; Load receives the path as converted.
    std::string key = path;
    Normalise_Resource_Name(key);
    Animation_resource *resource = cache.Load(path, Folder_Of(key), 1);
    if (resource == nullptr) {
      std::fprintf(stderr, "qvtool model: %s", cache.Get_Error().c_str());
      status = 1;
    } else {
      std::printf("model \"%s\"\n", options.path.c_str());
      Print_Mesh(*resource->bundle->mesh->mesh);
      // A plain mesh has no first animation, and the key lists are then left out.
      if (const Animation *const animation = resource->bundle->First()) {
        Print_Animation(*animation);
      }
      Print_Times(*resource, options);
      // Given back after the last print, since the mesh and animation printed belong to the
      // resource, and before the caches are destroyed.
      cache.Release(resource);
    }
  }
  // Reached after a failed load as well as a good one.
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration modelRegistration("model", "model [--data DIR] PATH [--t T,...] [--points]",
                                                    Run_Model);

}  // namespace
