/*
 * Parses and rebuilds Windows-style command lines for CefCommandLine. Text is split the way
 * CommandLineToArgvW splits it, and each piece is trimmed. Each piece becomes the program, a
 * switch (prefixed "--", "-" or "/", until a bare "--"), or a plain argument. AddSwitch inserts
 * each switch ahead of the plain arguments, so argv_ always reads program, switches, then
 * arguments. GetCommandLineString quotes every piece so that splitting its result again gives
 * argv_ back. Each public mutator returns early once SetReadOnly has been called.
 */
#include "src/command_line_impl.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <memory>

namespace cef_internal {
namespace {

// The order matters: "--" is tried before "-", so "--a" gets a prefix length of 2, not 1.
constexpr const wchar_t* kSwitchPrefixes[] = {L"--", L"-", L"/"};
constexpr wchar_t kSwitchTerminator[] = L"--";
constexpr wchar_t kWhitespace[] = L" \t\r\n\v\f";

std::wstring Trim(const std::wstring& text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::wstring::npos) return {};
  // Example: "  a b \n" gives first 2 and last 4, so substr(2, 3) is "a b".
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// Only ASCII A-Z are lowered and everything else is kept, so switch names match ASCII
// case-insensitively.
std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

// The length of |arg|'s switch prefix, 0 when it has none. A lone prefix is
// not a switch.
size_t SwitchPrefixLength(const std::wstring& arg) {
  for (const wchar_t* prefix : kSwitchPrefixes) {
    const std::wstring p(prefix);
    // The strict > keeps a lone "-", "--" or "/" from counting as a switch.
    if (arg.size() > p.size() && arg.compare(0, p.size(), p) == 0) return p.size();
  }
  return 0;
}

// Splits "--Name=value" into the lower-cased name and the text after the
// first '='.
bool ParseSwitch(const std::wstring& arg, std::wstring* key, std::wstring* value) {
  const size_t prefix = SwitchPrefixLength(arg);
  if (prefix == 0) return false;
  const std::wstring body = arg.substr(prefix);
  const size_t equals = body.find(L'=');
  *key = LowerAscii(body.substr(0, equals));
  *value = equals == std::wstring::npos ? std::wstring() : body.substr(equals + 1);
  return true;
}

// Quotes |arg| so that CommandLineToArgvW gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& arg) {
  // Text with no space, tab, newline, vertical tab or quote is returned as is. An empty argument
  // becomes "" so that it is not lost when the text is split again.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are escapes, so they are doubled.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote follows, so trailing backslashes are doubled too.
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

// "--name=value" with the value quoted as needed; the whole text when the
// name itself needs quoting.
std::wstring QuoteSwitch(const std::wstring& text) {
  const size_t equals = text.find(L'=');
  const std::wstring name = text.substr(0, equals);
  // Example: "--a b=c" cannot be split at its name, so it is quoted whole as one argument.
  if (QuoteArgument(name) != name) return QuoteArgument(text);
  // With no '=' or nothing after it, the switch needs no quoting.
  if (equals == std::wstring::npos || equals + 1 == text.size()) return text;
  return name + L"=" + QuoteArgument(text.substr(equals + 1));
}

struct LocalFreeDeleter {
  void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

std::vector<std::wstring> SplitLikeWindows(const std::wstring& text) {
  int argc = 0;
  // CommandLineToArgvW returns one LocalAlloc block, and the deleter frees it after the strings
  // have been copied out.
  std::unique_ptr<LPWSTR, LocalFreeDeleter> argv(CommandLineToArgvW(text.c_str(), &argc));
  if (!argv) return {};
  return std::vector<std::wstring>(argv.get(), argv.get() + argc);
}

}  // namespace

// argv_ starts with one empty entry for the program, so argv_[0] always exists.
CommandLineImpl::CommandLineImpl() : argv_(1) {}

CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  // read_only_ is not copied, so a copy is always writable.
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  copy->argv_ = argv_;
  copy->begin_args_ = begin_args_;
  copy->switches_ = switches_;
  return copy;
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
  std::vector<std::wstring> wide;
  for (int i = 0; i < argc; ++i) wide.push_back(CefString(argv[i]).ToWString());
  InitFromWideArgv(wide);
}

void CommandLineImpl::InitFromString(const CefString& command_line) {
  // Whitespace-only text counts as empty, which leaves an empty program and no switches or
  // arguments.
  const std::wstring text = Trim(command_line.ToWString());
  // CommandLineToArgvW answers an empty text with the running program's path.
  InitFromWideArgv(text.empty() ? std::vector<std::wstring>() : SplitLikeWindows(text));
}

void CommandLineImpl::InitFromWideArgv(const std::vector<std::wstring>& argv) {
  if (read_only_) return;
  Reset();
  if (argv.empty()) return;
  // The first entry is always the program, even when it looks like a switch.
  argv_[0] = Trim(argv[0]);
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::wstring arg = Trim(argv[i]);
    // Only the first bare "--" is dropped and ends switch parsing. Any later "--" becomes a plain
    // argument.
    if (parse_switches && arg == kSwitchTerminator) {
      parse_switches = false;
      continue;
    }
    std::wstring key;
    std::wstring value;
    if (parse_switches && ParseSwitch(arg, &key, &value)) {
      // A switch that follows plain arguments is still inserted before them. "prog a --x" is
      // stored as prog, --x, a, with begin_args_ at 2.
      AddSwitch(key, value, arg);
    } else {
      argv_.push_back(arg);
    }
  }
}

