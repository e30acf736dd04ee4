#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>
#include <string>

class Footprint_Blueprint;
class Network_Packet;
class Physical_Object_Blueprint;

// The actions that tell the replicas of found physical objects how to look:
// one message made once and sent to each of them; other objects are passed
// over.
class Appearance_Message_Blueprint : public Finder_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_ADOPT_APPEARANCE = 151;
  static constexpr uint8_t MESSAGE_SHADOW = 165;
  void Execute(Server_Side_Object *context) override;

 protected:
  virtual void Write_Message(Network_Packet &packet) const = 0;
};

// ADOPT_APPEARANCE_FOR kind "name" "subtype" "variant" finder.
class Adopt_Appearance_For_Blueprint : public Appearance_Message_Blueprint {
 public:
  // Invalid for anything but a physical object blueprint, an undeclared
  // variant or no finder.
  explicit Adopt_Appearance_For_Blueprint(Text_File_Parser &parser);

 protected:
  void Write_Message(Network_Packet &packet) const override;

 private:
  Physical_Object_Blueprint *blueprint = nullptr;
  std::string subtypeName;
  int32_t variant = -1;
};

// ADOPT_DEFAULT_APPEARANCE_FOR finder.
class Adopt_Default_Appearance_For_Blueprint : public Appearance_Message_Blueprint {
 public:
  explicit Adopt_Default_Appearance_For_Blueprint(Text_File_Parser &parser) { Read_Own_Finder(parser); }

 protected:
  void Write_Message(Network_Packet &packet) const override;
};

// ENABLE_SHADOW finder and DISABLE_SHADOW finder.
class Shadow_Blueprint : public Appearance_Message_Blueprint {
 protected:
  Shadow_Blueprint(Text_File_Parser &parser, bool on) : on(on) { Read_Own_Finder(parser); }
  void Write_Message(Network_Packet &packet) const override;

 private:
  bool on;
};

class Enable_Shadow_Blueprint : public Shadow_Blueprint {
 public:
  explicit Enable_Shadow_Blueprint(Text_File_Parser &parser) : Shadow_Blueprint(parser, true) {}
};

class Disable_Shadow_Blueprint : public Shadow_Blueprint {
 public:
  explicit Disable_Shadow_Blueprint(Text_File_Parser &parser) : Shadow_Blueprint(parser, false) {}
};

// SWITCH_APPEARANCE "variant" finder.
class Switch_Appearance_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Switch_Appearance_Blueprint(Text_File_Parser &parser);

 protected:
  void Act(Server_Side_Object &object) const override;

 private:
  int32_t variant = -1;
};

// SWITCH_FOOTPRINT "footprint": only the object whose script runs.
class Switch_Footprint_Blueprint : public Action_Blueprint {
 public:
  explicit Switch_Footprint_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  const Footprint_Blueprint *footprint = nullptr;
};

// SET_RENDERABLE, SET_SELECTABLE and SET_TARGETABLE flag finder. What
// cannot be seen cannot be picked either, so SET_RENDERABLE sets the
// selectable flag alike.
class Display_Flag_Blueprint : public Each_Found_Action_Blueprint {
 public:
  bool Get_Flag() const { return flag; }

 protected:
  explicit Display_Flag_Blueprint(Text_File_Parser &parser);

  bool flag = false;
};

class Set_Renderable_Blueprint : public Display_Flag_Blueprint {
 public:
  explicit Set_Renderable_Blueprint(Text_File_Parser &parser) : Display_Flag_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

class Set_Selectable_Blueprint : public Display_Flag_Blueprint {
 public:
  explicit Set_Selectable_Blueprint(Text_File_Parser &parser) : Display_Flag_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

class Set_Targetable_Blueprint : public Display_Flag_Blueprint {
 public:
  explicit Set_Targetable_Blueprint(Text_File_Parser &parser) : Display_Flag_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// PLAY_ANIMATION_IF_IDLE "animation tag" finder.
class Play_Animation_If_Idle_Blueprint : public Each_Found_Action_Blueprint {
 public:
  // Tags travel as one byte, 255 meaning none: a tag beyond 254 makes the
  // action invalid like an undeclared one.
  static constexpr int32_t MAX_TAG = 254;
  explicit Play_Animation_If_Idle_Blueprint(Text_File_Parser &parser);

 protected:
  void Act(Server_Side_Object &object) const override;

 private:
  uint8_t tag = 255;
};
