// The DevTools connection's commands sent together, as the runtime's start
// sends them, against the engine.

#include "src/engine/devtools_connection.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::Environment;
using engine_test::kWaitMs;

std::shared_ptr<DevToolsConnection> Connect() {
  // The engine's address comes from the TAVRIN_ENGINE_URL environment variable; the options are
  // left at their defaults.
  return DevToolsConnection::Open(Environment("TAVRIN_ENGINE_URL"), {});
}

TEST(DevToolsConnectionEngineTest, CommandsSentTogetherGiveTheirResultsInOrder) {
  std::shared_ptr<DevToolsConnection> connection = Connect();
  ASSERT_TRUE(connection);
  CefRefPtr<CefDictionaryValue> context = CefDictionaryValue::Create();
  context->SetBool("disposeOnDetach", true);
  std::string error;
  // The three commands are sent together, and the results come back one per command, in the order
  // they were sent. A failed call returns an empty vector and fills error, which is printed if the
  // count differs.
  const std::vector<CefRefPtr<CefDictionaryValue>> results = connection->CallAll(
      {{"Browser.getVersion", CefDictionaryValue::Create()},
       {"Target.createBrowserContext", context},
       {"Target.getTargets", CefDictionaryValue::Create()}},
      kWaitMs, &error);
  ASSERT_EQ(results.size(), 3u) << error;
  EXPECT_FALSE(results[0]->GetString("userAgent").empty());
  EXPECT_FALSE(results[1]->GetString("browserContextId").empty());
  EXPECT_TRUE(results[2]->GetList("targetInfos"));
  connection->Close();
}

// One refused command fails them all, with its error, whatever its place.
TEST(DevToolsConnectionEngineTest, ARefusedCommandFailsTheWholeSet) {
  std::shared_ptr<DevToolsConnection> connection = Connect();
  ASSERT_TRUE(connection);
  // The refused command is placed first, then in the middle, then last. In each case the whole set
  // returns empty, and the error names the refused method.
  for (size_t refused = 0; refused < 3; ++refused) {
    std::vector<DevToolsConnection::Command> commands(
        3, {"Browser.getVersion", CefDictionaryValue::Create()});
    commands[refused].method = "Target.noSuchCommand";
    std::string error;
    EXPECT_TRUE(connection->CallAll(commands, kWaitMs, &error).empty()) << refused;
    EXPECT_NE(error.find("noSuchCommand"), std::string::npos) << refused << ": " << error;
  }
  connection->Close();
}

}  // namespace
