// Fast2Compiler: the host toolchain's C++ compiler as the binding generator's
// in-memory build uses it. One object is one private working folder (made
// with mkdtemp, mode 0700, removed with everything in it when the object
// goes, unless kept): sources are written into it, compiled together into one shared
// library, and the library's bytes handed back for loading.
//
// The compiler runs from an argument vector (Os::ChildProcess, never a shell),
// in a fixed environment (PATH=/usr/bin:/bin, LC_ALL=C, TMPDIR the folder),
// with the folder as its only output place. Every string that reaches its
// command line is checked first: the compiler is an absolute path to an
// executable file, include folders are absolute existing folders, extra
// options come from a short list of known harmless forms (warnings,
// optimisation, debug information, defines, sanitizers), and the language
// option must be one of the generator's table.
//
// The library leaves every framework symbol undefined: it binds to the
// running process when it is loaded, so the process must export its symbols
// (link it with -rdynamic, CMake's ENABLE_EXPORTS) and contain the framework
// code the bindings call.
//
// Threads: Configure and Current may be called from any thread; one object
// is used by one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Net::Serialize {

class Fast2Compiler {
 public:
  struct Settings {
    // Absolute path of the compiler driver.
    std::string compiler = "/usr/bin/g++";
    // Folders the generated sources' includes resolve against.
    std::vector<std::string> includeDirectories;
    // Further options, e.g. "-O1" or "-fsanitize=address".
    std::vector<std::string> options;
  };

  // Checks and installs the settings every later object uses;
  // ArgumentException naming the first string that fails. What a build
  // needs: the compiler; include folders holding the framework's headers
  // (the folder with serialization/ISerialize.h) and the game's (each
  // type's "Include" header resolves against them); sanitizer options only
  // for sanitizers the process itself runs under (a module built with
  // another kills the process when it loads). The host must also export
  // its symbols (see below).
  static void Configure(Settings settings);
  static Settings Current();
  // Whether the running process offers the (mangled) symbol to libraries
  // it loads: false for a host linked without exported symbols.
  static bool HostExports(const std::string& symbol);
  // ArgumentException unless the option is one of the accepted forms.
  static void ValidateOption(std::string_view option);

  // Makes the private folder; IOException when it cannot be made.
  Fast2Compiler();
  ~Fast2Compiler();
  Fast2Compiler(const Fast2Compiler&) = delete;
  Fast2Compiler& operator=(const Fast2Compiler&) = delete;

  const std::string& Folder() const { return folder_; }
  // Leaves the folder in place when the object goes (for reading a failed
  // build's sources and compiler logs).
  void Keep() { keep_ = true; }
  // Writes (replaces) a file of the folder; the name is a plain file name.
  void WriteFile(std::string_view name, std::string_view text);

  // Compiles the units (file names of the folder) with the language option,
  // side by side, and links them, with the process's loaded libraries as
  // references, into a shared library. True on success (Image() then holds
  // its bytes); false with the compiler's errors, unit by unit in the
  // compiler's order, in Errors().
  bool Compile(const std::vector<std::string>& units, std::string_view languageOption);
  const std::vector<std::string>& Errors() const { return errors_; }
  const std::vector<std::uint8_t>& Image() const { return image_; }

 private:
  std::string folder_;
  std::vector<std::string> errors_;
  std::vector<std::uint8_t> image_;
  bool keep_ = false;
};

}  // namespace Net::Serialize
