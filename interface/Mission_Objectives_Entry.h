#pragma once

#include "core/Safe_Referencer.h"

#include <cstdint>
#include <list>
#include <string>

class CPwBitmap;
class CPwTextBlock;
class Client_Side_Object;

// One line of the mission objectives window: its text (a string-table
// entry, which is also its identity in messages and saves), whether it
// shows, and the places and objects its markers point at on the map. A
// tracked object is held by a safe reference, so that its death takes its
// marker away.
class Mission_Objectives_Entry : public Safe_Referencer {
 public:
  enum State : int32_t { HIDDEN = 0, SHOWN = 1, INACTIVE = 2 };
  static constexpr const char *PLAIN_BULLET = "Interface\\Ingame\\Bullet Point.tga";
  static constexpr const char *INACTIVE_BULLET = "Interface\\Ingame\\Inactive Bullet Point.tga";

  struct Indicated_Position {
    float x = 0.0f;
    float z = 0.0f;
    CPwBitmap *marker = nullptr;
  };
  struct Tracked_Object {
    Client_Side_Object *object = nullptr;
    CPwBitmap *marker = nullptr;
  };

  Mission_Objectives_Entry(int32_t state, int32_t key, const wchar_t *text, std::string sprite);
  Mission_Objectives_Entry(const Mission_Objectives_Entry &) = delete;
  Mission_Objectives_Entry &operator=(const Mission_Objectives_Entry &) = delete;
  virtual ~Mission_Objectives_Entry();

  // Whether an object can be followed on the map: it stands somewhere
  // (the spatial interface) and has not died. Null: no.
  static bool Can_Track(Client_Side_Object *object);
  // Takes a safe reference to the object.
  void Track(Client_Side_Object &object);
  // The objects followed that have died since lose their markers as if
  // they were gone: a body lies on for a while, and its mark would stand
  // on the map for what is no longer there.
  void Release_Fallen();
  // Destroys every marker, empties the positions and lets the objects go.
  void Stop_Indicating();
  // The text block, bullet and every marker go (the window rebuilds them).
  void Destroy_Widgets();

  // A tracked object is dying: its marker goes; with no marker left, the
  // bullet shows the plain (or, inactive, the inactive) bullet.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  static int32_t Tracking_Reason();

  int32_t state;
  const int32_t key;
  const wchar_t *const text;
  // Empty: the plain bullet, and the fallback marker.
  const std::string sprite;
  CPwTextBlock *textBlock = nullptr;
  CPwBitmap *bullet = nullptr;
  std::list<Indicated_Position> positions;
  std::list<Tracked_Object> trackedObjects;
};
