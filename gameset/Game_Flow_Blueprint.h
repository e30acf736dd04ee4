#pragma once

#include "gameset/Action_Blueprint.h"

class Text_File_Parser;

// The actions that steer the game's clock and saving rather than found
// objects: they take no arguments and act on the running server, doing
// nothing without one. Each tells every client only of a change it made.

// AUTO_SAVE: the automatic save beside the game's file.
class Auto_Save_Blueprint : public Action_Blueprint {
 public:
  explicit Auto_Save_Blueprint(Text_File_Parser &) {}
  void Execute(Server_Side_Object *context) override;
};

// PAUSE_GAME: pauses a running clock and tells the clients (144).
class Pause_Game_Blueprint : public Action_Blueprint {
 public:
  explicit Pause_Game_Blueprint(Text_File_Parser &) {}
  void Execute(Server_Side_Object *context) override;
};

// RESUME_GAME: resumes a paused clock and tells the clients (145).
class Resume_Game_Blueprint : public Action_Blueprint {
 public:
  explicit Resume_Game_Blueprint(Text_File_Parser &) {}
  void Execute(Server_Side_Object *context) override;
};

// LOCK_TIME: tells the clients (155) and locks the clock once more.
class Lock_Time_Blueprint : public Action_Blueprint {
 public:
  explicit Lock_Time_Blueprint(Text_File_Parser &) {}
  void Execute(Server_Side_Object *context) override;
};

// UNLOCK_TIME: lifts every lock of a locked clock at once, so that one
// unlock ends any number of locks, and tells the clients (226).
class Unlock_Time_Blueprint : public Action_Blueprint {
 public:
  explicit Unlock_Time_Blueprint(Text_File_Parser &) {}
  void Execute(Server_Side_Object *context) override;
};
