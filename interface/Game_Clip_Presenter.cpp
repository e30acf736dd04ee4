#include "interface/Game_Clip_Presenter.h"

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "interface/Clip_Viewer.h"
#include "interface/Game.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Viewport.h"

#include <cstdio>

// A game that ends while a clip plays takes the viewer with it: the clip
// it shows goes with the game set.
Game_Clip_Presenter::~Game_Clip_Presenter() {
  if (viewer != nullptr) {
    Clip_Viewer *const ending = viewer;
    viewer = nullptr;
    ending->Destroy();
  }
}

bool Game_Clip_Presenter::Open(const int32_t clipId) {
  const Clip_3D_Blueprint *const clip = Clip_3D_Blueprint::Registry.Find_By_Id(clipId);
  if (viewer != nullptr || clip == nullptr) {
    return false;
  }
  viewer = new Clip_Viewer(*clip, facade);
  Show_Game(false);
  viewer->SetName("Clip Viewer");
  viewer->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  viewer->SetMovable(false);
  viewer->SetTitleBar(false);
  viewer->ShowCloseButton(false);
  CPwApplication &application = CPwApplication::Instance();
  application.AddChild(viewer);
  application.SetFocus(viewer);
  viewer->Show(true);
  std::printf("clip \"%s\" opened\n", clip->Get_Name().c_str());
  std::fflush(stdout);
  return true;
}

bool Game_Clip_Presenter::Update() { return viewer != nullptr && viewer->Update(); }

void Game_Clip_Presenter::Close() {
  if (viewer == nullptr) {
    return;
  }
  Clip_Viewer *const ending = viewer;
  viewer = nullptr;
  std::printf("clip \"%s\" closed\n", ending->Clip().Get_Name().c_str());
  std::fflush(stdout);
  ending->Destroy();
  Show_Game(true);
  CPwApplication::Instance().SetFocus(&game);
}

uint32_t Game_Clip_Presenter::Clip_Time() { return viewer != nullptr ? viewer->Get_Clip_Time() : 0; }

// The game's world, panels and the scripts' text windows would otherwise
// show through and over the clip, whose scene is drawn before the widgets.
void Game_Clip_Presenter::Show_Game(const bool show) {
  if (Game_view *const view = game.View()) {
    view->Get_Viewport().Set_Enabled(show);
  }
  game.Show(show);
  if (Client *const client = Client::Instance()) {
    if (show) {
      client->Show_Popup_Windows();
    } else {
      client->Hide_Popup_Windows();
    }
  }
}
