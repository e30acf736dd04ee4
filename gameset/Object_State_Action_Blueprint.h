#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

// ENABLE finder: each found object counts one disable less, and its
// replica hears of it even when the object stays disabled, since the
// replica keeps no count of its own.
class Enable_Blueprint : public Each_Found_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_ENABLE = 11;
  explicit Enable_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// DISABLE finder.
class Disable_Blueprint : public Each_Found_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_DISABLE = 132;
  explicit Disable_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// REMOVE finder: the object goes at the next safe point without the
// message of a termination; "On Termination" is raised once per object
// however often it is removed.
class Remove_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Remove_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// TERMINATE finder.
class Terminate_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Terminate_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// REMOVE_MULTIPLAYER_PLAYER finder: found players leave the game; other
// objects are passed over.
class Remove_Multiplayer_Player_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Remove_Multiplayer_Player_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// REGISTER_VICTOR finder: the first found object becomes the current
// level's nominated victor, which may end the game at once.
class Register_Victor_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Register_Victor_Blueprint(Text_File_Parser &parser) { Read_Own_Finder(parser); }
  void Execute(Server_Side_Object *context) override;
};
