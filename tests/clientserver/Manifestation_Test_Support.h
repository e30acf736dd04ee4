/*
 * Gives tests of manifestations a fake world to run in. Three fakes take the place of the
 * manifestor services, the sound manager and the presentation: each installs itself when
 * constructed and installs null when destroyed, so a test keeps one of each alive around the
 * objects it exercises. Test_Manifestation is the object under test, made with a blueprint handle
 * from the fake services. What it asks for ends up in the fakes' logs and lists, which the test
 * then reads, and blueprints, sound maps, effects and indicators are told apart by address alone.
 */
#pragma once

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Manifestor_Services.h"
#include "core/Vec3.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Source_Link.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Stand-ins for the game set's objects, which the object bases only pass
// around by address: distinct addresses that are never dereferenced. Each is
// aligned as any object would be, since the code under test binds references
// to them and the sanitizer checks their alignment wherever it sees the type.
template <typename T>
class Opaque_Handles {
 public:
  // The index is not checked and must be below 16. Not const, since it hands out a mutable
  // pointer.
  T *operator[](const size_t index) { return reinterpret_cast<T *>(&slots[index]); }
  // The inverse of operator[]: subtracting the array's start counts whole slots, so the handle
  // from index 5 gives 5. The handle must come from this same instance.
  size_t Index_Of(const T *handle) const {
    return static_cast<size_t>(reinterpret_cast<const Slot *>(handle) - slots);
  }

 private:
  // The alignment also rounds up the slot's size, so every element of the array is aligned, not
  // just the first.
  struct alignas(std::max_align_t) Slot {
    char byte;
  };
  Slot slots[16] = {};
};

// Eight blueprints, of which index 3 is not an entity kind. Each blueprint
// has the sound map of its index, plays music tag t as "track<t>" and
// blueprint 0 has no music; special-effect tags below 2 have a model.
class Fake_Manifestor_Services : public Manifestor_Services {
 public:
  static constexpr int32_t NOT_A_MANIFESTOR = 3;

  Fake_Manifestor_Services() { Install(this); }
  ~Fake_Manifestor_Services() override { Install(nullptr); }

  // For the test's own use: unlike Manifestor_At, this and the next two do no filtering, so index
  // 3 gives a handle here too.
  Manifestor_Blueprint *Blueprint(const int32_t index) { return blueprints[static_cast<size_t>(index)]; }
  const Sound_Chooser *Sound_Map_Of_Index(const int32_t index) { return soundMaps[static_cast<size_t>(index)]; }
  Animation_resource *Effect(const int32_t tag) { return effects[static_cast<size_t>(tag)]; }

  int32_t Blueprint_Count() const override { return 8; }
  Manifestor_Blueprint *Manifestor_At(const int32_t index) const override {
    return index >= 0 && index < 8 && index != NOT_A_MANIFESTOR ? blueprints[static_cast<size_t>(index)] : nullptr;
  }
  int32_t Blueprint_Index(const Manifestor_Blueprint &blueprint) const override {
    return static_cast<int32_t>(blueprints.Index_Of(&blueprint));
  }
  // The reference is to one shared string that the next call overwrites; copy a name before asking
  // for another.
  const std::string &Blueprint_Name(const Manifestor_Blueprint &blueprint) const override {
    names = "Blueprint " + std::to_string(Blueprint_Index(blueprint));
    return names;
  }
  // Blueprint and tag can both be read back from the value: blueprint 2 with tag 7 gives 207. This
  // holds for tags from 0 to 99.
  float Value_Server(const Manifestor_Blueprint &blueprint, const int32_t valueTag,
                     Server_Side_Object &) const override {
    return static_cast<float>(Blueprint_Index(blueprint) * 100 + valueTag);
  }
  // The extra half tells a client value from a server value: 207.5 against 207. Both are exact as
  // floats, so tests can compare for equality.
  float Value_Client(const Manifestor_Blueprint &blueprint, const int32_t valueTag,
                     Client_Side_Object &) const override {
    return static_cast<float>(Blueprint_Index(blueprint) * 100 + valueTag) + 0.5f;
  }
  // The blueprint is ignored: a tag gives the same model for all of them.
  Animation_resource *Find_Special_Effect(const Manifestor_Blueprint &, const int32_t tag) const override {
    return tag >= 0 && tag < 2 ? effects[static_cast<size_t>(tag)] : nullptr;
  }
  const Sound_Chooser *Sound_Map_Of(const Manifestor_Blueprint &blueprint) const override {
    return soundMaps[blueprints.Index_Of(&blueprint)];
  }
  std::string Pick_Music_Track(const Manifestor_Blueprint &blueprint, const int32_t musicTag) const override {
    return Blueprint_Index(blueprint) == 0 ? std::string() : "track" + std::to_string(musicTag);
  }
  // More tags than have models, so tags 2 to 4 are within the count and still find nothing.
  int32_t Special_Effect_Tag_Count() const override { return 5; }
  int32_t Sound_Tag_Count() const override { return 9; }
  int32_t Music_Tag_Count() const override { return musicTagCount; }

