// Test fixture of the remote-call tests: a registry owner that implements
// IRpcHandler with its own containers, described target types with remote
// methods of mixed signatures and call kinds, and a calling player.
// Header only: the adapter and fuzz targets include it too.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "network/rpc/RPCFun.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRegistry.h"
#include "network/share/NetCmd.h"
#include "network/sync/SyncVarField.h"
#include "platform/runtime/TypeBuilder.h"

namespace RpcTest {

using Net::Rt::Object;
using Net::Share::NetCmd;

// A registry owner with nothing else: what ClientBase, ServerBase and
// NetPlayer each hold.
class Owner : public Net::Share::RpcRegistry {
 public:
  void RemoveRpc(const Object& target) override {
    Net::Helper::RpcHelper::RemoveRpc(*this, target);
  }

  // Runs every queued call, as the client's main-thread tick does.
  int Drain() {
    int n = 0;
    std::shared_ptr<Net::Share::IRPCData> data;
    while (RpcWorkQueue().TryDequeue(data)) {
      data->Invoke();
      ++n;
    }
    return n;
  }
};

// What a target's methods were called with, in order.
class Journal {
 public:
  void Add(std::string line) {
    std::lock_guard guard(lock_);
    lines_.push_back(std::move(line));
    threads_.push_back(std::this_thread::get_id());
  }
  void Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
    threads_.clear();
  }
  // The thread of each call.
  std::vector<std::thread::id> Threads() const {
    std::lock_guard guard(lock_);
    return threads_;
  }
  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  std::vector<std::thread::id> threads_;
};

class Player {
 public:
  explicit Player(std::string name_ = "P1") : name(std::move(name_)) {}
  virtual ~Player() = default;
  std::string name;
  std::string ToString() const { return "[" + name + "]"; }
};

// Remote methods of every call kind and several signatures.
class Hero {
 public:
  explicit Hero(std::string tag_ = "hero") : tag(std::move(tag_)) {}
  virtual ~Hero() = default;
  std::string tag;
  Journal journal;
  std::atomic<int> threadCalls{0};

  void Hit(std::int32_t damage) { journal.Add(tag + ".Hit(" + std::to_string(damage) + ")"); }
  void Hashed(std::string text) { journal.Add(tag + ".Hashed(" + text + ")"); }
  void Move(float x, float y) {
    journal.Add(tag + ".Move(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")");
  }
  void Ping() { journal.Add(tag + ".Ping()"); }
  void OnThread(std::int32_t v) {
    threadCalls.fetch_add(1);
    journal.Add(tag + ".OnThread(" + std::to_string(v) + ")");
  }
  void Safe(Object player, std::int32_t v) {
    journal.Add(tag + ".Safe(" + player.ToString() + "," + std::to_string(v) + ")");
  }
  void Async(Object player, std::int32_t v) {
    journal.Add(tag + ".Async(" + player.ToString() + "," + std::to_string(v) + ")");
  }
  void Single(Object player, std::int32_t v) {
    journal.Add(tag + ".Single(" + player.ToString() + "," + std::to_string(v) + ")");
  }
  void Fail(std::int32_t) { throw std::runtime_error("boom"); }
  void AsyncFail(Object, std::int32_t) { throw std::runtime_error("pool boom"); }
  std::int32_t Score(std::int32_t v) {
    journal.Add(tag + ".Score(" + std::to_string(v) + ")");
    return v * 2;
  }
  void NotRemote() {}
  std::string ToString() const { return "Hero:" + tag; }
};

// A second type with a method of the same name as Hero's.
class Enemy {
 public:
  virtual ~Enemy() = default;
  Journal journal;
  void Hit(std::int32_t damage) { journal.Add("enemy.Hit(" + std::to_string(damage) + ")"); }
};

// Two remote methods of one name: cannot be registered.
class Overloaded {
 public:
  virtual ~Overloaded() = default;
  void Hit(std::int32_t) {}
  void Hit2(std::string) {}
};

// A method of twelve parameters: the typed adapter cannot register it.
class Twelve {
 public:
  virtual ~Twelve() = default;
  void Ok(std::int32_t) {}
  void Many(int, int, int, int, int, int, int, int, int, int, int, int) {}
};

