#include "launcher/HttpRoutine.h"

#include <atomic>
#include <exception>

#include "launcher/ClassObjectPool.h"
#include "launcher/DeviceUtil.h"
#include "launcher/EncryptUtil.h"
#include "launcher/JsonHelper.h"
#include "launcher/MainEntry.h"
#include "launcher/SysDataMgr.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Time.h"
#include "platform/engine/VentorWebRequest.h"
#include "platform/runtime/Format.h"

namespace Main {
namespace {

using VentorEngine::VentorWebRequest;

std::atomic<bool> g_logBodies{false};

// The routines of every HttpRoutine's attempts. It lives as long as the
// process, so an attempt that hands its HttpRoutine back to the pool (and
// may so drop the last reference to it) never takes its runner with it.
VentorEngine::RoutineRunner& Routines() {
  static auto* runner = new VentorEngine::RoutineRunner;
  return *runner;
}

bool IsNullOrWhiteSpace(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  return true;
}

std::int64_t CurrServerTime() {
  if (auto data = MainEntry::Data()) return data->CurrServerTime();
  return static_cast<std::int64_t>(VentorEngine::Time::unscaledTimeAsDouble());
}

// What the log shows of a body while bodies are not logged.
std::string SizeForLog(std::size_t size) { return Net::Rt::FormatNoThrow("[{0} bytes]", size); }

}  // namespace

HttpRoutine::HttpRoutine() : m_Dic(nlohmann::ordered_json::object()) {}

bool HttpRoutine::LogBodies() { return g_logBodies.load(); }
void HttpRoutine::LogBodies(bool value) { g_logBodies.store(value); }

void HttpRoutine::Get(const std::string& url, HttpSendDataCallBack callBack) {
  if (isBusy_) return;
  owner_.Rebind();
  m_Url = url;
  isBusy_ = true;
  m_CallBack = std::move(callBack);
  GetUrl(m_Url);
}

void HttpRoutine::Post(const std::string& url, const std::string& json,
                       HttpSendDataCallBack callBack) {
  if (isBusy_) return;
  owner_.Rebind();
  m_CallBack = std::move(callBack);
  isBusy_ = true;
  m_Url = url;
  m_Json = json;
  PostUrl(m_Url);
}

std::string HttpRoutine::BodyForLog(const std::string& body) const {
  return LogBodies() ? body : SizeForLog(body.size());
}

void HttpRoutine::GetUrl(const std::string& url) {
  MainEntry::Log(MainEntry::LogCategory::NetWork, "Get请求:{0}, {1}次重试", m_Url, m_CurrRetry);
  Run(VentorWebRequest::Get(url));
}

void HttpRoutine::PostUrl(const std::string& url) {
  auto request = std::make_unique<VentorWebRequest>(url, "POST");
  if (!IsNullOrWhiteSpace(m_Json)) {
    auto settings = MainEntry::ParamsSettings();
    if (settings && settings->PostIsEncrypt && m_CurrRetry == 0) {
      // Built once: a retry resends these exact bytes (same "t", same "sign").
      const std::int64_t t = CurrServerTime();
      const std::string device = DeviceUtil::DeviceIdentifier();
      m_Dic = nlohmann::ordered_json::object();
      m_Dic["value"] = m_Json;
      m_Dic["deviceIdentifier"] = device;
      m_Dic["deviceModel"] = DeviceUtil::DeviceModel();
      m_Dic["sign"] = EncryptUtil::Md5(Net::Rt::FormatNoThrow("{0}:{1}", t, device));
      m_Dic["t"] = t;
      m_Json = JsonHelper::Dump(m_Dic);
    }
    request->SetUploadData(std::vector<std::uint8_t>(m_Json.begin(), m_Json.end()));
    if (settings && !IsNullOrWhiteSpace(settings->PostContentType))
      request->SetRequestHeader("Content-Type", settings->PostContentType);
  }
  MainEntry::Log(MainEntry::LogCategory::NetWork, "Post请求:{0}, {1}次重试==>>{2}", m_Url,
                 m_CurrRetry, BodyForLog(m_Json));
  Run(std::move(request));
}

void HttpRoutine::Run(std::unique_ptr<VentorWebRequest> request) {
  owner_.Check();
  Routines().StartCoroutine(Request(shared_from_this(), std::move(request)));
}

VentorEngine::Routine HttpRoutine::Request(std::shared_ptr<HttpRoutine> self,
                                           std::unique_ptr<VentorWebRequest> request) {
  HttpRoutine& me = *self;
  request->timeout(kTimeoutSeconds);
  request->SendWebRequest();
  VentorWebRequest* sent = request.get();
  co_yield VentorEngine::WaitUntil([sent] { return sent->isDone(); });

  if (request->result() == VentorWebRequest::Result::Success) {
    me.isBusy_ = false;
    me.m_CallBackArgs.HasError = false;
    me.m_CallBackArgs.Value = request->text();
    me.m_CallBackArgs.Data = request->data();
    request.reset();
    me.Finish();
    co_return;
  }
  if (me.m_CurrRetry != 0)
    co_yield VentorEngine::WaitForSeconds(static_cast<double>(MainEntry::HttpRetryInterval()));
  me.m_CurrRetry += 1;
  if (me.m_CurrRetry > MainEntry::HttpRetry()) {
    me.isBusy_ = false;
    me.m_CallBackArgs.HasError = true;
    me.m_CallBackArgs.Value = request->error();
    request.reset();
    me.Finish();
    co_return;
  }
  const bool post = request->method() == "POST";
  request.reset();
  if (post)
    me.PostUrl(me.m_Url);
  else
    me.GetUrl(me.m_Url);
}

void HttpRoutine::Finish() {
  owner_.Check();
  if (!IsNullOrWhiteSpace(m_CallBackArgs.Value)) {
    std::string shown;
    if (LogBodies() || m_CallBackArgs.HasError) {
      shown = JsonHelper::ToJson(m_CallBackArgs);
    } else {
      nlohmann::ordered_json sizes = nlohmann::ordered_json::object();
      sizes["HasError"] = m_CallBackArgs.HasError;
      sizes["Value"] = SizeForLog(m_CallBackArgs.Value.size());
      sizes["Data"] = SizeForLog(m_CallBackArgs.Data.size());
      shown = JsonHelper::Dump(sizes);
    }
    MainEntry::Log(MainEntry::LogCategory::NetWork, "WebAPI回调:{0}, ==>>{1}", m_Url, shown);
  }
  if (m_CallBack) {
    try {
      m_CallBack(m_CallBackArgs);
    } catch (const std::exception& e) {
      VentorEngine::Debug::LogException(e);
    }
  }
  m_CurrRetry = 0;
  m_Url.clear();
  m_Dic = nlohmann::ordered_json::object();
  m_CallBackArgs.Data.clear();
  if (auto pool = MainEntry::ClassObjectPool()) pool->Enqueue(shared_from_this());
}

}  // namespace Main
