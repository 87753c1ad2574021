/*
 * Checks ReadChatAnswer by writing its dictionary as JSON and comparing strings, which relies on
 * the writer listing keys in sorted order. One table drives successful generations through
 * accepted and refused body shapes. A second test shows that a failed generation's status survives
 * whatever the body holds.
 */
#include "bridge/chat_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/json_util.h"
#include "include/cef_parser.h"

namespace {

// The default writer gives compact output with alphabetical keys, so the expected strings put
// "completionTokens" before "ok" and "promptTokens" before "status".
std::string Answer(bool success, const std::string& status, const std::string& body) {
  return CefWriteJSON(DictionaryToValue(ReadChatAnswer(success, status, body)), JSON_WRITER_DEFAULT)
      .ToString();
}

// A chat-completion answer with |content| (JSON) and the rest as given.
std::string Completion(const std::string& content, const std::string& rest = "") {
  // Completion(R"("a")") gives
  // {"choices":[{"index":0,"message":{"role":"assistant","content":"a"}}]}; |rest| is spliced in
  // before the last brace, so it must begin with a comma.
  return R"({"choices":[{"index":0,"message":{"role":"assistant","content":)" + content + "}}]" +
         rest + "}";
}

TEST(ChatAnswerTest, ReadsTheModelServersAnswer) {
  // Exactly kMaxAnswerTextBytes long; the 262145-byte case adds one "t" to cross the limit.
  const std::string max_text(262144, 't');
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  // Bodies that are not JSON, or JSON that is not an object, give "invalid-model-response";
  // objects without usable text give "empty-model-response". A completion_tokens of 2.5 comes back
  // as 3, and a missing prompt_tokens comes back as 0.
  const Case cases[] = {
      {"text, usage and a double speed",
       Completion(R"("Merhaba")", R"(,"usage":{"prompt_tokens":41,"completion_tokens":7},)"
                                  R"("timings":{"predicted_per_second":12.5})"),
       R"({"completionTokens":7,"ok":true,"promptTokens":41,"status":"ok","text":"Merhaba",)"
       R"("tokensPerSecond":12.5})"},
      {"a whole-number speed is left out",
       Completion(R"("a")", R"(,"timings":{"predicted_per_second":12})"),
       R"({"ok":true,"status":"ok","text":"a"})"},
      {"no usage: no token counts", Completion(R"("a")"),
       R"({"ok":true,"status":"ok","text":"a"})"},
      {"usage without its fields counts 0, doubles are rounded",
       Completion(R"("a")", R"(,"usage":{"completion_tokens":2.5})"),
       R"({"completionTokens":3,"ok":true,"promptTokens":0,"status":"ok","text":"a"})"},
      {"usage not an object", Completion(R"("a")", R"(,"usage":[1,2])"),
       R"({"ok":true,"status":"ok","text":"a"})"},
      {"content of 262144 bytes", Completion("\"" + max_text + "\""),
       R"({"ok":true,"status":"ok","text":")" + max_text + "\"}"},
      {"content of 262145 bytes", Completion("\"" + max_text + "t\""),
       R"({"ok":false,"status":"empty-model-response"})"},
      {"empty content", Completion(R"("")"), R"({"ok":false,"status":"empty-model-response"})"},
      {"content not a string", Completion("42"), R"({"ok":false,"status":"empty-model-response"})"},
      {"no choices", R"({"usage":{}})", R"({"ok":false,"status":"empty-model-response"})"},
      {"empty choices", R"({"choices":[]})", R"({"ok":false,"status":"empty-model-response"})"},
      {"choice not an object", R"({"choices":["a"]})",
       R"({"ok":false,"status":"empty-model-response"})"},
      {"message not an object", R"({"choices":[{"message":"a"}]})",
       R"({"ok":false,"status":"empty-model-response"})"},
      {"not JSON", "stand-in says hi", R"({"ok":false,"status":"invalid-model-response"})"},
      {"a list", R"([{"choices":[]}])", R"({"ok":false,"status":"invalid-model-response"})"},
      {"empty body", "", R"({"ok":false,"status":"invalid-model-response"})"},
  };
  for (const Case& c : cases) {
    // Every case passes success true with status "ok", so any other status in the expected output
    // must come from a refusal.
    EXPECT_EQ(Answer(true, "ok", c.body), c.expected) << c.name;
  }
}

TEST(ChatAnswerTest, AFailedGenerationKeepsItsCodeWhateverTheBody) {
  // The body here is a valid completion, yet only ok and status appear because a failure returns
  // before parsing.
  EXPECT_EQ(Answer(false, "generation-http-500", Completion(R"("a")")),
            R"({"ok":false,"status":"generation-http-500"})");
  EXPECT_EQ(Answer(false, "server-start-timeout", ""),
            R"({"ok":false,"status":"server-start-timeout"})");
}

}  // namespace
