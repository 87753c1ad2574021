/*
 * Derives the model server's launch settings, namely the thread count and a random loopback port,
 * and joins them with fixed options into one Windows command line. The quoting comes from
 * QuoteCommandLineArg.
 */
#include "local_ai/server_command_line.h"

#include <algorithm>

#include "local_ai/command_line_quote.h"

unsigned ServerThreadCount(unsigned hardwareThreads) {
  // 8 hardware threads give 6. 3 give 1, which is raised to 2. Any count of 0 to 2 gives 2. 16
  // give 14, which is cut to 12.
  const unsigned threads = hardwareThreads > 2 ? hardwareThreads - 2 : 2;
  return std::clamp(threads, 2u, 12u);
}

std::uint16_t PortFromRandomBytes(unsigned char high, unsigned char low) {
  // The two bytes form 0 to 65535, which is reduced modulo 22000 and then offset. For example,
  // 0xFFFF is 65535, and 65535 % 22000 = 21535, so the port is 42535.
  return static_cast<std::uint16_t>((high * 256u + low) % 22'000u + 21'000u);
}

std::wstring BuildServerCommandLine(const std::wstring& programPath, std::uint16_t port,
                                    const std::string& apiKey, unsigned threads) {
  // The key is hexadecimal, so it passes through unquoted and unconverted.
  return QuoteCommandLineArg(programPath) + L" --model " + QuoteCommandLineArg(kModelFileName) +
         L" --host 127.0.0.1 --port " + std::to_wstring(port) + L" --api-key " +
         std::wstring(apiKey.begin(), apiKey.end()) + L" --no-ui --ctx-size " +
         std::to_wstring(kModelContextTokens) + L" --parallel 1 --threads " +
         std::to_wstring(threads) +
         L" --gpu-layers auto --fit on --fit-target 768 --reasoning off --reasoning-budget 0"
         L" --cache-prompt --no-slots --timeout 180 --log-disable";
}
