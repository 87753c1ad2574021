#ifndef TAVRIN_BRIDGE_DEFAULT_APPS_H_
#define TAVRIN_BRIDGE_DEFAULT_APPS_H_

#include "browser/shell_open.h"

// Opens the system's default-apps choice for the browser: its own
// association page when that can be launched, else the settings page of
// default apps through |shell_open|. False when neither opened.
bool OpenDefaultAppsSettings(const ShellOpener& shell_open);

#endif  // TAVRIN_BRIDGE_DEFAULT_APPS_H_
