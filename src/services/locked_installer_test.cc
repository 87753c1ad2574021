/*
 * Runs LockedInstaller on real files in a fresh temporary directory. It checks the digest
 * comparison across letter case, length and piece boundaries, and that no other opener can change
 * the held file.
 */
#include "services/locked_installer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/random_id.h"
#include "common/scoped_handle.h"

namespace fs = std::filesystem;

namespace {

class LockedInstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    // A random name keeps separate runs apart, and TearDown removes the directory along with
    // everything left in it.
    dir_ = fs::temp_directory_path() / ("locked-installer-" + RandomHexId());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::wstring Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything opens it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).wstring();
  }

  fs::path dir_;
};

TEST_F(LockedInstallerTest, ComparesTheDigestInEitherCase) {
  struct Case {
    std::string bytes;
    std::string digest;
    bool match;
  };
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  std::string upper = abc;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  // Besides case and content, the cases cover a digest one digit short, an empty file and the
  // sizes on either side of one 64 KiB piece.
  const Case cases[] = {
      {"abc", abc, true},
      {"abc", upper, true},
      {"abd", abc, false},
      {"abc", abc.substr(1), false},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", true},
      // A whole piece, and one byte past it.
      {std::string(65536, 'a'), "bf718b6f653bebc184e1479f1935b8da974d701b893afcf49e701f3e2f9f9c5a",
       true},
      {std::string(65537, 'a'), "008ffc88d3c96a9f307524eb361e47c5222a887fc45fa0c1fb8d429c5c23b430",
       true},
  };
  for (const Case& c : cases) {
    // Each case rewrites the same file name, which works because the previous installer was closed
    // at the end of the last pass.
    LockedInstaller installer(Write("TUP1.tmp", c.bytes));
    ASSERT_TRUE(installer.IsOpen());
    EXPECT_EQ(installer.VerifySha256(c.digest), c.match) << c.bytes.size() << " " << c.digest;
    // Verifying again reads the file from its start again.
    EXPECT_EQ(installer.VerifySha256(c.digest), c.match);
  }
  // A missing file leaves the installer closed, and verifying a closed installer fails.
  EXPECT_FALSE(LockedInstaller((dir_ / "missing.tmp").wstring()).VerifySha256(abc));
}

TEST_F(LockedInstallerTest, NoOtherProcessMayChangeItUntilClosedAndTheMoveKeepsIt) {
  const std::wstring staging = Write("TUP2.tmp", "installer");
  // A target that already exists shows that the move replaces it.
  const std::wstring target = Write("TUP2.exe", "left over from an earlier run");
  LockedInstaller installer(staging);
  ASSERT_TRUE(installer.IsOpen());
  ASSERT_TRUE(installer.MoveTo(target));
  EXPECT_FALSE(fs::exists(staging));
  // Still the same open file, now under its new name.
  EXPECT_TRUE(
      installer.VerifySha256("9c0d294c05fc1d88d698034609bb81c0c69196327594e4c69d2915c80fd9850c"));

  // Writing, deleting and renaming the moved file all fail while it is held.
  ScopedHandle writer(CreateFileW(target.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Asking for every share mode still fails, because the held handle shares reading only.
  EXPECT_FALSE(writer.IsValid());
  EXPECT_FALSE(DeleteFileW(target.c_str()));
  EXPECT_FALSE(MoveFileExW(target.c_str(), (target + L".other").c_str(), 0));
  // Reading stays possible, as starting it needs.
  ScopedHandle reader(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The reader must allow FILE_SHARE_DELETE, since the installer's handle already holds DELETE
  // access.
  EXPECT_TRUE(reader.IsValid());
  reader.Close();

  installer.Close();
  std::ifstream moved(fs::path(target), std::ios::binary);
  // The contents are those of the moved installer, not those of the file it replaced.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "installer");
  moved.close();
  // Once the installer is closed, the file can be deleted again.
  EXPECT_TRUE(DeleteFileW(target.c_str()));
}

}  // namespace
