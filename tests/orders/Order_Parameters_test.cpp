/*
 * Checks that order parameters keep their meaning through the two forms they travel in, a fixed
 * binary packet record and a keyword text block. The fixture loads a tiny game set so that
 * blueprint ids and names can be resolved, and its helpers build raw records, read them, and write
 * or read text. Packet tests compare with bytes put together by hand, so a matching mistake in
 * writing and reading cannot hide. Further cases feed wrong ids, numbers that are not finite, and
 * input that is cut short.
 */
#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace order_parameters_test {

namespace {

// One blueprint of each kind is enough: the order suits the order field, the character suits the
// bearer field, and the condition suits neither.
const char *const GAME_SET = R"(VERSION 3.1
ORDER "Walk"
	CLASS_TYPE MOVE
END_ORDER
CONDITION "Not A Bearer"
END_CONDITION
CHARACTER "Peasant"
END_CHARACTER
)";

// Appends the lowest byte first, so 42 becomes 2A 00 00 00 and -1 becomes four FF bytes. The
// shifts work on the unsigned form, so a negative value brings in no sign bits.
void Put_Int(std::vector<uint8_t> &bytes, const int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>(bits >> shift));
  }
}

// Copies the bit pattern instead of converting the number, so NaN and infinities reach the record
// unchanged.
void Put_Float(std::vector<uint8_t> &bytes, const float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Put_Int(bytes, static_cast<int32_t>(bits));
}

// Lays out the expected record by hand: three integers and four floats of 4 bytes each, 28 in all.
// The order of the calls is the order on the wire.
std::vector<uint8_t> Record(const int32_t order, const int32_t object, const int32_t bearer, const float x,
                            const float z, const float faceX, const float faceZ) {
  std::vector<uint8_t> bytes;
  Put_Int(bytes, order);
  Put_Int(bytes, object);
  Put_Int(bytes, bearer);
  for (const float value : {x, z, faceX, faceZ}) {
    Put_Float(bytes, value);
  }
  return bytes;
}

class Order_Parameters_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Parameters.gsf", GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Parameters.gsf"))) << Game_Set::Get_Load_Error();
    // The lookups have to follow the load, since they search the registry for blueprints that the
    // game set file defines.
    walk = Order_Blueprint::Registry.Find_By_Name("Walk");
    peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers without checking them.
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(peasant, nullptr);
  }

  static Order_Parameters Read(const std::vector<uint8_t> &bytes, bool &read) {
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Order_Parameters parameters;
    // The preset 99 shows whether the read really sets the field: a record without a target, or
    // one that is too short, must leave -1 and not 99.
    parameters.objectId = 99;
    read = parameters.Read_Packet(packet, true);
    return parameters;
  }

  static std::string Write_Text(const Order_Parameters &parameters) {
    Memory_File *const file = new Memory_File();
    // The extra reference lets the bytes be copied after the writer's scope has ended, and is
    // released afterwards.
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Order_Keywords::Param_Table());
      parameters.Write_Text(writer);
    }
    const std::string text(file->bytes.begin(), file->bytes.end());
    file->Release();
    return text;
  }

  // Reads the block of the text, which starts with its PARAM_BLOCK line.
  static bool Read_Text(const std::string &text, Order_Parameters &parameters) {
    Memory_File *const file = new Memory_File(std::vector<uint8_t>(text.begin(), text.end()));
    Text_File_Parser parser(file, &Order_Keywords::Param_Table());
    // The parser must already stand on the PARAM_BLOCK line when Read_Text takes over. These
    // checks are EXPECT because the fatal ASSERT forms cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(parser.Next_Keyword());
    EXPECT_EQ(parser.Get_Keyword(), Order_Keywords::PARAM_BLOCK);
    return parameters.Read_Text(parser);
  }

  const Order_Blueprint *walk = nullptr;
  const Character_Blueprint *peasant = nullptr;
};

}  // namespace

