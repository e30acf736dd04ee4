/*
 * Collects the sound requests of a frame in a registry sorted by key and tag, then hands them to
 * the sound device when Update runs. The Add methods refuse or merge requests and file the rest;
 * Flush empties the registry through Play_Record, which finds the sample and picks flat or
 * positional playback. Streams skip the registry and go straight to the device. Music runs beside
 * this on two players, polled by Update_Music, which also starts a queued track once the old one
 * has ended. Initialise must succeed before effects can be heard, and the enabled flag gates
 * nearly every request.
 */
#include "interface/Game_Sound_Manager.h"

#include "clientserver/Client.h"
#include "clientserver/Manifestor_Services.h"
#include "interface/Local_Player_Music_Notices.h"
#include "sound/Audio_Stream_Music_Output.h"
#include "sound/Music_Player.h"
#include "sound/Open_Sound_Device.h"
#include "sound/Sound_Device.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Sample_Cache.h"
#include "sound/Sound_Source_Link.h"
#include "sound/Sound_Switches.h"
#include "sound/Voice_Record.h"
#include "terrain/Landscape.h"

#include <cmath>
#include <cstdio>

namespace {

// Levels are attenuations: 0 leaves a sound as it is, and -10000 is the floor that Scaled clamps
// to.
constexpr int32_t SOUND_SILENT = -10000;
constexpr int32_t SOUND_FULL = 0;
constexpr const char *INTERFACE_NAME = "Interface";

bool Valid_Sound_Volume(const int32_t volume) { return volume >= SOUND_SILENT && volume <= SOUND_FULL; }

// Flat sounds and streams are heard a quarter louder than 3D ones, which the
// distance softens.
int32_t Scaled(const int32_t volume) {
  // The factor stretches the attenuation: -2000 becomes -2500, 0 stays 0, and -9000 would give
  // -11250 and is held at -10000.
  const double scaled = static_cast<double>(volume) * 1.25;
  return scaled < SOUND_SILENT ? SOUND_SILENT : static_cast<int32_t>(scaled);
}

// Default game_running hook. With no client at all the game counts as not running, so effects are
// refused.
bool Client_Runs() {
  const Client *const client = Client::Instance();
  return client != nullptr && client->Is_Running();
}

// Default on_map hook. Height is ignored, and without a current landscape no point is on the map.
bool On_Landscape(const Vec3<float> &point) {
  const Landscape *const landscape = Landscape::Current();
  return landscape != nullptr && landscape->Contains(point.x, point.z);
}

// Height counts here, so a listener high above a source can be out of range although it is right
// over it.
float Distance(const Vec3<float> &a, const Vec3<float> &b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The registry key of a link: its blueprint's place in the game set, so
// that every object of one blueprint shares it and the walk order does not
// depend on where blueprints happen to lie in memory.
uint32_t Key_Of(const Sound_Source_Link &link) {
  return static_cast<uint32_t>(Manifestor_Services::Index_Of(link.owner));
}

// An empty name is a normal answer when no services are installed or the index leads to no
// blueprint; the record is made all the same.
std::string Name_Of_Key(const uint32_t key) {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  if (services == nullptr) {
    return std::string();
  }
  // The cast undoes the one in Key_Of, turning the key back into a blueprint index.
  const Manifestor_Blueprint *const blueprint = services->Manifestor_At(static_cast<int32_t>(key));
  return blueprint != nullptr ? services->Blueprint_Name(*blueprint) : std::string();
}

}  // namespace

// The delegated constructor builds both players with no output, so they exist by the time the
// outputs are attached here. The outputs are declared before the players in the class and
// therefore outlive them on destruction.
Game_Sound_Manager::Game_Sound_Manager(const int32_t fxVolume, const int32_t musicVolume)
    : Game_Sound_Manager(fxVolume, musicVolume, nullptr, nullptr) {
  ownMusicOutput = std::make_unique<Audio_Stream_Music_Output>();
  ownSecondOutput = std::make_unique<Audio_Stream_Music_Output>();
  musicPlayer->Set_Output(ownMusicOutput.get());
  secondPlayer->Set_Output(ownSecondOutput.get());
}

// The music player borrows localNotices, which works because that member is declared, and so
// initialised, before the players. Keep that order in the class.
Game_Sound_Manager::Game_Sound_Manager(const int32_t fxVolume, const int32_t musicVolume,
                                       Music_Output *const musicOutput, Music_Output *const secondOutput)
    : localNotices(std::make_unique<Local_Player_Music_Notices>()),
      musicPlayer(std::make_unique<Music_Player>(musicOutput, localNotices.get())),
      secondPlayer(std::make_unique<Music_Player>(secondOutput, nullptr)) {
  hooks.game_running = Client_Runs;
  hooks.on_map = On_Landscape;
  // A volume out of range leaves the fields at their default of 0, which is full volume.
  if (Valid_Sound_Volume(fxVolume)) {
    effectsVolume = fxVolume;
    scaledEffectsVolume = Scaled(fxVolume);
  }
  if (Valid_Sound_Volume(musicVolume)) {
    this->musicVolume = musicVolume;
    musicPlayer->Set_Volume(musicVolume);
  }
  // The second player follows the effects volume, not the music volume.
  if (Valid_Sound_Volume(fxVolume)) {
    secondVolume = fxVolume;
    secondPlayer->Set_Volume(fxVolume);
  }
  secondPlayer->Set_No_Notices(true);
  secondPlayer->Set_Takes_Wave_Files(true);
}

// Member destruction alone would drop the device before the players, since it is declared after
// them. Shutdown releases the players' graphs first.
Game_Sound_Manager::~Game_Sound_Manager() {
  Clear_Registry();
  Shutdown();
}

// The cache is made before any of the failure returns, so sound handles can still be given out
// when the outputs could not be listed.
bool Game_Sound_Manager::Initialise(std::unique_ptr<Sound_Device> newDevice, const bool outputsListed) {
  cache = std::make_unique<Sound_Sample_Cache>();
  cache->Create_Pool();
  device = std::move(newDevice);
  // This path leaves the enabled flag as it was, which is true on a fresh manager; that is what
  // keeps music going.
  if (!outputsListed) {
    std::fprintf(stderr, "sound: the sound outputs cannot be listed; effects are silent, music plays\n");
    return false;
  }
  if (device == nullptr || !device->Is_Initialised()) {
    std::fprintf(stderr, "sound: no sound device opens; the game runs silent\n");
    // Clearing the flag is what silences the music too, since Play_Music, Queue_Music_Track and
    // Update_Music all test it.
    enabled = false;
    return false;
  }
  secondPlayer->Reset(musicVolume);
  secondPlayer->Set_No_Notices(true);
  if (Valid_Sound_Volume(musicVolume)) {
    musicPlayer->Set_Volume(musicVolume);
  }
  enabled = true;
  return true;
}

// The listed flag comes back from the opening call and lets the other Initialise tell outputs that
// cannot be listed from a device that would not open.
bool Game_Sound_Manager::Initialise(const Sound_Output &output) {
  bool listed = false;
  std::unique_ptr<Sound_Device> opened = Open_Sound_Device(output, scaledEffectsVolume, effectsVolume, listed);
  return Initialise(std::move(opened), listed);
}

bool Game_Sound_Manager::Shutdown() {
  Clear_Registry();
  // The players' streams and the device's voices play on the device, and
  // the voices hold handles of the cache: players, device, cache.
  musicPlayer->Release_Graph();
  secondPlayer->Release_Graph();
  device.reset();
  cache.reset();
  // From here on requests and Update do nothing until an Initialise with an opened device sets the
  // flag again.
  enabled = false;
  return true;
}

void Game_Sound_Manager::Set_Music_Notices(Music_Notices *const notices) { musicPlayer->Set_Notices(notices); }

// An unset hook counts as a running game. Streams make their own test and do not come through
// here.
bool Game_Sound_Manager::Effects_Allowed() const {
  return Sound_Switches::Sound_On() && enabled && (hooks.game_running == nullptr || hooks.game_running());
}

// The switch is read at each call, so a change takes effect at once, even for requests already
// waiting for Flush.
bool Game_Sound_Manager::Three_D_On() const { return threeDSwitch == nullptr || *threeDSwitch != 0; }

bool Game_Sound_Manager::On_Map(const Vec3<float> &point) const {
  return hooks.on_map == nullptr || hooks.on_map(point);
}

void Game_Sound_Manager::Register_Source(const int32_t soundTag, Sound_Source_Link &link, const int32_t flag) {
  Add_Source(soundTag, link, flag != 0);
}

// Requests of one key and tag share a record: three objects of one blueprint asking for the same
// tag in a frame leave one record, counted up twice and linked to all three. The looped flag of
// the first request stands for them all.
bool Game_Sound_Manager::Add_Source(const int32_t soundTag, Sound_Source_Link &link, const bool looped) {
  if (!Effects_Allowed()) {
    return false;
  }
  const uint32_t key = Key_Of(link);
  Record_List &list = List_Of(key, soundTag);
  if (!list.empty()) {
    Voice_Record &first = *list.front();
    ++first.count;
    first.Add_Link(link);
    return true;
  }
  auto record = std::make_unique<Voice_Record>(soundTag, key, Name_Of_Key(key), looped);
  record->Add_Link(link);
  list.push_back(std::move(record));
  return true;
}

void Game_Sound_Manager::Register_Object_Source(const int32_t soundTag, Sound_Source_Link &link,
                                                const Vec3<float> &position, const int32_t flag) {
  Add_Object_Source(soundTag, link, position, flag != 0);
}

// Unlike the flat version this can keep several records under one key and tag, one for each place
// far enough from the others.
bool Game_Sound_Manager::Add_Object_Source(const int32_t soundTag, Sound_Source_Link &link,
                                           const Vec3<float> &position, const bool looped) {
  if (!Three_D_On()) {
    return Add_Source(soundTag, link, looped);
  }
  // The listener is where Update_Listener last put it, or the origin before that. A source at
  // exactly 200 is still taken.
  if (!Effects_Allowed() || !On_Map(position) || Distance(listener, position) > AUDIBLE_DISTANCE) {
    return false;
  }
  const uint32_t key = Key_Of(link);
  Record_List &list = List_Of(key, soundTag);
  for (const std::unique_ptr<Voice_Record> &record : list) {
    // A flat record of the same blueprint and tag takes positional requests
    // too: it is heard everywhere anyway.
    if (record->position == nullptr) {
      ++record->count;
      record->Add_Link(link);
      return true;
    }
    if (!On_Map(*record->position)) {
      return false;
    }
    // The comparison is strict. With a record at x = 0, a request at x = 30 joins it, while one at
    // x = 50 gets a record of its own.
    if (Distance(*record->position, position) < MERGE_DISTANCE) {
      ++record->count;
      record->Add_Link(link);
      return true;
    }
  }
  auto record = std::make_unique<Voice_Record>(soundTag, key, Name_Of_Key(key), looped);
  record->Follow_Position(position, link);
  record->Add_Link(link);
  list.push_back(std::move(record));
  return true;
}

void Game_Sound_Manager::Register_Interface_Source(Sound_Source_Link &link) { Add_Interface_Source(link); }

// Interface requests are never merged; each one adds a record. The sound is already chosen in the
// link, so Play_Record has nothing to resolve.
bool Game_Sound_Manager::Add_Interface_Source(Sound_Source_Link &link) {
  if (!Effects_Allowed() || link.selected == nullptr) {
    return false;
  }
  auto record = std::make_unique<Voice_Record>(Voice_Record::INTERFACE_TAG, INTERFACE_KEY, INTERFACE_NAME, false);
  record->handle = link.selected;
  record->Add_Link(link);
  List_Of(INTERFACE_KEY, Voice_Record::INTERFACE_TAG).push_back(std::move(record));
  return true;
}

void Game_Sound_Manager::Register_Player_Source(const int32_t soundTag, const uint32_t key, Sound_Handle &sound,
                                                const Vec3<float> &position) {
  Add_Player_Source(soundTag, key, sound, position);
}

// The caller brings the sound itself, so there is no link and no merging. The audible distance is
// not tested here either, only the map.
bool Game_Sound_Manager::Add_Player_Source(const int32_t soundTag, const uint32_t key, Sound_Handle &sound,
                                           const Vec3<float> &position) {
  if (!Three_D_On()) {
    return Add_Source_Record(soundTag, key, sound);
  }
  if (!Effects_Allowed() || !On_Map(position)) {
    return false;
  }
  auto record = std::make_unique<Voice_Record>(soundTag, key, Name_Of_Key(key), false);
  record->handle = &sound;
  record->Copy_Position(position);
  List_Of(key, soundTag).push_back(std::move(record));
  return true;
}

void Game_Sound_Manager::Register_Source_Record(const int32_t soundTag, const uint32_t key, Sound_Handle &sound) {
  Add_Source_Record(soundTag, key, sound);
}

bool Game_Sound_Manager::Add_Source_Record(const int32_t soundTag, const uint32_t key, Sound_Handle &sound) {
  if (!Effects_Allowed()) {
    return false;
  }
  auto record = std::make_unique<Voice_Record>(soundTag, key, Name_Of_Key(key), false);
  // Only the address is kept, so the sound must stay alive until Flush has played the record.
  record->handle = &sound;
  List_Of(key, soundTag).push_back(std::move(record));
  return true;
}

void Game_Sound_Manager::Play_Streamed_Sound(Sound_Handle &sound, Sound_Source_Link &link) { Stream(sound, link); }

// Starts at once instead of waiting for Flush. True means that the request was accepted, not that
// the stream is heard: it is also the answer when there is no device.
bool Game_Sound_Manager::Stream(Sound_Handle &sound, Sound_Source_Link &link) {
  if (!enabled || (hooks.game_running != nullptr && !hooks.game_running())) {
    return false;
  }
  auto record = std::make_unique<Voice_Record>(Voice_Record::STREAM_TAG, 0, INTERFACE_NAME, false);
  record->handle = &sound;
  record->Add_Link(link);
  if (device != nullptr) {
    // A stream the device does not start is destroyed here, and the link
    // loses its voice again.
    device->Play_Stream(record);
  }
  return true;
}

void Game_Sound_Manager::Stop_Source_Voice(Sound_Source_Link &link) { Stop_Voice(link); }

// With effects switched off this answers true without touching the device.
bool Game_Sound_Manager::Stop_Voice(Sound_Source_Link &link) {
  if (!Sound_Switches::Sound_On()) {
    return true;
  }
  if (!enabled || device == nullptr) {
    return false;
  }
  device->Stop_Source_Voice(link);
  return true;
}

// Breaks the tie between voice and link without asking the device to stop anything. A link without
// a voice needs nothing.
void Game_Sound_Manager::Detach_Link(Sound_Source_Link &link) {
  if (link.voice != nullptr) {
    link.voice->Remove_Link(link);
  }
}

void Game_Sound_Manager::Update_Listener(const float camera[12]) {
  if (!enabled) {
    return;
  }
  // The camera is read as three rows of four, and the last entry of each row gives the position.
  // It is stored even without a device because the distance tests rely on it.
  listener = Vec3<float>{camera[3], camera[7], camera[11]};
  if (device != nullptr) {
    device->Set_Listener(camera);
  }
}

bool Game_Sound_Manager::Is_Near_Listener(const Vec3<float> &position) const {
  return Distance(listener, position) <= NEAR_DISTANCE;
}

// The new levels are kept even without a device, and Initialise opens the next one with them. For
// -2000 the flat level is -2500 and the 3D level -2000.
void Game_Sound_Manager::Set_Effects_Volume(const int32_t volume) {
  if (!Valid_Sound_Volume(volume)) {
    return;
  }
  effectsVolume = volume;
  scaledEffectsVolume = Scaled(volume);
  if (device != nullptr) {
    device->Set_Volume_2D(scaledEffectsVolume);
    device->Set_Volume_3D(effectsVolume);
  }
}

void Game_Sound_Manager::Update() {
  if (!enabled) {
    return;
  }
  // With effects off nothing new gets into the registry, but requests that were already waiting
  // stay there until the switch is on again.
  if (Sound_Switches::Sound_On()) {
    Flush();
    if (device != nullptr) {
      device->Update();
    }
  }
  if (Sound_Switches::Music_On()) {
    Update_Music();
  }
}

void Game_Sound_Manager::Flush() {
  // Keys ascend as unsigned values, so interface requests come last.
  for (auto &[key, tags] : registry) {
    for (auto &[tag, list] : tags) {
      while (!list.empty()) {
        // A record the device does not take is destroyed here, and its links
        // lose their voice.
        std::unique_ptr<Voice_Record> record = std::move(list.front());
        list.pop_front();
        Play_Record(record);
      }
    }
  }
  // The loops empty the lists but leave their map entries behind; clearing them makes Requests
  // answer null again.
  registry.clear();
}

bool Game_Sound_Manager::Play_Record(std::unique_ptr<Voice_Record> &record) {
  Sound_Handle *const sound = record->handle != nullptr ? record->handle : record->Resolve_Handle();
  if (sound == nullptr) {
    return false;
  }
  // Stored back because Play_Flat and Play_Positional take the sound from the record.
  record->handle = sound;
  return record->position != nullptr ? Play_Positional(record) : Play_Flat(record);
}

bool Game_Sound_Manager::Play_Flat(std::unique_ptr<Voice_Record> &record) {
  // The sample must be acquired from the cache before the device gets the record. On any failure
  // the record stays with Flush, which destroys it.
  if (!enabled || device == nullptr || cache == nullptr || !cache->Acquire(*record->handle)) {
    return false;
  }
  return device->Play_2D(record);
}

bool Game_Sound_Manager::Play_Positional(std::unique_ptr<Voice_Record> &record) {
  // Asked again because the switch may have gone off since the request was filed; the sound is
  // then played flat.
  if (!Three_D_On()) {
    return Play_Flat(record);
  }
  if (!enabled || device == nullptr || cache == nullptr || !cache->Acquire(*record->handle)) {
    return false;
  }
  return device->Play_3D(record, *record->position);
}

void Game_Sound_Manager::Clear_Registry() { registry.clear(); }

// Looks up with find rather than List_Of, which would create an empty list for a key or tag that
// has none.
const std::list<std::unique_ptr<Voice_Record>> *Game_Sound_Manager::Requests(const uint32_t key, const int32_t tag) const {
  const auto byKey = registry.find(key);
  if (byKey == registry.end()) {
    return nullptr;
  }
  const auto byTag = byKey->second.find(tag);
  return byTag == byKey->second.end() ? nullptr : &byTag->second;
}

// Counts records, so requests merged into one count once.
size_t Game_Sound_Manager::Request_Count() const {
  size_t total = 0;
  for (const auto &[key, tags] : registry) {
    for (const auto &[tag, list] : tags) {
      total += list.size();
    }
  }
  return total;
}

Sound_Handle *Game_Sound_Manager::Get_Sound_Handle(const std::string &fileName) {
  if (!enabled || cache == nullptr) {
    return nullptr;
  }
  return cache->Get_Handle(fileName);
}

// Handles live with the cache until shutdown; a caller giving one back
// gives up nothing.
void Game_Sound_Manager::Release_Sound_Handle(Sound_Handle &) {}

void Game_Sound_Manager::Play_Music_File(const std::string &fileName, int32_t) { Play_Music(fileName); }

// Starts the file at once. A track queued earlier stays pending and follows when the player stops.
bool Game_Sound_Manager::Play_Music(const std::string &fileName) {
  if (!enabled || !Valid_Sound_Volume(musicVolume)) {
    return false;
  }
  musicPlayer->Set_Volume(musicVolume);
  return musicPlayer->Play_File(fileName, musicVolume);
}

void Game_Sound_Manager::Set_Music_Track(const std::string &fileName, int32_t) { Queue_Music_Track(fileName); }

bool Game_Sound_Manager::Queue_Music_Track(const std::string &fileName) {
  if (!enabled) {
    return false;
  }
  if (!Valid_Sound_Volume(musicVolume)) {
    return true;
  }
  musicPlayer->Set_Volume(musicVolume);
  // The first queued track wins.
  if (trackPending) {
    return true;
  }
  pendingTrack = fileName;
  trackPending = true;
  // The fade brings the current music to its end; Update_Music starts the queued track once the
  // player is no longer playing.
  musicPlayer->Start_Fade();
  return true;
}

void Game_Sound_Manager::Stop_Music() { Stop_Music_Player(); }

bool Game_Sound_Manager::Stop_Music_Player() {
  if (!enabled) {
    return false;
  }
  musicPlayer->Stop();
  return true;
}

void Game_Sound_Manager::Fade_Out_Music() { musicPlayer->Start_Fade(); }

bool Game_Sound_Manager::Is_Music_Playing() { return musicPlayer->Is_Playing(); }

void Game_Sound_Manager::Update_Music() {
  if (!enabled) {
    return;
  }
  if (trackPending && !musicPlayer->Is_Playing()) {
    // Cleared before playing, so a file that does not start is not tried again on every update.
    trackPending = false;
    musicPlayer->Play_File(pendingTrack, musicVolume);
  }
  musicPlayer->Poll();
  secondPlayer->Poll();
}

bool Game_Sound_Manager::Set_Music_Volume(const int32_t volume) {
  if (!Valid_Sound_Volume(volume)) {
    return false;
  }
  musicVolume = volume;
  musicPlayer->Set_Volume(volume);
  return true;
}

bool Game_Sound_Manager::Play_On_Second_Player(const std::string &fileName) {
  if (!enabled || !Valid_Sound_Volume(secondVolume)) {
    return false;
  }
  secondPlayer->Set_Volume(secondVolume);
  return secondPlayer->Play_File(fileName, secondVolume);
}

bool Game_Sound_Manager::Stop_Second_Player() {
  if (!enabled) {
    return false;
  }
  secondPlayer->Stop();
  return true;
}
