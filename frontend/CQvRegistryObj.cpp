#include "frontend/CQvRegistryObj.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"
#include "platform/Registry.h"
#include "sound/Sound_Switches.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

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

namespace {

// Whole decimal numbers only, as the settings file writes a dword.
bool Registry_Decimal(const std::string &text, uint32_t &number) {
  if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](const char c) {
        return c >= '0' && c <= '9';
      })) {
    return false;
  }
  const uint64_t value = std::stoull(text);
  if (value > UINT32_MAX) {
    return false;
  }
  number = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

// A value of another type than the one kept here was written by hand or by
// another program: it is converted when it can be, else kept under a name
// of its own beside the default and named in a warning, never lost.
void CQvRegistryObj::Keep_Aside(const std::string &subkey, const std::string &name, const char *wanted) {
  const std::string key = Key_Path(subkey);
  const std::string keptName = name + " (kept)";
  uint32_t number = 0;
  std::string text;
  if (store.Query_Dword(key, name, number)) {
    store.Set_Dword(key, keptName, number);
  } else if (store.Query_String(key, name, text)) {
    store.Set_String(key, keptName, text);
  } else if (store.Query_Binary(key, name, text)) {
    store.Set_Binary(key, keptName, text);
  } else {
    return;
  }
  std::fprintf(stderr,
               "quellvane: warning: the setting \"%s\" in %s is not a %s; it is kept as \"%s\" and the default "
               "is used\n",
               name.c_str(), key.c_str(), wanted, keptName.c_str());
}

void CQvRegistryObj::ReadNumber(const std::string &subkey, const std::string &name, int32_t &value) {
  uint32_t stored = 0;
  if (store.Query_Dword(Key_Path(subkey), name, stored)) {
    value = static_cast<int32_t>(stored);
    return;
  }
  std::string text;
  if (store.Query_String(Key_Path(subkey), name, text) && Registry_Decimal(text, stored)) {
    value = static_cast<int32_t>(stored);
  } else {
    Keep_Aside(subkey, name, "number");
  }
  WriteNumber(subkey, name, value);
}

void CQvRegistryObj::WriteNumber(const std::string &subkey, const std::string &name, const int32_t value) {
  store.Set_Dword(Key_Path(subkey), name, static_cast<uint32_t>(value));
  Save();
}

int32_t CQvRegistryObj::ReadString(const std::string &subkey, const std::string &name, std::wstring &text) {
  std::string bytes;
  std::string written;
  const bool binary = store.Query_Binary(Key_Path(subkey), name, bytes);
  if (!binary && store.Query_String(Key_Path(subkey), name, written)) {
    // A plain text is what this value means; it is stored again the way
    // it is kept here.
    bytes = Wide_To_Utf16le_Bytes(Utf8_To_Wide(written));
    store.Set_Binary(Key_Path(subkey), name, bytes);
    Save();
  } else if (!binary) {
    Keep_Aside(subkey, name, "text");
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
