#pragma once

#include "core/Vec3.h"
#include "sound/Sound_Manager.h"
#include "sound/Voice_Record.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class Music_Notices;
class Music_Output;
class Music_Player;
class Sound_Device;
class Sound_Sample_Cache;
struct Sound_Output;

// The sound manager the program runs: it owns the device, the sample cache
// and the two music players, keeps the frame's requests and merges those of
// one blueprint and tag (near each other, for positional ones) into one
// record that counts them. Main thread only.
class Game_Sound_Manager : public Sound_Manager {
 public:
  // Key of interface requests.
  static constexpr uint32_t INTERFACE_KEY = static_cast<uint32_t>(-2);
  // Positional requests farther from the listener are refused.
  static constexpr float AUDIBLE_DISTANCE = 200.0f;
  // Positional requests of one blueprint and tag closer than this merge.
  static constexpr float MERGE_DISTANCE = 50.0f;
  // What counts as near the listener when a sound map chooses by distance.
  static constexpr float NEAR_DISTANCE = 300.0f;

  // What the manager asks of the game around it; every field may be left
  // unset (tests, tools without a game).
  struct Game_Hooks {
    // A game runs and is not paused; unset: always.
    bool (*game_running)() = nullptr;
    // The point lies on the map; unset: everywhere.
    bool (*on_map)(const Vec3<float> &point) = nullptr;
  };

  // Volumes in hundredths of a decibel; one outside -10000..0 is ignored.
  // The music is heard on the device the manager opens, and announced to the
  // server as the local player's.
  Game_Sound_Manager(int32_t fxVolume, int32_t musicVolume);
  // The same with the caller's outputs for the music player and the second
  // player, borrowed; null: that player is not heard.
  Game_Sound_Manager(int32_t fxVolume, int32_t musicVolume, Music_Output *musicOutput,
                     Music_Output *secondOutput = nullptr);
  ~Game_Sound_Manager() override;
  Game_Sound_Manager(const Game_Sound_Manager &) = delete;
  Game_Sound_Manager &operator=(const Game_Sound_Manager &) = delete;

  // Makes the cache and takes the device over. When the outputs could not
  // even be listed the manager stays enabled: the unopened device refuses
  // every effect while music plays on. Otherwise null or a device that did
  // not open leaves the whole manager disabled, music included, and the
  // game runs silent. True only with an opened device.
  bool Initialise(std::unique_ptr<Sound_Device> device, bool outputsListed = true);
  // The same on the best of the outputs found.
  bool Initialise(const Sound_Output &output);
  bool Shutdown();
  bool Is_Enabled() const { return enabled; }

  void Set_Hooks(const Game_Hooks &newHooks) { hooks = newHooks; }
  const Game_Hooks &Hooks() const { return hooks; }
  // Borrowed; unset: on.
  void Bind_3D_Switch(const int32_t *play3DSound) { threeDSwitch = play3DSound; }
  // Borrowed; the music player announces through it instead (null: not at
  // all).
  void Set_Music_Notices(Music_Notices *notices);

  // The game's requests.
  void Register_Source(int32_t soundTag, Sound_Source_Link &link, int32_t flag) override;
  void Play_Streamed_Sound(Sound_Handle &sound, Sound_Source_Link &link) override;
  void Stop_Source_Voice(Sound_Source_Link &link) override;
  void Detach_Link(Sound_Source_Link &link) override;
  void Register_Object_Source(int32_t soundTag, Sound_Source_Link &link, const Vec3<float> &position,
                              int32_t flag) override;
  void Register_Interface_Source(Sound_Source_Link &link) override;
  void Register_Player_Source(int32_t soundTag, uint32_t key, Sound_Handle &sound,
                              const Vec3<float> &position) override;
  void Register_Source_Record(int32_t soundTag, uint32_t key, Sound_Handle &sound) override;
  void Update_Listener(const float camera[12]) override;
  bool Is_Near_Listener(const Vec3<float> &position) const override;
  void Update() override;

