#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>
#include <string>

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
