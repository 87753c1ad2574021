#ifndef TAVRIN_SERVICES_CLEAR_DATA_CALLBACK_H_
#define TAVRIN_SERVICES_CLEAR_DATA_CALLBACK_H_

#include "bridge/bridge_reply.h"
#include "include/cef_callback.h"
#include "include/cef_cookie.h"

// The completion of every operation of one clearing of browsing data: the
// cookie deletion and each request-context operation report here, in any
// order, and the query is answered once the last of them has. Later
// reports change nothing. A query still held when the callback is released
// (an operation never completed) fails as cancelled. UI thread, where the
// runtime runs completions.
class ClearDataCallback : public CefCompletionCallback, public CefDeleteCookiesCallback {
 public:
  ClearDataCallback(CefRefPtr<BridgeCallback> callback, int pending, int origins_cleared);
  ClearDataCallback(const ClearDataCallback&) = delete;
  ClearDataCallback& operator=(const ClearDataCallback&) = delete;

  // CefCompletionCallback: one operation has completed.
  void OnComplete() override;
  // CefDeleteCookiesCallback: the cookie deletion has completed; a negative
  // count is kept as 0.
  void OnComplete(int num_deleted) override;

  // One awaited operation has completed; answers after the last one.
  void CompleteClearStep();

 private:
  CefRefPtr<BridgeCallback> callback_;
  int pending_;
  const int origins_cleared_;
  int cookies_deleted_ = 0;

  IMPLEMENT_REFCOUNTING(ClearDataCallback);
};

#endif  // TAVRIN_SERVICES_CLEAR_DATA_CALLBACK_H_
