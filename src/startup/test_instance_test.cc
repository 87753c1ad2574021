/*
 * Checks IsTestInstanceCommandLine against a table of command lines: all three switches are
 * needed, their names match in any case, and empty, missing or unrelated values still count.
 */
#include "startup/test_instance.h"

#include <gtest/gtest.h>

namespace {

TEST(TestInstanceTest, NeedsAllThreeSwitchesWhateverTheirValues) {
  // The case with a lone "--" expects false because what follows it is an argument, not a switch.
  const struct {
    const wchar_t* command_line;
    bool test_instance;
  } cases[] = {
      {L"tavrin.exe --tavrin-test-instance --remote-debugging-port=9 --tavrin-user-data-dir=p",
       true},
      {L"tavrin.exe --tavrin-user-data-dir= --remote-debugging-port --tavrin-test-instance=0 "
       L"https://example.com/",
       true},
      {L"tavrin.exe --TAVRIN-TEST-INSTANCE --Remote-Debugging-Port=9 --tavrin-user-data-dir=p",
       true},
      {L"tavrin.exe --remote-debugging-port=9 --tavrin-user-data-dir=p", false},
      {L"tavrin.exe --tavrin-test-instance --tavrin-user-data-dir=p", false},
      {L"tavrin.exe --tavrin-test-instance --remote-debugging-port=9", false},
      {L"tavrin.exe --tavrin-test-instance --remote-debugging-port=9 -- --tavrin-user-data-dir=p",
       false},
      {L"tavrin.exe", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTestInstanceCommandLine(c.command_line), c.test_instance) << c.command_line;
  }
}

}  // namespace
