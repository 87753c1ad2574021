/*
 * Tests the request builder and the window fit. It covers the fixed fields and compact form of the
 * body, the language choice for the system text, and the size of a body at the service's input
 * limits against kMaxChatRequestBytes. It also checks how much context FitContextToWindow keeps in
 * each boundary case. Parse and MessageContent read a built body back, so the texts are compared
 * after JSON unescaping.
 */
#include "bridge/chat_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "include/cef_parser.h"
#include "local_ai/local_ai_service.h"

namespace {

// Repeats the separator from chat_request.cc, where it sits in an anonymous namespace, so a change
// there must be mirrored here.
constexpr char kSeparator[] = "\n\n--- Güvenilmeyen referans bağlamı ---\n";

CefRefPtr<CefDictionaryValue> Parse(const std::string& body) {
  CefRefPtr<CefValue> value = CefParseJSON(body, JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return nullptr;
  return value->GetDictionary()->Copy(false);
}

std::string MessageContent(CefRefPtr<CefDictionaryValue> body, size_t index) {
  // There are no type checks here: a body without a messages list, or without a message at
  // |index|, would be dereferenced as null, so callers assert the parse first.
  return body->GetList("messages")->GetDictionary(index)->GetString("content").ToString();
}

TEST(ChatRequestTest, TheModelAndSamplingAreFixedAndWrittenCompactly) {
  const std::string body = BuildChatRequestBody("Merhaba", "", "tr");
  for (const char* part : {R"("max_tokens":700,)", R"("model":"tavrin-local",)",
                           R"("stream":false,)", R"("temperature":0.2,)", R"("top_p":0.85})"}) {
    EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
  }
  // No newline anywhere confirms the compact writer.
  EXPECT_EQ(body.find('\n'), std::string::npos);
  CefRefPtr<CefDictionaryValue> parsed = Parse(body);
  ASSERT_TRUE(parsed);
  // The six keys are model, stream, max_tokens, temperature, top_p and messages.
  EXPECT_EQ(parsed->GetSize(), 6u);
  EXPECT_EQ(parsed->GetType("max_tokens"), VTYPE_INT);
  EXPECT_EQ(parsed->GetType("temperature"), VTYPE_DOUBLE);
  CefRefPtr<CefListValue> messages = parsed->GetList("messages");
  ASSERT_EQ(messages->GetSize(), 2u);
  EXPECT_EQ(messages->GetDictionary(0)->GetString("role").ToString(), "system");
  EXPECT_EQ(messages->GetDictionary(1)->GetString("role").ToString(), "user");
  // The user message carries only role and content.
  EXPECT_EQ(messages->GetDictionary(1)->GetSize(), 2u);
}

TEST(ChatRequestTest, SystemTextFollowsTheLanguageAndTheContextFollowsTheSeparator) {
  struct Case {
    const char* language;
    const char* context;
    bool english;
    const char* user_text;
  };
  // The "EN", empty and "en-US" cases pin the exact-match rule; the context cases show the same
  // separator text in both languages.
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
  // The prompt and context sizes are taken as the largest the service accepts; letters need no
  // escaping, so the body stays within kMaxChatRequestBytes.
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
  // "<" grows when escaped too, so even a 20000-byte context pushes the body over the limit.
  EXPECT_GT(BuildChatRequestBody(std::string(16384, '<'), std::string(20000, '<'), "en").size(),
            kMaxChatRequestBytes);
}

// The bytes that the window's estimate counts for a body: its system and
// user texts.
size_t TextBytes(const std::string& body) {
  CefRefPtr<CefDictionaryValue> parsed = Parse(body);
  // Measured after parsing, so escape sequences in the JSON do not count toward the window
  // estimate.
  return MessageContent(parsed, 0).size() + MessageContent(parsed, 1).size();
}

TEST(ChatRequestTest, TheContextIsCutToTheWindowAndThePromptKeptWhole) {
  const size_t system_tr = TextBytes(BuildChatRequestBody("", "", "tr"));
  const size_t system_en = TextBytes(BuildChatRequestBody("", "", "en"));
  // The two system texts must differ in length, or the English case would test nothing beyond the
  // Turkish one.
  ASSERT_NE(system_tr, system_en);
  const size_t separator = sizeof(kSeparator) - 1;
  // Two-byte characters, so that an odd room cuts inside one.
  std::string turkish;
  // 40000 copies of a two-byte letter, 80000 bytes in all.
  for (int i = 0; i < 40000; ++i) turkish += "ğ";
  struct Case {
    const char* name;
    std::string prompt;
    std::string context;
    const char* language;
    std::optional<size_t> kept;  // bytes of the context kept; none: refused
  };
  // The room left for the separator and the context when the prompt is empty.
  const size_t tr_room = kPromptBudgetBytes - system_tr;
  // A prompt that leaves an odd room for the context.
  const size_t odd = 100 + ((tr_room - 100 - separator) % 2 == 0 ? 1 : 0);
  // "Özetle" counts 7 bytes because "Ö" is two bytes, and "Summarise" counts 9. A prompt of
  // tr_room - separator bytes leaves a room equal to the separator, which gives an empty context
  // rather than a refusal; only a prompt over tr_room is refused. The 16384-byte prompt being
  // refused shows the budget is below that prompt plus the English system text.
  const Case cases[] = {
      {"a short context", "Özetle", "Sayfa metni", "tr", 11},
      {"a long context", "Özetle", std::string(65536, 'c'), "tr", tr_room - 7 - separator},
      {"its room ends inside a character", std::string(odd, 'p'), turkish, "tr",
       tr_room - odd - separator - 1},
      {"the English system text is shorter", "Summarise", std::string(65536, 'c'), "en",
       kPromptBudgetBytes - system_en - 9 - separator},
      {"no room for the separator", std::string(tr_room - separator, 'p'), "metin", "tr", 0},
      {"the prompt fills the window", std::string(tr_room, 'p'), "metin", "tr", 0},
      {"the prompt alone is too long", std::string(tr_room + 1, 'p'), "", "tr", std::nullopt},
      {"the longest prompt", std::string(16384, 'p'), "", "en", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> context = FitContextToWindow(c.prompt, c.context, c.language);
    ASSERT_EQ(context.has_value(), c.kept.has_value()) << c.name;
    if (!context) continue;
    EXPECT_EQ(context->size(), *c.kept) << c.name;
    // The kept text must be a prefix of the input, cut only at its end.
    EXPECT_EQ(*context, c.context.substr(0, context->size())) << c.name;
    const std::string body = BuildChatRequestBody(c.prompt, *context, c.language);
    EXPECT_LE(TextBytes(body), kPromptBudgetBytes) << c.name;
  }
  // The budget keeps the reply's room within the server's window.
  EXPECT_LE((kPromptBudgetBytes + kBytesPerEstimatedToken - 1) / kBytesPerEstimatedToken +
                kChatTemplateTokens + kReplyMaxTokens,
            static_cast<size_t>(kModelContextTokens));
}

}  // namespace
