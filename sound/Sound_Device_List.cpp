/*
 * Lists the outputs, opening each one briefly to rate it, and picks the one with the highest
 * score. In loopback mode the sound cards are not searched at all.
 */
#include "sound/Sound_Device_List.h"

#include "platform/Audio_Device.h"

namespace {

// A software mixer has no hardware buffers: it reports only its rates. The
// device then makes its minimum of channels.
std::unique_ptr<Sound_Device_Caps> Probe(platform::Audio_Device &device) {
  auto caps = std::make_unique<Sound_Device_Caps>();
  caps->minSecondarySampleRate = 1000;
  caps->maxSecondarySampleRate = 192000;
  caps->primaryBuffers = 1;
  device.Close();
  return caps;
}

std::unique_ptr<Sound_Device_Entry> Probe_Card(const std::string &name) {
  auto entry = std::make_unique<Sound_Device_Entry>();
  entry->name = name;
  entry->description = name;
  platform::Audio_Device device;
  // A card that does not open is still listed, but without caps, and Pick_Device passes it over.
  if (device.Open(name)) {
    entry->caps = Probe(device);
    entry->score = entry->caps->Score();
  }
  return entry;
}

std::unique_ptr<Sound_Device_Entry> Probe_Loopback() {
  auto entry = std::make_unique<Sound_Device_Entry>();
  // The name stays empty because a loopback entry is opened by its flag.
  entry->description = "Loopback";
  entry->loopback = true;
  platform::Audio_Device device;
  if (device.Open_Loopback()) {
    entry->caps = Probe(device);
    entry->score = entry->caps->Score();
  }
  return entry;
}

}  // namespace

// True with an empty list means the search worked and found no output; false means the search
// itself failed.
bool Enumerate_Devices(Sound_Device_List &list) {
  if (list.Output().loopback) {
    list.Append(Probe_Loopback());
    return true;
  }
  std::vector<std::string> names;
  if (!platform::Audio_Device::Enumerate(names)) {
    return false;
  }
  for (const std::string &name : names) {
    list.Append(Probe_Card(name));
  }
  return true;
}

Sound_Device_Entry *Pick_Device(Sound_Device_List &list) {
  Sound_Device_Entry *picked = nullptr;
  float best = -1.0f;
  for (const auto &entry : list.Entries()) {
    // Only a strictly higher score replaces the pick, so of equal cards the first listed wins.
    // Starting from -1 lets a score of 0 be picked.
    if (entry->caps != nullptr && static_cast<float>(entry->score) > best) {
      picked = entry.get();
      best = static_cast<float>(entry->score);
    }
  }
  return picked;
}
