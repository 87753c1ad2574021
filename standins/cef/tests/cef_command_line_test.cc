/*
 * Tests the command-line parser and builder. Text is split with Windows quoting rules into a
 * program, a switch map with lowercased names, and an ordered argument list, and built command
 * lines must split back to the same argv. SwitchesOf and ArgumentsOf copy the CefString containers
 * into standard types, so a whole result is compared in one EXPECT_EQ. Parse gives every case a
 * fresh object. The table test covers prefixes, splitting on '=', duplicate names, the "--"
 * terminator, quoting and escaping; the later tests cover lookup, round trips, argv order,
 * wrappers, copying, reset and argv input.
 */
#include "include/cef_command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Switches = std::map<std::string, std::string>;
using Arguments = std::vector<std::string>;

// A std::map is ordered by key, so this comparison checks names and values but not the order in
// which the command line keeps its switches.
Switches SwitchesOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::SwitchMap map;
  command_line->GetSwitches(map);
  Switches result;
  for (const auto& [key, value] : map) result[key.ToString()] = value.ToString();
  return result;
}

// Unlike the switch map, this keeps order, and the tests do check it: "app.exe one --a two" must
// give {"one", "two"}.
Arguments ArgumentsOf(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::ArgumentList list;
  command_line->GetArguments(list);
  Arguments result;
  for (const auto& argument : list) result.push_back(argument.ToString());
  return result;
}

// InitFromString takes the whole line, and its first token becomes the program, which is why every
// case starts with "app.exe".
CefRefPtr<CefCommandLine> Parse(const std::string& text) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromString(text);
  return command_line;
}

// Expected switch names are lowercased, while their values keep the case given in the text.
struct ParseCase {
  const char* text;
  Switches switches;
  Arguments arguments;
};

TEST(CefCommandLineTest, ParsesSwitchesAndArgumentsAsChromiumDoesOnWindows) {
  // Traces: in "--x=1 --X=2" both names fold to "x" and the later value wins, giving "2". In "--
  // --" the first "--" ends switch parsing and the second is kept as an argument. "---a" loses
  // only two dashes, so its name is "-a". A lone "-" or "/" is an argument. "--url=a=b" splits at
  // the first '=' only.
  const ParseCase cases[] = {
      {"app.exe --a -b /c", {{"a", ""}, {"b", ""}, {"c", ""}}, {}},
      {"app.exe --Remote-Debugging-PORT=9222", {{"remote-debugging-port", "9222"}}, {}},
      {"app.exe --url=a=b", {{"url", "a=b"}}, {}},
      {"app.exe --empty=", {{"empty", ""}}, {}},
      {"app.exe --x=1 --X=2", {{"x", "2"}}, {}},
      {"app.exe - / x", {}, {"-", "/", "x"}},
      {"app.exe one --a two", {{"a", ""}}, {"one", "two"}},
      {"app.exe --a -- --b -c", {{"a", ""}}, {"--b", "-c"}},
      {"app.exe -- --", {}, {"--"}},
      {"app.exe \"C:\\My Files\\a b.pdf\" --x", {{"x", ""}}, {"C:\\My Files\\a b.pdf"}},
      {"app.exe \"--user-data-dir=C:\\a b\"", {{"user-data-dir", "C:\\a b"}}, {}},
      {"app.exe --v=\"a \\\"q\\\" b\"", {{"v", "a \"q\" b"}}, {}},
      {"app.exe \"\" x", {}, {"", "x"}},
      {"app.exe ---a", {{"-a", ""}}, {}},
      {"app.exe --t=\xC4\xB0", {{"t", "\xC4\xB0"}}, {}},
  };
  // Every case must also leave "app.exe" as the program, and HasSwitches and HasArguments must
  // agree with whether the expected containers are empty.
  for (const auto& c : cases) {
    CefRefPtr<CefCommandLine> command_line = Parse(c.text);
    EXPECT_EQ(SwitchesOf(command_line), c.switches) << c.text;
    EXPECT_EQ(ArgumentsOf(command_line), c.arguments) << c.text;
    EXPECT_EQ(command_line->GetProgram().ToString(), "app.exe") << c.text;
    EXPECT_EQ(command_line->HasSwitches(), !c.switches.empty()) << c.text;
    EXPECT_EQ(command_line->HasArguments(), !c.arguments.empty()) << c.text;
  }
}

// The quoted program path keeps its space once unquoted, and "/Type=Renderer" is a switch. Lookups
// fold the case of the queried name but keep the value's case. A value is never a switch name, and
// a missing switch reads as an empty value.
TEST(CefCommandLineTest, LooksSwitchesUpWhateverTheirCase) {
  CefRefPtr<CefCommandLine> command_line = Parse("\"C:\\Program Files\\app.exe\" /Type=Renderer");
  EXPECT_EQ(command_line->GetProgram().ToString(), "C:\\Program Files\\app.exe");
  EXPECT_TRUE(command_line->HasSwitch("type"));
  EXPECT_TRUE(command_line->HasSwitch("TYPE"));
  EXPECT_EQ(command_line->GetSwitchValue("Type").ToString(), "Renderer");
  EXPECT_FALSE(command_line->HasSwitch("renderer"));
  EXPECT_TRUE(command_line->GetSwitchValue("missing").empty());
}

