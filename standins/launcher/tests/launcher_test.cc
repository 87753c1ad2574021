// Runs copies of the built launcher next to stand-in application libraries
// and checks what reaches RunWinMain, the launcher's own exit codes, and the
// resources and exports the product ships with, and how its images lie in
// their files.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "launcher_exit_codes.h"
#include "launcher_records.h"

namespace {

// The same variable the probe reads. LauncherCopy sets it in this process, and the child inherits
// it because CreateProcessW gets no environment of its own.
constexpr wchar_t kReportVariable[] = L"TAVRIN_LAUNCHER_PROBE_OUT";
// Each wait on a child process is bounded by 30 seconds.
constexpr DWORD kProcessTimeoutMs = 30000;

// The texts CMake hands over are plain ASCII.
std::wstring Widen(const char* text) { return std::wstring(text, text + std::strlen(text)); }

// CMake hands over build paths of the host; Wine shows the host's root
// folder as drive Z:.
std::wstring BuildPath(const char* host_path) {
  // For example, "/build/out/a.exe" becomes "Z:\build\out\a.exe", and "C:/x/a.exe" becomes
  // "C:\x\a.exe".
  std::wstring path = Widen(host_path);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path.starts_with(L'\\') ? L"Z:" + path : path;
}

class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A module mapped for reading its resources only; no code of it runs.
class ScopedDataModule {
 public:
  // Mapped as data and as an image resource, so resources can be enumerated and LoadImageW works
  // without running any of the module's code.
  explicit ScopedDataModule(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ScopedDataModule() {
    if (module_) FreeLibrary(module_);
  }
  ScopedDataModule(const ScopedDataModule&) = delete;
  ScopedDataModule& operator=(const ScopedDataModule&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

class ScopedIcon {
 public:
  // Takes a HANDLE because that is what LoadImageW returns.
  explicit ScopedIcon(HANDLE icon) : icon_(static_cast<HICON>(icon)) {}
  ~ScopedIcon() {
    if (icon_) DestroyIcon(icon_);
  }
  ScopedIcon(const ScopedIcon&) = delete;
  ScopedIcon& operator=(const ScopedIcon&) = delete;
  HICON get() const { return icon_; }

 private:
  HICON icon_;
};

// A fresh folder under the temp folder, removed with everything in it.
class TempFolder {
 public:
  // The process id and a counter keep folders apart between copies within one run and between test
  // processes. create_directories returns false for a folder that already exists, so a leftover
  // folder makes created() false.
  TempFolder() {
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::filesystem::path(temp) /
            (L"tavrin-launcher-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(++counter));
    std::error_code error;
    created_ = std::filesystem::create_directories(path_, error);
  }
  // Uses the error_code overload so a failed removal cannot throw from the destructor.
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  bool created() const { return created_; }

 private:
  std::filesystem::path path_;
  bool created_ = false;
};

// Runs `exe` with `arguments` and the given show command; the exit code, or
// nothing when it could not start or did not end in time (then it is killed).
std::optional<DWORD> RunAndWait(const std::filesystem::path& exe, const std::wstring& arguments,
                                WORD show_command) {
  // The quoted executable path comes first and the arguments follow exactly as given; the
  // happy-path test expects the child's wWinMain command line to equal them.
  std::wstring command_line = L"\"" + exe.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  // With this flag, wShowWindow becomes the show command that the child's wWinMain receives.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show_command;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    return std::nullopt;
  }
  ScopedHandle process(started.hProcess);
  ScopedHandle thread(started.hThread);
  // On timeout the child is killed and waited for, so its copied executable is no longer in use
  // when TempFolder removes it.
  if (WaitForSingleObject(process.get(), kProcessTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), kProcessTimeoutMs);
    return std::nullopt;
  }
  DWORD exit_code = 0;
  if (!GetExitCodeProcess(process.get(), &exit_code)) return std::nullopt;
  return exit_code;
}

// The UTF-16 lines the probe library wrote; nothing when it wrote no file.
std::optional<std::wstring> ReadReport(const std::filesystem::path& path) {
  // Read as raw bytes; an odd trailing byte is dropped by the division below, so 11 bytes become 5
  // characters.
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

std::wstring ExpectedVersion() { return Widen(TAVRIN_EXPECTED_VERSION); }

// kNone copies no library, so loading fails; kProbeWithoutEntry copies one that loads but has no
// RunWinMain.
enum class Library { kNone, kProbe, kProbeWithoutEntry };

// A launcher copied as probe.exe, with the chosen library beside it as
// probe.dll and the probe's report going into the same folder.
class LauncherCopy {
 public:
  explicit LauncherCopy(Library library) {
    std::error_code error;
    // ready_ turns false when the folder was not made or any copy fails; the error_code overloads
    // report failure instead of throwing.
    ready_ = folder_.created() &&
             std::filesystem::copy_file(BuildPath(TAVRIN_LAUNCHER_EXE), exe(), error);
    const std::filesystem::path library_copy = folder_.path() / L"probe.dll";
    if (library == Library::kProbe) {
      ready_ = ready_ &&
               std::filesystem::copy_file(BuildPath(TAVRIN_PROBE_LIBRARY), library_copy, error);
    } else if (library == Library::kProbeWithoutEntry) {
      ready_ = ready_ && std::filesystem::copy_file(BuildPath(TAVRIN_PROBE_NO_ENTRY_LIBRARY),
                                                    library_copy, error);
    }
    // The variable belongs to the whole process, so only one LauncherCopy should exist at a time;
    // the destructor removes the variable.
    SetEnvironmentVariableW(kReportVariable, report().c_str());
  }
  ~LauncherCopy() { SetEnvironmentVariableW(kReportVariable, nullptr); }
  LauncherCopy(const LauncherCopy&) = delete;
  LauncherCopy& operator=(const LauncherCopy&) = delete;

  // The launcher looks for the library by its own base name, hence probe.exe beside probe.dll.
  std::filesystem::path exe() const { return folder_.path() / L"probe.exe"; }
  std::filesystem::path report() const { return folder_.path() / L"report.txt"; }
  bool ready() const { return ready_; }

 private:
  TempFolder folder_;
  bool ready_ = false;
};

TEST(LauncherTest, HandsItsStartToRunWinMainAndReturnsItsExitCode) {
  LauncherCopy launcher(Library::kProbe);
  ASSERT_TRUE(launcher.ready());
  // Non-ASCII text, a quoted space and a doubled space check that the command line reaches
  // RunWinMain unchanged.
  const std::wstring arguments = L"\"açık dosya.txt\"  --flag=1";

  // 42 is the probe's return value, so the launcher's exit code is RunWinMain's result.
  EXPECT_EQ(RunAndWait(launcher.exe(), arguments, SW_SHOWMINNOACTIVE), 42u);

  const std::wstring expected =
      L"instance_is_exe=1\n"
      L"show=" +
      std::to_wstring(SW_SHOWMINNOACTIVE) +
      L"\n"
      L"sandbox_null=1\n"
      L"version_size=" +
      std::to_wstring(sizeof(LauncherVersionInfo)) +
      L"\n"
      L"version=" +
      ExpectedVersion() +
      L"\n"
      L"command_line=" +
      arguments + L"\n";
  EXPECT_EQ(ReadReport(launcher.report()), expected);
}

struct ExitCase {
  const char* name;
  Library library;
  const wchar_t* arguments;
  DWORD exit_code;
  // Whether a report file is expected, i.e. whether the probe's RunWinMain ran.
  bool library_ran;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class LauncherExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(LauncherExitTest, EndsWithTheExpectedCode) {
  const ExitCase& c = GetParam();
  LauncherCopy launcher(c.library);
  ASSERT_TRUE(launcher.ready());

  EXPECT_EQ(RunAndWait(launcher.exe(), c.arguments, SW_SHOWNORMAL), c.exit_code);
  // A report exists only if the probe's RunWinMain ran and wrote it.
  EXPECT_EQ(ReadReport(launcher.report()).has_value(), c.library_ran);
}

// Each case is named after its name field. The quoted case fails to match because of its trailing
// space, and the case-changed one fails because matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherExitTest,
    testing::Values(
        // The crash handler process never loads the library.
        ExitCase{"CrashHandler", Library::kProbe, L"--type=crashpad-handler", 0, false},
        ExitCase{"CrashHandlerAmongOthers", Library::kProbe,
                 L"--no-sandbox --type=crashpad-handler --x=1", 0, false},
        // The switch is matched exactly as written.
        ExitCase{"CrashHandlerOtherCase", Library::kProbe, L"--type=Crashpad-Handler", 42, true},
        ExitCase{"CrashHandlerQuotedWithSpace", Library::kProbe, L"\"--type=crashpad-handler \"",
                 42, true},
        // Every other process type goes to the library.
        ExitCase{"Renderer", Library::kProbe, L"--type=renderer", 42, true},
        // An empty type is the browser process.
        ExitCase{"EmptyType", Library::kProbe, L"--type= https://example.com/", 42, true},
        ExitCase{"LibraryMissing", Library::kNone, L"", kLauncherExitLibraryNotLoaded, false},
        ExitCase{"EntryMissing", Library::kProbeWithoutEntry, L"", kLauncherExitEntryMissing,
                 false}),
    [](const testing::TestParamInfo<ExitCase>& param_info) { return param_info.param.name; });

// The names in a PE file's export directory, read from the file itself.
std::optional<std::vector<std::string>> ExportedNames(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  if (!file) return std::nullopt;
  const std::string image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Checks offset against the size before subtracting, so offset + sizeof(T) can never overflow; a
  // read past the end fails instead of copying.
  auto read = [&image]<typename T>(size_t offset, T& value) {
    if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return true;
  };
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS64 nt{};
  if (!read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return std::nullopt;
  // e_lfanew is signed; a negative value turns into a huge size_t, and read rejects it.
  if (!read(dos.e_lfanew, nt) || nt.Signature != IMAGE_NT_SIGNATURE) return std::nullopt;
  // Only 64-bit images are parsed; a 32-bit header layout would be misread.
  if (nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return std::nullopt;

  std::vector<IMAGE_SECTION_HEADER> sections(nt.FileHeader.NumberOfSections);
  // The section table follows the optional header, whose size comes from the file header rather
  // than from sizeof.
  const size_t first_section = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                               nt.FileHeader.SizeOfOptionalHeader;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (!read(first_section + i * sizeof(IMAGE_SECTION_HEADER), sections[i])) return std::nullopt;
  }
  // Maps an RVA through the section whose raw data holds it; RVA 0x3010 in a section at VA 0x3000
  // with raw data at 0x2400 gives 0x2410.
  auto file_offset = [&sections](DWORD rva) -> std::optional<size_t> {
    for (const IMAGE_SECTION_HEADER& s : sections) {
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
        return size_t{rva} - s.VirtualAddress + s.PointerToRawData;
      }
    }
    return std::nullopt;
  };

  const IMAGE_DATA_DIRECTORY& directory =
      nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  // An image with no export directory has an empty name list, which is not a failure.
  if (directory.VirtualAddress == 0) return names;
  IMAGE_EXPORT_DIRECTORY exports{};
  const auto exports_offset = file_offset(directory.VirtualAddress);
  if (!exports_offset || !read(*exports_offset, exports)) return std::nullopt;
  const auto names_offset = file_offset(exports.AddressOfNames);
  // names_offset is dereferenced below only when there are names, so it is required only then.
  if (exports.NumberOfNames > 0 && !names_offset) return std::nullopt;
  for (DWORD i = 0; i < exports.NumberOfNames; ++i) {
    DWORD name_rva = 0;
    if (!read(*names_offset + i * sizeof(DWORD), name_rva)) return std::nullopt;
    const auto name_offset = file_offset(name_rva);
    if (!name_offset) return std::nullopt;
    // Each name runs to its NUL; a name without one makes the whole result nullopt.
    const size_t end = image.find('\0', *name_offset);
    if (end == std::string::npos) return std::nullopt;
    names.push_back(image.substr(*name_offset, end - *name_offset));
  }
  return names;
}

TEST(LauncherTest, ApplicationLibraryExportsOnlyRunWinMain) {
  // Exactly one export, with no extra names.
  EXPECT_EQ(ExportedNames(BuildPath(TAVRIN_APPLICATION_LIBRARY)),
            std::vector<std::string>{"RunWinMain"});
}

// The names of |path|'s sections whose data does not start on a page
// boundary in the file; nullopt when it is no 64-bit image.
std::optional<std::vector<std::string>> SectionsOffPages(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  if (!file) return std::nullopt;
  const std::string image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS64 nt{};
  if (image.size() < sizeof(dos)) return std::nullopt;
  std::memcpy(&dos, image.data(), sizeof(dos));
  // Rejects a negative header offset and any offset too close to the end to hold the NT headers.
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 ||
      image.size() - sizeof(nt) < static_cast<size_t>(dos.e_lfanew)) {
    return std::nullopt;
  }
  std::memcpy(&nt, image.data() + dos.e_lfanew, sizeof(nt));
  if (nt.Signature != IMAGE_NT_SIGNATURE) return std::nullopt;
  const size_t first_section = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                               nt.FileHeader.SizeOfOptionalHeader;
  std::vector<std::string> off_pages;
  for (size_t i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section{};
    const size_t offset = first_section + i * sizeof(section);
    if (offset > image.size() || image.size() - offset < sizeof(section)) return std::nullopt;
    std::memcpy(&section, image.data() + offset, sizeof(section));
    // Sections with no raw data are skipped; one whose data starts at 0x400 gives 1024 % 4096 !=
    // 0, so it is listed.
    if (section.SizeOfRawData != 0 && section.PointerToRawData % 4096 != 0) {
      // The 8-byte name field is not NUL-terminated when the name is full, so the length is capped
      // at 8.
      off_pages.emplace_back(reinterpret_cast<const char*>(section.Name),
                             strnlen(reinterpret_cast<const char*>(section.Name), 8));
    }
  }
  return off_pages;
}

// Wine maps a section from its file only when the section starts on a page
// boundary there; any other section it reads into private memory, whole.
TEST(LauncherTest, ProductImagesKeepTheirSectionsOnPageBoundaries) {
  // Both product images are checked; an empty list means every section is aligned.
  for (const char* image : {TAVRIN_LAUNCHER_EXE, TAVRIN_APPLICATION_LIBRARY}) {
    EXPECT_EQ(SectionsOffPages(BuildPath(image)), std::vector<std::string>{}) << image;
  }
}

std::wstring VersionText(DWORD high, DWORD low) {
  return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
         std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

TEST(LauncherTest, CarriesItsVersionBlock) {
  const std::wstring exe = BuildPath(TAVRIN_LAUNCHER_EXE);
  DWORD ignored = 0;
  // A size of 0 means the file has no version resource.
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  ASSERT_GE(fixed_size, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(VersionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS), ExpectedVersion());
  EXPECT_EQ(VersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS), ExpectedVersion());

  const std::pair<const wchar_t*, std::wstring> strings[] = {
      {L"CompanyName", L"Halvo"},          {L"ProductName", L"Tavrin"},
      {L"FileDescription", L"Tavrin"},     {L"ProductVersion", ExpectedVersion()},
      {L"FileVersion", ExpectedVersion()},
  };
  for (const auto& [name, expected] : strings) {
    // Looks up the string table for language 0409 and code page 04B0, i.e. US English in Unicode.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
        << name;
    EXPECT_EQ(std::wstring(value), expected) << name;
  }
}

// Called once for each resource name. Integer IDs arrive as MAKEINTRESOURCE values, so a manifest
// with ID 1 is stored as 1; returning TRUE keeps the enumeration going.
BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(reinterpret_cast<ULONG_PTR>(name));
  return TRUE;
}

TEST(LauncherTest, CarriesOneManifestAndAMultiSizeIcon) {
  ScopedDataModule exe(BuildPath(TAVRIN_LAUNCHER_EXE));
  ASSERT_NE(exe.get(), nullptr);

  std::vector<ULONG_PTR> manifests;
  EnumResourceNamesW(exe.get(), RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&manifests));
  // Exactly one manifest, and it has ID 1.
  EXPECT_EQ(manifests, std::vector<ULONG_PTR>{1});

