// The scene's send gate: after every frame's updates it opens (CanSent) when
// the engine time is past `time`, and then moves `time` on by CanSentTime;
// the next frame's updates read it. So the gate is open for one frame, about
// every 1/30 s, at most once per frame. Main thread only.
#pragma once

#include "core/math/SingleCase.h"

namespace Net::Component {

class NetworkTime : public SingleCase<NetworkTime> {
 public:
  // Engine time of the next opening.
  float time = 0;
  float CanSentTime = 0.033333335f;

  static bool CanSent();

 protected:
  void LateUpdate() override;
};

}  // namespace Net::Component