// Nothing remote.
class Plain {
 public:
  virtual ~Plain() = default;
  void Hit(std::int32_t) {}
};

// Synchronised variables: fixed ids 7 and 8, and two of id 0.
class Synced {
 public:
  virtual ~Synced() = default;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t d = 0;
  void Hit(std::int32_t) {}
};

// A derived type: its own remote method and its base's.
class Boss : public Hero {
 public:
  Boss() : Hero("boss") {}
  void Roar() { journal.Add(tag + ".Roar()"); }
};

// An owner whose own marked methods are registered in its own registry.
class SelfOwner : public Hero, public Owner {
 public:
  SelfOwner() : Hero("self") {}
};

}  // namespace RpcTest

NET_TYPE(RpcTest::SelfOwner, "RpcTest.SelfOwner") { b.Class().Base<RpcTest::Hero>(); }

NET_TYPE(RpcTest::Player, "RpcTest.Player") { b.Class(); }

NET_TYPE(RpcTest::Hero, "RpcTest.Hero") {
  using Net::Share::NetCmd;
  using Net::Share::RPCFun;
  using RpcTest::Hero;
  b.Class().Field("tag", &Hero::tag);
  RPCFun::On(b.Method("Hit", &Hero::Hit));
  RPCFun::On(b.Method("Hashed", &Hero::Hashed), 0, 7);
  RPCFun::On(b.Method("Move", &Hero::Move), NetCmd::ThreadRpc, 0, "rpc");
  RPCFun::On(b.Method("Ping", &Hero::Ping), 0, 0, "RPCFun");
  RPCFun::On(b.Method("OnThread", &Hero::OnThread), NetCmd::ThreadRpc);
  RPCFun::On(b.Method("Safe", &Hero::Safe), NetCmd::SafeCall);
  RPCFun::On(b.Method("Async", &Hero::Async), NetCmd::SafeCallAsync);
  RPCFun::On(b.Method("Single", &Hero::Single), NetCmd::SingleCall);
  RPCFun::On(b.Method("Fail", &Hero::Fail));
  RPCFun::On(b.Method("AsyncFail", &Hero::AsyncFail), NetCmd::SafeCallAsync);
  RPCFun::On(b.Method("Score", &Hero::Score), 0, 11);
  b.Method("NotRemote", &Hero::NotRemote);
}

NET_TYPE(RpcTest::Enemy, "RpcTest.Enemy") {
  b.Class();
  Net::Share::RPCFun::On(b.Method("Hit", &RpcTest::Enemy::Hit));
}

NET_TYPE(RpcTest::Overloaded, "RpcTest.Overloaded") {
  b.Class();
  Net::Share::RPCFun::On(b.Method("Hit", &RpcTest::Overloaded::Hit));
  Net::Share::RPCFun::On(b.Method("Hit", &RpcTest::Overloaded::Hit2));
}

NET_TYPE(RpcTest::Twelve, "RpcTest.Twelve") {
  b.Class();
  Net::Share::RPCFun::On(b.Method("Ok", &RpcTest::Twelve::Ok));
  Net::Share::RPCFun::On(b.Method("Many", &RpcTest::Twelve::Many));
}

NET_TYPE(RpcTest::Plain, "RpcTest.Plain") {
  b.Class();
  b.Method("Hit", &RpcTest::Plain::Hit);
}

NET_TYPE(RpcTest::Synced, "RpcTest.Synced") {
  using RpcTest::Synced;
  b.Class();
  Net::Share::SyncVarField(b, "a", &Synced::a, {.id = 0});
  Net::Share::SyncVarField(b, "b", &Synced::b, {.id = 7});
  Net::Share::SyncVarField(b, "c", &Synced::c, {.id = 0});
  Net::Share::SyncVarField(b, "d", &Synced::d, {.id = 8});
  Net::Share::RPCFun::On(b.Method("Hit", &Synced::Hit));
}

NET_TYPE(RpcTest::Boss, "RpcTest.Boss") {
  b.Class().Base<RpcTest::Hero>();
  Net::Share::RPCFun::On(b.Method("Roar", &RpcTest::Boss::Roar));
}
