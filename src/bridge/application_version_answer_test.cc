/*
 * Tests ApplicationVersionAnswer through its JSON form: each configuration text is parsed,
 * answered for version "1.2.3" and written back, and the answer is compared as JSON text.
 */
#include "bridge/application_version_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "include/cef_parser.h"

namespace {

// An empty |config_json| passes a null configuration. Any other text must parse to an object,
// because GetDictionary is called on the parse result without a check.
std::string Answer(const std::string& current, const std::string& config_json) {
  CefRefPtr<CefDictionaryValue> config;
  if (!config_json.empty()) {
    config = CefParseJSON(config_json, JSON_PARSER_RFC)->GetDictionary()->Copy(false);
  }
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(ApplicationVersionAnswer(current, config));
  return CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString();
}

TEST(ApplicationVersionAnswerTest, TakesTheReleaseOfTheConfigurationOnlyForThisVersion) {
  const std::string defaults =
      R"({"channel":"stable","currentVersion":"1.2.3","releaseName":"Tavrin 1.2.3"})";
  const std::string beta =
      R"({"channel":"beta","currentVersion":"1.2.3","releaseName":"Tavrin Kış"})";
  struct Case {
    std::string config;
    std::string answer;
  };
  // Only the complete, valid beta case changes the answer. A lowercase-only mismatch ("Beta"), an
  // over-long or tabbed or empty name, a missing field or another version each keep both defaults.
  const Case cases[] = {
      {"", defaults},
      {R"({"version":"1.2.3","releaseName":"Tavrin Kış","channel":"beta"})", beta},
      {R"({"version":"1.2.3","releaseName":"Tavrin Kış","channel":"Beta"})", defaults},
      {R"({"version":"1.2.3","releaseName":")" + std::string(65, 'n') + R"(","channel":"beta"})",
       defaults},
      {R"({"version":"1.2.3","releaseName":"Tavrin\tKış","channel":"beta"})", defaults},
      {R"({"version":"1.2.3","releaseName":"","channel":"beta"})", defaults},
      {R"({"version":"1.2.3","channel":"beta"})", defaults},
      {R"({"version":"1.2.3","releaseName":"Tavrin Kış"})", defaults},
      // The version as written: leading zeros describe another text.
      {R"({"version":"01.2.3","releaseName":"Tavrin Kış","channel":"beta"})", defaults},
      {R"({"version":"1.2.4","releaseName":"Tavrin Kış","channel":"beta"})", defaults},
      {R"({"releaseName":"Tavrin Kış","channel":"beta"})", defaults},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer("1.2.3", c.config), c.answer) << c.config;
}

}  // namespace
