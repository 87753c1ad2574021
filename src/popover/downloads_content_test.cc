/*
 * Checks BuildDownloadsContent against its header's promise: ids inserted out of order still yield
 * the greatest id's file name, that name survives widening from UTF-8, and both languages and the
 * empty map give their own texts.
 */
#include "popover/downloads_content.h"

#include <gtest/gtest.h>

namespace {

// A record with only its file name set.
DownloadRecord Named(const std::string& name) {
  DownloadRecord record;
  record.fileName = name;
  return record;
}

TEST(DownloadsContentTest, ShowsTheDownloadWithTheGreatestId) {
  DownloadMap downloads;
  downloads[9] = Named("dokuz.zip");
  downloads[12] = Named("rapor-ş.pdf");
  downloads[3] = Named("eski.txt");
  const PopoverContent english = BuildDownloadsContent(downloads, true, true);
  EXPECT_TRUE(english.actionMode);
  EXPECT_TRUE(english.dark);
  EXPECT_FALSE(english.secure);
  EXPECT_EQ(english.title, L"Downloads");
  EXPECT_EQ(english.detail, L"rapor-\u015f.pdf");
  EXPECT_EQ(english.accentText, L"Open folder");
  EXPECT_TRUE(english.items.empty());

  const PopoverContent turkish = BuildDownloadsContent(downloads, false, false);
  EXPECT_EQ(turkish.title, L"İndirilenler");
  EXPECT_EQ(turkish.accentText, L"Klasörü aç");
  EXPECT_FALSE(turkish.dark);
}

TEST(DownloadsContentTest, SaysSoWhenThereIsNone) {
  EXPECT_EQ(BuildDownloadsContent({}, true, false).detail, L"No downloads yet.");
  EXPECT_EQ(BuildDownloadsContent({}, false, false).detail, L"Henüz indirme yok.");
}

}  // namespace
