// Wall time of the download manager fetching 50 packages of 1 MiB from a
// local HTTP server with 4 downloads at once, against `curl -Z
// --parallel-max 4` over the same files in the same run. The benchmark's
// time is the manager's; the counters give curl's time and the ratio
// (manager / curl; the target is 1.1 or less).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "launcher/AssetBundleInfoEntity.h"
#include "launcher/ClassObjectPool.h"
#include "launcher/DownloadManager.h"
#include "launcher/MainEntry.h"
#include "launcher/SysDataMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequestPump.h"
#include "platform/os/ExclusivePort.h"
#include "platform/os/Md5.h"

// Fills a folder with pseudo-random packages, serves it over loopback HTTP, and times the same
// batch through the download manager and through a spawned curl process. BM_DownloadBatchVsCurl
// makes one Fixture outside the timed loop and hands it to RunManager and RunCurl, which take the
// URL and names from it and write to separate folders under its root. Both return seconds, or a
// negative value that ends the benchmark. RunManager also plays the engine's main loop, since the
// manager's downloads advance only while its frames are run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPackages = 50;
constexpr std::size_t kPackageSize = 1 << 20;
constexpr int kParallel = 4;

// The served folder "{root}/www/1.0.0/Android/pkg/{i}.bin" and a server on it.
class Fixture {
 public:
  // The process id keeps two benchmarks running at once apart; remove_all then clears what an
  // earlier process with the same id may have left.
  Fixture() : root_(fs::temp_directory_path() / ("download_bench_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    const fs::path dir = root_ / "www" / "1.0.0" / "Android" / "pkg";
    fs::create_directories(dir);
    // A xorshift generator with a fixed seed, so each run serves the same bytes. x carries on from
    // package to package, which makes their contents differ. It must not start at 0, as the shifts
    // would then yield 0 for ever.
    std::uint32_t x = 88172645u;
    for (int i = 0; i < kPackages; ++i) {
      std::string bytes(kPackageSize, '\0');
      for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x);
      }
      const std::string name = "pkg/" + std::to_string(i) + ".bin";
      std::ofstream(dir / (std::to_string(i) + ".bin"), std::ios::binary) << bytes;
      auto entry = std::make_shared<Main::AssetBundleInfoEntity>();
      entry->AssetBundleName = name;
      entry->MD5 = Net::Os::Md5::ToHex(Net::Os::Md5::Hash(std::string_view(bytes)), true);
      entry->Size = bytes.size();
      entries_[name] = entry;
      names_.push_back(name);
    }
    server_.set_mount_point("/", (root_ / "www").string());
    server_.set_keep_alive_timeout(1);
    server_.set_socket_options([](socket_t s) { Net::Os::ExclusivePortOptions(s); });
    // Binding before the thread starts makes the port known first, and BaseUrl is built from it.
    // The loop below then holds the constructor until the server is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Fixture() {
    // stop lets listen_after_bind return, without which join would wait for ever. The folder goes
    // last, once nothing serves from it.
    server_.stop();
    thread_.join();
    fs::remove_all(root_);
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  const fs::path& Root() const { return root_; }
  const std::vector<std::string>& Names() const { return names_; }
  std::shared_ptr<Main::AssetBundleInfoEntity> Find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : it->second;
  }

 private:
  fs::path root_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::map<std::string, std::shared_ptr<Main::AssetBundleInfoEntity>> entries_;
  // Creation order, 0 to 49; the sorted entries_ would put "pkg/10.bin" before "pkg/2.bin".
  std::vector<std::string> names_;
};

