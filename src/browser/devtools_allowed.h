#ifndef TAVRIN_BROWSER_DEVTOOLS_ALLOWED_H_
#define TAVRIN_BROWSER_DEVTOOLS_ALLOWED_H_

// Whether the process was started with "enable-devtools" or
// "remote-debugging-port" (their values do not matter): then the context
// menu offers "İncele". False without a global command line.
bool IsDevToolsAllowed();

#endif  // TAVRIN_BROWSER_DEVTOOLS_ALLOWED_H_
