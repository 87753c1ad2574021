#ifndef TAVRIN_SERVICES_UPDATE_FILES_H_
#define TAVRIN_SERVICES_UPDATE_FILES_H_

// Removes installer files left in the updates folder by earlier runs.
void CleanStaleUpdateFiles();

#endif  // TAVRIN_SERVICES_UPDATE_FILES_H_
