/*
 * Tests the launch helpers by splitting the built strings back with Windows' own parser,
 * CommandLineToArgvW. This checks quoting round trips and the exact server argument list. It also
 * checks the thread-count and port formulas at their edges, and that random hex has the expected
 * length, alphabet and variation.
 */
#include "local_ai/server_command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

#include "local_ai/command_line_quote.h"
#include "local_ai/random_hex.h"

namespace {

// If CommandLineToArgvW fails, the result is empty, and the callers' size assertions then catch
// it.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> args;
  if (!argv) return args;
  for (int i = 0; i < count; ++i) args.emplace_back(argv[i]);
  // The whole argv array comes back as one allocation that must be released with LocalFree.
  LocalFree(argv);
  return args;
}

TEST(CommandLineQuoteTest, SplittingGivesEveryArgumentBack) {
  // The cases cover the empty string, blanks, trailing and doubled backslashes, embedded quotes,
  // text that already looks escaped, a tab and non-ASCII text, and a UNC path ending in a
  // backslash.
  const std::wstring arguments[] = {
      L"",
      L"plain",
      L"with blank",
      L"C:\\Program Files\\Tavrin\\ai-runtime\\",
      L"ends in two\\\\",
      L"say \"hi\"",
      L"\\\"already escaped\\\"",
      L"tab\tand \u00FCnicode \u65E5\u672C",
      L"\\\\server\\share\\a b\\",
  };
  for (const std::wstring& argument : arguments) {
    // The first argument is parsed by program-name rules, so put one first.
    const std::wstring line = L"prog.exe " + QuoteCommandLineArg(argument);
    const std::vector<std::wstring> args = SplitCommandLine(line);
    ASSERT_EQ(args.size(), 2u) << line;
    EXPECT_EQ(args[1], argument) << line;
  }
  // Even arguments without blanks come back quoted, and a backslash that does not precede a quote
  // stays single.
  EXPECT_EQ(QuoteCommandLineArg(L""), L"\"\"");
  EXPECT_EQ(QuoteCommandLineArg(L"a\\b"), L"\"a\\b\"");
}

// Comparing the whole vector checks that no option gets split at a blank or merged with its
// neighbour, and that the order is exact.
TEST(ServerCommandLineTest, SplitsIntoTheServerOptions) {
  // Windows file names cannot hold quotes; blanks and non-ASCII letters they can.
  const std::wstring program =
      L"C:\\Users\\T\u00FCrk\u00E7e Kullan\u0131c\u0131\\ai-runtime\\llama-server.exe";
  // 24 random bytes become 48 hex characters. The key is taken as it comes because it passes
  // through the command line unquoted.
  const std::string key = RandomHex(24);
  ASSERT_EQ(key.size(), 48u);
  const std::vector<std::wstring> args =
      SplitCommandLine(BuildServerCommandLine(program, 21000, key, 6));
  const std::vector<std::wstring> expected = {program,
                                              L"--model",
                                              L"Qwen3-4B-Q4_K_M.gguf",
                                              L"--host",
                                              L"127.0.0.1",
                                              L"--port",
                                              L"21000",
                                              L"--api-key",
                                              std::wstring(key.begin(), key.end()),
                                              L"--no-ui",
                                              L"--ctx-size",
                                              L"4096",
                                              L"--parallel",
                                              L"1",
                                              L"--threads",
                                              L"6",
                                              L"--gpu-layers",
                                              L"auto",
                                              L"--fit",
                                              L"on",
                                              L"--fit-target",
                                              L"768",
                                              L"--reasoning",
                                              L"off",
                                              L"--reasoning-budget",
                                              L"0",
                                              L"--cache-prompt",
                                              L"--no-slots",
                                              L"--timeout",
                                              L"180",
                                              L"--log-disable"};
  EXPECT_EQ(args, expected);
}

TEST(ServerCommandLineTest, ThreadCountStaysWithinTwoAndTwelve) {
  // Each pair is hardware threads then the expected result. The pairs cover the floor (0 to 4 give
  // 2), the straight subtraction (5 gives 3, 8 gives 6) and the ceiling (14 and above give 12).
  const std::pair<unsigned, unsigned> cases[] = {{0, 2}, {1, 2}, {2, 2},   {3, 2},   {4, 2},
                                                 {5, 3}, {8, 6}, {14, 12}, {16, 12}, {256, 12}};
  for (const auto& [hardware, threads] : cases) {
    EXPECT_EQ(ServerThreadCount(hardware), threads) << hardware;
  }
}

TEST(ServerCommandLineTest, PortComesFromTwoRandomBytes) {
  // The last two cases mark the wrap of the modulo: 0x55EF is the highest value before it, and
  // 0x55F0 is the first value that lands back on 21000.
  EXPECT_EQ(PortFromRandomBytes(0x00, 0x00), 21000);
  EXPECT_EQ(PortFromRandomBytes(0xFF, 0xFF), 42535);
  EXPECT_EQ(PortFromRandomBytes(0x55, 0xEF), 42999);  // 21999
  EXPECT_EQ(PortFromRandomBytes(0x55, 0xF0), 21000);  // 22000
}

TEST(RandomHexTest, GivesLowercaseHexOfTwiceTheLength) {
  const std::string first = RandomHex(24);
  const std::string second = RandomHex(24);
  ASSERT_EQ(first.size(), 48u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Two independent 24-byte draws are equal only with probability 2^-192, so a match means the
  // generator is not producing fresh bytes.
  EXPECT_NE(first, second);
  EXPECT_EQ(RandomHex(0), "");
}

}  // namespace
