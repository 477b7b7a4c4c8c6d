// Start-up methods that run by name. Collect finds every static method of
// the described types that carries the RunOnLoad mark and records one per
// type in the settings file "runtimeOnLoad.json" (type full name -> method
// name); Init calls the recorded methods, in the file's order.
//
// Init only ever calls a static method without parameters that carries the
// mark: an entry whose type or method is unknown, unmarked or needs
// arguments is logged and skipped, so the file cannot make start-up call
// anything else. What a called method throws reaches the caller of Init.
//
// Call from the thread that runs start-up (the main thread); no locks.
#pragma once

namespace Net::Config {

class App {
 public:
  // Init().
  static void Setup();
  static void Init();
  static void Collect();
};

}  // namespace Net::Config
