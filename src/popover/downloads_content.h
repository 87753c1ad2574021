#ifndef TAVRIN_POPOVER_DOWNLOADS_CONTENT_H_
#define TAVRIN_POPOVER_DOWNLOADS_CONTENT_H_

#include "browser/download_record.h"
#include "popover/popover_content.h"

// The downloads panel: its title, the file name of the newest download (the
// greatest id) and the button that opens the download folder.
PopoverContent BuildDownloadsContent(const DownloadMap& downloads, bool english, bool dark);

#endif  // TAVRIN_POPOVER_DOWNLOADS_CONTENT_H_
