// Turns a type's managed full name into its descriptor, with a cache of hits
// and a bounded cache of misses, and writes types as source text for the
// binding generator. Only described types resolve: a name from a peer can
// never create anything the program did not register. Thread safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/Type.h"

namespace Net::Helper {

class AssemblyHelper {
 public:
  // Misses remembered at most; later misses are logged but not kept, so
  // names sent by peers cannot grow the cache without bound.
  static constexpr std::size_t MaxNotTypes = 4096;

  // The type of that full name, or null (failure logged).
  static const Rt::Type* GetType(std::string_view typeName);
  // Lets GetType find a type under its full name (replacing any entry).
  static void AddFindType(const Rt::Type* type);
  // The registry alone: no caches, no generic parsing.
  static const Rt::Type* GetTypeNotOptimized(std::string_view typeName);
  // Source text of a type, with decorations around its parts.
  static std::string GetTypeName(
      const Rt::Type* type, std::string_view baseBegin = {}, std::string_view baseEnd = {},
      std::string_view normalBegin = {}, std::string_view normalEnd = {},
      std::string_view baseArrayBegin = {}, std::string_view baseArrayEnd = {},
      std::string_view arrayBegin = {}, std::string_view arrayEnd = {},
      std::string_view baseGenericBegin = {}, std::string_view baseGenericEnd = {},
      std::string_view genericBegin = {}, std::string_view genericEnd = {});

  // Test hook: forget both caches.
  static void ClearCaches();
};

}  // namespace Net::Helper
