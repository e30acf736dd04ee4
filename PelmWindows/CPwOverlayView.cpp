/*
 * Wraps an engine view over an empty scene: the constructor registers the caller's callback with
 * it and enables its viewport, and Raise is passed on to the view.
 */
#include "PelmWindows/CPwOverlayView.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Viewport.h"

// The view is built from the scene, rect and camera, so they are declared, and therefore
// constructed, before it.
CPwOverlayView::CPwOverlayView(Game_interface &facade, const Draw_context::Callback callback, void *const argument,
                               const bool overlay)
    : scene(std::make_unique<Scene_manager>(Engine_options::Instance(), 0)),
      rect(std::make_unique<Screen_rect>(Screen_rect::Full_Screen())),
      camera(std::make_unique<Camera>(Engine_options::Instance())),
      view(std::make_unique<Game_view>(facade, *scene, *rect, *camera, overlay)) {
  view->Add_Render_Callback(callback, argument);
  view->Get_Viewport().Set_Enabled(true);
}

// The view leaves the facade before the scene and camera it points at go.
CPwOverlayView::~CPwOverlayView() { view.reset(); }

void CPwOverlayView::Raise() { view->Raise(); }
