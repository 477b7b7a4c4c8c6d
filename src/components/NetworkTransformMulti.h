// Transform synchronisation of an object and of a list of its child
// transforms: operation 109 with index2 0 addresses the object, 1 to n the
// children in array order; other numbers are ignored. Main thread only.
#pragma once

#include <vector>

#include "components/ChildTransform.h"
#include "components/NetworkTransformBase.h"

namespace Net::VentorComponent {

class NetworkTransformMulti : public NetworkTransformBase {
 public:
  std::vector<ChildTransform> childs;

  void OnNetworkOperationHandler(const Share::Operation& opt) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Net::VentorComponent
