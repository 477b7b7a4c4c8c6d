/*
 * Builds a new argument list on every run, leaving the stored arguments unchanged.
 */
#include "network/rpc/RpcWorkParameter.h"

namespace Net::Share {

std::vector<Rt::Object> RpcWorkParameter::WithPlayer(const Rt::Object& player,
                                                     const std::vector<Rt::Object>& pars) {
  std::vector<Rt::Object> all;
  // The extra slot holds the player: two arguments reserve three places.
  all.reserve(pars.size() + 1);
  all.push_back(player);
  all.insert(all.end(), pars.begin(), pars.end());
  return all;
}

void RpcWorkParameter::Invoke() const { method->Invoke(WithPlayer(client, pars)); }

}  // namespace Net::Share