  int32_t musicTagCount = 6;

 private:
  // Mutable because the const overrides hand out non-const pointers through operator[].
  mutable Opaque_Handles<Manifestor_Blueprint> blueprints;
  mutable Opaque_Handles<Sound_Chooser> soundMaps;
  mutable Opaque_Handles<Animation_resource> effects;
  mutable std::string names;
};

// Records every request, in order, as text.
class Recording_Sound_Manager : public Sound_Manager {
 public:
  Recording_Sound_Manager() { Install(this); }
  ~Recording_Sound_Manager() override { Install(nullptr); }

  // The link is kept by address, so it must still be alive if the test looks into it.
  void Register_Source(const int32_t soundTag, Sound_Source_Link &link, const int32_t flag) override {
    log.push_back("register " + std::to_string(soundTag) + " flag " + std::to_string(flag));
    links.push_back(&link);
  }
  // The log shows only x, cut to a whole number: 12.75 reads as 12. The full position is reached
  // through positions.
  void Register_Object_Source(const int32_t soundTag, Sound_Source_Link &link, const Vec3<float> &position,
                              const int32_t flag) override {
    log.push_back("register " + std::to_string(soundTag) + " flag " + std::to_string(flag) + " at " +
                  std::to_string(static_cast<int32_t>(position.x)));
    links.push_back(&link);
    // The address and not a copy: a test can check which vector the sound follows, and sees its
    // present value.
    positions.push_back(&position);
  }
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &link) override {
    log.push_back("stream");
    links.push_back(&link);
  }
  void Stop_Source_Voice(Sound_Source_Link &link) override {
    log.push_back("stop voice");
    links.push_back(&link);
  }
  // Adds no entry to links, so the indices of log and links do not run in step.
  void Detach_Link(Sound_Source_Link &) override { log.push_back("detach"); }
  void Play_Music_File(const std::string &fileName, const int32_t flag) override {
    log.push_back("play music " + fileName + " " + std::to_string(flag));
  }
  void Set_Music_Track(const std::string &fileName, const int32_t flag) override {
    log.push_back("set music " + fileName + " " + std::to_string(flag));
  }
  void Stop_Music() override { log.push_back("stop music"); }
  void Fade_Out_Music() override { log.push_back("fade music"); }
  // False even after a play request, and not logged, so asking leaves no trace in the order of
  // requests.
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override { log.push_back("update music"); }
  // No handle is ever given, so callers take their path for a missing sound.
  Sound_Handle *Get_Sound_Handle(const std::string &fileName) override {
    log.push_back("sound handle " + fileName);
    return nullptr;
  }
  void Release_Sound_Handle(Sound_Handle &) override { log.push_back("release sound"); }

  std::vector<std::string> log;
  std::vector<Sound_Source_Link *> links;
  std::vector<const Vec3<float> *> positions;
};

// One record for all three ways of showing an effect. What a call does not supply is filled with a
// neutral value: scale one, direction and angles zero, and attachedTo null unless the effect was
// attached.
struct Shown_Effect {
  Animation_resource *model;
  Vec3<float> position;
  Vec3<float> scale;
  Vec3<float> direction;
  float yaw;
  float pitch;
  Client_Side_Object *attachedTo;
};

// Records what the replicas ask of the world. Indicators are counted
// handles; hidden objects and first group members are set by the test.
class Recording_Presentation : public Manifestation_Presentation {
 public:
  Recording_Presentation() { Install(this); }
  ~Recording_Presentation() override { Install(nullptr); }

  void Remove_From_Groups(Client_Side_Object &object) override { log.push_back("leave groups " + Id(object)); }
  void Notify_Groups_Disabled(Client_Side_Object &object) override { log.push_back("disabled " + Id(object)); }
  void Notify_Groups_Enabled(Client_Side_Object &object) override { log.push_back("enabled " + Id(object)); }
  // The same answer for every object, null until the test sets it.
  Client_Manifestation *First_Group_Member(Client_Side_Object &) override { return firstGroupMember; }