void CommandLineImpl::Reset() {
  if (read_only_) return;
  // Keeps argv_[0] in place, because GetProgram and GetCommandLineString index it without a check.
  argv_.assign(1, std::wstring());
  begin_args_ = 1;
  switches_.clear();
}

void CommandLineImpl::GetArgv(std::vector<CefString>& argv) {
  argv.assign(argv_.begin(), argv_.end());
}

CefString CommandLineImpl::GetCommandLineString() {
  std::wstring text = QuoteArgument(argv_[0]);
  bool terminated = false;
  for (size_t i = 1; i < argv_.size(); ++i) {
    text.push_back(L' ');
    std::wstring key;
    std::wstring value;
    const bool looks_like_switch =
        argv_[i] == kSwitchTerminator || ParseSwitch(argv_[i], &key, &value);
    if (i < begin_args_) {
      // The program (after a wrapper) and the switches.
      text += looks_like_switch ? QuoteSwitch(argv_[i]) : QuoteArgument(argv_[i]);
      continue;
    }
    // An argument that would read as a switch needs the terminator before it.
    if (looks_like_switch && !terminated) {
      // The terminator is written once, before the first switch-like argument. Arguments "a" and
      // "--b" give "a -- --b", so parsing the result again keeps "--b" as an argument.
      text += std::wstring(kSwitchTerminator) + L" ";
      terminated = true;
    }
    text += QuoteArgument(argv_[i]);
  }
  return text;
}

CefString CommandLineImpl::GetProgram() { return argv_[0]; }

void CommandLineImpl::SetProgram(const CefString& program) {
  if (read_only_) return;
  argv_[0] = Trim(program.ToWString());
}

bool CommandLineImpl::HasSwitches() { return !switches_.empty(); }

bool CommandLineImpl::HasSwitch(const CefString& name) {
  // The name is lowered the same way stored keys were, so "Foo" finds a stored "--foo".
  return switches_.count(LowerAscii(name.ToWString())) != 0;
}

CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  const auto found = switches_.find(LowerAscii(name.ToWString()));
  return found == switches_.end() ? CefString() : CefString(found->second);
}

void CommandLineImpl::GetSwitches(SwitchMap& switches) {
  switches.clear();
  for (const auto& [key, value] : switches_) switches[key] = value;
}

void CommandLineImpl::AppendSwitch(const CefString& name) {
  AppendSwitchWithValue(name, CefString());
}

void CommandLineImpl::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (read_only_) return;
  const std::wstring key = LowerAscii(name.ToWString());
  // The stored text always has the "--" prefix and the lowered name. Repeating a name adds another
  // argv_ entry, but switches_ keeps only the last value.
  std::wstring text = std::wstring(kSwitchPrefixes[0]) + key;
  if (!value.empty()) text += L"=" + value.ToWString();
  AddSwitch(key, value.ToWString(), text);
}

void CommandLineImpl::AddSwitch(const std::wstring& key, const std::wstring& value,
                                const std::wstring& text) {
  switches_[key] = value;
  argv_.insert(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), text);
  ++begin_args_;
}

bool CommandLineImpl::HasArguments() { return argv_.size() > begin_args_; }

void CommandLineImpl::GetArguments(ArgumentList& arguments) {
  arguments.assign(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), argv_.end());
}

void CommandLineImpl::AppendArgument(const CefString& argument) {
  if (read_only_) return;
  // An argument is only ever appended at the end, never into the switch section.
  argv_.push_back(argument.ToWString());
}

void CommandLineImpl::PrependWrapper(const CefString& wrapper) {
  if (read_only_) return;
  std::vector<std::wstring> parts;
  const std::wstring text = wrapper.ToWString();
  size_t start = 0;
  // The <= lets the piece after the last space be read. Example: "a  b" gives "a", then an empty
  // piece that is skipped, then "b" once find returns npos and min clamps it to 4.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(L' ', start), text.size());
    const std::wstring part = Trim(text.substr(start, end - start));
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  argv_.insert(argv_.begin(), parts.begin(), parts.end());
  // begin_args_ grows by the number of parts, so the boundary between switches and arguments stays
  // where it was. Example: "gdb --args" before [prog] gives [gdb, --args, prog] with begin_args_
  // 3, and GetProgram then returns "gdb".
  begin_args_ += parts.size();
}

CefRefPtr<CommandLineImpl> CommandLineFromProcess() {
  CefRefPtr<CommandLineImpl> command_line = new CommandLineImpl();
  // Built from the process's own command line and left writable.
  command_line->InitFromString(GetCommandLineW());
  return command_line;
}

}  // namespace cef_internal

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  // Returns a new command line with an empty program and no switches or arguments.
  return new cef_internal::CommandLineImpl();
}
