/*
 * Writes known contents to a temporary folder and checks both the hex digest and
 * VerifyFileSha256's exact-match rule. The cases include an uppercase, a truncated and an empty
 * expected text, and a file that does not exist.
 */
#include "local_ai/file_sha256.h"

#include <gtest/gtest.h>

#include "local_ai/local_ai_test_support.h"

namespace {

using local_ai_test::FixtureContent;
using local_ai_test::ScopedTempDir;
using local_ai_test::WriteFileBytes;

constexpr char kEmptyDigest[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(FileSha256Test, HashesKnownContents) {
  ScopedTempDir dir;
  struct Case {
    std::string content;
    const char* digest;
  };
  // 600000 bytes is two full 262144-byte reads plus 75712, so the loop crosses a chunk boundary
  // and hashes a short final read.
  const Case cases[] = {
      {"", kEmptyDigest},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Spans three read chunks, the last one partial.
      {FixtureContent(600000), "d7223c640555032ec5e3de3c8fbd1bb4f2bced5659481778032c249c58dfb977"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir.path() / "file.bin";
    WriteFileBytes(file, c.content);
    EXPECT_EQ(FileSha256Hex(file.wstring()), c.digest) << c.content.size();
    EXPECT_TRUE(VerifyFileSha256(file.wstring(), c.digest)) << c.content.size();
  }
}

TEST(FileSha256Test, ComparesExactly) {
  ScopedTempDir dir;
  const std::filesystem::path file = dir.path() / "abc.bin";
  WriteFileBytes(file, "abc");
  EXPECT_FALSE(VerifyFileSha256(
      file.wstring(), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
  EXPECT_FALSE(VerifyFileSha256(file.wstring(),
                                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a"));
  EXPECT_FALSE(VerifyFileSha256(file.wstring(), ""));
}

TEST(FileSha256Test, MissingFileNeverMatches) {
  ScopedTempDir dir;
  const std::wstring missing = (dir.path() / "missing.bin").wstring();
  EXPECT_EQ(FileSha256Hex(missing), "");
  // A missing file gives an empty digest, and that must not be taken for the digest expected of
  // empty content.
  EXPECT_FALSE(VerifyFileSha256(missing, kEmptyDigest));
}

}  // namespace
