/*
 * Checks ParseContentRangeStart against well-formed and malformed headers, and checks that a
 * request opened with a 30-second time-out reports that value for each of its four time-outs.
 */
#include "local_ai/model_request.h"

#include <gtest/gtest.h>

#include "common/scoped_handle.h"

namespace {

TEST(ModelRequestTest, ReadsTheFirstBytePositionOfAContentRange) {
  // 2497279256 needs more than 32 bits, and the twenty-digit start is more than an int64 holds, so
  // the overflow check must refuse it.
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

// The request takes the session's time-outs over only when they are set
// before it is opened; read back from the request itself.
TEST(ModelRequestTest, TheRequestHasTheDownloadsTimeOuts) {
  const ScopedHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ModelRequest request(stop.Get());
  ModelSource source;
  source.host = L"127.0.0.1";
  // Open never connects, so nothing needs to listen on this port for the options to be read.
  source.port = 1;
  source.secure = false;
  source.path = L"/model.gguf";
  ASSERT_TRUE(request.Open(source, 0, 30'000));
  for (const DWORD option : {WINHTTP_OPTION_RESOLVE_TIMEOUT, WINHTTP_OPTION_CONNECT_TIMEOUT,
                             WINHTTP_OPTION_SEND_TIMEOUT, WINHTTP_OPTION_RECEIVE_TIMEOUT}) {
    DWORD timeout = 0;
    DWORD size = sizeof(timeout);
    ASSERT_TRUE(WinHttpQueryOption(request.request(), option, &timeout, &size)) << option;
    EXPECT_EQ(timeout, 30'000u) << option;
  }
}

}  // namespace
