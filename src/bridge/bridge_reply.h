#ifndef TAVRIN_BRIDGE_BRIDGE_REPLY_H_
#define TAVRIN_BRIDGE_BRIDGE_REPLY_H_

#include <string_view>

#include "include/cef_values.h"
#include "include/wrapper/cef_message_router.h"

using BridgeCallback = CefMessageRouterBrowserSide::Callback;

// Every way in which the bridge refuses a query. Each has one code and one
// English sentence, which the interface page may show or match.
enum class BridgeFailure {
  kInvalidJson,
  kAiCommandInvalid,
  kAddressSuggestionIndexInvalid,
  kActiveTabRequired,
  kLocalAiPromptInvalid,
  kUpdateRequestInvalid,
  kPasswordRecordInvalid,
  kMainFrameRequired,
  kPopoverActionNotAllowed,
  kUiOnly,
  kAiResultNotAuthorized,
  kPageContextNotAuthorized,
  kCredentialOfferNotAuthorized,
  kUnknownAction,
  kMediaRequestExpired,
  kCredentialOfferExpired,
  kPasswordRecordNotFound,
  kPasswordRecordNotCopied,
  kAiCommandTimedOut,
  kPageContextTimedOut,
  kNoActiveWebPage,
  kUpdateAlreadyInstalling,
  kRequestedTabClosed,
  kRequestTooLarge,
  kPageContextTooLarge,
  kTooManyAiCommands,
  kTooManyPageContextRequests,
  kTooManyCredentialOffers,
  kPasswordVaultNotSaved,
  kLocalAiUnavailable,
  kUpdateCheckNotStarted,
  kUpdateDownloadNotStarted,
  kUpdateStagingNotStarted,
};

struct BridgeFailureText {
  int code;
  std::string_view message;
};
BridgeFailureText DescribeFailure(BridgeFailure failure);

// The three answers that are sent exactly as stored.
enum class FixedReply { kOk, kPromptTrue, kPromptFalse };
std::string_view FixedReplyText(FixedReply reply);

// Each of these answers |callback| once.
void ReplyFailure(CefRefPtr<BridgeCallback> callback, BridgeFailure failure);
void ReplyFixed(CefRefPtr<BridgeCallback> callback, FixedReply reply);
// {"ok": ok, "runtime": "cef"}.
void ReplyStatus(CefRefPtr<BridgeCallback> callback, bool ok);
// The value written as compact JSON.
void ReplyJson(CefRefPtr<BridgeCallback> callback, CefRefPtr<CefValue> value);
void ReplyJson(CefRefPtr<BridgeCallback> callback, CefRefPtr<CefDictionaryValue> dict);
void ReplyJson(CefRefPtr<BridgeCallback> callback, CefRefPtr<CefListValue> list);

#endif  // TAVRIN_BRIDGE_BRIDGE_REPLY_H_
