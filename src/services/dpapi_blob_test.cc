#include "services/dpapi_blob.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "services/vault_test_support.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(DpapiBlobTest, SealsForTheCurrentUserAndOpensOnlyWithTheSameEntropy) {
  const std::string data("secret\0with a zero", 18);
  std::optional<ScopedDpapiBlob> sealed =
      ProtectForCurrentUser(Bytes(data), L"Test description", Bytes("entropy"));
  ASSERT_TRUE(sealed);
  EXPECT_EQ(Text(sealed->bytes()).find("secret"), std::string::npos);

  std::optional<ScopedDpapiBlob> opened =
      UnprotectForCurrentUser(sealed->bytes(), Bytes("entropy"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(Text(opened->bytes()), data);
  EXPECT_FALSE(UnprotectForCurrentUser(sealed->bytes(), Bytes("entropx")));
  EXPECT_FALSE(UnprotectForCurrentUser(sealed->bytes(), {}));
  EXPECT_FALSE(UnprotectForCurrentUser(Bytes("not a blob"), Bytes("entropy")));

  // The system's own call reads the same blob and its description.
  const std::optional<OpenedBlob> direct = OpenForTest(Text(sealed->bytes()), "entropy");
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->plaintext, data);
  EXPECT_EQ(direct->description, L"Test description");
}

}  // namespace