  Indicator *Create_Indicator(Client_Manifestation &, const int32_t indicatorId) override {
    // A refusal returns before the count and the log, so it leaves no trace in either.
    if (refuseIndicators) {
      return nullptr;
    }
    ++indicatorsCreated;
    log.push_back("indicator " + std::to_string(indicatorId));
    // The count was raised just before, so the first indicator gets handle 1 and handle 0 is never
    // given out. The 16 slots thus allow 15 indicators for one instance.
    return indicatorHandles[static_cast<size_t>(indicatorsCreated)];
  }
  // Only noted: indicatorsCreated does not go down and the handle is not used again.
  void Delete_Indicator(Indicator *indicator) override { deletedIndicators.push_back(indicator); }

  void Show_Effect_At(Animation_resource &model, const Vec3<float> &position, const float yaw,
                      const float pitch) override {
    effects.push_back({&model, position, Vec3<float>::One, Vec3<float>::Zero, yaw, pitch, nullptr});
  }
  void Show_Effect_Scaled(Animation_resource &model, const Vec3<float> &position, const Vec3<float> &scale,
                          const Vec3<float> &direction) override {
    effects.push_back({&model, position, scale, direction, 0.0f, 0.0f, nullptr});
  }
  void Attach_Effect(Animation_resource &model, Client_Side_Object &physicalObject) override {
    effects.push_back({&model, Vec3<float>::Zero, Vec3<float>::One, Vec3<float>::Zero, 0.0f, 0.0f, &physicalObject});
  }
  // Keeps the latest time and leaves the recorded effects alone, so a test can still inspect them
  // afterwards.
  void Expire_Effects(const uint32_t now) override { lastExpiry = now; }
  void Remove_All_Effects() override {}
  bool Is_Hidden_On_Landscape(Client_Side_Object &object) override { return object.Network_Id() == hiddenId; }
  void Take_Over_Display_Settings(Client_Side_Object &object, const Manifestor_Blueprint &) override {
    log.push_back("display settings " + Id(object));
  }

  // Counts from 1, as creation does: Indicator_Handle(1) is the first indicator created.
  Indicator *Indicator_Handle(const int32_t n) { return indicatorHandles[static_cast<size_t>(n)]; }

  std::vector<std::string> log;
  std::vector<Indicator *> deletedIndicators;
  std::vector<Shown_Effect> effects;
  Client_Manifestation *firstGroupMember = nullptr;
  int32_t hiddenId = -1;
  int32_t indicatorsCreated = 0;
  bool refuseIndicators = false;
  uint32_t lastExpiry = 0;

 private:
  static std::string Id(const Client_Side_Object &object) { return std::to_string(object.Network_Id()); }

  Opaque_Handles<Indicator> indicatorHandles;
};

// A replica made from a blueprint, optionally also a physical object or a
// group, that records its own hooks.
class Test_Manifestation : public Client_Manifestation {
 public:
  enum Kind { PLAIN, PHYSICAL, GROUP };

  // Client_Side_Object is a virtual base, so this most derived class must pass it the network id
  // itself; the id given to Client_Manifestation does not reach it.
  Test_Manifestation(const int32_t networkId, Manifestor_Blueprint *blueprint, const Kind kind = PLAIN)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), kind(kind) {}

  // Stores the blueprint and counts the call, even when the blueprint is the same as before.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override {
    Store_Blueprint(newBlueprint);
    ++blueprintChanges;
  }
  void On_Destroyed() override { ++destructions; }
  // Claims the physical or the group interface only when kind matches; any other request goes to
  // the base, so a PLAIN object adds nothing of its own.
  bool Query_Interface(const int32_t interfaceId, void **part) override {
    if ((interfaceId == PHYSICAL_OBJECT_ID && kind == PHYSICAL) || (interfaceId == GROUP_ID && kind == GROUP)) {
      *part = this;
      return true;
    }
    return Client_Manifestation::Query_Interface(interfaceId, part);
  }

  // Heard from this place when set, as a body on the map is.
  const Vec3<float> *Sound_Position() const override { return heardAt; }

  Kind kind;
  // Null means no place of its own. Held by address, so the vector must outlive its use here.
  const Vec3<float> *heardAt = nullptr;
  int32_t blueprintChanges = 0;
  int32_t destructions = 0;
};
