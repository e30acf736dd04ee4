#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

class Network_Packet;

// The actions that play, stop or fade sounds and music. Sound and music are
// heard only on the clients: each action sends one message per receiving
// object to its replica, which plays through its own blueprint's maps when
// the player has sound or music switched on. Tags are matched exactly.

// Base of the three actions that name a sound tag. The tag travels ranged
// over the declared sound tags.
class Sound_Tag_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  // The tag's number; Sound_Map::UNDECLARED_TAG for a name not declared.
  int32_t Get_Sound_Tag() const { return soundTag; }

 protected:
  // The quoted tag; false, the action invalid, when it is not declared.
  bool Read_Sound_Tag(Text_File_Parser &parser);
  // The type byte and the tag.
  void Write_Head(Network_Packet &packet, uint8_t type) const;

 private:
  int32_t soundTag = 0;
};

// PLAY_SOUND "tag" source listeners: the first object the source finder
// finds plays the sound once for each listener.
class Play_Sound_Blueprint : public Sound_Tag_Action_Blueprint {
 public:
  explicit Play_Sound_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *listenerFinder = nullptr;
};

// PLAY_LOOPED_SOUND "tag" source listeners: as PLAY_SOUND, looped.
class Play_Looped_Sound_Blueprint : public Sound_Tag_Action_Blueprint {
 public:
  explicit Play_Looped_Sound_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *listenerFinder = nullptr;
};

// PLAY_SOUND_AT_POSITION "tag" listeners: each player found hears the
// context's blueprint's sound at the context's place.
class Play_Sound_At_Position_Blueprint : public Sound_Tag_Action_Blueprint {
 public:
  explicit Play_Sound_At_Position_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;
};

// Base of the actions that send one bare message to every object found.
class Sound_Notice_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  void Execute(Server_Side_Object *context) override;

 protected:
  Sound_Notice_Action_Blueprint(Text_File_Parser &parser, uint8_t type);

 private:
  uint8_t type;
};

// STOP_SOUND finder: each replica stops the sounds it plays.
class Stop_Sound_Blueprint : public Sound_Notice_Action_Blueprint {
 public:
  explicit Stop_Sound_Blueprint(Text_File_Parser &parser);
};

// STOP_MUSIC finder.
class Stop_Music_Blueprint : public Sound_Notice_Action_Blueprint {
 public:
  explicit Stop_Music_Blueprint(Text_File_Parser &parser);
};

// FADE_STOP_MUSIC finder: the music fades out.
class Fade_Stop_Music_Blueprint : public Sound_Notice_Action_Blueprint {
 public:
  explicit Fade_Stop_Music_Blueprint(Text_File_Parser &parser);
};

// Base of the two actions that name a music tag; only objects made from a
// blueprint receive them, as only those have a music map.
class Music_Tag_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  // The tag's number; -1 for a name not declared.
  int32_t Get_Music_Tag() const { return musicTag; }
  void Execute(Server_Side_Object *context) override;

 protected:
  Music_Tag_Action_Blueprint(Text_File_Parser &parser, bool force);

 private:
  int32_t musicTag = -1;
  bool force;
};

// PLAY_MUSIC "tag" finder: the replica plays its blueprint's track now.
class Play_Music_Blueprint : public Music_Tag_Action_Blueprint {
 public:
  explicit Play_Music_Blueprint(Text_File_Parser &parser);
};

// FORCE_PLAY_MUSIC "tag" finder: the track becomes the current one.
class Force_Play_Music_Blueprint : public Music_Tag_Action_Blueprint {
 public:
  explicit Force_Play_Music_Blueprint(Text_File_Parser &parser);
};