TEST_F(Order_Parameters_Test, ThePacketRecordIsTwentyEightBytesInFieldOrder) {
  Order_Parameters parameters;
  parameters.orderBlueprint = walk;
  parameters.objectId = 42;
  parameters.itemBearerBlueprint = peasant;
  parameters.destination = {10.0f, 20.0f};
  parameters.positionToFace = {-3.5f, 4.0f};
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  parameters.Write_Packet(packet);
  // The constant counts bits, so it is divided by 8. Checking the length first also makes sure the
  // comparison below stays within the written bytes.
  ASSERT_EQ(packet.Stream().Byte_Length(), Order_Parameters::PACKET_BITS / 8);
  const std::vector<uint8_t> expected = Record(walk->Get_Id(), 42, peasant->Get_Id(), 10.0f, 20.0f, -3.5f, 4.0f);
  const uint8_t *const written = packet.Stream().Aligned_Data();
  EXPECT_EQ(std::vector<uint8_t>(written, written + expected.size()), expected);

  // Nothing named writes -1 for both blueprints, and reads back as none.
  const std::vector<uint8_t> none = Record(-1, -1, -1, 0.0f, 0.0f, 0.0f, 0.0f);
  Network_Packet empty(Network_Packet::MESSAGE_CAPACITY);
  Order_Parameters().Write_Packet(empty);
  const uint8_t *const emptyBytes = empty.Stream().Aligned_Data();
  EXPECT_EQ(std::vector<uint8_t>(emptyBytes, emptyBytes + none.size()), none);
  bool read = false;
  const Order_Parameters back = Read(none, read);
  EXPECT_TRUE(read);
  EXPECT_EQ(back.orderBlueprint, nullptr);
  EXPECT_EQ(back.itemBearerBlueprint, nullptr);
  EXPECT_EQ(back.objectId, -1);
}

// Ids from a peer name a blueprint of the kind the field holds, or none.
TEST_F(Order_Parameters_Test, PacketIdsOfTheWrongKindOrOutOfRangeReadAsNone) {
  // The blueprint count serves as the first id past the end, the nearest value that a range check
  // could wrongly let through.
  const int32_t count = Game_Set::Get_Current()->Get_Blueprint_Count();
  const int32_t condition = Condition_Blueprint::Registry.Find_By_Name("Not A Bearer")->Get_Id();
  struct Case {
    int32_t order, bearer;
    const Order_Blueprint *expectedOrder;
    const Item_Bearer_Blueprint *expectedBearer;
  };
  // The second row swaps two valid ids, so a range check alone is not enough; the kind must be
  // checked for each field. The value -2 differs from the -1 that is written for none, and the
  // extremes cover the whole integer range.
  const Case cases[] = {
      {walk->Get_Id(), peasant->Get_Id(), walk, peasant},
      {peasant->Get_Id(), walk->Get_Id(), nullptr, nullptr},
      {condition, condition, nullptr, nullptr},
      {count, count, nullptr, nullptr},
      {-2, -2, nullptr, nullptr},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + " " + std::to_string(c.bearer));
    bool read = false;
    const Order_Parameters parameters = Read(Record(c.order, -1, c.bearer, 1.0f, 2.0f, 3.0f, 4.0f), read);
    // A bad id empties its own field but does not fail the packet.
    EXPECT_TRUE(read);
    EXPECT_EQ(parameters.orderBlueprint, c.expectedOrder);
    EXPECT_EQ(parameters.itemBearerBlueprint, c.expectedBearer);
  }
}

TEST_F(Order_Parameters_Test, PointsThatAreNotFiniteReadAsUnsetAndShortPacketsAsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  bool read = false;
  // Each pair has one bad number. The point is dropped as a whole, so (NaN, 5) becomes (0, 0) and
  // not (0, 5), while the object id beside it is kept.
  Order_Parameters parameters = Read(Record(walk->Get_Id(), 7, -1, nan, 5.0f, 6.0f, -inf), read);
  EXPECT_TRUE(read);
  EXPECT_EQ(parameters.destination.x, 0.0f);
  EXPECT_EQ(parameters.destination.y, 0.0f);
  EXPECT_EQ(parameters.positionToFace.x, 0.0f);
  EXPECT_EQ(parameters.positionToFace.y, 0.0f);
  EXPECT_EQ(parameters.objectId, 7);

  std::vector<uint8_t> whole = Record(walk->Get_Id(), 7, peasant->Get_Id(), 1.0f, 2.0f, 3.0f, 4.0f);
  // The full record is read first, which shows that the failure below comes from the one byte
  // taken away.
  parameters = Read(whole, read);
  EXPECT_TRUE(read);
  // With 27 of 28 bytes, six fields are still complete, yet none may be kept: the result has to
  // equal freshly made parameters, so a caller cannot act on half an order.
  whole.pop_back();
  parameters = Read(whole, read);
  EXPECT_FALSE(read);
  EXPECT_EQ(parameters.orderBlueprint, nullptr);
  EXPECT_EQ(parameters.objectId, -1);
  EXPECT_EQ(parameters.destination.x, 0.0f);
}

