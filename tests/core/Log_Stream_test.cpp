/*
 * Checks the dated header that a log stream starts with, and the lookup of channels and their file
 * names by index. Streams built from a fixed time are compared with the exact text, while the
 * program's own channels, whose time is not known here, are only matched against the header's
 * shape by Is_Header.
 */
#include "core/Log_Channels.h"
#include "core/Log_Stream.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace log_stream_test {

namespace {

std::tm Make_Time(const int weekday, const int day, const int month, const int year, const int hour,
                  const int minute, const int second) {
  // std::tm counts months from 0 and years from 1900, so March 2005 is stored as 2 and 105. The
  // weekday, 0 for Sunday, is not worked out from the date and must be passed in.
  std::tm when = {};
  when.tm_wday = weekday;
  when.tm_mday = day;
  when.tm_mon = month - 1;
  when.tm_year = year - 1900;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

// "(WWW dd/dd/dddd dd:dd:dd)\n\n" with a known weekday.
bool Is_Header(const std::string &text) {
  const std::string_view shape = "(WWW dd/dd/dddd dd:dd:dd)\n\n";
  // Equal lengths keep text[i] in range below, and make a channel with anything after its header
  // fail.
  if (text.size() != shape.size()) {
    return false;
  }
  for (size_t i = 0; i < shape.size(); ++i) {
    // A W accepts any character here; the three letters are checked together afterwards. Digits
    // are not checked for range.
    const bool fits = shape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : shape[i] == 'W' || text[i] == shape[i];
    if (!fits) {
      return false;
    }
  }
  const std::string weekday = text.substr(1, 3);
  for (const char *const known : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}) {
    if (weekday == known) {
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(Log_Stream, TextIsTheHeaderOfItsMaking) {
  const struct {
    std::tm when;
    std::string header;
  } cases[] = {
      {Make_Time(1, 7, 3, 2005, 9, 5, 3), "(MON 07/03/2005 09:05:03)\n\n"},
      {Make_Time(6, 31, 12, 1999, 23, 59, 59), "(SAT 31/12/1999 23:59:59)\n\n"},
      {Make_Time(0, 1, 1, 2023, 0, 0, 0), "(SUN 01/01/2023 00:00:00)\n\n"},
  };
  for (const auto &c : cases) {
    const Log_Stream channel(Log_Stream::DEFAULT_BUFFER_SIZE, c.when);
    EXPECT_EQ(channel.Text(), c.header);
  }
}

TEST(Log_Stream, EveryChannelHoldsOnlyItsHeader) {
  for (int32_t i = 0; i < LOG_CHANNEL_COUNT; ++i) {
    const Log_Stream *const channel = Log_Channel(i);
    ASSERT_NE(channel, nullptr) << i;
    EXPECT_TRUE(Is_Header(channel->Text())) << i << ": " << channel->Text();
  }
  EXPECT_EQ(Log_Channel(-1), nullptr);
  EXPECT_EQ(Log_Channel(LOG_CHANNEL_COUNT), nullptr);
}

TEST(Log_Stream, OnlyTheFirstTwentyChannelsHaveFileNames) {
  EXPECT_STREQ(Log_Channel_File_Name(0), "Default_Trace.log");
  EXPECT_STREQ(Log_Channel_File_Name(3), "Game_Set.log");
  EXPECT_STREQ(Log_Channel_File_Name(17), "Art - Sprite Texture Load Failed.log");
  EXPECT_STREQ(Log_Channel_File_Name(19), "Network_Trace.log");
  // Index 19 is the last with a name, so 20 is the nearest one that must give null.
  EXPECT_EQ(Log_Channel_File_Name(20), nullptr);
  EXPECT_EQ(Log_Channel_File_Name(-1), nullptr);
}

}  // namespace log_stream_test
