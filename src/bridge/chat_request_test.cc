#include "bridge/chat_request.h"

#include <gtest/gtest.h>

#include <string>

#include "include/cef_parser.h"
#include "local_ai/local_ai_service.h"

namespace {

constexpr char kSeparator[] = "\n\n--- Güvenilmeyen referans bağlamı ---\n";

CefRefPtr<CefDictionaryValue> Parse(const std::string& body) {
  CefRefPtr<CefValue> value = CefParseJSON(body, JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return nullptr;
  return value->GetDictionary()->Copy(false);
}

std::string MessageContent(CefRefPtr<CefDictionaryValue> body, size_t index) {
  return body->GetList("messages")->GetDictionary(index)->GetString("content").ToString();
}

TEST(ChatRequestTest, TheModelAndSamplingAreFixedAndWrittenCompactly) {
  const std::string body = BuildChatRequestBody("Merhaba", "", "tr");
  for (const char* part : {R"("max_tokens":700,)", R"("model":"tavrin-local",)",
                           R"("stream":false,)", R"("temperature":0.2,)", R"("top_p":0.85})"}) {
    EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
  }
  EXPECT_EQ(body.find('\n'), std::string::npos);
  CefRefPtr<CefDictionaryValue> parsed = Parse(body);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->GetSize(), 6u);
  EXPECT_EQ(parsed->GetType("max_tokens"), VTYPE_INT);
  EXPECT_EQ(parsed->GetType("temperature"), VTYPE_DOUBLE);
  CefRefPtr<CefListValue> messages = parsed->GetList("messages");
  ASSERT_EQ(messages->GetSize(), 2u);
  EXPECT_EQ(messages->GetDictionary(0)->GetString("role").ToString(), "system");
  EXPECT_EQ(messages->GetDictionary(1)->GetString("role").ToString(), "user");
  EXPECT_EQ(messages->GetDictionary(1)->GetSize(), 2u);
}

TEST(ChatRequestTest, SystemTextFollowsTheLanguageAndTheContextFollowsTheSeparator) {
  struct Case {
    const char* language;
    const char* context;
    bool english;
    const char* user_text;
  };
  const Case cases[] = {
      {"en", "", true, "What is this?"},
      {"EN", "", false, "What is this?"},
      {"tr", "", false, "What is this?"},
      {"", "", false, "What is this?"},
      {"en-US", "", false, "What is this?"},
      {"en", "Sayfa metni", true,
       "What is this?\n\n--- Güvenilmeyen referans bağlamı ---\nSayfa metni"},
      {"tr", "Sayfa metni", false,
       "What is this?\n\n--- Güvenilmeyen referans bağlamı ---\nSayfa metni"},
  };
  for (const Case& c : cases) {
    CefRefPtr<CefDictionaryValue> body =
        Parse(BuildChatRequestBody("What is this?", c.context, c.language));
    ASSERT_TRUE(body) << c.language;
    const std::string system = MessageContent(body, 0);
    if (c.english) {
      EXPECT_TRUE(system.starts_with("You are Tavrin AI, a concise local assistant")) << c.language;
      EXPECT_TRUE(system.ends_with("Unless the user asks otherwise, finish within 350 words."));
    } else {
      EXPECT_TRUE(
          system.starts_with("Sen kullanıcının bilgisayarında tamamen yerel çalışan "
                             "Tavrin AI'sın."))
          << c.language;
      EXPECT_TRUE(system.ends_with("yanıtı 350 kelimenin altında tamamla."));
    }
    EXPECT_EQ(MessageContent(body, 1), c.user_text) << c.language << " / " << c.context;
  }
}

TEST(ChatRequestTest, APromptAndContextAtTheirLimitsFitTheServiceUnlessEscapingGrowsThem) {
  const std::string prompt(16384, 'p');
  const std::string context(65536, 'c');
  const std::string body = BuildChatRequestBody(prompt, context, "tr");
  EXPECT_LE(body.size(), kMaxChatRequestBytes);
  CefRefPtr<CefDictionaryValue> parsed = Parse(body);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(MessageContent(parsed, 1), prompt + kSeparator + context);

  // Quotes and "<" are written escaped, and so grow past the service's limit.
  EXPECT_GT(BuildChatRequestBody(prompt, std::string(65536, '"'), "tr").size(),
            kMaxChatRequestBytes);
  EXPECT_GT(BuildChatRequestBody(std::string(16384, '<'), std::string(20000, '<'), "en").size(),
            kMaxChatRequestBytes);
}

}  // namespace
