// A code module loaded from bytes: the shared library image is copied into
// an anonymous memory file, sealed against every later change, opened with
// the dynamic loader through /proc/self/fd and its entry function called.
// The image never touches the file system, and because the memory file is
// sealed before it is opened, the code the loader maps is exactly the bytes
// the caller handed in (and checked).
//
// Entry contract of a module: it exports
//     extern "C" int NetModuleMain(void* host);
// which runs once, right after the module is mapped, with the host pointer
// the loader was given; 0 means the module is ready, anything else means it
// refused to start (the loader then unloads it and reports the failure).
//
// Modules are opened RTLD_NOW | RTLD_LOCAL: their symbols do not leak into
// each other, so two modules meet only through what the host passes them.
//
// Any thread may load a module; one CodeModule object is not shared between
// threads without the caller's own lock. Destroying it unloads the module,
// so objects whose code lives in the module must go first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Net::Os {

class CodeModule {
 public:
  // Name of the entry function every module exports.
  static constexpr const char* kEntrySymbol = "NetModuleMain";
  using EntryFunction = int (*)(void* host);

  // Maps the image and runs its entry function. Throws ArgumentException for
  // an empty image, IOException when the memory file cannot be made or the
  // loader rejects the image (with the loader's text), and
  // InvalidOperationException when the entry function is missing or returns
  // non-zero; nothing stays loaded after a throw.
  static std::unique_ptr<CodeModule> LoadFromBytes(std::string_view name,
                                                   std::span<const std::uint8_t> image, void* host);

  // Optional step of the managed runtime's hot-update loader: supplementary
  // metadata for a module that is built into the application. Native modules
  // carry everything the loader needs, so this does nothing and returns
  // false ("nothing loaded"); it exists so the start-up order stays visible.
  enum class MetadataMode { Consistent, SuperSet };
  static bool LoadMetadataForBuiltInModule(std::string_view moduleName,
                                           std::span<const std::uint8_t> image, MetadataMode mode);

  ~CodeModule();
  CodeModule(const CodeModule&) = delete;
  CodeModule& operator=(const CodeModule&) = delete;

  const std::string& Name() const { return name_; }
  // Address of an exported symbol of this module, or null.
  void* Symbol(const char* symbol) const;

 private:
  CodeModule(std::string name, void* handle) : name_(std::move(name)), handle_(handle) {}

  std::string name_;
  void* handle_;
};

}  // namespace Net::Os
