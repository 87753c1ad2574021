/*
 * Returns the global request context that CefInitialize creates, read under the runtime mutex that
 * guards it.
 */
#include "include/cef_request_context.h"

#include "src/runtime_state.h"

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  cef_internal::RuntimeState& runtime = cef_internal::Runtime();
  std::lock_guard lock(runtime.mutex);
  return runtime.global_context;
}
