/*
 * Counts down the awaited completions of one clearing of data and sends the single success answer
 * when the count reaches zero.
 */
#include "services/clear_data_callback.h"

#include <algorithm>
#include <utility>

ClearDataCallback::ClearDataCallback(CefRefPtr<BridgeCallback> callback, int pending,
                                     int origins_cleared)
    : callback_(std::move(callback)), pending_(pending), origins_cleared_(origins_cleared) {}

void ClearDataCallback::OnComplete() { CompleteClearStep(); }

void ClearDataCallback::OnComplete(int num_deleted) {
  cookies_deleted_ = std::max(num_deleted, 0);
  CompleteClearStep();
}

void ClearDataCallback::CompleteClearStep() {
  // Once the count is zero every later report returns here, so the answer is never sent twice.
  if (pending_ <= 0) return;
  --pending_;
  if (pending_ > 0 || !callback_) return;
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", true);
  answer->SetInt("cookiesDeleted", cookies_deleted_);
  answer->SetInt("originsCleared", origins_cleared_);
  // Exchanging the query for null drops this object's reference to it in the same step that
  // answers it.
  ReplyJson(std::exchange(callback_, nullptr), answer);
}
