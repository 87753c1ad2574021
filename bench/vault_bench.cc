// Measures one save of the password vault (write the JSON, seal it with the
// system's data protection, write it to a temporary file, flush, move it over
// the vault) for vaults of 10, 100 and 1,000 records, against writing,
// flushing and moving the same number of bytes without sealing, in the same
// run and the same folder.
//
//   vault_bench [ROUNDS]   (default 20 saves per size; the median is shown)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/file_replace.h"
#include "services/password_vault_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Records of the sizes people have: a site, an e-mail address, a password of
// 16 characters.
std::vector<PasswordRecord> MakeRecords(int count) {
  std::vector<PasswordRecord> records;
  for (int n = 0; n < count; ++n) {
    const std::string number = std::to_string(n);
    std::string id(32 - number.size(), 'a');
    id += number;
    std::string origin = "https://site-";
    origin.append(number).append(".example");
    std::string username = "user";
    username.append(number).append("@mail.example");
    std::string password = "Pw-";
    password.append(std::to_string(100000 + n)).append("-xyz!");
    records.push_back({id, origin, username, SecretString(std::move(password))});
  }
  return records;
}

template <typename Save>
double MedianMilliseconds(int rounds, Save save) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const Clock::time_point start = Clock::now();
    if (!save()) return -1;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (rounds <= 0) return 2;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (L"tavrin-vault-bench-" + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path vault = PasswordVaultPath(folder);
  const std::filesystem::path plain = folder / L"plain.bin";

  std::printf("records  file bytes  sealed save (ms)  plain write (ms)  ratio\n");
  int status = 0;
  for (const int count : {10, 100, 1000}) {
    const std::vector<PasswordRecord> records = MakeRecords(count);
    const double sealed =
        MedianMilliseconds(rounds, [&] { return WritePasswordVaultFile(vault, records); });
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(vault, error);
    const std::string bytes(error ? 0 : size, 'Z');
    const double unsealed =
        MedianMilliseconds(rounds, [&] { return ReplaceFileContents(plain, bytes); });
    if (sealed < 0 || unsealed < 0 || error) {
      std::printf("%7d  failed\n", count);
      status = 1;
      continue;
    }
    std::printf("%7d  %10ju  %16.2f  %16.2f  %5.1f\n", count, size, sealed, unsealed,
                sealed / unsealed);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
