#ifndef TAVRIN_LOCAL_AI_MODEL_SOURCE_H_
#define TAVRIN_LOCAL_AI_MODEL_SOURCE_H_

#include <cstdint>
#include <string>

// Where the model file comes from and what it must be once downloaded. The
// service keeps one such record; tests replace it to point at a loopback
// server with a small file.
struct ModelSource {
  std::wstring host;
  std::uint16_t port = 0;
  bool secure = true;
  std::wstring path;
  std::int64_t sizeBytes = 0;
  // 64 lowercase hexadecimal characters.
  std::string sha256;
};

// The published Qwen3 4B Q4_K_M file on the model hosting service.
ModelSource ProductionModelSource();

#endif  // TAVRIN_LOCAL_AI_MODEL_SOURCE_H_
