/*
 * Gives tests of physical objects a small game set, models in memory and a server whose broadcasts
 * can be read back as plain records. Physical_Test::SetUp writes the set into a temporary folder,
 * mounts it, loads it with Memory_Models as the services, then connects the recording host and
 * sets the clock. A test drives its objects and calls Sent, which flushes the server and runs the
 * recorded frames through Physical_Message_Decoder. The game set, its services, the server clock
 * and the object lookup are shared by the whole process, so TearDown has to put them back for the
 * next test.
 */
#pragma once

#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Server_Physical_Object.h"
#include "objects/Object_Kinds.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Attachment_point_factory.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Models in memory for the game set's animation files: a two-unit mesh with
// bounds and an attachment point "Tip", played by animations of known
// length. A path naming "Die" gets the one-second animation, a path in the
// "Lit" folder the lit look's, every other the default two-second one.
class Memory_Models : public Game_Set_Services {
 public:
  static constexpr uint32_t DIE_LENGTH = 1000;
  static constexpr uint32_t DEFAULT_LENGTH = 2000;

  // The three resources share one mesh handle and hold pointers to members of this object, so it
  // must stay in place for as long as a loaded set uses them.
  Memory_Models() {
    handle.mesh = std::make_unique<Mesh>();
    handle.mesh->points = {{-1, 0, -1}, {1, 2, 1}};
    // The count must match the points above. The box becomes -1 to 1 in x and z and 0 to 2 in y.
    Box_From_Points(handle.mesh->box, handle.mesh->points.data(), 2);
    auto tip = std::make_unique<Attachment_point_factory::Manufacturer>();
    tip->name = "Tip";
    // One unit above the top of the box, so a position taken from "Tip" cannot be confused with
    // one taken from the bounds.
    tip->restKey.position = {0, 3, 0};
    handle.mesh->attachmentPoints.push_back(std::move(tip));
    Fill(die, dieAnimation, DIE_LENGTH);
    Fill(standing, standingAnimation, DEFAULT_LENGTH);
    Fill(lit, litAnimation, DEFAULT_LENGTH);
  }

  void Begin_Pass(int32_t, const char *, uint32_t) override {}
  void Report_Progress(int32_t, uint32_t, uint32_t) override {}
  void End_Progress() override {}
  Animation_resource *Load_Animation(const std::string &path, const std::string &) override {
    // Tested before "Die", so a path with both gets the lit animation. The backslash limits the
    // match to a folder: a file called "Little" would not count.
    if (path.find("Lit\\") != std::string::npos) {
      return &lit;
    }
    return path.find("Die") != std::string::npos ? &die : &standing;
  }
  // Nothing to free: the resources handed out are members and live as long as the fixture.
  void Release_Animation(Animation_resource *) override {}
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *) override { return first; }
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound(Sound_Handle *) override {}
  uint32_t Attachment_Tag_Id(const std::string &) override { return 0; }

  Animation_resource die;
  Animation_resource standing;
  Animation_resource lit;

 private:
  void Fill(Animation_resource &resource, Animation &animation, const uint32_t length) {
    animation.length = length;
    resource.bundle = std::make_unique<Animation_bundle>();
    resource.bundle->mesh = &handle;
    resource.bundle->animations.push_back(&animation);
  }

  Mesh_handle handle;
  Animation dieAnimation;
  Animation standingAnimation;
  Animation litAnimation;
};

// Every model is one still box, two units across and two high, standing on
// its place.
class Box_Models : public Memory_Models {
 public:
  // The path is ignored by the override below, so the inherited models are built but not handed
  // out. The bundle here has a mesh but no animation, and the mesh gets no attachment point.
  Box_Models() {
    mesh.mesh = std::make_unique<Mesh>();
    mesh.mesh->points = {{-1, 0, -1}, {1, 2, 1}};
    Box_From_Points(mesh.mesh->box, mesh.mesh->points.data(), 2);
    box.bundle = std::make_unique<Animation_bundle>();
    box.bundle->mesh = &mesh;
  }
  Animation_resource *Load_Animation(const std::string &, const std::string &) override { return &box; }

 private:
  Mesh_handle mesh;
  Animation_resource box;
};

