/*
 * Unit tests for BuildPageContext. Each test parses a JSON snapshot, builds the context against a
 * given frame URL, and compares the result written back as JSON, whose keys come out in
 * alphabetical order. The tests cover defaults for an empty snapshot, count clamping, boolean-only
 * flags, list filtering within the first entries, search result rules and the URL source.
 */
#include "bridge/page_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/json_util.h"
#include "include/cef_parser.h"

namespace {

CefRefPtr<CefDictionaryValue> Snapshot(const std::string& json) {
  // JSON_PARSER_RFC parses strictly, so each case's JSON must be standard.
  CefRefPtr<CefValue> value = CefParseJSON(json, JSON_PARSER_RFC);
  EXPECT_TRUE(value && value->GetType() == VTYPE_DICTIONARY) << json.substr(0, 80);
  // Copy(false) keeps empty children, so empty lists and dictionaries in a snapshot stay as they
  // were given.
  return value ? value->GetDictionary()->Copy(false) : nullptr;
}

std::string Json(CefRefPtr<CefDictionaryValue> dict) {
  // A refused snapshot prints as "null", so it can be compared as a string.
  return dict ? CefWriteJSON(DictionaryToValue(dict), JSON_WRITER_DEFAULT).ToString() : "null";
}

// A JSON list of |count| strings "h1", "h2", ...; |at| (1-based) replaced.
std::string Strings(int count, int at = 0, const std::string& replacement = "") {
  std::string list = "[";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) list += ",";
    // The replacement is raw JSON: Strings(3, 2, "7") gives ["h1",7,"h3"].
    list += i == at ? replacement : "\"h" + std::to_string(i) + "\"";
  }
  return list + "]";
}

