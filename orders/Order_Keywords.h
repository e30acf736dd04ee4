#pragma once

#include <cstdint>

class Keyword_Table;

// The words with which order queues, their orders and the orders' tasks
// are saved inside an object's block.
namespace Order_Keywords {

constexpr int32_t ORDER_CONFIGURATION = 14000;
constexpr int32_t END_ORDER_CONFIGURATION = 14001;
constexpr int32_t UNIQUE_ORDER_ID = 14002;
constexpr int32_t ORDER = 14005;
constexpr int32_t END_ORDER = 14006;
constexpr int32_t PROCESS_STATE = 14007;
constexpr int32_t ORDER_ID = 14008;
constexpr int32_t UNIQUE_TASK_ID = 14009;
constexpr int32_t TASK = 14011;
constexpr int32_t END_TASK = 14012;
constexpr int32_t CURRENT_TASK = 14013;
constexpr int32_t CYCLED = 14014;
constexpr int32_t TASK_ID = 14015;
constexpr int32_t TRIGGERS_STARTED = 14016;
constexpr int32_t TRIGGER = 14017;
constexpr int32_t END_TRIGGER = 14018;
constexpr int32_t START_SEQUENCE_EXECUTED = 14019;
constexpr int32_t FACE_TOWARDS = 14020;
constexpr int32_t DESTINATION = 14027;
constexpr int32_t TARGET = 14030;

const Keyword_Table &Table();

}  // namespace Order_Keywords
