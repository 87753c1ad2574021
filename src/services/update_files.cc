#include "services/update_files.h"

void CleanStaleUpdateFiles() {
  // The updater's staging files come with the updater.
}
