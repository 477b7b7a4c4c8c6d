// Base of the wrappers that mirror an engine component's members over the
// network by slot number. A property setter applies the value at once and
// sends it with the local user id (its own echo is ignored); a method call
// is only sent, with user id 0, and runs on every peer when it comes back,
// the caller included. The cache makes repeated values cost nothing on the
// wire.
//
// Threads: everything runs on the main thread except repeats, which run on
// the scheduler's thread. A repeat reads only what its series captured at
// the start and writes the cache under the lock, which every cache access
// takes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "components/CallOptions.h"
#include "components/NetworkBehaviour.h"
#include "components/SlotValue.h"
#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "network/client/ClientBase.h"
#include "network/share/Operation.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "serialization/NetConvertFast2.h"

namespace Net::BuildComponent {

class SyncedBehaviour : public VentorComponent::NetworkBehaviour {
 public:
  // When set, every send tick pushes the engine component's current
  // property values through the setters.
  bool autoCheck = false;

  // A copy of the cache entry of a slot.
  SlotValue Field(int slot) const;
  // The timer event of the repeat series of a method slot; 0 before one.
  std::int32_t EventId(int slot) const { return eventsId_.at(static_cast<std::size_t>(slot)); }
  std::size_t SlotCount() const { return eventsId_.size(); }

 protected:
  explicit SyncedBehaviour(std::size_t slots);

  // Where a wrapper's operations go, taken on the main thread.
  struct Target {
    Client::ClientBase* client = nullptr;
    std::int32_t identity = 0;
    std::int32_t index = 0;
    std::int32_t componentId = -1;
  };
  // NullReferenceException without a client or a networked object.
  Target SendTarget() const;
  static void Send(const Target& target, int slot, System::SharedBytes buffer, std::int32_t uid);
  // True when the operation carries the local user id.
  static bool IsOwnEcho(const Share::Operation& opt);
  static System::SegmentPtr Body(const Share::Operation& opt);

  // Property slots are read and written on the main thread only (repeats
  // touch argument slots), so they need no lock.
  template <typename T>
  bool PropertyEquals(int slot, const T& value) const {
    return shared_->fields[static_cast<std::size_t>(slot)].Equals(value);
  }
  template <typename T>
  void CacheProperty(int slot, const T& value) {
    shared_->fields[static_cast<std::size_t>(slot)] = SlotValue::Of(value);
  }
  template <typename T>
  bool CacheEquals(int slot, const T& value) const {
    std::lock_guard guard(shared_->lock);
    return shared_->fields[static_cast<std::size_t>(slot)].Equals(value);
  }
  template <typename T>
  void Cache(int slot, const T& value) {
    std::lock_guard guard(shared_->lock);
    shared_->fields[static_cast<std::size_t>(slot)] = SlotValue::Of(value);
  }

  // The synchronised setter. A value that cannot be sent is applied but
  // not cached, so a later set of the same value still sends.
  template <typename Engine, typename T>
  void SetProperty(Engine& engine, int slot, const T& value, void (*apply)(Engine&, const T&)) {
    if (PropertyEquals(slot, value)) return;
    Target target;
    try {
      target = SendTarget();
    } catch (...) {
      apply(engine, value);
      throw;
    }
    CacheProperty(slot, value);
    apply(engine, value);
    System::SegmentPtr body = Serialize::NetConvertFast2::SerializeObject(value);
    Send(target, slot, System::MakeSharedBytes(body->ToArray(true, false)), target.client->UID());
  }

  template <typename Engine, typename T>
  void ReceiveProperty(Engine& engine, int slot, const Share::Operation& opt,
                       void (*apply)(Engine&, const T&)) {
    if (IsOwnEcho(opt)) return;
    System::SegmentPtr body = Body(opt);
    const T value = Serialize::NetConvertFast2::DeserializeObject<T>(*body, true);
    CacheProperty(slot, value);
    apply(engine, value);
  }

  // The synchronised method: sent unless every argument equals its cache
  // entry (or options.always); a repeat series replaces the slot's earlier
  // one. A call that cannot be sent caches nothing and starts no series.
  template <typename... A>
  void CallMethod(int slot, const CallOptions& options, const A&... args) {
    if (!options.always && ArgumentsCached(slot, args...)) return;
    const Target target = SendTarget();
    CacheArguments(slot, args...);
    Send(target, slot, SerializeArguments(args...), 0);
    if (options.executeNumber > 0) StartSeries(slot, options, target, std::make_tuple(args...));
  }

