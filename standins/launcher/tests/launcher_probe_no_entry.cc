// An application library stand-in that lacks RunWinMain; its one export has
// a different name, so the launcher must not find an entry point in it.
extern "C" __declspec(dllexport) int RunMain() { return 42; }
