// One HTTP GET or POST at a time over the engine's web request, with a
// 5-second time-out per attempt, MainEntry::HttpRetry() retries (the first at
// once, each later one MainEntry::HttpRetryInterval() seconds of game time
// after the failure before it), an optional signed JSON envelope around a
// POST body (built once, resent unchanged by retries), one callback with the
// result, and then return of itself to MainEntry::ClassObjectPool().
//
// Take routines from the pool (they must be owned by a shared_ptr); a caller
// must not use a routine after its callback. Request and response bodies are
// logged by size only, unless LogBodies is set (for debugging).
//
// Main thread only (the thread that called Get or Post; checked in debug
// builds); the attempts' waits resume once per frame in the
// engine's player loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "launcher/HttpCallBackArgs.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace VentorEngine {
class VentorWebRequest;
}

namespace Main {

using HttpSendDataCallBack = std::function<void(HttpCallBackArgs& args)>;

class HttpRoutine : public std::enable_shared_from_this<HttpRoutine> {
 public:
  // Seconds an attempt may take.
  static constexpr int kTimeoutSeconds = 5;

  HttpRoutine();
  HttpRoutine(const HttpRoutine&) = delete;
  HttpRoutine& operator=(const HttpRoutine&) = delete;

  // Both are ignored (no callback, no log) while the routine is busy.
  void Get(const std::string& url, HttpSendDataCallBack callBack);
  void Post(const std::string& url, const std::string& json, HttpSendDataCallBack callBack);

  bool IsBusy() const { return isBusy_; }
  void IsBusy(bool value) { isBusy_ = value; }

  // Debug setting: log request and response bodies in full instead of their
  // sizes. Off by default; bodies may hold personal data or tokens.
  static bool LogBodies();
  static void LogBodies(bool value);

 private:
  void GetUrl(const std::string& url);
  void PostUrl(const std::string& url);
  // The routine of one attempt.
  static VentorEngine::Routine Request(std::shared_ptr<HttpRoutine> self,
                                       std::unique_ptr<VentorEngine::VentorWebRequest> request);
  void Run(std::unique_ptr<VentorEngine::VentorWebRequest> request);
  void Finish();
  std::string BodyForLog(const std::string& body) const;

  HttpSendDataCallBack m_CallBack;
  HttpCallBackArgs m_CallBackArgs;
  bool isBusy_ = false;
  std::int32_t m_CurrRetry = 0;
  std::string m_Url;
  std::string m_Json;
  nlohmann::ordered_json m_Dic;
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main
