/*
 * Checks the record helpers the download handler relies on: the JSON form from
 * DownloadRecordToValue, which states count as finished, and how TrimDownloadRecords holds the map
 * to kMaxDownloadRecords. Record builds bare records with only the id and state set, since the
 * finished test and the cap read nothing else.
 */
#include "browser/download_record.h"

#include <string>

#include <gtest/gtest.h>

#include "common/json_util.h"
#include "include/cef_parser.h"

namespace {

DownloadRecord Record(uint32_t id, const std::string& state) {
  DownloadRecord record;
  record.id = std::to_string(id);
  record.state = state;
  return record;
}

// The JSON keeps seven keys in key order and leaves out url and the callback. Byte counts are
// written as doubles, so 5'000'000'000 survives past 32 bits and a total of -1 comes through as
// -1.0.
TEST(DownloadRecordTest, JsonFormCarriesTheSevenFieldsOnly) {
  DownloadRecord record;
  record.id = "7";
  record.fileName = "rapor.pdf";
  record.path = "C:\\Users\\u\\Downloads\\rapor (1).pdf";
  record.url = "https://example.com/rapor.pdf";
  record.state = "progressing";
  record.receivedBytes = 5'000'000'000;
  record.totalBytes = -1;
  record.paused = true;
  const std::string json =
      CefWriteJSON(DictionaryToValue(DownloadRecordToValue(record)), JSON_WRITER_DEFAULT)
          .ToString();
  EXPECT_EQ(json,
            "{\"fileName\":\"rapor.pdf\",\"id\":\"7\",\"path\":"
            "\"C:\\\\Users\\\\u\\\\Downloads\\\\rapor (1).pdf\",\"paused\":true,"
            "\"receivedBytes\":5000000000.0,\"state\":\"progressing\",\"totalBytes\":-1.0}");
}

TEST(DownloadRecordTest, FinishedStates) {
  for (const char* state : {"completed", "cancelled", "interrupted"}) {
    EXPECT_TRUE(IsFinishedDownload(Record(1, state))) << state;
  }
  // An empty state counts as running, like "started" and "progressing".
  for (const char* state : {"started", "progressing", ""}) {
    EXPECT_FALSE(IsFinishedDownload(Record(1, state))) << state;
  }
}

TEST(DownloadRecordTest, CapErasesTheOldestFinishedRecordOnly) {
  DownloadMap downloads;
  for (uint32_t id = 1; id <= kMaxDownloadRecords; ++id) {
    // Ids 1 and 2 run and the rest are completed, so the map starts exactly at the cap.
    downloads[id] = Record(id, id <= 2 ? "progressing" : "completed");
  }
  TrimDownloadRecords(downloads);
  EXPECT_EQ(downloads.size(), kMaxDownloadRecords);  // at the cap nothing goes

  // Id 500 takes the map one over the cap. The running ids 1 and 2 are passed over, and the lowest
  // completed id, 3, is the one erased.
  downloads[500] = Record(500, "started");
  TrimDownloadRecords(downloads);
  ASSERT_EQ(downloads.size(), kMaxDownloadRecords);
  EXPECT_TRUE(downloads.contains(1));
  EXPECT_TRUE(downloads.contains(2));
  EXPECT_FALSE(downloads.contains(3));  // the lowest finished id
  EXPECT_TRUE(downloads.contains(4));
}

TEST(DownloadRecordTest, CapNeverErasesRunningDownloads) {
  DownloadMap downloads;
  for (uint32_t id = 1; id <= kMaxDownloadRecords + 1; ++id) {
    // Every record runs, so a map one over the cap is kept whole.
    downloads[id] = Record(id, id % 2 ? "started" : "progressing");
  }
  TrimDownloadRecords(downloads);
  EXPECT_EQ(downloads.size(), kMaxDownloadRecords + 1);
}

}  // namespace
