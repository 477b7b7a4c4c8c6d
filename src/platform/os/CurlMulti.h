// A libcurl multi handle: runs any number of CurlTransfers side by side
// without threads. Perform does whatever work is ready and returns at once;
// Poll waits (up to a bound) until a socket of a running transfer is ready,
// for drivers that want to sleep between steps.
//
// Not thread safe: one thread drives a multi and its transfers. A transfer
// destroyed while running leaves its multi first; a multi destroyed with
// transfers still added detaches them (they stay not done).
#pragma once

#include <vector>

namespace Net::Os {

class CurlTransfer;

class CurlMulti {
 public:
  CurlMulti();
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  // Starts a transfer. Throws InvalidOperationException if it was already
  // started (in this or another multi).
  void Add(CurlTransfer& transfer);
  // Stops a running transfer where it is; it stays not done. No-op if the
  // transfer is not in this multi.
  void Remove(CurlTransfer& transfer);
  // One step: moves data for every ready transfer and marks finished ones done.
  void Perform();
  // Waits until some transfer has work, at most timeoutMs; returns at once
  // while a transfer added since the last Perform has yet to start.
  void Poll(int timeoutMs);
  int Running() const { return static_cast<int>(transfers_.size()); }

 private:
  void* multi_ = nullptr;
  std::vector<CurlTransfer*> transfers_;
  bool added_ = false;
};

}  // namespace Net::Os
