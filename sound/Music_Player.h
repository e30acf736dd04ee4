#pragma once

#include "sound/Music_Track_Decoder.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Music_Notices;
class Music_Output;

// Plays one MPEG audio track (or, when it takes them, a PCM WAV file), read whole through the file manager and
// decoded from memory a piece at a time onto a music output. A per-frame
// poll feeds the output, notices the end of the track and lowers the volume
// of a fade-out by one step. Starts and stops are announced unless notices
// are off.
class Music_Player {
 public:
  // Each fade poll lowers the volume by this much (1.7 dB).
  static constexpr int32_t FADE_STEP = 170;
  // Samples per channel in one piece fed to the output (a quarter second
  // at 44,100 Hz), and how much is kept queued ahead of what is heard.
  static constexpr uint32_t PIECE_FRAMES = 11025;
  static constexpr uint32_t AHEAD_MS = 1000;

  // Both borrowed; either may be null (no output: nothing plays; no
  // notices: nothing is announced).
  Music_Player(Music_Output *output, Music_Notices *notices);
  ~Music_Player();
  Music_Player(const Music_Player &) = delete;
  Music_Player &operator=(const Music_Player &) = delete;

  // Forgets the track without announcing anything; volume and fade level
  // become the volume.
  void Reset(int32_t newVolume);
  void Set_No_Notices(bool off) { noNotices = off; }
  // The player of the clips' narrations takes PCM WAV files besides MPEG
  // audio; a music player takes MPEG audio only.
  void Set_Takes_Wave_Files(bool on) { takesWaveFiles = on; }
  // Borrowed; null announces nothing.
  void Set_Notices(Music_Notices *newNotices) { notices = newNotices; }
  // Borrowed; null: nothing is heard. Only while nothing plays.
  void Set_Output(Music_Output *newOutput) { output = newOutput; }
  // False outside -10000..0 (nothing changes) or when nothing plays.
  bool Set_Volume(int32_t newVolume);
  // False for an empty name, a missing file or one that does not decode.
  bool Play_File(const std::string &fileName, int32_t newVolume);
  // False when nothing plays.
  bool Stop();
  void Start_Fade() { fading = true; }
  // Once per frame; always false.
  bool Poll();
  bool Is_Playing() const { return playing; }
  bool Is_Fading() const { return fading; }
  int32_t Volume() const { return volume; }
  int32_t Fade_Level() const { return fadeLevel; }
  // The file last asked for.
  const std::string &Track_Name() const { return trackName; }
  // Ends playing and gives everything back; announces the stop of a track
  // it held.
  void Release_Graph();

 private:
  bool Load_File(const std::string &fileName);
  bool Start_Track(const std::string &fileName);
  // Keeps the output's queue full; false once the track has been heard.
  bool Feed();
  void Fade_Step();
  void Send_Notice(uint8_t notice);
  void Report(const std::string &fileName, const std::string &why);

  Music_Output *output;
  Music_Notices *notices;
  std::string trackName;
  std::vector<uint8_t> fileData;
  Music_Track_Decoder decoder;
  std::vector<int16_t> piece;
  bool decoded = false;
  bool noticeOwner = false;
  bool takesWaveFiles = false;
  bool playing = false;
  bool fading = false;
  int32_t volume = 0;
  int32_t fadeLevel = 0;
  bool noNotices = false;
  std::set<std::string> reported;
};