// One batch through the download manager, frames run as fast as the
// network allows. Returns seconds, or a negative value on failure.
double RunManager(const Fixture& fixture) {
  const fs::path out = fixture.Root() / "persistent";
  fs::remove_all(out);
  fs::create_directories(out);
  VentorEngine::Application::SetPersistentDataPath(out.string());
  Main::MainEntry::SetContext(std::make_shared<Main::MainEntryContext>());
  Main::MainEntry::ClassObjectPool(std::make_shared<Main::ClassObjectPool>());
  auto data = std::make_shared<Main::SysDataMgr>();
  data->CurrChannelConfig()->SourceUrl = fixture.BaseUrl();
  data->CurrChannelConfig()->SourceVersion = "1.0.0";
  Main::MainEntry::Data(data);
  auto manager = std::make_shared<Main::DownloadManager>();
  manager->Retry(0);
  manager->DownloadRoutineCount(kParallel);
  manager->FlushSize(1 << 20);
  manager->GetAssetBundleInfo = [&](std::string_view name) { return fixture.Find(name); };
  manager->SaveVersion = [](std::shared_ptr<Main::AssetBundleInfoEntity>) {};
  manager->LocalFilePath = [out] { return out.string(); };
  Main::MainEntry::Download(manager);

  // Plain bools, so both callbacks must run on this thread, inside the calls the loop below makes.
  bool done = false, failed = false;
  const auto start = Clock::now();
  manager->BeginDownloadMulit(
      fixture.Names(), nullptr, [&] { done = true; },
      [&](const std::vector<std::string>&) { failed = true; });
  while (!done && !failed) {
    VentorEngine::WebRequestPump::Poll(5);
    // Engine time moves by a fixed step per pass, whatever the pass really took; the result comes
    // from Clock alone.
    VentorEngine::Time::Step(0.001);
    VentorEngine::PlayerLoop::RunFrame();
    manager->OnUpdate();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Main::MainEntry::SetContext(nullptr);
  return failed ? -1 : seconds;
}

// The same files through curl's own parallel transfers.
double RunCurl(const Fixture& fixture) {
  const fs::path out = fixture.Root() / "curl";
  fs::remove_all(out);
  fs::create_directories(out);
  const fs::path config = fixture.Root() / "curl.config";
  {
    // The inner scope closes the file, and so flushes it, before curl reads it.
    std::ofstream file(config);
    for (std::size_t i = 0; i < fixture.Names().size(); ++i)
      file << "url = \"" << fixture.BaseUrl() << "1.0.0/Android/" << fixture.Names()[i]
           << "\"\noutput = \"" << (out / (std::to_string(i) + ".bin")).string() << "\"\n";
  }
  // argv holds bare pointers into these two strings, so they must outlive the spawn.
  const std::string parallel = std::to_string(kParallel);
  const std::string configPath = config.string();
  std::vector<const char*> argv = {
      "curl", "-s", "-f", "-Z", "--parallel-max", parallel.c_str(), "-K", configPath.c_str(),
      nullptr};
  const auto start = Clock::now();
  pid_t pid = -1;
  // The clock already runs here, so curl's figure includes starting its process.
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0)
    return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? seconds : -1;
}

void BM_DownloadBatchVsCurl(benchmark::State& state) {
  Fixture fixture;
  double ours = 0, theirs = 0;
  int runs = 0;
  for (auto _ : state) {
    const double a = RunManager(fixture);
    const double b = RunCurl(fixture);
    if (a < 0 || b < 0) {
      state.SkipWithError("a download failed");
      break;
    }
    state.SetIterationTime(a);
    ours += a;
    theirs += b;
    ++runs;
  }
  // With a failure in the first iteration runs is 0, and the divisions below must not happen.
  if (runs > 0) {
    state.counters["curl_s"] = theirs / runs;
    state.counters["manager_s"] = ours / runs;
    // Totals give the same ratio as means: 0.55 s against 0.50 s over five runs is 1.1, just on
    // the target.
    state.counters["ratio"] = ours / theirs;
    state.SetBytesProcessed(static_cast<std::int64_t>(runs) * kPackages * kPackageSize);
  }
}
BENCHMARK(BM_DownloadBatchVsCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
