#ifndef TAVRIN_LOCAL_AI_SERVER_COMMAND_LINE_H_
#define TAVRIN_LOCAL_AI_SERVER_COMMAND_LINE_H_

#include <cstdint>
#include <string>

// The model server's context window, in tokens: the prompt and the reply
// together.
inline constexpr int kModelContextTokens = 4096;

// The model file's name; the server finds it in its working folder.
inline constexpr wchar_t kModelFileName[] = L"Qwen3-4B-Q4_K_M.gguf";

// Threads for the model server: two fewer than the hardware offers, kept
// from 2 to 12.
unsigned ServerThreadCount(unsigned hardwareThreads);

// A loopback port from 21000 to 42999 drawn from two random bytes.
std::uint16_t PortFromRandomBytes(unsigned char high, unsigned char low);

// The model server's full command line, program first.
std::wstring BuildServerCommandLine(const std::wstring& programPath, std::uint16_t port,
                                    const std::string& apiKey, unsigned threads);

#endif  // TAVRIN_LOCAL_AI_SERVER_COMMAND_LINE_H_
