/*
 * Turns sources in a private temporary folder into one shared library by running the compiler as
 * child processes, one per unit and then one to link. Settings are shared by the whole process
 * behind a lock: Configure checks them before storing, and Compile works on its own copy, so a
 * later Configure cannot change a build under way. A caller writes each unit with WriteFile, calls
 * Compile, then reads Image on success or Errors on failure. The destructor deletes the folder
 * unless Keep was called, so results are held in memory.
 */
#include "serialization/generator/Fast2Compiler.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/os/ChildProcess.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Serialize {
namespace {

std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}

// The reference may only be used while SettingsLock is held; Configure and Current both take it
// first.
Fast2Compiler::Settings& SharedSettings() {
  static Fast2Compiler::Settings settings;
  return settings;
}

bool HasControl(std::string_view text) {
  // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass. As a signed char, 0xC3 would
  // be negative and count as below 0x20.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Runs in Configure and again at each Compile, because the file can vanish or lose its execute bit
// in between. The regular-file test is needed because a folder can also pass the X_OK test.
void CheckCompiler(const std::string& path) {
  struct stat st {};
  if (path.empty() || path.front() != '/' || HasControl(path) || ::stat(path.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0)
    throw Rt::ArgumentException("not an executable compiler: " + path, "compiler");
}

void CheckIncludeDirectory(const std::string& path) {
  std::error_code ec;
  // With the error_code overload a path that cannot be examined counts as no folder and gives the
  // ArgumentException below, not a filesystem_error.
  if (path.empty() || path.front() != '/' || HasControl(path) ||
      !std::filesystem::is_directory(path, ec))
    throw Rt::ArgumentException("not an include folder: " + path, "includeDirectories");
}

// The libraries the process has loaded (its references), each once: named
// files that exist, leaving out the C library itself, editor libraries and
// package caches.
std::vector<std::string> LoadedLibraries() {
  std::vector<std::string> found;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& list = *static_cast<std::vector<std::string>*>(data);
        const std::string path = info->dlpi_name ? info->dlpi_name : "";
        const std::string name = std::filesystem::path(path).filename().string();
        std::error_code ec;
        // The main program is reported with an empty name and the kernel's virtual library without
        // a leading slash, so both drop out here. Returning 0 moves on to the next library; any
        // other value would end the walk.
        if (path.empty() || path.front() != '/' || name.find("Editor") != std::string::npos ||
            name.find("libc.so") != std::string::npos ||
            path.find("PackageCache") != std::string::npos ||
            !std::filesystem::is_regular_file(path, ec))
          return 0;
        for (const auto& p : list)
          if (p == path) return 0;
        list.push_back(path);
        return 0;
      },
      &found);
  return found;
}

// Keeps the lines that state an error and drops notes and warnings. When no line matches, such as
// a linker's "cannot find" message, every non-empty line is returned so the cause is not lost. The
// match relies on the untranslated messages that LC_ALL=C gives.
std::vector<std::string> ErrorLines(const std::string& output) {
  std::vector<std::string> all;
  std::vector<std::string> errors;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    all.push_back(line);
    if (line.find("error:") != std::string::npos ||
        line.find("undefined reference") != std::string::npos)
      errors.push_back(line);
  }
  return errors.empty() ? all : errors;
}

// Starts the compiler with the arguments in `folder`, its output going to
// logPath; nothing, with the reason in `error`, when it cannot start.
std::optional<Os::ChildProcess> Start(std::vector<std::string> args, const std::string& folder,
                                      const std::string& logPath, std::string& error) {
  Os::ChildProcess::Options options;
  options.arguments = std::move(args);
  // A fixed environment: the host's variables (compiler search paths, a
  // translated locale) must not change what the compiler does or says.
  options.environment = {"PATH=/usr/bin:/bin", "LC_ALL=C", "TMPDIR=" + folder};
  options.workingFolder = folder;
  options.outputPath = logPath;
  try {
    return Os::ChildProcess::Start(options);
  } catch (const Rt::IOException& e) {
    error = e.what();
    return std::nullopt;
  }
}

// The exit status of a started child (0 for success); -1 when none started
// or it was lost.
int Wait(std::optional<Os::ChildProcess>& child) { return child ? child->Wait() : -1; }