TEST_F(Order_Parameters_Test, TheTextBlockWritesOnlyWhatIsGivenAndReadsBack) {
  Order_Parameters full;
  full.orderBlueprint = walk;
  full.objectId = 42;
  full.destination = {10.5f, 20.0f};
  full.positionToFace = {-3.0f, 4.0f};
  const std::string fullText = Write_Text(full);
  // The object id comes last in the text although it is the second field of the packet, so the two
  // forms do not share one order.
  EXPECT_EQ(fullText,
            "PARAM_BLOCK \n"
            "    PARAM_ORDER_BLUEPRINT_NAME \"Walk\" \n"
            "    PARAM_DESTINATION 10.5 20. \n"
            "    PARAM_POSITION_TO_FACE -3. 4. \n"
            "    PARAM_OBJECT_ID 42 \n"
            "END_OF_PARAM_BLOCK \n");
  Order_Parameters back;
  EXPECT_TRUE(Read_Text(fullText, back));
  EXPECT_EQ(back.orderBlueprint, walk);
  EXPECT_EQ(back.objectId, 42);
  EXPECT_EQ(back.destination.x, 10.5f);
  EXPECT_EQ(back.destination.y, 20.0f);
  EXPECT_EQ(back.positionToFace.x, -3.0f);
  EXPECT_EQ(back.positionToFace.y, 4.0f);

  Order_Parameters bare;
  // Only the order is set. A point at (0, 0) and the id -1 count as not given, so their lines are
  // left out, and reading the shorter block restores the same defaults.
  bare.orderBlueprint = walk;
  const std::string bareText = Write_Text(bare);
  EXPECT_EQ(bareText.find("PARAM_DESTINATION"), std::string::npos) << bareText;
  EXPECT_EQ(bareText.find("PARAM_POSITION_TO_FACE"), std::string::npos) << bareText;
  EXPECT_EQ(bareText.find("PARAM_OBJECT_ID"), std::string::npos) << bareText;
  Order_Parameters bareBack;
  EXPECT_TRUE(Read_Text(bareText, bareBack));
  EXPECT_EQ(bareBack.orderBlueprint, walk);
  EXPECT_EQ(bareBack.objectId, -1);
  EXPECT_EQ(bareBack.destination.x, 0.0f);
  EXPECT_EQ(bareBack.destination.y, 0.0f);
}

TEST_F(Order_Parameters_Test, TextLinesTakeTwoOrThreeNumbersAndUnknownNames) {
  struct Case {
    const char *lines;
    bool closed;
    const Order_Blueprint *order;
    float x, z;
  };
  // A point may have two numbers or three with a zero in the second or third place: "10 0 20" and
  // "10 20 0" both mean x 10 and z 20. The value 1e39 is above the largest float, about 3.4e38, so
  // it counts as not finite and the point stays unset. Names match without regard to case, and an
  // unknown name or word does not stop the block from closing.
  const Case cases[] = {
      {"PARAM_DESTINATION 10 0 20\n", true, nullptr, 10.0f, 20.0f},
      {"PARAM_DESTINATION 10 20\n", true, nullptr, 10.0f, 20.0f},
      {"PARAM_DESTINATION 10 20 0\n", true, nullptr, 10.0f, 20.0f},
      {"PARAM_DESTINATION nan 20\n", true, nullptr, 0.0f, 0.0f},
      {"PARAM_DESTINATION 10 1e39\n", true, nullptr, 0.0f, 0.0f},
      {"PARAM_ORDER_BLUEPRINT_NAME \"WALK\"\nUNKNOWN_WORD 3\n", true, walk, 0.0f, 0.0f},
      {"PARAM_ORDER_BLUEPRINT_NAME \"Sprint\"\n", true, nullptr, 0.0f, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lines);
    Order_Parameters parameters;
    EXPECT_EQ(Read_Text(std::string("PARAM_BLOCK\n") + c.lines + "END_OF_PARAM_BLOCK\n", parameters), c.closed);
    EXPECT_EQ(parameters.orderBlueprint, c.order);
    EXPECT_EQ(parameters.destination.x, c.x);
    EXPECT_EQ(parameters.destination.y, c.z);
  }
  // Any negative target reads as the one "none".
  Order_Parameters negative;
  EXPECT_TRUE(Read_Text("PARAM_BLOCK\nPARAM_OBJECT_ID -7\nEND_OF_PARAM_BLOCK\n", negative));
  EXPECT_EQ(negative.objectId, -1);
  // A block the file ends inside is not read whole.
  Order_Parameters cut;
  // Unlike a short packet, a text block that breaks off keeps the fields it has already read, so
  // callers must go by the returned value.
  EXPECT_FALSE(Read_Text("PARAM_BLOCK\nPARAM_OBJECT_ID 5\n", cut));
  EXPECT_EQ(cut.objectId, 5);
}

}  // namespace order_parameters_test
