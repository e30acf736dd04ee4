#include "frontend/CQvRegistryObj.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"
#include "platform/Registry.h"
#include "sound/Sound_Switches.h"

#include <algorithm>

CQvRegistryObj &CQvRegistryObj::Get() {
  static CQvRegistryObj settings(platform::Registry::Shared());
  return settings;
}

CQvRegistryObj::CQvRegistryObj(platform::Registry &store_) : store(store_) {
  const platform::Registry_Load_Result result = store.Last_Load_Result();
  if (result == platform::Registry_Load_Result::Corrupt || result == platform::Registry_Load_Result::Unreadable) {
    Diagnostic_Trace("Settings file damaged: %s\n", store.Load_Error().c_str());
  }
  ReadNumber("", "Fx_Volume", fxVolume);
  ReadNumber("", "Music_Volume", musicVolume);
  ReadNumber("", "Play3DSound", play3DSound);
  ReadNumber("", "PlaySounds", playSounds);
  ReadNumber("", "PlayMusic", playMusic);
  ReadNumber(NETWORK, "Dedicated", dedicated);
  ReadNumber(NETWORK, "MaxPlayers", maxPlayers);
  // Whoever plays a sound or music asks these two.
  Sound_Switches::Bind(&playSounds, &playMusic);
}

CQvRegistryObj::~CQvRegistryObj() { Sound_Switches::Unbind(&playSounds, &playMusic); }

std::string CQvRegistryObj::Key_Path(const std::string &subkey) {
  if (subkey.empty()) {
    return KEY;
  }
  return subkey[0] == '\\' ? KEY + subkey : std::string(KEY) + "\\" + subkey;
}

void CQvRegistryObj::ReadNumber(const std::string &subkey, const std::string &name, int32_t &value) {
  uint32_t stored = 0;
  if (store.Query_Dword(Key_Path(subkey), name, stored)) {
    value = static_cast<int32_t>(stored);
    return;
  }
  WriteNumber(subkey, name, value);
}

void CQvRegistryObj::WriteNumber(const std::string &subkey, const std::string &name, const int32_t value) {
  store.Set_Dword(Key_Path(subkey), name, static_cast<uint32_t>(value));
  Save();
}

int32_t CQvRegistryObj::ReadString(const std::string &subkey, const std::string &name, std::wstring &text) {
  std::string bytes;
  if (!store.Query_Binary(Key_Path(subkey), name, bytes)) {
    text.clear();
    store.Set_Binary(Key_Path(subkey), name, std::string());
    Save();
    return -1;
  }
  // An odd last byte is half a character; a longer text than the callers
  // hold keeps its first characters.
  const size_t byteCount = std::min(bytes.size() / 2, TEXT_LENGTH_MAX) * 2;
  text = Utf16le_Bytes_To_Wide(reinterpret_cast<const uint8_t *>(bytes.data()), byteCount);
  return 0;
}

void CQvRegistryObj::WriteString(const std::string &subkey, const std::string &name, const std::wstring &text) {
  store.Set_Binary(Key_Path(subkey), name, Wide_To_Utf16le_Bytes(text));
  Save();
}

void CQvRegistryObj::Save() {
  // Without a writable store the settings still hold for this run.
  if (!store.Save()) {
    return;
  }
  if (!store.Kept_File().empty()) {
    Diagnostic_Trace("Settings file \"%s\" was not read whole: its old bytes are kept as \"%s\"\n",
                     store.File_Path().c_str(), store.Kept_File().c_str());
  }
}
