/*
 * Checks that the embedded credential capture script is exactly the script file on disk, and that
 * it carries its once-per-document guard name.
 */
#include "browser/credential_capture_script.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string ReadScriptFile() {
  // Binary mode keeps line endings untouched for the byte-for-byte comparison; a file that cannot
  // be opened gives an empty string.
  std::ifstream file(TAVRIN_CREDENTIAL_CAPTURE_SCRIPT_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(CredentialCaptureScriptTest, EmbeddedTextIsTheScriptFileByteForByte) {
  const std::string file = ReadScriptFile();
  // An empty read stops the test here, so a missing file is not reported as a content mismatch.
  ASSERT_FALSE(file.empty()) << "cannot read " << TAVRIN_CREDENTIAL_CAPTURE_SCRIPT_PATH;
  EXPECT_EQ(kCredentialCaptureScript, file);
}

TEST(CredentialCaptureScriptTest, CarriesItsOncePerDocumentGuard) {
  EXPECT_NE(kCredentialCaptureScript.find("__tavrinCredentialCaptureV1"), std::string_view::npos);
}

}  // namespace
