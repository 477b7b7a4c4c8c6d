#include "network/adapter/ListenerAdapter.h"

#include <string>

#include "core/log/NDebug.h"

namespace Net::Adapter {

using Event::NDebug;

void ListenerAdapter::OnConnected() { NDebug::Log("成功连接服务器"); }
void ListenerAdapter::OnConnectFailed() { NDebug::LogError("连接服务器失败"); }
void ListenerAdapter::OnConnectLost() { NDebug::LogError("连接中断了"); }
void ListenerAdapter::OnDisconnect() { NDebug::Log("主动断开连接!"); }
void ListenerAdapter::OnTryToConnect() { NDebug::Log("尝试重新连接服务器!"); }
void ListenerAdapter::OnReconnect() { NDebug::Log("重连服务器成功!"); }
void ListenerAdapter::OnCloseConnect() { NDebug::Log("客户端关闭了连接"); }
void ListenerAdapter::OnWhenQueuing(std::int32_t, std::int32_t count) {
  NDebug::Log("排队:" + std::to_string(count));
}
void ListenerAdapter::OnQueueCancellation() { NDebug::Log("排队结束"); }
void ListenerAdapter::OnServerFull() { NDebug::Log("服务器爆炸了!"); }

}  // namespace Net::Adapter
