#include "platform/engine/RoutineRunner.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/World.h"
#include "platform/engine/internal/FrameSteps.h"

namespace VentorEngine {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<RoutineRunner*> runners;
};

Registry& Runners() {
  static Registry* registry = new Registry;
  return *registry;
}

std::uint64_t CurrentWorldId() {
  World* world = World::Current();
  return world ? world->Id() : 0;
}

}  // namespace

RoutineRunner::RoutineRunner() : worldId_(CurrentWorldId()) {
  std::lock_guard guard(Runners().lock);
  Runners().runners.push_back(this);
}

RoutineRunner::~RoutineRunner() {
  std::lock_guard guard(Runners().lock);
  auto& list = Runners().runners;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void RoutineRunner::StepAll() {
  EngineHost::AssertMainThread();
  const std::uint64_t world = CurrentWorldId();
  std::vector<RoutineRunner*> snapshot;
  {
    std::lock_guard guard(Runners().lock);
    for (RoutineRunner* runner : Runners().runners)
      if (runner->worldId_ == world) snapshot.push_back(runner);
  }
  for (RoutineRunner* runner : snapshot) {
    {
      // A routine of an earlier runner may have destroyed this one.
      std::lock_guard guard(Runners().lock);
      const auto& list = Runners().runners;
      if (std::find(list.begin(), list.end(), runner) == list.end()) continue;
    }
    runner->Step();
  }
}

bool RoutineRunner::Advance(Entry& entry) {
  ++running_;
  bool alive = false;
  try {
    alive = entry.routine.MoveNext();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError("Unknown exception in a routine.");
  }
  --running_;
  return alive;
}

RoutineRunner::Handle RoutineRunner::StartCoroutine(Routine routine) {
  owner_.Check();
  if (!routine.Valid()) return 0;
  detail::FrameSteps::Ensure();
  auto entry = std::make_unique<Entry>(Entry{next_++, std::move(routine)});
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  if (!Advance(*raw)) raw->stopped = true;
  const Handle handle = raw->stopped ? 0 : raw->handle;
  if (running_ == 0) Compact();
  return handle;
}

void RoutineRunner::StopCoroutine(Handle handle) {
  owner_.Check();
  for (auto& entry : entries_)
    if (entry->handle == handle) entry->stopped = true;
  if (running_ == 0) Compact();
}

void RoutineRunner::StopAllCoroutines() {
  owner_.Check();
  for (auto& entry : entries_) entry->stopped = true;
  if (running_ == 0) Compact();
}

void RoutineRunner::Step() {
  owner_.Check();
  // Entries are owned by pointer, so ones appended meanwhile do not move
  // those being walked; only those present at the start are stepped.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry* entry = entries_[i].get();
    if (entry->stopped) continue;
    if (!Advance(*entry)) entry->stopped = true;
  }
  if (running_ == 0) Compact();
}

int RoutineRunner::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::Compact() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->stopped; }),
      entries_.end());
}

}  // namespace VentorEngine
