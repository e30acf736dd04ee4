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
constexpr int32_t START_TIME = 14021;
constexpr int32_t INITIAL_POSITION = 14022;
constexpr int32_t INITIAL_VELOCITY = 14023;
constexpr int32_t DESTINATION = 14027;
constexpr int32_t FIRST_EXECUTION = 14028;
constexpr int32_t LAST_DESTINATION_VALID = 14029;
constexpr int32_t TARGET = 14030;
constexpr int32_t PROXIMITY = 14031;
constexpr int32_t PROXIMITY_SATISFIED = 14032;
constexpr int32_t SPAWN_BLUEPRINT = 14033;
constexpr int32_t COST_DEDUCTED = 14034;

const Keyword_Table &Table();

// The block in which order parameters are saved, for instance a building's
// default order.
constexpr int32_t PARAM_ORDER_BLUEPRINT_NAME = 23476237;
constexpr int32_t PARAM_OBJECT_ID = 23476238;
constexpr int32_t PARAM_DESTINATION = 23476239;
constexpr int32_t PARAM_POSITION_TO_FACE = 23476240;
constexpr int32_t PARAM_BLOCK = 23476242;
constexpr int32_t END_OF_PARAM_BLOCK = 23476243;

const Keyword_Table &Param_Table();

}  // namespace Order_Keywords
