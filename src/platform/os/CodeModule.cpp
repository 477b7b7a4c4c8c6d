#include "platform/os/CodeModule.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

using Net::Rt::ArgumentException;
using Net::Rt::InvalidOperationException;
using Net::Rt::IOException;

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Owns the descriptors made on the way to a loaded module.
class Descriptors {
 public:
  Descriptors() = default;
  Descriptors(const Descriptors&) = delete;
  Descriptors& operator=(const Descriptors&) = delete;
  ~Descriptors() {
    for (int fd : fds_) ::close(fd);
  }
  void Add(int fd) { fds_.push_back(fd); }

 private:
  std::vector<int> fds_;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IOException(ErrnoText("write to memory file failed"));
    }
    done += static_cast<std::size_t>(n);
  }
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string DlErrorText() {
  const char* text = ::dlerror();
  return text ? std::string(text) : std::string("unknown loader error");
}

#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
#error "code modules are 64-bit x86 or Arm images"
#endif

bool Within(std::uint64_t offset, std::uint64_t length, std::size_t size) {
  return offset <= size && length <= size - offset;
}

// The dynamic loader trusts the image's headers: a segment that reaches past
// the end of the file is mapped anyway and the first touch of it kills the
// process with SIGBUS. Check the shape it relies on before handing it over.
void CheckImage(const std::string& name, std::span<const std::uint8_t> image) {
  const auto bad = [&](const char* why) {
    return IOException("cannot load module " + name + ": " + why);
  };
  Elf64_Ehdr eh;
  if (image.size() < sizeof(eh)) throw bad("image shorter than its header");
  std::memcpy(&eh, image.data(), sizeof(eh));
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) throw bad("not a shared library image");
  if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
      eh.e_type != ET_DYN || eh.e_machine != kMachine)
    throw bad("shared library for another kind of machine");
  if (eh.e_phentsize != sizeof(Elf64_Phdr) ||
      !Within(eh.e_phoff, std::uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr), image.size()))
    throw bad("program headers outside the image");
  for (Elf64_Half i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, image.data() + eh.e_phoff + std::uint64_t{i} * sizeof(ph), sizeof(ph));
    if ((ph.p_type == PT_LOAD || ph.p_type == PT_DYNAMIC) &&
        (!Within(ph.p_offset, ph.p_filesz, image.size()) || ph.p_filesz > ph.p_memsz))
      throw bad("segment outside the image");
  }
}

}  // namespace

std::unique_ptr<CodeModule> CodeModule::LoadFromBytes(std::string_view name,
                                                      std::span<const std::uint8_t> image,
                                                      void* host) {
  if (image.empty()) throw ArgumentException("empty code module image", "image");
  const std::string moduleName(name);
  CheckImage(moduleName, image);

  Descriptors fds;
  const int fd = ::memfd_create(moduleName.empty() ? "module" : moduleName.c_str(),
                                MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) throw IOException(ErrnoText("memfd_create failed"));
  fds.Add(fd);
  WriteAll(fd, image);
  // Sealed before the loader sees it: nobody, this process included, can
  // change the image between the caller's check and the mapping.
  if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    throw IOException(ErrnoText("sealing the memory file failed"));

  // The dynamic loader knows objects by path. A module that stayed mapped
  // after an earlier unload may still own this descriptor number's path, and
  // the loader would hand that module back instead of mapping ours: pick a
  // number whose path is free.
  int openFd = fd;
  std::string path = FdPath(openFd);
  for (int attempt = 0;; ++attempt) {
    void* stale = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!stale) break;
    ::dlclose(stale);
    if (attempt == 64) throw IOException("no free path to load module " + moduleName);
    openFd = ::fcntl(fd, F_DUPFD_CLOEXEC, openFd + 1);
    if (openFd < 0) throw IOException(ErrnoText("dup of memory file failed"));
    fds.Add(openFd);
    path = FdPath(openFd);
  }

  ::dlerror();
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw IOException("cannot load module " + moduleName + ": " + DlErrorText());
  std::unique_ptr<CodeModule> module(new CodeModule(moduleName, handle));

  // dlsym on a handle also searches the module's dependencies; only the
  // module's own entry counts.
  void* entry = module->Symbol(kEntrySymbol);
  Dl_info info{};
  if (!entry || ::dladdr(entry, &info) == 0 || !info.dli_fname || path != info.dli_fname)
    throw InvalidOperationException("module " + moduleName + " has no entry " + kEntrySymbol);
  EntryFunction main = nullptr;
  static_assert(sizeof(main) == sizeof(entry));
  std::memcpy(&main, &entry, sizeof(main));
  const int rc = main(host);
  if (rc != 0)
    throw InvalidOperationException("module " + moduleName + " refused to start (" +
                                    std::to_string(rc) + ")");
  return module;
}

bool CodeModule::LoadMetadataForBuiltInModule(std::string_view /*moduleName*/,
                                              std::span<const std::uint8_t> /*image*/,
                                              MetadataMode /*mode*/) {
  return false;
}

CodeModule::~CodeModule() {
  if (handle_) ::dlclose(handle_);
}

void* CodeModule::Symbol(const char* symbol) const {
  if (!handle_ || !symbol) return nullptr;
  return ::dlsym(handle_, symbol);
}

}  // namespace Net::Os
