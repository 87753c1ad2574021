/*
 * Builds the tokens under which kept queries are stored.
 */
#include "bridge/kept_queries.h"

std::string PrefixedToken(std::string_view prefix, uint64_t number) {
  return std::string(prefix) + std::to_string(number);
}

std::string TabToken(uint64_t number, std::string_view tab_id) {
  return std::to_string(number) + "-" + std::string(tab_id);
}
