// load: a load test of one transport against its own server on 127.0.0.1.
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "LoadOptions.h"
#include "LoadRun.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = Net::Load::ParseLoadOptions(args);
  if (!parsed.options) {
    std::cerr << "load: " << parsed.error << "\n" << Net::Load::LoadUsage();
    return 2;
  }
  return Net::Load::RunLoad(*parsed.options, std::cout, isatty(STDOUT_FILENO) == 1).exitCode;
}
