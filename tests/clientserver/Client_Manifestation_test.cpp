/*
 * Drives a client-side object with encoded server messages and checks what it passes on to the
 * sound and presentation recorders. Message_Of writes a type byte and a payload, and Deliver wraps
 * the bytes in a fresh packet for the object, whose result says whether the message was
 * understood. Effects are read from the recorders, so a message that is understood but has nothing
 * to do shows as true with an unchanged log. Messages can name another target by id, which is why
 * several tests build extra objects under ids of their own.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Object_Message_Type.h"
#include "sound/Sound_Switches.h"
#include "Manifestation_Test_Support.h"
#include "Object_Test_Support.h"
#include "Test_Worlds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace client_manifestation_test {

namespace {

using Writer = std::function<void(Network_Packet &)>;

std::unique_ptr<Network_Packet> Message_Of(const uint8_t type, const Writer &payload) {
  auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  packet->Write_Bytes(&type, 1);
  payload(*packet);
  return packet;
}

void Write_Floats(Network_Packet &packet, const std::vector<float> &values) {
  for (const float value : values) {
    packet.Write_Float(value);
  }
}

class Client_Manifestation_Test : public ::testing::Test {
 protected:
  // The switches are global, so a test that turns them off would otherwise silence the tests after
  // it.
  ~Client_Manifestation_Test() override {
    Sound_Switches::Set_Sound_On(true);
    Sound_Switches::Set_Music_On(true);
  }

  // Reads the message the way a frame hands it to its target.
  bool Deliver(Test_Manifestation &object, Network_Packet &message) {
    // The write position counts bits, so it is rounded up to whole bytes: 12 bits give (12 + 7) /
    // 8 = 2. A fresh packet starts reading at the type, which lets one message be delivered
    // several times.
    Network_Packet received(message.Stream().Aligned_Data(), (message.Stream().Write_Position() + 7) / 8);
    return object.Handle_Server_Message(received);
  }

  Recording_Client_World world;
  Client client{world};
  Fake_Manifestor_Services services;
  Recording_Sound_Manager sound;
  Recording_Presentation presentation;
  // Built last and destroyed first: it enters itself in the client when made, and on destruction
  // it still gives up its indicators through the presentation.
  Test_Manifestation object{10, services.Blueprint(1)};
};

TEST_F(Client_Manifestation_Test, AnswersForItsPartsAndItsBlueprint) {
  void *part = nullptr;
  EXPECT_TRUE(object.Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part));
  // The void pointer is cast back to the very base that was asked for, since the bases of one
  // object may lie at different addresses.
  EXPECT_EQ(static_cast<Client_Manifestation *>(part), &object);
  EXPECT_TRUE(object.Query_Interface(Client_Side_Object::CLIENT_SIDE_OBJECT_ID, &part));
  EXPECT_EQ(static_cast<Client_Side_Object *>(part), &object);
  // An id the object does not answer to also clears the pointer left by the query before.
  EXPECT_FALSE(object.Query_Interface(2003, &part));
  EXPECT_EQ(part, nullptr);

  EXPECT_EQ(client.Find_Object(10), &object);
  EXPECT_EQ(object.Blueprint_Index(), 1);
  EXPECT_EQ(object.Blueprint_Name(), "Blueprint 1");
  EXPECT_FLOAT_EQ(object.Attribute_Value(7), 107.5f);
}

TEST_F(Client_Manifestation_Test, DestructionClearsIndicatorsAndGroupsOnce) {
  object.Add_Indicator(4);
  object.Add_Indicator(9);
  // The second message is still understood but finds the work done: two indicators are deleted,
  // not four, and the groups are left once.
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Deliver(object, *Message(MESSAGE_OBJECT_DESTROYED)));
  }
  EXPECT_TRUE(object.Is_Destroyed());
  EXPECT_EQ(object.destructions, 1);
  EXPECT_EQ(presentation.deletedIndicators.size(), 2u);
  EXPECT_EQ(object.Find_Indicator(4), nullptr);
  EXPECT_EQ(presentation.log.back(), "leave groups 10");
  EXPECT_EQ(std::count(presentation.log.begin(), presentation.log.end(), "leave groups 10"), 1);
}

TEST_F(Client_Manifestation_Test, IndicatorsAreReplacedRemovedAndNeverOutliveTheObject) {
  Indicator *const first = object.Add_Indicator(4);
  ASSERT_NE(first, nullptr);
  Indicator *const second = object.Add_Indicator(4);
  EXPECT_NE(second, first);
  EXPECT_EQ(object.Find_Indicator(4), second);
  EXPECT_EQ(presentation.deletedIndicators, std::vector<Indicator *>{first});
  EXPECT_FALSE(object.Remove_Indicator(5));
  EXPECT_TRUE(object.Remove_Indicator(4));
  EXPECT_EQ(object.Find_Indicator(4), nullptr);

  // When the presentation supplies no indicator, Add_Indicator returns null and must not keep an
  // entry for 6.
  presentation.refuseIndicators = true;
  EXPECT_EQ(object.Add_Indicator(6), nullptr);
  EXPECT_EQ(object.Find_Indicator(6), nullptr);
  presentation.refuseIndicators = false;

  // Cleared so that the count below holds just the two that the temporary object gives up as it
  // leaves the scope.
  presentation.deletedIndicators.clear();
  {
    Test_Manifestation temporary(40, services.Blueprint(2));
    temporary.Add_Indicator(1);
    temporary.Add_Indicator(2);
  }
  EXPECT_EQ(presentation.deletedIndicators.size(), 2u);
  EXPECT_EQ(client.Find_Object(40), nullptr);
}

TEST_F(Client_Manifestation_Test, ABlueprintChangeTakesOnlyANewEntityBlueprint) {
  Test_Manifestation physical(20, services.Blueprint(1), Test_Manifestation::PHYSICAL);
  struct Case {
    int32_t index;
    int32_t expectedIndex;
    int32_t expectedChanges;
  };
  // The cases run in order on the same two objects: the first three must leave index 1 in place
  // before 5 is accepted. An index that is not taken still counts as an understood message.
  const std::vector<Case> cases = {
      {1, 1, 0},  // the current blueprint
      {Fake_Manifestor_Services::NOT_A_MANIFESTOR, 1, 0},
      {8, 1, 0},  // the range's end: outside the table
      {5, 5, 1},
  };
  for (const Case &c : cases) {
    for (Test_Manifestation *const target : {&object, &physical}) {
      const auto message =
          Message_Of(MESSAGE_BLUEPRINT_CHANGED, [&](Network_Packet &p) { p.Write_Ranged(c.index, 0, 8); });
      EXPECT_TRUE(Deliver(*target, *message)) << c.index;
      EXPECT_EQ(target->Blueprint_Index(), c.expectedIndex) << c.index;
      EXPECT_EQ(target->blueprintChanges, c.expectedChanges) << c.index;
    }
  }
  // Only the physical object takes over the display settings.
  EXPECT_EQ(presentation.log, std::vector<std::string>{"display settings 20"});
}

TEST_F(Client_Manifestation_Test, SoundsPlayFromTheSourceTheMessageNames) {
  Test_Manifestation unit(20, services.Blueprint(2), Test_Manifestation::PHYSICAL);
  Test_Manifestation hidden(21, services.Blueprint(2), Test_Manifestation::PHYSICAL);
  Test_Manifestation group(22, services.Blueprint(4), Test_Manifestation::GROUP);
  Test_Manifestation member(23, services.Blueprint(5));
  presentation.hiddenId = 21;
  // A sound aimed at group 22 goes out through this member's link, but with the sound map of the
  // group's blueprint 4 instead of the member's 5.
  presentation.firstGroupMember = &member;
  // The unit stands on the map: its sounds are heard where it stands.
  const Vec3<float> unitPlace{40.0f, 0.0f, 7.0f};
  unit.heardAt = &unitPlace;

  const auto Sound = [&](const uint8_t type, const int32_t tag, const int32_t target) {
    const auto message = Message_Of(type, [&](Network_Packet &p) {
      p.Write_Ranged(tag, 0, 9);
      p.Write_Int32(target);
    });
    EXPECT_TRUE(Deliver(object, *message));
  };
  Sound(MESSAGE_PLAY_SOUND, 2, Client_Manifestation::OWN_SOURCE);
  Sound(MESSAGE_PLAY_SOUND_FLAGGED, 3, 20);
  Sound(MESSAGE_PLAY_SOUND, 4, 21);  // hidden: nothing
  Sound(MESSAGE_PLAY_SOUND, 5, 22);  // the group's map, from its first member
  Sound(MESSAGE_PLAY_SOUND, 6, 99);  // not held: nothing
  EXPECT_EQ(sound.log,
            (std::vector<std::string>{"register 2 flag 0", "register 3 flag 1 at 40", "register 5 flag 0"}));
  // Only the unit was given a place, so just one of the three registered sounds carries a
  // position.
  EXPECT_EQ(sound.positions, std::vector<const Vec3<float> *>{&unitPlace});
  EXPECT_EQ(sound.links, (std::vector<Sound_Source_Link *>{&object.Own_Sound_Link(), &unit.Own_Sound_Link(),
                                                           &member.Own_Sound_Link()}));
  EXPECT_EQ(object.Own_Sound_Link().soundMap, services.Sound_Map_Of_Index(1));
  EXPECT_EQ(member.Own_Sound_Link().soundMap, services.Sound_Map_Of_Index(4));

  // A link that has a voice is left playing, and its map kept.
  object.Own_Sound_Link().voice = reinterpret_cast<Voice_Record *>(&unit);
  // Emptied so that a map assigned by the next message would show; it has to stay null while the
  // link is busy.
  object.Own_Sound_Link().soundMap = nullptr;
  Sound(MESSAGE_PLAY_SOUND, 7, Client_Manifestation::OWN_SOURCE);
  EXPECT_EQ(sound.log.size(), 3u);
  EXPECT_EQ(object.Own_Sound_Link().soundMap, nullptr);
  EXPECT_TRUE(Deliver(object, *Message(MESSAGE_STOP_SOUND)));
  EXPECT_EQ(sound.log.back(), "stop voice");
  // Cleared before the object is destroyed, because the pointer refers to no real voice.
  object.Own_Sound_Link().voice = nullptr;
}

TEST_F(Client_Manifestation_Test, MusicFollowsTheBlueprintsMusicMapAndTheSwitch) {
  const auto Music = [&](Test_Manifestation &target, const uint8_t type, const int32_t tag) {
    const auto message = Message_Of(type, [&](Network_Packet &p) { p.Write_Ranged(tag, 0, 6); });
    EXPECT_TRUE(Deliver(target, *message));
  };
  Music(object, MESSAGE_PLAY_MUSIC, 3);
  Music(object, MESSAGE_SET_MUSIC, 4);
  Test_Manifestation silent(20, services.Blueprint(0));  // picks no track
  Music(silent, MESSAGE_PLAY_MUSIC, 3);
  EXPECT_TRUE(Deliver(object, *Message(MESSAGE_STOP_MUSIC)));
  EXPECT_TRUE(Deliver(object, *Message(MESSAGE_FADE_OUT_MUSIC)));
  EXPECT_EQ(sound.log,
            (std::vector<std::string>{"play music track3 0", "set music track4 0", "stop music", "fade music"}));

  Sound_Switches::Set_Music_On(false);
  Sound_Switches::Set_Sound_On(false);
  sound.log.clear();
  for (const uint8_t type : {MESSAGE_PLAY_MUSIC, MESSAGE_SET_MUSIC}) {
    Music(object, type, 5);
  }
  // With the switches off, stopping and fading reach the sound manager no more than playing does,
  // though each message is still understood.
  for (const uint8_t type : {MESSAGE_STOP_MUSIC, MESSAGE_FADE_OUT_MUSIC, MESSAGE_STOP_SOUND}) {
    EXPECT_TRUE(Deliver(object, *Message(type)));
  }
  EXPECT_TRUE(sound.log.empty());
}

// A muted client must still step over each field, because the messages of a frame follow one
// another and the next would be read from the wrong place.
TEST_F(Client_Manifestation_Test, PayloadsAreReadWholeWhileSoundAndMusicAreOff) {
  Sound_Switches::Set_Music_On(false);
  Sound_Switches::Set_Sound_On(false);
  // Each message followed by a marker value: it is read right only when the
  // message before it was read to its end.
  const std::vector<std::pair<uint8_t, Writer>> messages = {
      {MESSAGE_PLAY_MUSIC, [](Network_Packet &p) { p.Write_Ranged(5, 0, 6); }},
      {MESSAGE_SET_MUSIC, [](Network_Packet &p) { p.Write_Ranged(5, 0, 6); }},
      {MESSAGE_PLAY_SOUND,
       [](Network_Packet &p) {
         p.Write_Ranged(8, 0, 9);
         p.Write_Int32(-1);
       }},
      {MESSAGE_PLAY_SOUND_FLAGGED,
       [](Network_Packet &p) {
         p.Write_Ranged(8, 0, 9);
         p.Write_Int32(-1);
       }},
  };
  for (const auto &[type, payload] : messages) {
    const auto message = Message_Of(type, [&](Network_Packet &p) {
      payload(p);
      p.Write_Int32(0x12345678);
    });
    // Built here instead of through Deliver because the marker has to be read from the same packet
    // afterwards.
    Network_Packet received(message->Stream().Aligned_Data(), (message->Stream().Write_Position() + 7) / 8);
    EXPECT_TRUE(object.Handle_Server_Message(received)) << int(type);
    EXPECT_EQ(received.Read_Int32(), 0x12345678) << int(type);
  }
  EXPECT_TRUE(sound.log.empty());
}

TEST_F(Client_Manifestation_Test, SpecialEffectsArePlacedAttachedOrStretched) {
  Test_Manifestation physical(20, services.Blueprint(2), Test_Manifestation::PHYSICAL);
  Test_Manifestation plain(21, services.Blueprint(2));
  const auto On = [&](const int32_t tag, const int32_t target) {
    return Message_Of(MESSAGE_SPECIAL_EFFECT_ON, [=](Network_Packet &p) {
      p.Write_Ranged(tag, 0, 5);
      p.Write_Int32(target);
    });
  };
  EXPECT_TRUE(Deliver(object, *Message_Of(MESSAGE_SPECIAL_EFFECT_AT, [](Network_Packet &p) {
                        p.Write_Ranged(1, 0, 5);
                        Write_Floats(p, {1.0f, 2.0f, 3.0f, 0.5f, -0.25f});
                      })));
  EXPECT_TRUE(Deliver(object, *On(0, 20)));
  EXPECT_TRUE(Deliver(object, *On(0, 21)));  // not a physical object
  EXPECT_TRUE(Deliver(object, *On(0, 99)));  // not held
  EXPECT_TRUE(Deliver(object, *On(4, 20)));  // no effect for the tag
  EXPECT_TRUE(Deliver(object, *Message_Of(MESSAGE_SPECIAL_EFFECT_BETWEEN, [](Network_Packet &p) {
                        p.Write_Ranged(0, 0, 5);
                        Write_Floats(p, {10.0f, 1.0f, 20.0f, 7.0f, 1.0f, 16.0f});
                      })));

  // Of the six messages, the three that aim at 21, aim at 99 or carry tag 4 show nothing.
  ASSERT_EQ(presentation.effects.size(), 3u);
  const Shown_Effect &at = presentation.effects[0];
  EXPECT_EQ(at.model, services.Effect(1));
  EXPECT_EQ(at.position, (Vec3<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_FLOAT_EQ(at.yaw, 0.5f);
  EXPECT_FLOAT_EQ(at.pitch, -0.25f);
  EXPECT_EQ(presentation.effects[1].attachedTo, &physical);
  const Shown_Effect &between = presentation.effects[2];
  EXPECT_EQ(between.model, services.Effect(0));
  EXPECT_EQ(between.position, (Vec3<float>{10.0f, 1.0f, 20.0f}));
  // The z scale is the distance between the two points: from 10, 1, 20 to 7, 1, 16 it is the
  // square root of 3 * 3 + 4 * 4, which is 5.
  EXPECT_EQ(between.scale, (Vec3<float>{6.0f, 6.0f, 5.0f}));
  // Start minus end, 10 - 7 and 20 - 16, left at its full length rather than scaled to 1.
  EXPECT_EQ(between.direction, (Vec3<float>{3.0f, 0.0f, 4.0f}));
}

TEST_F(Client_Manifestation_Test, AMessageCutShortChangesNothingAndEndsTheFrame) {
  // The play-sound and attached-effect messages name this unit, which is held and physical. Uncut
  // they would have something to do, so the empty logs show that the cut stopped them.
  Test_Manifestation unit(20, services.Blueprint(2), Test_Manifestation::PHYSICAL);
  // Filled by push_back in a lambda run at once, because the elements of an initializer list are
  // const and a unique_ptr cannot be moved out of them.
  const std::vector<std::unique_ptr<Network_Packet>> messages = [&] {
    std::vector<std::unique_ptr<Network_Packet>> all;
    all.push_back(Message_Of(MESSAGE_BLUEPRINT_CHANGED, [](Network_Packet &p) { p.Write_Ranged(5, 0, 8); }));
    all.push_back(Message_Of(MESSAGE_PLAY_SOUND, [](Network_Packet &p) {
      p.Write_Ranged(2, 0, 9);
      p.Write_Int32(20);
    }));
    all.push_back(Message_Of(MESSAGE_PLAY_MUSIC, [](Network_Packet &p) { p.Write_Ranged(2, 0, 6); }));
    all.push_back(Message_Of(MESSAGE_SPECIAL_EFFECT_AT, [](Network_Packet &p) {
      p.Write_Ranged(1, 0, 5);
      Write_Floats(p, {1.0f, 2.0f, 3.0f, 0.5f, 0.5f});
    }));
    all.push_back(Message_Of(MESSAGE_SPECIAL_EFFECT_ON, [](Network_Packet &p) {
      p.Write_Ranged(1, 0, 5);
      p.Write_Int32(20);
    }));
    all.push_back(Message_Of(MESSAGE_SPECIAL_EFFECT_BETWEEN, [](Network_Packet &p) {
      p.Write_Ranged(1, 0, 5);
      Write_Floats(p, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
    }));
    return all;
  }();
  for (const auto &message : messages) {
    Network_Packet cut = Truncated(*message);
    EXPECT_FALSE(object.Handle_Server_Message(cut)) << int(message->Stream().Aligned_Data()[0]);
  }
  // A message must not be applied in part: the fields that did arrive, such as a tag without its
  // target, may leave no trace.
  EXPECT_EQ(object.Blueprint_Index(), 1);
  EXPECT_EQ(object.blueprintChanges, 0);
  EXPECT_TRUE(sound.log.empty());
  EXPECT_TRUE(presentation.effects.empty());
  // A type that no part of the object knows is not understood.
  EXPECT_FALSE(Deliver(object, *Message(77)));
}

TEST_F(Client_Manifestation_Test, ChangingHandsLeavesGroupsAndDisablingTellsThem) {
  Test_Manifestation player(30, services.Blueprint(2));
  object.Set_Controller(&player);
  // Repeating the same controller is no change, so the two departures logged come from taking the
  // player and then dropping it.
  object.Set_Controller(&player);
  EXPECT_EQ(object.Controller(), &player);
  object.Set_Controller(nullptr);
  object.Disable();
  // The repeated call adds no line to the log, as only a real change of state is reported; the
  // same holds for enabling.
  object.Disable();
  object.Enable();
  object.Enable();
  EXPECT_EQ(presentation.log,
            (std::vector<std::string>{"leave groups 10", "leave groups 10", "disabled 10", "enabled 10"}));
}

TEST_F(Client_Manifestation_Test, AStreamedSoundPlaysThroughTheObjectsOwnLink) {
  // The address of another object serves as a non-null handle.
  Sound_Handle *const handle = reinterpret_cast<Sound_Handle *>(&object);
  object.Play_Streamed_Sound(nullptr);
  object.Play_Streamed_Sound(handle);
  Sound_Switches::Set_Sound_On(false);
  object.Play_Streamed_Sound(handle);
  // Of three calls only the second plays: the first has no handle and the third comes after sound
  // is switched off.
  EXPECT_EQ(sound.log, std::vector<std::string>{"stream"});
  EXPECT_EQ(sound.links, std::vector<Sound_Source_Link *>{&object.Own_Sound_Link()});
}

}  // namespace

}  // namespace client_manifestation_test
