#pragma once

#include "sound/Sound_Device_Entry.h"
#include "sound/Sound_Output.h"

#include <memory>
#include <vector>

// The outputs found at start-up, in the order found; the sound manager owns
// it for the program's life.
class Sound_Device_List {
 public:
  explicit Sound_Device_List(Sound_Output output) : output(std::move(output)) {}

  const Sound_Output &Output() const { return output; }
  const std::vector<std::unique_ptr<Sound_Device_Entry>> &Entries() const { return entries; }
  void Append(std::unique_ptr<Sound_Device_Entry> entry) { entries.push_back(std::move(entry)); }

 private:
  Sound_Output output;
  std::vector<std::unique_ptr<Sound_Device_Entry>> entries;
};

// Fills the list: the sound cards, probed and rated, the system's default
// first; for a loopback output the loopback device alone. False when the
// system offers no enumeration.
bool Enumerate_Devices(Sound_Device_List &list);
// The rated entry with the best score (ties keep the earlier); null when
// none was rated: the game then runs without sound.
Sound_Device_Entry *Pick_Device(Sound_Device_List &list);
