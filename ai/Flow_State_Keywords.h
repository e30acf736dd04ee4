#pragma once

#include <cstdint>

class Keyword_Table;

// The words of the saved states of plans' flow-control nodes.
namespace Flow_State_Keyword {

inline constexpr int32_t RESET = 784552345;
inline constexpr int32_t EXHAUSTED = 784552346;
inline constexpr int32_t LOOP = 784552347;
inline constexpr int32_t END_LOOP = 784552348;
inline constexpr int32_t CHOOSE_AT_RANDOM = 784552349;
inline constexpr int32_t END_CHOOSE_AT_RANDOM = 784552350;
inline constexpr int32_t SELECTOR = 784552351;
inline constexpr int32_t END_SELECTOR = 784552352;
inline constexpr int32_t WAIT_FOR = 784552353;
inline constexpr int32_t WAIT_UNTIL = 784552354;
inline constexpr int32_t IF = 784552362;
inline constexpr int32_t END_IF = 784552363;
inline constexpr int32_t ELSE = 784552364;
inline constexpr int32_t END_ELSE = 784552365;
inline constexpr int32_t SELECTED_INDEX = 784552366;

}  // namespace Flow_State_Keyword

// Added to a parser or writer before it reads or writes plan states.
const Keyword_Table &Flow_State_Keywords();
