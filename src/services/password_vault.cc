#include "browser/tavrin_handler.h"

void TavrinHandler::LoadPasswordVault() {
  // The sealed vault is opened with the vault itself; until then no password
  // is kept.
}
