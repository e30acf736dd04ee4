/*
 * Reads a track whole into memory, then decodes and queues it a piece at a time. Play_File ends
 * the previous track, loads the new one, opens decoder and output and queues the first stretch.
 * From then on Poll has to run regularly, since it tops up the queue, notices the end and steps a
 * fade. Stop, a finished fade and the end of the track all meet in Release_Graph.
 */
#include "sound/Music_Player.h"

#include "core/Game_File_Bytes.h"
#include "sound/Music_Notices.h"
#include "sound/Music_Output.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t MUSIC_SILENT = -10000;
constexpr int32_t MUSIC_FULL = 0;

bool Valid_Music_Volume(const int32_t volume) { return volume >= MUSIC_SILENT && volume <= MUSIC_FULL; }

}  // namespace

Music_Player::Music_Player(Music_Output *const output, Music_Notices *const notices)
    : output(output), notices(notices) {}

// May still close the output and send a notice, so a borrowed output or notices object that is set
// must be alive here.
Music_Player::~Music_Player() { Release_Graph(); }

void Music_Player::Reset(const int32_t newVolume) {
  playing = false;
  fading = false;
  volume = newVolume;
  fadeLevel = newVolume;
}

bool Music_Player::Set_Volume(const int32_t newVolume) {
  if (!Valid_Music_Volume(newVolume)) {
    return false;
  }
  volume = newVolume;
  fadeLevel = newVolume;
  if (!playing || output == nullptr) {
    return false;
  }
  output->Set_Volume(newVolume);
  return true;
}

bool Music_Player::Play_File(const std::string &fileName, const int32_t newVolume) {
  Release_Graph();
  trackName = fileName;
  noticeOwner = true;
  volume = newVolume;
  fadeLevel = newVolume;
  if (!Load_File(fileName)) {
    return false;
  }
  fadeLevel = volume;
  playing = false;
  fading = false;
  if (!Start_Track(fileName)) {
    return false;
  }
  Send_Notice(Music_Notices::MUSIC_STARTED);
  return true;
}

bool Music_Player::Load_File(const std::string &fileName) {
  fileData.clear();
  if (fileName.empty()) {
    return false;
  }
  if (!Read_Game_File_Bytes(fileName, fileData)) {
    Report(fileName, "is missing or cannot be read");
    return false;
  }
  if (fileData.empty()) {
    Report(fileName, "is empty");
    return false;
  }
  return true;
}

// A track that does not decode is never handed to the output, so it cannot
// be heard as noise.
bool Music_Player::Start_Track(const std::string &fileName) {
  if (!decoder.Open(fileData, takesWaveFiles)) {
    Report(fileName, (takesWaveFiles ? "is neither MPEG audio nor a PCM WAV file (" : "is no MPEG audio (") +
                         decoder.Error() + ")");
    return false;
  }
  if (!Valid_Music_Volume(volume) || output == nullptr || !output->Open(decoder.Sample_Rate(), decoder.Channels())) {
    return false;
  }
  output->Set_Volume(volume);
  // Sized in whole frames, 22050 samples for two channels, so that a full piece never splits a
  // frame between channels.
  piece.resize(size_t{PIECE_FRAMES} * decoder.Channels());
  decoded = false;
  playing = true;
  // The result can be ignored: a track that yields no samples is ended by the next Poll.
  Feed();
  return true;
}

bool Music_Player::Feed() {
  // At 44100 Hz a full piece lasts 250 ms, so an empty queue takes four pieces before it reaches
  // AHEAD_MS.
  while (!decoded && output->Queued_Milliseconds() < AHEAD_MS) {
    const int64_t samples = decoder.Read(piece);
    if (samples < 0) {
      std::fprintf(stderr, "sound: a music track stops early: %s\n", decoder.Error().c_str());
    }
    if (samples <= 0) {
      decoded = true;
    } else if (!output->Queue(std::span<const int16_t>(piece.data(), static_cast<size_t>(samples)))) {
      break;
    }
  }
  // The end of decoding is not the end of the track: what is queued must still be heard, so this
  // stays true until the queue is empty.
  return !decoded || output->Queued_Milliseconds() > 0;
}

bool Music_Player::Stop() {
  if (!playing) {
    return false;
  }
  Release_Graph();
  return true;
}

bool Music_Player::Poll() {
  if (!playing) {
    return false;
  }
  if (!Feed()) {
    Release_Graph();
    return false;
  }
  if (fading) {
    Fade_Step();
  }
  return false;
}

void Music_Player::Fade_Step() {
  // The level is applied first and lowered afterwards. A fade from 0 sets 0, -170 and so on down
  // to -9860; the next level, -10030, is below the range, and the poll that finds it ends the
  // track.
  if (fadeLevel < MUSIC_SILENT + 1) {
    Release_Graph();
    return;
  }
  if (Valid_Music_Volume(fadeLevel)) {
    volume = fadeLevel;
    output->Set_Volume(fadeLevel);
  }
  fadeLevel -= FADE_STEP;
}

void Music_Player::Release_Graph() {
  // Tests playing before it is cleared below, so an output this player did not start is left
  // alone.
  if (output != nullptr && playing) {
    output->Close();
  }
  // Closed before fileData is cleared, because the decoder can hold a view into those bytes.
  decoder.Close();
  fileData.clear();
  playing = false;
  if (noticeOwner) {
    Send_Notice(Music_Notices::MUSIC_STOPPED);
    noticeOwner = false;
  }
}

// The front end asks for a track again at every frame while none plays:
// each file is told once.
void Music_Player::Report(const std::string &fileName, const std::string &why) {
  if (reported.insert(fileName).second) {
    std::fprintf(stderr, "sound: the music file \"%s\" %s and is not played\n", fileName.c_str(), why.c_str());
  }
}

void Music_Player::Send_Notice(const uint8_t notice) {
  if (notices != nullptr && !noNotices) {
    notices->Send(notice);
  }
}
