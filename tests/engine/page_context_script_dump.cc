// Writes the script that the browser runs in a tab to collect its page for
// the assistant, for the engine check to run in Chromium. The token is the
// one the check expects in the delivered request.

#include <cstdio>
#include <memory>
#include <string>

#include "bridge/page_context_script.h"

namespace {

struct FileClose {
  void operator()(FILE* file) const { fclose(file); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string script = BuildPageContextScript("12-tab_A-9");
  const std::unique_ptr<FILE, FileClose> file(fopen(argv[1], "wb"));
  if (!file || fwrite(script.data(), 1, script.size(), file.get()) != script.size()) return 1;
  return 0;
}