// One message a physical object sent to its replica, read as the replica
// reads it.
struct Physical_Message {
  int32_t target = 0;
  uint8_t code = 0;
  // UPDATE_ANIMATION fills started, state and timing, while the tag and flag messages fill value.
  // Whatever a message does not carry keeps its default.
  bool started = false;
  uint8_t state = 0;
  int32_t value = 0;
  Emulated_renderable timing;
};

class Physical_Message_Decoder : public Frame_Message_Handler {
 public:
  // The reads must follow the order in which the sender packed the fields, because each one
  // continues where the last stopped.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Physical_Message message;
    message.target = target;
    packet.Read_Bytes(&message.code, 1);
    switch (message.code) {
      case Server_Physical_Object::UPDATE_ANIMATION:
        message.started = packet.Read_Bit();
        packet.Read_Bytes(&message.state, 1);
        Unpack_Animation_State(packet, message.timing);
        break;
      case Server_Physical_Object::MESSAGE_APPEARANCE_TAG:
        // The upper end of the range comes from the loaded game set, so a message has to be
        // decoded while the set it was packed under is still loaded.
        message.value = packet.Read_Ranged(0, Game_Set::Appearance_Tags.Count());
        break;
      case Server_Physical_Object::MESSAGE_SELECTABLE:
      case Server_Physical_Object::MESSAGE_RENDERABLE:
      case Server_Physical_Object::MESSAGE_TARGETABLE: {
        uint8_t flag = 0;
        packet.Read_Bytes(&flag, 1);
        message.value = flag;
        break;
      }
      // Other codes are still recorded with their target and code, so a test can see that they
      // were sent; their payload stays unread.
      default:
        break;
    }
    messages.push_back(message);
  }
  std::vector<Physical_Message> messages;
};

// A game set of bodies whose animation files are the models above, a
// server whose broadcasts the test reads back, and a server clock at 1 s.
class Physical_Test : public ::testing::Test {
 protected:
  static constexpr const char *GAME_SET = R"(VERSION 3.1
NAME "Physical"
ANIMATION_TAG "Die"
APPEARANCE_TAG "Lit"
DECLARE_ITEM "Hit Points" CRITICAL_FOR_CLIENT
DECLARE_ITEM "Actual Sight Range"

PROP "Lamp" "Lamp\"
	PHYSICAL_SUBTYPE "Tall" "Tall\"
		APPEARANCE "Default"
			LOAD_ANIMATIONS_FROM ""
		END_APPEARANCE
		APPEARANCE "Lit"
			LOAD_ANIMATIONS_FROM "Lit\"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_PROP

PROP "Rock" "Rock\"
	SCALE_APPEARANCE 2 1 1
	BOUNDING_VOLUME SPHERE 3
	FLOATS_ON_WATER
END_PROP

CHARACTER "Peasant" "Peasant\"
	STARTS_WITH_ITEM "Hit Points" 10
END_CHARACTER

BUILDING "Hut" "Hut\"
END_BUILDING

PLAYER "Human"
END_PLAYER
)";

  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Physical.gsf", GAME_SET);
    // The files can be empty because Memory_Models chooses a model by its path alone and reads no
    // content.
    for (const char *file : {"Lamp/Tall/Default.Anim3", "Lamp/Tall/Die.Anim3", "Lamp/Tall/Lit/Default.Anim3",
                             "Rock/Default.Anim3", "Peasant/Default.Anim3", "Peasant/Die.Anim3", "Hut/Default.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    // The services must be in place before the load, which gets its models from them.
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Physical.gsf")) << Game_Set::Get_Load_Error();
    Install_Object_Kinds();
    server.Set_Host(&host);
    Time_Manager::Server_Clock().Set_Time(1.0f);
  }
  void TearDown() override {
    Time_Manager::Server_Clock().Reset();
    CQuickObjectLookup::Instance().Clear();
    Server_Physical_Object::Saved_Replica_Switches() = {};
    // Unloading comes before the services are withdrawn, so that the set can still give its models
    // back.
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // Reads only what was broadcast, in the order of the frames. The flush comes first so that
  // messages still queued in the server are included.
  std::vector<Physical_Message> Sent() {
    server.Flush();
    Physical_Message_Decoder decoder;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    // Emptied so that the next call returns only what was sent since this one.
    host.broadcast.clear();
    return decoder.messages;
  }

  Temp_Directory root;
  // The server is built with a reference to the world, so the world must be declared before it.
  // The host also comes first and so outlives the server that points at it.
  Memory_Models models;
  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
};
