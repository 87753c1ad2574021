/*
 * Builds a name from the prefix and 64 bits of one seeded generator, written as 16 hex digits,
 * lowest nibble first.
 */
#include "src/engine/hidden_name.h"

#include <cstdint>
#include <random>

namespace engine {

std::string HiddenName(const char* prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = prefix;
  uint64_t bits = random();
  for (int i = 0; i < 16; ++i, bits >>= 4) name += kHex[bits & 0xF];
  return name;
}

}  // namespace engine
