/*
 * Seals and opens real data for the user running the test, and checks which error codes
 * IsBlobFault treats as faults of the blob itself.
 */
#include "services/dpapi_blob.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "services/vault_test_support.h"

namespace {

// A view of a string literal leaves out its terminating zero, and the literal's bytes last for the
// whole program, so spans made from literals stay valid.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(DpapiBlobTest, SealsForTheCurrentUserAndOpensOnlyWithTheSameEntropy) {
  // The explicit length of 18 keeps the embedded zero and the text after it, which a plain literal
  // would cut off.
  const std::string data("secret\0with a zero", 18);
  std::optional<ScopedDpapiBlob> sealed =
      ProtectForCurrentUser(Bytes(data), L"Test description", Bytes("entropy"));
  ASSERT_TRUE(sealed);
  // The sealed bytes must not show the plaintext in the clear.
  EXPECT_EQ(Text(sealed->bytes()).find("secret"), std::string::npos);

  UnprotectedBlob opened = UnprotectForCurrentUser(sealed->bytes(), Bytes("entropy"));
  ASSERT_TRUE(opened.plaintext);
  EXPECT_EQ(Text(opened.plaintext->bytes()), data);
  // What never opens says so: the fault lies in the blob.
  for (const UnprotectedBlob& refused :
       {UnprotectForCurrentUser(sealed->bytes(), Bytes("entropx")),
        UnprotectForCurrentUser(sealed->bytes(), {}),
        UnprotectForCurrentUser(Bytes("not a blob"), Bytes("entropy"))}) {
    // Entropy that differs by one letter and empty entropy are both refused, just as bytes that
    // were never sealed are.
    EXPECT_FALSE(refused.plaintext);
    EXPECT_TRUE(IsBlobFault(refused.error)) << refused.error;
  }

  // The system's own call reads the same blob and its description.
  const std::optional<OpenedBlob> direct = OpenForTest(Text(sealed->bytes()), "entropy");
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->plaintext, data);
  EXPECT_EQ(direct->description, L"Test description");
}

TEST(DpapiBlobTest, OnlyErrorsOfTheBlobItselfAreFaultsOfTheBlob) {
  struct Case {
    DWORD error;
    bool fault;
  };
  const Case cases[] = {
      {ERROR_INVALID_DATA, true},
      {static_cast<DWORD>(NTE_BAD_DATA), true},
      {static_cast<DWORD>(NTE_BAD_KEY), true},
      {static_cast<DWORD>(NTE_BAD_KEY_STATE), true},
      // The protection service or the system failing for now.
      {RPC_S_SERVER_UNAVAILABLE, false},
      {ERROR_NOT_ENOUGH_MEMORY, false},
      {ERROR_ACCESS_DENIED, false},
      {static_cast<DWORD>(NTE_NO_MEMORY), false},
      {ERROR_SUCCESS, false},
  };
  // The error is printed in hexadecimal, the usual form of the HRESULT codes.
  for (const Case& c : cases) EXPECT_EQ(IsBlobFault(c.error), c.fault) << std::hex << c.error;
}

}  // namespace
