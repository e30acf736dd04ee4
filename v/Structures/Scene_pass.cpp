#include "v/Structures/Scene_pass.h"

#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Scene_root.h"
#include "v/Structures/Viewport.h"

void Scene_pass::Run(Scene_root &root, const uint32_t time, Viewport &viewport, const uint32_t tag,
                     Particle_system::Manager *const particles) {
  Rasteriser_driver &driver = viewport.Driver();
  Camera &camera = viewport.Get_Camera();
  root.atmosphere.Set_Fog_Range(camera.Near(), camera.Far());

  Render_context context;
  context.time = time;
  context.viewport = &viewport;
  context.driver = &driver;
  context.camera = &camera;
  context.lighting = &root.lighting;
  context.sky = root.sky;
  context.viewer = root.viewer;
  context.atmosphere = &root.atmosphere;
  context.halfViewportWidth = static_cast<float>(driver.Viewport_Width()) * 0.5f;
  context.halfViewportHeight = static_cast<float>(driver.Viewport_Height()) * 0.5f;
  context.viewportLeft = static_cast<float>(driver.Viewport_Left());
  context.viewportTop = static_cast<float>(driver.Viewport_Top());
  const Display_system *const display = viewport.Facade().Display();
  context.levelOfDetailFactor = display != nullptr ? display->Lod_Factor() : 0.0f;
  context.passTag = tag;
  context.particleManager = particles;
  context.seconds = root.Seconds_Since_Last_Pass(time);

  if (root.sky != nullptr && display != nullptr && display->Options().enable_sky_cube.Get() != 0) {
    // The sky lies at the far end of the depth range, so it may come after
    // the ground: the pixels the ground covers are then shaded once.
    context.skyPending = 1;
    if (root.ground == nullptr) {
      Draw_Pending_Sky(context);
    }
  }
  root.render(context);
  // A ground that drew nothing (not built yet, or its drawing off) leaves
  // the sky to be drawn here, still behind whatever was drawn.
  Draw_Pending_Sky(context);
  driver.flush();
  if (particles != nullptr) {
    particles->Render(context);
    driver.flush();
  }
}

void Scene_pass::Draw_Pending_Sky(Render_context &context) {
  if (context.skyPending == 0) {
    return;
  }
  context.skyPending = 0;
  Draw_Sky_Box(context);
}

// The sky box sits round the eye, far larger than the near plane, so the
// camera never sees its edges move, and well inside the far plane, so no
// face is clipped away; its depth is put at the far end when it is drawn.
void Scene_pass::Draw_Sky_Box(Render_context &context) {
  constexpr float SKY_BOX_SCALE = 100.0f;
  Camera &camera = *context.camera;
  Matrix3x4_template<float> around = Matrix3x4_template<float>::Identity;
  const Vec3<float> eye = camera.Get_Position();
  for (int axis = 0; axis < 3; ++axis) {
    around.m[axis][axis] = SKY_BOX_SCALE;
  }
  around.m[0][3] = eye.x;
  around.m[1][3] = eye.y;
  around.m[2][3] = eye.z;
  if (camera.Push(around)) {
    context.driver->draw_sky_box(context);
    camera.Pop();
  }
}