TEST(PageContextTest, AnEmptySnapshotGivesEveryKeyWithItsDefault) {
  // Every key is present even though the snapshot has none; "url" is the frame URL passed in.
  EXPECT_EQ(Json(BuildPageContext(Snapshot("{}"), "https://tab.example/a")),
            R"({"description":"","formCount":0,"hasMixedContent":false,"headings":[],)"
            R"("imageCount":0,"isPdf":false,"language":"","linkCount":0,)"
            R"("passwordFieldCount":0,"searchResults":[],"selection":"","text":"",)"
            R"("thirdPartyHosts":[],"title":"","url":"https://tab.example/a"})");
}

TEST(PageContextTest, CountsAreClampedAndFlagsMustBeBooleans) {
  struct Case {
    const char* snapshot;
    const char* expected;  // the four counts and two flags, in key order
  };
  const Case cases[] = {
      {R"({"linkCount":-5,"imageCount":250000,"formCount":2.5,"passwordFieldCount":3e9})",
       "0 100000 3 0"},
      {R"({"linkCount":100000,"imageCount":100001,"formCount":10001,"passwordFieldCount":1001})",
       "100000 100000 10000 1000"},
      {R"({"linkCount":"7","imageCount":true,"formCount":null,"passwordFieldCount":[1]})",
       "0 0 0 0"},
      {R"({"linkCount":12,"imageCount":3,"formCount":1,"passwordFieldCount":2})", "12 3 1 2"},
  };
  for (const Case& c : cases) {
    CefRefPtr<CefDictionaryValue> context = BuildPageContext(Snapshot(c.snapshot), "");
    ASSERT_TRUE(context);
    const std::string counts = std::to_string(context->GetInt("linkCount")) + " " +
                               std::to_string(context->GetInt("imageCount")) + " " +
                               std::to_string(context->GetInt("formCount")) + " " +
                               std::to_string(context->GetInt("passwordFieldCount"));
    EXPECT_EQ(counts, c.expected) << c.snapshot;
  }
  const char* const flag_cases[][2] = {
      {R"({"isPdf":true,"hasMixedContent":true})", "true true"},
      {R"({"isPdf":"true","hasMixedContent":1})", "false false"},
  };
  for (const auto& [snapshot, expected] : flag_cases) {
    CefRefPtr<CefDictionaryValue> context = BuildPageContext(Snapshot(snapshot), "");
    ASSERT_TRUE(context);
    EXPECT_EQ(std::string(context->GetBool("isPdf") ? "true" : "false") + " " +
                  (context->GetBool("hasMixedContent") ? "true" : "false"),
              expected)
        << snapshot;
  }
}

TEST(PageContextTest, ListsKeepTheFittingEntriesAmongTheirFirstOnes) {
  // 254 bytes is one over kMaxHostBytes, while the 253-byte host sits exactly at the bound and is
  // kept.
  const std::string long_host = "\"" + std::string(254, 'h') + "\"";
  const std::string longest_host = std::string(253, 'h');
  // 2049 bytes is one over kMaxHeadingBytes.
  const std::string long_heading = "\"" + std::string(2049, 'x') + "\"";
  struct Case {
    const char* name;
    std::string list_json;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      // 25 hosts, the third empty: the 19 others among the first 20.
      {"third host empty", Strings(25, 3, "\"\""), "thirdPartyHosts",
       R"(["h1","h2","h4","h5","h6","h7","h8","h9","h10","h11","h12","h13","h14","h15","h16",)"
       R"("h17","h18","h19","h20"])"},
      {"host of 254 bytes and a number", "[7," + long_host + R"(,"h3","h4"])", "thirdPartyHosts",
       R"(["h3","h4"])"},
      {"host of 253 bytes", "[\"" + longest_host + "\"]", "thirdPartyHosts",
       "[\"" + longest_host + "\"]"},
      {"hosts not a list", R"("h1")", "thirdPartyHosts", "[]"},
      {"31 headings, one of 2049 bytes", Strings(31, 30, long_heading), "headings",
       R"(["h1","h2","h3","h4","h5","h6","h7","h8","h9","h10","h11","h12","h13","h14","h15",)"
       R"("h16","h17","h18","h19","h20","h21","h22","h23","h24","h25","h26","h27","h28","h29"])"},
      {"headings of other types", R"([null,{"a":1},["h"],true,"kept"])", "headings", R"(["kept"])"},
  };
  for (const Case& c : cases) {
    CefRefPtr<CefDictionaryValue> context =
        BuildPageContext(Snapshot(std::string("{\"") + c.key + "\":" + c.list_json + "}"), "");
    ASSERT_TRUE(context) << c.name;
    CefRefPtr<CefValue> list = CefValue::Create();
    // The list is copied into a fresh value so it can be written as JSON on its own.
    list->SetList(context->GetList(c.key)->Copy());
    EXPECT_EQ(CefWriteJSON(list, JSON_WRITER_DEFAULT).ToString(), c.expected) << c.name;
  }
}

TEST(PageContextTest, SearchResultsNeedATitleAnHttpUrlAndASnippetWithinBounds) {
  // In order, the seven entries are: kept, with the uppercase scheme and the extra key left out of
  // the output; a javascript URL, dropped; an empty title and a missing title, both dropped; a
  // 16385-byte snippet, one over the bound and dropped; a missing snippet, kept as ""; and a plain
  // string, dropped.
  std::vector<std::string> entries = {
      R"json({"title":"Kept","url":"HTTPS://UPPER.example/a","snippet":"s","extra":1})json",
      R"json({"title":"Script","url":"javascript:alert(1)","snippet":"s"})json",
      R"json({"title":"","url":"https://a.example/","snippet":"s"})json",
      R"json({"url":"https://a.example/","snippet":"s"})json",
      R"json({"title":"Big","url":"https://a.example/","snippet":")json" + std::string(16385, 's') +
          "\"}",
      R"json({"title":"No snippet","url":"http://b.example/"})json",
      R"json("not a result")json",
  };
  // Entries 8 to 13: only the first twelve entries are looked at.
  for (int i = 8; i <= 13; ++i) {
    // Seven entries plus T8 to T12 make the twelve examined, so T13 is never read.
    entries.push_back(R"json({"title":"T)json" + std::to_string(i) +
                      R"json(","url":"https://c.example/","snippet":""})json");
  }
  std::string list = "[";
  // A comma is added only once the list holds more than "[", so none leads the list.
  for (const std::string& entry : entries) list += (list.size() > 1 ? "," : "") + entry;
  list += "]";

  CefRefPtr<CefDictionaryValue> context =
      BuildPageContext(Snapshot(R"({"searchResults":)" + list + "}"), "");
  ASSERT_TRUE(context);
  CefRefPtr<CefValue> kept = CefValue::Create();
  kept->SetList(context->GetList("searchResults")->Copy());
  EXPECT_EQ(CefWriteJSON(kept, JSON_WRITER_DEFAULT).ToString(),
            R"([{"snippet":"s","title":"Kept","url":"HTTPS://UPPER.example/a"},)"
            R"({"snippet":"","title":"No snippet","url":"http://b.example/"},)"
            R"({"snippet":"","title":"T8","url":"https://c.example/"},)"
            R"({"snippet":"","title":"T9","url":"https://c.example/"},)"
            R"({"snippet":"","title":"T10","url":"https://c.example/"},)"
            R"({"snippet":"","title":"T11","url":"https://c.example/"},)"
            R"({"snippet":"","title":"T12","url":"https://c.example/"}])");
}

TEST(PageContextTest, TheUrlIsTheFramesNeverTheSnapshots) {
  CefRefPtr<CefDictionaryValue> context = BuildPageContext(
      Snapshot(R"({"url":"https://evil.example/","title":"T"})"), "https://tab.example/real");
  ASSERT_TRUE(context);
  // The snapshot's "url" of evil.example is ignored in favour of the frame URL.
  EXPECT_EQ(context->GetString("url").ToString(), "https://tab.example/real");
}

}  // namespace
