/*
 * Supplies the non-template half of the wrappers: slot storage, addressing, sending and the timer
 * events of repeats. Setters and method calls obtain a Target from SendTarget and pass it to Send,
 * while a repeat reuses the Target captured at its start. The cache and the destroyed flag live in
 * a shared block, which a series keeps alive even after the wrapper is gone.
 */
#include "components/SyncedBehaviour.h"

#include <functional>
#include <string>

#include "components/Command.h"
#include "components/NetworkObject.h"
#include "components/SceneState.h"
#include "core/log/NDebug.h"
#include "core/timing/ThreadManager.h"

namespace Net::BuildComponent {

SyncedBehaviour::SyncedBehaviour(std::size_t slots)
    : shared_(std::make_shared<Shared>()), eventsId_(slots, 0) {
  shared_->fields.resize(slots);
}

SlotValue SyncedBehaviour::Field(int slot) const {
  std::lock_guard guard(shared_->lock);
  // Returns a copy made under the lock, so a repeat can rewrite the entry afterwards; a slot out
  // of range throws.
  return shared_->fields.at(static_cast<std::size_t>(slot));
}

SyncedBehaviour::Target SyncedBehaviour::SendTarget() const {
  Client::ClientBase* client = VentorComponent::CurrentClient();
  auto obj = netObj();
  if (!client || !obj) throw Rt::NullReferenceException("no client or networked object to send to");
  return Target{client, obj->Identity(), obj->registerObjectIndex, NetComponentID()};
}

void SyncedBehaviour::Send(const Target& target, int slot, System::SharedBytes buffer,
                           std::int32_t uid) {
  Share::Operation opt(Net::Component::Command::BuildComponent, target.identity);
  opt.index = target.index;
  opt.index1 = target.componentId;
  opt.index2 = slot;
  opt.buffer = std::move(buffer);
  opt.uid = uid;
  target.client->AddOperation(std::move(opt));
}

bool SyncedBehaviour::IsOwnEcho(const Share::Operation& opt) {
  const Client::ClientBase* client = VentorComponent::CurrentClient();
  return client && opt.uid == client->UID();
}

System::SegmentPtr SyncedBehaviour::Body(const Share::Operation& opt) {
  // A missing buffer becomes an empty one, so decoders get a segment either way.
  return System::Segment::Create(opt.buffer ? opt.buffer : System::MakeSharedBytes(0), false);
}

void SyncedBehaviour::OnDestroy() {
  // Set first, so a repeat that starts during the base teardown already ends itself.
  shared_->destroyed = true;
  NetworkBehaviour::OnDestroy();
}

void SyncedBehaviour::LogRepeatFailure(int slot, const char* what) {
  Event::NDebug::LogError("repeat of slot " + std::to_string(slot) + " ended: " + what);
}

std::int32_t SyncedBehaviour::AddSeries(float time, std::function<bool()> repeat) {
  return System::ThreadManager::Event().AddEvent(time, std::move(repeat), false);
}

void SyncedBehaviour::RemoveSeries(std::int32_t id) {
  // Zero means the slot has had no series yet.
  if (id != 0) System::ThreadManager::Event().RemoveEvent(id);
}

}  // namespace Net::BuildComponent
