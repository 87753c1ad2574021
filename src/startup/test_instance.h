#ifndef TAVRIN_STARTUP_TEST_INSTANCE_H_
#define TAVRIN_STARTUP_TEST_INSTANCE_H_

#include <string>

// Whether a process with |command_line| is a test instance, which runs
// beside any other instance: it has all three switches tavrin-test-instance,
// remote-debugging-port and tavrin-user-data-dir. Only their presence
// counts, not their values.
bool IsTestInstanceCommandLine(const std::wstring& command_line);

#endif  // TAVRIN_STARTUP_TEST_INSTANCE_H_
