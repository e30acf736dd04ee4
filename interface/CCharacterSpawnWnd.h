#pragma once

#include "PelmWindows/CPwWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bitmap;
class CCommandProgressButton;
class CGameInterface;
class Client_Side_Object;
struct Sprite;

// The spawn and research panel of a selected building: one progress button
// per spawn command in the left column and per research or upgrade command
// in the right one, under a picture of its own. Each shows how many such
// orders the building has queued and the progress of the one under way.
// The window's own area never takes the mouse; its buttons do.
class CCharacterSpawnWnd : public CPwWindow {
 public:
  // Without force a refresh waits this long after the last one.
  static constexpr uint32_t REFRESH_INTERVAL_MS = 500;

  // The panel whose shown object the window serves (borrowed; it owns the
  // window).
  explicit CCharacterSpawnWnd(CGameInterface &panel);

  // Places a button for each command the shown building offers now.
  void RebuildButtons();
  // Follows the building's state: images, counts and progress. True when
  // the number of buttons that should show differs from the number placed.
  bool Refresh(bool force);
  // Whether the point (fractions of the screen) lies on an opaque pixel of
  // the panel picture.
  bool HitTest(float x, float y) const;

  int32_t GetButtonsSetUp() const { return buttonsSetUp; }
  // How many the list holds before Setup; the panel resets it when it
  // starts a new walk over the selection.
  void ResetButtonsSetUp() { buttonsSetUp = 0; }
  const std::vector<CCommandProgressButton *> &GetButtons() const { return buttons; }

  bool Accepts(int32_t kind) const override { return kind == KIND_DRAW; }
  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;
  void Draw(Draw_context &context) override;
  void OnDestroy() override;

 protected:
  ~CCharacterSpawnWnd() override;

 private:
  Client_Side_Object *Shown_Building() const;
  void Refresh_Button(CCommandProgressButton &button, Client_Side_Object &building, int32_t &displayed);

  CGameInterface &panel;
  int32_t buttonsSetUp = 0;
  std::vector<CCommandProgressButton *> buttons;
  Sprite *picture = nullptr;
  std::unique_ptr<Bitmap> hitTestBitmap;
  uint32_t lastRefresh = 0;
  bool refreshed = false;
};
