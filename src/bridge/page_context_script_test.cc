#include "bridge/page_context_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bridge/page_context_collector_script.h"

namespace {

std::string ReadScriptFile() {
  std::ifstream file(TAVRIN_PAGE_CONTEXT_COLLECTOR_SCRIPT_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(PageContextScriptTest, EmbeddedTextIsTheCollectorFileByteForByte) {
  const std::string file = ReadScriptFile();
  ASSERT_FALSE(file.empty()) << "cannot read " << TAVRIN_PAGE_CONTEXT_COLLECTOR_SCRIPT_PATH;
  EXPECT_EQ(kPageContextCollectorScript, file);
}

TEST(PageContextScriptTest, TheTokenGoesIntoTheRequestBetweenCollectorAndTail) {
  // The collector ends inside the token's string; nothing may follow it,
  // not even a line break, or the token would carry it.
  EXPECT_TRUE(kPageContextCollectorScript.ends_with("token: '"));
  EXPECT_EQ(BuildPageContextScript("12-tab_A-9"),
            std::string(kPageContextCollectorScript) + "12-tab_A-9" +
                "',snapshot}),onSuccess:()=>{},onFailure:()=>{}});}})();");
}

}  // namespace