  // The icon group with ID 1 must yield a 32 x 32 icon.
  ScopedIcon icon(LoadImageW(exe.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon.get(), nullptr);

  // The icon group lists one image per size; 0 stands for 256.
#pragma pack(push, 2)
  struct GroupEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bit_count;
    DWORD bytes;
    WORD id;
  };
#pragma pack(pop)
  // The group resource holds a 6-byte header of three WORDs, with the count at offset 4, followed
  // by 14-byte entries; pack(2) makes GroupEntry exactly 14 bytes.
  HRSRC group = FindResourceW(exe.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(exe.get(), group)));
  ASSERT_NE(data, nullptr);
  WORD count = 0;
  std::memcpy(&count, data + 4, sizeof(count));
  // Ensures all entries lie inside the resource before they are read; 4 entries need 6 + 4 * 14 =
  // 62 bytes.
  ASSERT_EQ(SizeofResource(exe.get(), group), 6 + count * sizeof(GroupEntry));
  std::set<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    GroupEntry entry{};
    std::memcpy(&entry, data + 6 + i * sizeof(GroupEntry), sizeof(entry));
    EXPECT_EQ(entry.width, entry.height);
    sizes.insert(entry.width == 0 ? 256 : entry.width);
  }
  // Collected in a set, so a size listed twice cannot stand in for a missing one.
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 256}));
}

}  // namespace
