#include "launcher/CommonEvent.h"

namespace Main {

// Nodes are shared so that the walk of a dispatch keeps the entry it is
// calling alive even when that entry leaves the list during its call.
struct CommonEvent::Node {
  OnActionHandler handler;
  std::shared_ptr<Node> next;
  Node* prev = nullptr;
  bool linked = true;
};

struct CommonEvent::HandlerList {
  std::shared_ptr<Node> head;
  Node* tail = nullptr;

  ~HandlerList() { Clear(); }

  void Append(OnActionHandler handler) {
    auto node = std::make_shared<Node>();
    node->handler = std::move(handler);
    node->prev = tail;
    if (tail)
      tail->next = node;
    else
      head = node;
    tail = node.get();
  }

  void Unlink(Node* node) {
    std::shared_ptr<Node>& owner = node->prev ? node->prev->next : head;
    const std::shared_ptr<Node> self = owner;  // alive until unlinked
    if (node->next)
      node->next->prev = node->prev;
    else
      tail = node->prev;
    owner = std::move(node->next);
    node->prev = nullptr;
    node->linked = false;
  }

  // Iterative, so that a long list does not unwind recursively.
  void Clear() {
    std::shared_ptr<Node> node = std::move(head);
    tail = nullptr;
    while (node) {
      node->linked = false;
      node->prev = nullptr;
      node = std::move(node->next);
    }
  }
};

CommonEvent::OnActionHandler::OnActionHandler(Signature* function) {
  if (!function) return;
  std::memcpy(key_.data(), &function, sizeof function);
  call_ = std::make_shared<const std::function<Signature>>(function);
}

CommonEvent::~CommonEvent() = default;

CommonEvent::HandlerList* CommonEvent::Find(std::string_view name) {
  auto it = dic.find(name);
  return it == dic.end() ? nullptr : it->second.get();
}

void CommonEvent::AddEventListener(std::string_view name, OnActionHandler handler) {
  auto it = dic.find(name);
  if (it == dic.end()) it = dic.emplace(std::string(name), std::make_shared<HandlerList>()).first;
  it->second->Append(std::move(handler));
}

void CommonEvent::RemoveEventListener(std::string_view name, const OnActionHandler& handler) {
  HandlerList* list = Find(name);
  if (!list) return;
  for (Node* node = list->head.get(); node; node = node->next.get()) {
    if (node->handler == handler) {
      list->Unlink(node);
      return;
    }
  }
}

void CommonEvent::RemoveEventListenerAll(std::string_view name) {
  if (HandlerList* list = Find(name)) list->Clear();
}

void CommonEvent::Dispatch(std::string_view name, const Net::Rt::Object& userData) {
  auto it = dic.find(name);
  if (it == dic.end()) return;
  // Held for the walk: a handler may drop the whole bus entry.
  std::shared_ptr<HandlerList> list = it->second;
  std::shared_ptr<Node> node = list->head;
  while (node) {
    if (node->handler) {
      const OnActionHandler handler = node->handler;
      handler(userData);
    }
    node = node->linked ? node->next : nullptr;
  }
}

void CommonEvent::Dispatch(std::string_view name) { Dispatch(name, Net::Rt::Object()); }

}  // namespace Main