// A file that cannot be opened reads as an empty string; Compile handles that case for logs and
// for the library.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The whole option must match one form, so an empty string or two options joined by a space are
// refused. "-Wall" passes, while "-Wl,-z" fails because the warning form admits no comma.
void Fast2Compiler::ValidateOption(std::string_view option) {
  static const std::regex kAccepted(
      "-std=(c|gnu)\\+\\+(98|03|11|14|17|20|23|2a|2b)"
      "|-O[0-3sg]?|-g[0-3]?|-w|-pthread"
      "|-W[a-z][a-z0-9-]*(=[a-z0-9]+)?"
      "|-D[A-Za-z_][A-Za-z0-9_]*(=[A-Za-z0-9_.]*)?|-U[A-Za-z_][A-Za-z0-9_]*"
      "|-f(no-)?sanitize(-recover)?=[a-z,]+|-fno-omit-frame-pointer|-fPIC"
      "|-ffp-contract=(off|on)");
  if (!std::regex_match(option.begin(), option.end(), kAccepted))
    throw Rt::ArgumentException("compiler option not accepted: " + std::string(option), "options");
}

namespace {

// A module built with a sanitizer needs that sanitizer's run time in the
// process it loads into; without it the load kills the process.
void CheckSanitizers(const std::string& option) {
  // Takes the names one by one: "-fsanitize=address,undefined" needs both run times present.
  // Options such as "-fno-sanitize=address" lack the prefix and return at once. A name outside the
  // table gets a null marker and is refused.
  static const std::string kPrefix = "-fsanitize=";
  if (option.rfind(kPrefix, 0) != 0) return;
  std::stringstream names(option.substr(kPrefix.size()));
  for (std::string name; std::getline(names, name, ',');) {
    const char* marker = name == "address"     ? "__asan_init"
                         : name == "thread"    ? "__tsan_init"
                         : name == "undefined" ? "__ubsan_handle_add_overflow"
                         : name == "leak"      ? "__lsan_do_leak_check"
                                               : nullptr;
    if (marker == nullptr || ::dlsym(RTLD_DEFAULT, marker) == nullptr)
      throw Rt::ArgumentException(option + ": this process does not run under the " + name +
                                      " sanitizer, so a module built with it cannot load here",
                                  "options");
  }
}

// The framework's headers are what every generated source includes first.
void CheckFrameworkHeaders(const std::vector<std::string>& folders) {
  // One folder with the header is enough. An empty list falls through to the exception, so
  // Configure never accepts settings without include folders.
  for (const auto& dir : folders) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir + "/serialization/ISerialize.h", ec)) return;
  }
  throw Rt::ArgumentException(
      "no include folder holds the framework's headers (serialization/ISerialize.h): add the "
      "framework's include folder next to the game's",
      "includeDirectories");
}

}  // namespace

bool Fast2Compiler::HostExports(const std::string& symbol) {
  return ::dlsym(RTLD_DEFAULT, symbol.c_str()) != nullptr;
}

// All checks run before the lock is taken, so a refused setting throws with the earlier settings
// still in force.
void Fast2Compiler::Configure(Settings settings) {
  CheckCompiler(settings.compiler);
  for (const auto& dir : settings.includeDirectories) CheckIncludeDirectory(dir);
  CheckFrameworkHeaders(settings.includeDirectories);
  for (const auto& option : settings.options) {
    ValidateOption(option);
    CheckSanitizers(option);
  }
  std::lock_guard lock(SettingsLock());
  SharedSettings() = std::move(settings);
}

Fast2Compiler::Settings Fast2Compiler::Current() {
  std::lock_guard lock(SettingsLock());
  return SharedSettings();
}

Fast2Compiler::Fast2Compiler() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp replaces the X's in place, so the string must be writable; afterwards it holds the
  // name of the folder made.
  std::string pattern = (base / "net-bindings-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw Rt::IOException("cannot make a build folder: " + std::string(std::strerror(errno)));
  folder_ = pattern;
}