// The original holds the hard cases: an argument ending in a backslash, embedded quotes, an empty
// argument, an argument that looks like a switch, and a switch name in mixed case. The built
// string must quote and escape them so that each one comes back unchanged, with "--not-a-switch"
// still an argument.
TEST(CefCommandLineTest, CommandLineStringSplitsBackToTheSameArgv) {
  CefRefPtr<CefCommandLine> original = CefCommandLine::CreateCommandLine();
  original->SetProgram("C:\\Program Files\\Tavrin\\tavrin.exe");
  original->AppendArgument("C:\\a b\\");
  original->AppendArgument("say \"hi\"");
  original->AppendArgument("");
  original->AppendArgument("--not-a-switch");
  original->AppendSwitchWithValue("User-Data-Dir", "C:\\x y");
  original->AppendSwitch("flag");

  const CefString text = original->GetCommandLineString();
  CefRefPtr<CefCommandLine> parsed = Parse(text.ToString());
  EXPECT_EQ(parsed->GetProgram().ToString(), "C:\\Program Files\\Tavrin\\tavrin.exe")
      << text.ToString();
  EXPECT_EQ(SwitchesOf(parsed), (Switches{{"user-data-dir", "C:\\x y"}, {"flag", ""}}));
  EXPECT_EQ(ArgumentsOf(parsed), (Arguments{"C:\\a b\\", "say \"hi\"", "", "--not-a-switch"}));
}

// In argv the program comes first, then every switch in the order it was added, then the
// arguments, however they were interleaved. PrependWrapper splits its text on whitespace, and the
// double space yields no empty word. The wrapper's first word then becomes the program.
TEST(CefCommandLineTest, KeepsSwitchesBeforeArgumentsInArgv) {
  CefRefPtr<CefCommandLine> command_line = Parse("app.exe first --a");
  command_line->AppendSwitchWithValue("b", "2");
  command_line->AppendArgument("second");
  command_line->PrependWrapper("gdb  --args");
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  std::vector<std::string> texts;
  for (const auto& arg : argv) texts.push_back(arg.ToString());
  EXPECT_EQ(texts, (std::vector<std::string>{"gdb", "--args", "app.exe", "--a", "--b=2", "first",
                                             "second"}));
  EXPECT_EQ(command_line->GetProgram().ToString(), "gdb");
  EXPECT_EQ(ArgumentsOf(command_line), (Arguments{"first", "second"}));
}

// Only the program and the value containing a space are quoted. The empty value gives a bare
// "--empty", and the wrapper words are left unquoted.
TEST(CefCommandLineTest, QuotesTheProgramBehindAWrapper) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->SetProgram("C:\\Program Files\\app.exe");
  command_line->AppendSwitchWithValue("dir", "C:\\a b");
  command_line->AppendSwitchWithValue("empty", "");
  command_line->PrependWrapper("gdb --args");
  EXPECT_EQ(command_line->GetCommandLineString().ToString(),
            "gdb --args \"C:\\Program Files\\app.exe\" --dir=\"C:\\a b\" --empty");
}

// The copy can be written, and its additions never reach the source. Reset empties the program,
// switches and arguments, while the object stays valid.
TEST(CefCommandLineTest, CopyIsIndependentAndResetEmpties) {
  CefRefPtr<CefCommandLine> command_line = Parse("app.exe --a x");
  CefRefPtr<CefCommandLine> copy = command_line->Copy();
  copy->AppendSwitch("b");
  EXPECT_FALSE(command_line->HasSwitch("b"));
  EXPECT_TRUE(copy->HasSwitch("a"));
  EXPECT_FALSE(copy->IsReadOnly());

  command_line->Reset();
  EXPECT_TRUE(command_line->IsValid());
  EXPECT_FALSE(command_line->HasSwitches());
  EXPECT_FALSE(command_line->HasArguments());
  EXPECT_TRUE(command_line->GetProgram().empty());
}

// The argv entries are read as UTF-8, and the first entry is taken as the program, leaving one
// switch and one argument.
TEST(CefCommandLineTest, InitFromArgvReadsUtf8) {
  const char* const argv[] = {"app.exe", "--lang=tr", "\xC3\xBC.txt"};
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(3, argv);
  EXPECT_EQ(SwitchesOf(command_line), (Switches{{"lang", "tr"}}));
  EXPECT_EQ(ArgumentsOf(command_line), (Arguments{"\xC3\xBC.txt"}));
}

// Re-initializing from whitespace alone replaces the earlier "app.exe --a" with an empty command
// line instead of keeping it.
TEST(CefCommandLineTest, EmptyStringGivesAnEmptyCommandLine) {
  CefRefPtr<CefCommandLine> command_line = Parse("app.exe --a");
  command_line->InitFromString("   ");
  EXPECT_TRUE(command_line->GetProgram().empty());
  EXPECT_FALSE(command_line->HasSwitches());
}

}  // namespace
