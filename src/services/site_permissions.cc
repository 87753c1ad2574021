#include "browser/tavrin_handler.h"

void TavrinHandler::LoadSitePermissions() {
  // The remembered decisions are read from the profile with the permission
  // prompt; until then every site starts undecided.
}
