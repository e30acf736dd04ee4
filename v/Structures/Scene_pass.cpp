#include "v/Structures/Scene_pass.h"

#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Scene_root.h"
#include "v/Structures/Viewport.h"

void Scene_pass::Run(Scene_root &root, const uint32_t time, Viewport &viewport, const uint32_t tag) {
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
  context.atmosphere = &root.atmosphere;
  context.halfViewportWidth = static_cast<float>(driver.Viewport_Width()) * 0.5f;
  context.halfViewportHeight = static_cast<float>(driver.Viewport_Height()) * 0.5f;
  context.viewportLeft = static_cast<float>(driver.Viewport_Left());
  context.viewportTop = static_cast<float>(driver.Viewport_Top());
  const Display_system *const display = viewport.Facade().Display();
  context.levelOfDetailFactor = display != nullptr ? display->Lod_Factor() : 0.0f;
  context.passTag = tag;
  context.seconds = root.Seconds_Since_Last_Pass(time);

  root.render(context);
  driver.flush();
}
