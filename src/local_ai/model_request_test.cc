#include "local_ai/model_request.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelRequestTest, ReadsTheFirstBytePositionOfAContentRange) {
  const std::pair<const wchar_t*, std::optional<std::int64_t>> cases[] = {
      {L"bytes 1000-2047/2048", 1000},
      {L"bytes 0-0/1", 0},
      {L"bytes 2497279256-2497280255/2497280256", 2497279256},
      {L"bytes 1000-2047/*", 1000},
      {L"bytes */2048", std::nullopt},
      {L"bytes=1000-", std::nullopt},
      {L"bytes 1000", std::nullopt},
      {L"items 1000-2047/2048", std::nullopt},
      {L"", std::nullopt},
      {L"bytes 99999999999999999999-1/2", std::nullopt},
  };
  for (const auto& [header, start] : cases) {
    EXPECT_EQ(ParseContentRangeStart(header), start) << header;
  }
}

}  // namespace