  // The same with the answer whether the request was taken.
  bool Add_Source(int32_t soundTag, Sound_Source_Link &link, bool looped);
  bool Add_Object_Source(int32_t soundTag, Sound_Source_Link &link, const Vec3<float> &position, bool looped);
  bool Add_Interface_Source(Sound_Source_Link &link);
  bool Add_Player_Source(int32_t soundTag, uint32_t key, Sound_Handle &sound, const Vec3<float> &position);
  bool Add_Source_Record(int32_t soundTag, uint32_t key, Sound_Handle &sound);
  bool Stream(Sound_Handle &sound, Sound_Source_Link &link);
  bool Stop_Voice(Sound_Source_Link &link);

  // Music.
  void Play_Music_File(const std::string &fileName, int32_t flag) override;
  void Set_Music_Track(const std::string &fileName, int32_t flag) override;
  void Stop_Music() override;
  void Fade_Out_Music() override;
  bool Is_Music_Playing() override;
  void Update_Music() override;
  bool Play_Music(const std::string &fileName);
  bool Queue_Music_Track(const std::string &fileName);
  bool Stop_Music_Player();
  int32_t Get_Music_Volume() const override { return musicVolume; }
  bool Set_Music_Volume(int32_t volume) override;
  bool Play_On_Second_Player(const std::string &fileName) override;
  bool Stop_Second_Player() override;
  int32_t Second_Volume() const override { return secondVolume; }
  const Music_Player &Music() const { return *musicPlayer; }

  // Effects.
  Sound_Handle *Get_Sound_Handle(const std::string &fileName) override;
  void Release_Sound_Handle(Sound_Handle &sound) override;
  void Set_Effects_Volume(int32_t volume) override;
  int32_t Effects_Volume() const { return effectsVolume; }
  int32_t Scaled_Effects_Volume() const { return scaledEffectsVolume; }

  // The frame's requests, for inspection: records filed under the key and
  // tag, and the number of records in all.
  const std::list<std::unique_ptr<Voice_Record>> *Requests(uint32_t key, int32_t tag) const;
  size_t Request_Count() const;
  Sound_Device *Device() const { return device.get(); }
  Sound_Sample_Cache *Cache() const { return cache.get(); }

 private:
  using Record_List = std::list<std::unique_ptr<Voice_Record>>;
  using Tag_Lists = std::map<int32_t, Record_List>;

  bool Effects_Allowed() const;
  bool Three_D_On() const;
  bool On_Map(const Vec3<float> &point) const;
  Record_List &List_Of(uint32_t key, int32_t tag) { return registry[key][tag]; }
  void Flush();
  bool Play_Record(std::unique_ptr<Voice_Record> &record);
  bool Play_Flat(std::unique_ptr<Voice_Record> &record);
  bool Play_Positional(std::unique_ptr<Voice_Record> &record);
  void Clear_Registry();

  bool enabled = true;
  int32_t scaledEffectsVolume = 0;
  int32_t effectsVolume = 0;
  int32_t secondVolume = 0;
  int32_t musicVolume = 0;
  // The program's own outputs, when the caller gave none.
  std::unique_ptr<Music_Output> ownMusicOutput;
  std::unique_ptr<Music_Output> ownSecondOutput;
  std::unique_ptr<Music_Notices> localNotices;
  std::unique_ptr<Music_Player> musicPlayer;
  std::unique_ptr<Music_Player> secondPlayer;
  std::unique_ptr<Sound_Sample_Cache> cache;
  std::unique_ptr<Sound_Device> device;
  std::string pendingTrack;
  bool trackPending = false;
  std::map<uint32_t, Tag_Lists> registry;
  Vec3<float> listener{0.0f, 0.0f, 0.0f};
  Game_Hooks hooks;
  const int32_t *threeDSwitch = nullptr;
};
