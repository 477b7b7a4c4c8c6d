// packer: makes the launcher's content files from files on disk.
//
//   packer pack OUTPUT NAME=FILE...
//       a content package holding each FILE as the asset NAME
//   packer versionfile OUTPUT VERSION [first:][encrypt:]NAME=FILE...
//       a packed version file listing each package FILE under NAME with
//       its MD5 and size; "first:" marks a package a first run must have
//
// Assets are read in pieces as the package is written, so their size is
// not bounded by memory. Package names must be plain relative paths (no
// absolute path, no empty, "." or ".." part, no backslash or NUL), as the
// launcher accepts them. Exit status 0 on success, 1 on a failure, 2 on bad
// usage.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "VersionFileWriter.h"
#include "launcher/LocalAssetsManager.h"
#include "platform/engine/AssetBundleBuilder.h"
#include "platform/runtime/Exceptions.h"

namespace {

constexpr const char* kUsage =
    "usage: packer pack OUTPUT NAME=FILE...\n"
    "       packer versionfile OUTPUT VERSION [first:][encrypt:]NAME=FILE...\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

bool SplitPair(std::string_view arg, std::string& name, std::string& file) {
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == arg.size()) return false;
  name = std::string(arg.substr(0, eq));
  file = std::string(arg.substr(eq + 1));
  return true;
}

int Pack(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  VentorEngine::AssetBundleBuilder builder;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name, file;
    if (!SplitPair(args[i], name, file)) return Usage();
    builder.AddFile(name, file);
  }
  builder.WriteToFile(args[0]);
  std::cout << "packed " << builder.Count() << " assets into " << args[0] << "\n";
  return 0;
}

int VersionFile(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  Packer::VersionFileWriter writer(args[1]);
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::string_view arg = args[i];
    bool first = false, encrypt = false;
    for (;;) {
      if (arg.starts_with("first:")) {
        first = true;
        arg.remove_prefix(6);
      } else if (arg.starts_with("encrypt:")) {
        encrypt = true;
        arg.remove_prefix(8);
      } else {
        break;
      }
    }
    std::string name, file;
    if (!SplitPair(arg, name, file)) return Usage();
    if (!Main::LocalAssetsManager::IsSafeRelativePath(name)) {
      // The launcher would refuse it ("无效资源包"): say so now, not on a device.
      std::cerr << "packer: \"" << name
                << "\" is not a plain relative path (no leading \"/\", no empty, \".\" or "
                   "\"..\" part, no backslash)\n";
      return 1;
    }
    const auto entry = Packer::VersionFileWriter::EntryForFile(name, file, first, encrypt);
    writer.Add(entry);
    std::cout << name << " " << entry.MD5 << " " << entry.Size << (first ? " first" : "")
              << (encrypt ? " encrypt" : "") << "\n";
  }
  writer.WriteToFile(args[0]);
  std::cout << "version " << args[1] << " written to " << args[0] << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::cout << kUsage
              << "pack writes a content package of the FILEs as assets NAME; versionfile writes\n"
                 "a packed version file listing each package FILE under NAME with its MD5 and\n"
                 "size (\"first:\" marks a package a first run must have).\n";
    return 0;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "pack") return Pack(args);
    if (command == "versionfile") return VersionFile(args);
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "packer: " << Net::Rt::Describe(e) << "\n";
    return 1;
  }
}
