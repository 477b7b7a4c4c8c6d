// The run-on-load mark: a static method described with
// `.Method("Name", &Type::Name).Mark(Net::Share::RunOnLoad::Name)` is one
// that App::Collect records and App::Init may call at start-up. The type
// itself carries nothing; it stands for the mark where code names it.
// Immutable; any thread.
#pragma once

namespace Net::Share {

class RunOnLoad {
 public:
  // The mark's name in a method's description.
  static constexpr const char* Name = "RunOnLoad";

  RunOnLoad() = default;
};

}  // namespace Net::Share
