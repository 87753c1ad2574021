/*
 * Holds the one RuntimeState, built on the first call to Runtime().
 */
#include "src/runtime_state.h"

namespace cef_internal {

RuntimeState& Runtime() {
  static RuntimeState state;
  return state;
}

}  // namespace cef_internal
