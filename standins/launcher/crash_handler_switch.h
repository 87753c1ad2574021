#ifndef TAVRIN_STANDINS_LAUNCHER_CRASH_HANDLER_SWITCH_H_
#define TAVRIN_STANDINS_LAUNCHER_CRASH_HANDLER_SWITCH_H_

// Whether the full process command line (program name first) carries the
// switch `--type=crashpad-handler` as one of its arguments.
bool HasCrashHandlerSwitch(const wchar_t* full_command_line);

#endif  // TAVRIN_STANDINS_LAUNCHER_CRASH_HANDLER_SWITCH_H_
