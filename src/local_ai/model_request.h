#ifndef TAVRIN_LOCAL_AI_MODEL_REQUEST_H_
#define TAVRIN_LOCAL_AI_MODEL_REQUEST_H_

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "local_ai/model_source.h"
#include "local_ai/scoped_internet.h"

// One GET of the model file, from its handles to the answer's status.
struct ModelResponse {
  ScopedInternet session;
  ScopedInternet connection;
  ScopedInternet request;
  // The answer's status, 0 when it could not be read.
  DWORD status = 0;
};

// Sends the request for the model file, asking for the bytes from `offset`
// to the end when `offset` is above 0, and receives the answer's headers.
// Returns an empty text, or "download-start-failed" when a handle cannot be
// opened, "download-connection-failed" when sending or receiving fails.
std::string SendModelRequest(const ModelSource& source, std::int64_t offset,
                             ModelResponse& response);

// The first byte's position of a 206 answer ("bytes 1000-2047/2048"), or
// nothing when the header is missing or not of that form.
std::optional<std::int64_t> ResponseRangeStart(HINTERNET request);
std::optional<std::int64_t> ParseContentRangeStart(std::wstring_view header);

#endif  // TAVRIN_LOCAL_AI_MODEL_REQUEST_H_
