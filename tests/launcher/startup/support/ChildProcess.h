// Starting the tools under test as child processes, their standard output
// and error in files. Main thread only.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Main::Testing {

// Starts args[0] with `args`; standard output goes to `out`, standard error
// to `err` (the same file when they are equal). Returns the child's id, or
// -1 (with a test failure) when it cannot be started.
pid_t SpawnWithOutput(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::filesystem::path& err);

}  // namespace Main::Testing
