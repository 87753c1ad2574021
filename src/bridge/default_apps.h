#ifndef TAVRIN_BRIDGE_DEFAULT_APPS_H_
#define TAVRIN_BRIDGE_DEFAULT_APPS_H_

// Opens the system's default-apps choice for the browser: its own
// association page when that can be launched, else the settings page of
// default apps. False when neither opened.
bool OpenDefaultAppsSettings();

#endif  // TAVRIN_BRIDGE_DEFAULT_APPS_H_
