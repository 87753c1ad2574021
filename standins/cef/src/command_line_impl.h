/*
 * Declares CommandLineImpl, a reference-counted CefCommandLine. It keeps the whole command line in
 * argv_ and a name-to-value index in switches_, and AddSwitch updates both together. After
 * SetReadOnly, the public mutators stop changing either one.
 */
#ifndef CEF_SRC_COMMAND_LINE_IMPL_H_
#define CEF_SRC_COMMAND_LINE_IMPL_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "include/cef_command_line.h"

namespace cef_internal {

// argv_[0] is the program; switches sit before begin_args_, arguments from
// there on. switches_ holds the last value of each (lower-cased) name.
class CommandLineImpl final : public CefCommandLine {
 public:
  CommandLineImpl();

  // This is one-way: nothing sets read_only_ back to false, but Copy returns a writable command
  // line.
  void SetReadOnly() { read_only_ = true; }

  // Every instance reports itself as valid.
  bool IsValid() override { return true; }
  bool IsReadOnly() override { return read_only_; }
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void InitFromString(const CefString& command_line) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override;
  CefString GetCommandLineString() override;
  CefString GetProgram() override;
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override;
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  bool HasArguments() override;
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;
  void PrependWrapper(const CefString& wrapper) override;

 private:
  // Both Init methods end here once they have wide strings.
  void InitFromWideArgv(const std::vector<std::wstring>& argv);
  void AddSwitch(const std::wstring& key, const std::wstring& value, const std::wstring& text);

  bool read_only_ = false;
  std::vector<std::wstring> argv_;
  // Index of the first plain argument. It equals argv_.size() when there are no arguments, and it
  // only grows when switches or wrapper parts are inserted before it.
  size_t begin_args_ = 1;
  std::map<std::wstring, std::wstring> switches_;

  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

// A writable command line holding the process's own (GetCommandLineW).
CefRefPtr<CommandLineImpl> CommandLineFromProcess();

}  // namespace cef_internal

#endif  // CEF_SRC_COMMAND_LINE_IMPL_H_
