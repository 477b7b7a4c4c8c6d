// Throughput of the per-packet helpers: the check byte and the cipher over
// 64 KiB, and the enciphered MD5 head of one 1300-byte datagram.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "core/helpers/CRCHelper.h"
#include "core/helpers/EncryptHelper.h"

namespace {

void BM_CRC8_64K(benchmark::State& state) {
  std::vector<std::uint8_t> data(64 * 1024, 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(Net::Helper::CRCHelper::CRC8(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * data.size());
}
BENCHMARK(BM_CRC8_64K);

void BM_Cipher_64K(benchmark::State& state) {
  std::vector<std::uint8_t> data(64 * 1024, 0x5A);
  for (auto _ : state) {
    Net::Helper::EncryptHelper::ToEncrypt(123456789, data);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * data.size());
}
BENCHMARK(BM_Cipher_64K);

void BM_Md5Head_1300(benchmark::State& state) {
  std::vector<std::uint8_t> datagram(1300, 0x33);
  for (auto _ : state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(datagram.data(), datagram.size(), digest, &length, EVP_md5(), nullptr);
    Net::Helper::EncryptHelper::ToEncrypt(123456789, digest, 0, static_cast<int>(length));
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * datagram.size());
}
BENCHMARK(BM_Md5Head_1300);

}  // namespace
