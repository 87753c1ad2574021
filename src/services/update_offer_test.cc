/*
 * Tests how an update manifest is parsed and how an update answer is built from it. Manifest
 * assembles JSON text from optional field texts, so each table case breaks one field of an
 * otherwise valid manifest and checks only whether ParseUpdateManifest yields an offer. The second
 * test checks the values a parsed offer carries, including the defaults it fills in. The third
 * passes a parsed offer to UpdateCheckWithOffer with several current versions, then compares the
 * whole answer, and the answer without an offer, as JSON text.
 */
#include "services/update_offer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "include/cef_parser.h"

namespace {

// Exactly 64 lowercase hexadecimal digits; the digest cases grow or shrink this length by one
// around it.
const std::string kDigest(64, 'a');

// |text| as a JSON string (it needs no escapes).
std::string Quoted(const std::string& text) {
  // Nothing is escaped, so callers pass only text without quotes, backslashes or control
  // characters.
  std::string quoted = "\"";
  quoted.append(text).append("\"");
  return quoted;
}

// A manifest of the given fields (JSON texts), each left out when empty.
std::string Manifest(const std::string& version, const std::string& url, const std::string& sha256,
                     const std::string& bytes, const std::string& release_name = "",
                     const std::string& channel = "") {
  std::string text = "{";
  const auto add = [&text](const char* key, const std::string& json) {
    // An empty field text leaves the key out entirely, which is how the cases test a missing
    // field; an empty JSON string must be passed as two quote marks instead.
    if (json.empty()) return;
    // The comma is added only once the text holds more than the opening brace, so a manifest with
    // just version and bytes reads {"version":...,"bytes":1000} with no leading comma.
    if (text.size() > 1) text += ",";
    text += std::string("\"") + key + "\":" + json;
  };
  add("version", version);
  add("installerUrl", url);
  add("sha256", sha256);
  add("bytes", bytes);
  add("releaseName", release_name);
  add("channel", channel);
  return text + "}";
}

// Passes every rule: a three-part version, an https installer on the update host with no port, a
// 64-digit digest and 1000 bytes; callers vary only the version.
std::string Valid(const std::string& version = "\"2.0.0\"") {
  return Manifest(version, R"("https://updates.tavrin.app/Tavrin-2.0.0.exe")", Quoted(kDigest),
                  "1000");
}

TEST(UpdateOfferTest, AManifestIsValidOnlyWhenEveryFieldKeepsItsRule) {
  const std::string url = R"("https://updates.tavrin.app/i.exe")";
  const std::string sha = Quoted(kDigest);
  struct Case {
    std::string body;
    bool valid;
  };
  // For the size, 2147483648 (2 GiB) passes and one more fails; 0 and -1 fail, 0.5 fails because
  // cutting off the fraction leaves 0, and a number written as a string is refused.
  const Case cases[] = {
      {Valid(), true},
      {Manifest("\"2.0.0\"", url, sha, "1", R"("Tavrin Kış")", R"("beta")"), true},
      // The digest in either case, of exactly 64 hexadecimal digits.
      {Manifest("\"2.0.0\"", url, Quoted(std::string(64, 'F')), "1"), true},
      {Manifest("\"2.0.0\"", url, Quoted(std::string(63, 'a')), "1"), false},
      {Manifest("\"2.0.0\"", url, Quoted(std::string(65, 'a')), "1"), false},
      {Manifest("\"2.0.0\"", url, Quoted(std::string(63, 'a') + "g"), "1"), false},
      {Manifest("\"2.0.0\"", url, "", "1"), false},
      // The size: 1 to 2 GiB; a fraction is cut off.
      {Manifest("\"2.0.0\"", url, sha, "2147483648"), true},
      {Manifest("\"2.0.0\"", url, sha, "2147483649"), false},
      {Manifest("\"2.0.0\"", url, sha, "0"), false},
      {Manifest("\"2.0.0\"", url, sha, "-1"), false},
      {Manifest("\"2.0.0\"", url, sha, "0.5"), false},
      {Manifest("\"2.0.0\"", url, sha, "\"1000\""), false},
      {Manifest("\"2.0.0\"", url, sha, ""), false},
      // The version.
      {Manifest("\"2.0\"", url, sha, "1"), false},
      {Manifest("2", url, sha, "1"), false},
      {Manifest("", url, sha, "1"), false},
      // The installer's URL.
      {Manifest("\"2.0.0\"", R"("https://mirror.example/i.exe")", sha, "1"), false},
      {Manifest("\"2.0.0\"", R"("http://updates.tavrin.app/i.exe")", sha, "1"), false},
      {Manifest("\"2.0.0\"", R"("https://updates.tavrin.app:8443/i.exe")", sha, "1"), false},
      {Manifest("\"2.0.0\"", "", sha, "1"), false},
      // The release name: empty or a number means none.
      {Manifest("\"2.0.0\"", url, sha, "1", "\"\""), true},
      {Manifest("\"2.0.0\"", url, sha, "1", "7"), true},
      {Manifest("\"2.0.0\"", url, sha, "1", Quoted(std::string(64, 'n'))), true},
      {Manifest("\"2.0.0\"", url, sha, "1", Quoted(std::string(65, 'n'))), false},
      {Manifest("\"2.0.0\"", url, sha, "1", R"("Tavrin\t2")"), false},
      {Manifest("\"2.0.0\"", url, sha, "1", R"("Tavrin\u007f")"), false},
      // The channel.
      {Manifest("\"2.0.0\"", url, sha, "1", "", "\"\""), true},
      {Manifest("\"2.0.0\"", url, sha, "1", "", "\"Beta\""), false},
      {Manifest("\"2.0.0\"", url, sha, "1", "", "\"nightly\""), false},
      // Not a JSON object.
      {"<html><body>Not here</body></html>", false},
      {std::string("[").append(Valid()).append("]"), false},
      {Valid() + ",", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The body is printed with a failure so the failing row can be found in the table.
    EXPECT_EQ(ParseUpdateManifest(c.body).has_value(), c.valid) << c.body;
  }
}

// A leading zero in the version is kept, an explicit :443 port stays in the URL, the uppercase
// digest is kept as written, 1.9 bytes becomes 1, a numeric release name is replaced by a name
// built from the version, and an empty channel becomes stable.
TEST(UpdateOfferTest, FillsTheDefaultsAndKeepsWhatIsWritten) {
  const std::optional<UpdateOffer> offer =
      ParseUpdateManifest(Manifest(R"("02.0.0")", R"("https://updates.tavrin.app:443/i.exe")",
                                   Quoted(std::string(64, 'B')), "1.9", "7", "\"\""));
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->version, "02.0.0");
  EXPECT_EQ(offer->installerUrl, "https://updates.tavrin.app:443/i.exe");
  EXPECT_EQ(offer->sha256, std::string(64, 'B'));
  EXPECT_EQ(offer->bytes, 1u);
  EXPECT_EQ(offer->releaseName, "Tavrin 02.0.0");
  EXPECT_EQ(offer->channel, "stable");
}

// Versions are compared part by part as numbers, not as text: 1.9.9 is older than 1.10.0 even
// though it sorts higher as a string, and 01.10.00 counts as equal, so only the first case is
// available.
TEST(UpdateOfferTest, AnOfferIsAvailableOnlyWhenNewer) {
  UpdateOffer offer = *ParseUpdateManifest(Valid("\"1.10.0\""));
  struct Case {
    const char* current;
    bool available;
  };
  for (const Case& c : {Case{"1.9.9", true}, Case{"1.10.0", false}, Case{"01.10.00", false},
                        Case{"2.0.0", false}}) {
    CefRefPtr<CefDictionaryValue> answer = UpdateCheckWithOffer(c.current, offer);
    EXPECT_EQ(answer->GetBool("available"), c.available) << c.current;
    EXPECT_EQ(answer->GetString("status").ToString(), "ok");
  }
  CefRefPtr<CefDictionaryValue> answer = UpdateCheckWithOffer("1.0.0", offer);
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(answer);
  // Bytes appear as 1000.0 because the answer holds the size as a double, and the release name is
  // the default built from the offer's version 1.10.0.
  EXPECT_EQ(CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString(),
            R"({"available":true,"bytes":1000.0,"channel":"stable","currentVersion":"1.0.0",)"
            R"("installerUrl":"https://updates.tavrin.app/Tavrin-2.0.0.exe",)"
            R"("releaseName":"Tavrin 1.10.0","sha256":")" +
                kDigest + R"(","status":"ok","version":"1.10.0"})");

  CefRefPtr<CefValue> failed = CefValue::Create();
  failed->SetDictionary(UpdateCheckWithoutOffer("1.0.0", "network-error"));
  // Without an offer the answer carries no offer fields, only availability false, the current
  // version and the given status.
  EXPECT_EQ(CefWriteJSON(failed, JSON_WRITER_DEFAULT).ToString(),
            R"({"available":false,"currentVersion":"1.0.0","status":"network-error"})");
}

}  // namespace
