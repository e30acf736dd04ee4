#pragma once

#include "clientserver/Clip_Presenter.h"

#include <cstdint>

class Clip_Viewer;
class Game;
class Game_interface;

// The game window's side of a briefing clip: the viewer over the whole
// screen while the game's own view and windows are hidden.
class Game_Clip_Presenter : public Clip_Presenter {
 public:
  // Both borrowed; facade may be null (no 3D scene in the viewer).
  Game_Clip_Presenter(Game &game, Game_interface *facade) : game(game), facade(facade) {}
  ~Game_Clip_Presenter();
  Game_Clip_Presenter(const Game_Clip_Presenter &) = delete;
  Game_Clip_Presenter &operator=(const Game_Clip_Presenter &) = delete;

  bool Open(int32_t clipId) override;
  bool Update() override;
  void Close() override;
  bool Is_Open() const override { return viewer != nullptr; }
  uint32_t Clip_Time() override;

  Clip_Viewer *Viewer() const { return viewer; }

 private:
  void Show_Game(bool show);

  Game &game;
  Game_interface *facade;
  Clip_Viewer *viewer = nullptr;
};