Fast2Compiler::~Fast2Compiler() {
  if (keep_) return;
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
  // simply stays.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void Fast2Compiler::WriteFile(std::string_view name, std::string_view text) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == ".." ||
      HasControl(name))
    throw Rt::ArgumentException("not a plain file name: " + std::string(name), "name");
  const std::string path = folder_ + "/" + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes buffered text, so a full disk may only show here; the stream is tested after
  // it for that reason.
  out.close();
  if (!out) throw Rt::IOException("cannot write " + path);
}

bool Fast2Compiler::Compile(const std::vector<std::string>& units,
                            std::string_view languageOption) {
  ValidateOption(languageOption);
  const Settings settings = Current();
  CheckCompiler(settings.compiler);
  // Clears the results of an earlier call, so Errors and Image describe this build only.
  errors_.clear();
  image_.clear();
  for (const auto& unit : units)
    if (unit.empty() || unit.find('/') != std::string::npos || unit.front() == '-')
      throw Rt::ArgumentException("not a unit of the folder: " + unit, "units");

  // Shared by compiling and linking, since options such as -fsanitize must reach both steps. The
  // configured options come later, so an "-ffp-contract=on" among them overrides the default here.
  std::vector<std::string> common = {settings.compiler, std::string(languageOption), "-fPIC",
                                     "-ffp-contract=off"};
  for (const auto& option : settings.options) common.push_back(option);

  // Units compile side by side; their errors are reported in unit order.
  const std::size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  std::vector<int> status(units.size(), 0);
  std::vector<std::string> spawnErrors(units.size());
  // Works in batches: 10 units on 4 cores run as 0 to 3, 4 to 7 and 8 to 9, each batch waiting for
  // its slowest unit. Results go into slots by unit index, whichever child finishes first.
  for (std::size_t first = 0; first < units.size(); first += parallel) {
    std::vector<std::optional<Os::ChildProcess>> running;
    const std::size_t last = std::min(units.size(), first + parallel);
    for (std::size_t i = first; i < last; ++i) {
      std::vector<std::string> args = common;
      for (const auto& dir : settings.includeDirectories) args.push_back("-I" + dir);
      args.insert(args.end(),
                  {"-c", folder_ + "/" + units[i], "-o", folder_ + "/" + units[i] + ".o"});
      running.push_back(
          Start(std::move(args), folder_, folder_ + "/" + units[i] + ".log", spawnErrors[i]));
    }
    for (std::size_t i = first; i < last; ++i) status[i] = Wait(running[i - first]);
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A child that never started also has status -1, so its start error is looked at first; no log
    // of its own need exist.
    if (!spawnErrors[i].empty()) {
      errors_.push_back(spawnErrors[i]);
    } else if (status[i] != 0) {
      auto lines = ErrorLines(ReadText(folder_ + "/" + units[i] + ".log"));
      if (lines.empty()) lines.push_back(units[i] + ": the compiler failed");
      errors_.insert(errors_.end(), lines.begin(), lines.end());
    }
  }
  // Reached after every unit has been tried, so one call reports the errors of all failing units.
  // Linking needs every object file.
  if (!errors_.empty()) return false;

  const std::string library = folder_ + "/bindings.so";
  std::vector<std::string> link = common;
  link.insert(link.end(), {"-shared", "-o", library});
  // Objects come before the libraries because a linker resolving from left to right may skip a
  // library that nothing before it needs.
  for (const auto& unit : units) link.push_back(folder_ + "/" + unit + ".o");
  for (auto& reference : LoadedLibraries()) link.push_back(std::move(reference));
  std::string spawnError;
  auto linker = Start(std::move(link), folder_, folder_ + "/link.log", spawnError);
  const int linked = Wait(linker);
  if (!spawnError.empty() || linked != 0) {
    errors_ = spawnError.empty() ? ErrorLines(ReadText(folder_ + "/link.log"))
                                 : std::vector<std::string>{spawnError};
    // A false result always comes with at least one error line, even when the linker left an empty
    // log.
    if (errors_.empty()) errors_.push_back("the linker failed");
    return false;
  }
  // The bytes are copied into memory so that Image stays usable whatever happens to the file in
  // the folder.
  const std::string bytes = ReadText(library);
  image_.assign(bytes.begin(), bytes.end());
  if (image_.empty()) {
    errors_.push_back("the compiler wrote no library");
    return false;
  }
  return true;
}

}  // namespace Net::Serialize