  template <typename Engine, typename... A>
  void ReceiveMethod(Engine& engine, int slot, const Share::Operation& opt,
                     void (*run)(Engine&, const A&...)) {
    if constexpr (sizeof...(A) == 0) {
      (void)slot;
      (void)opt;
      run(engine);
    } else {
      System::SegmentPtr body = Body(opt);
      const Share::FuncData data = Serialize::NetConvertFast2::DeserializeModel(*body, true);
      RunDecoded<Engine, A...>(engine, slot, data.pars, run, std::index_sequence_for<A...>{});
    }
  }

  void OnDestroy() override;

 private:
  struct Shared {
    std::mutex lock;
    std::vector<SlotValue> fields;
    std::atomic<bool> destroyed{false};
  };

  template <typename... A>
  bool ArgumentsCached(int slot, const A&... args) const {
    std::lock_guard guard(shared_->lock);
    int i = slot;
    return (shared_->fields[static_cast<std::size_t>(++i)].Equals(args) && ...);
  }
  template <typename... A>
  static void CacheInto(Shared& shared, int slot, const A&... args) {
    std::lock_guard guard(shared.lock);
    int i = slot;
    ((shared.fields[static_cast<std::size_t>(++i)] = SlotValue::Of(args)), ...);
  }
  template <typename... A>
  void CacheArguments(int slot, const A&... args) {
    CacheInto(*shared_, slot, args...);
  }
  template <typename... A>
  static System::SharedBytes SerializeArguments(const A&... args) {
    Share::RPCModel model;
    model.pars = {Rt::Object(args)...};
    return System::MakeSharedBytes(Serialize::NetConvertFast2::SerializeModel(model));
  }

  // Each argument is cached as it is taken; a missing one or one of the
  // wrong type stops the call before the engine is reached.
  template <typename Engine, typename... A, std::size_t... I>
  void RunDecoded(Engine& engine, int slot, const std::vector<Rt::Object>& pars,
                  void (*run)(Engine&, const A&...), std::index_sequence<I...>) {
    auto take = [&](auto tag, std::size_t i) {
      using T = typename decltype(tag)::type;
      if (i >= pars.size()) throw Rt::NullReferenceException("missing argument");
      T value = pars[i].template As<T>();
      Cache(slot + 1 + static_cast<int>(i), value);
      return value;
    };
    // Braced initialisation keeps the arguments in order.
    std::tuple<A...> values{take(std::type_identity<A>{}, I)...};
    run(engine, std::get<I>(values)...);
  }

  template <typename... A>
  void StartSeries(int slot, const CallOptions& options, const Target& target,
                   std::tuple<A...> args) {
    auto& id = eventsId_[static_cast<std::size_t>(slot)];
    RemoveSeries(id);
    auto shared = shared_;
    auto repeat = [shared, target, slot, args = std::move(args),
                   left = options.executeNumber]() mutable -> bool {
      return RunRepeat(*shared, target, slot, [&] {
        std::apply([&](const A&... a) { CacheInto(*shared, slot, a...); }, args);
        Send(target, slot, std::apply(SerializeArguments<A...>, args), 0);
        return --left > 0;
      });
    };
    id = AddSeries(options.time, std::move(repeat));
  }

  // Ends the series when the wrapper is gone, the client is no longer the
  // current one, or the send fails (logged once).
  template <typename F>
  static bool RunRepeat(Shared& shared, const Target& target, int slot, F&& send) {
    if (shared.destroyed.load()) return false;
    try {
      if (Client::ClientBase::Instance() != target.client)
        throw Rt::NullReferenceException("the client of the series is gone");
      return send();
    } catch (const std::exception& e) {
      LogRepeatFailure(slot, e.what());
      return false;
    }
  }
  static void LogRepeatFailure(int slot, const char* what);
  static std::int32_t AddSeries(float time, std::function<bool()> repeat);
  static void RemoveSeries(std::int32_t id);

  std::shared_ptr<Shared> shared_;
  std::vector<std::int32_t> eventsId_;
};

}  // namespace Net::BuildComponent
