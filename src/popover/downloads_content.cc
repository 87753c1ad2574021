/*
 * Fills the downloads panel: action mode, never secure, its detail naming the newest download or
 * saying there is none.
 */
#include "popover/downloads_content.h"

#include "common/string_util.h"

PopoverContent BuildDownloadsContent(const DownloadMap& downloads, bool english, bool dark) {
  PopoverContent content;
  content.actionMode = true;
  content.dark = dark;
  content.secure = false;
  content.title = english ? L"Downloads" : L"İndirilenler";
  // rbegin is the greatest id; ids 3, 9 and 12 give the name of 12.
  content.detail = downloads.empty() ? (english ? L"No downloads yet." : L"Henüz indirme yok.")
                                     : Utf8ToWide(downloads.rbegin()->second.fileName);
  content.accentText = english ? L"Open folder" : L"Klasörü aç";
  PrepareTextsForLayout(content);
  return content;
}
