/*
 * Turns the bridge's outcomes into answers on a message router callback. Failures map through
 * DescribeFailure to a status code and a fixed sentence, and fixed replies are stored JSON text.
 * Other successes build CEF values and write them as JSON through the ReplyJson overloads, which
 * all end in the CefValue one. Each Reply function calls the callback once, with either Success or
 * Failure, and keeps nothing.
 */
#include "bridge/bridge_reply.h"

#include <string>

#include "common/json_util.h"
#include "include/cef_parser.h"

// Each enumerator returns a status and a sentence. The codes follow HTTP status meanings: 400
// marks a malformed or invalid request, 403 a sender or result that is not allowed, 408 a timeout,
// 429 too many pending and 503 a service that could not start or is missing.
BridgeFailureText DescribeFailure(BridgeFailure failure) {
  switch (failure) {
    case BridgeFailure::kInvalidJson:
      return {400, "Invalid JSON request."};
    case BridgeFailure::kAiCommandInvalid:
      return {400, "AI command is empty or too large."};
    case BridgeFailure::kAddressSuggestionIndexInvalid:
      return {400, "Address suggestion index is invalid."};
    case BridgeFailure::kActiveTabRequired:
      return {400, "A valid active tab is required."};
    case BridgeFailure::kLocalAiPromptInvalid:
      return {400, "Local AI prompt is invalid."};
    case BridgeFailure::kUpdateRequestInvalid:
      return {400, "The update request is invalid."};
    case BridgeFailure::kPasswordRecordInvalid:
      return {400, "Invalid password record."};
    case BridgeFailure::kMainFrameRequired:
      return {403, "Tavrin native bridge requires a main frame."};
    case BridgeFailure::kPopoverActionNotAllowed:
      return {403, "Toolbar popover action is not allowed."};
    case BridgeFailure::kUiOnly:
      return {403, "Tavrin native bridge is UI-only."};
    case BridgeFailure::kAiResultNotAuthorized:
      return {403, "AI result was not authorized."};
    case BridgeFailure::kPageContextNotAuthorized:
      return {403, "Page context request was not authorized."};
    case BridgeFailure::kCredentialOfferNotAuthorized:
      return {403, "Credential offer was not authorized."};
    case BridgeFailure::kUnknownAction:
      return {404, "Unknown Tavrin native action."};
    case BridgeFailure::kMediaRequestExpired:
      return {404, "Media device request has expired."};
    case BridgeFailure::kCredentialOfferExpired:
      return {404, "Credential offer has expired."};
    case BridgeFailure::kPasswordRecordNotFound:
      return {404, "Password record was not found."};
    case BridgeFailure::kPasswordRecordNotCopied:
      return {404, "Password record could not be copied."};
    case BridgeFailure::kAiCommandTimedOut:
      return {408, "AI command timed out."};
    case BridgeFailure::kPageContextTimedOut:
      return {408, "Active page did not return context in time."};
    case BridgeFailure::kNoActiveWebPage:
      return {409, "No active web page is available."};
    case BridgeFailure::kUpdateAlreadyInstalling:
      return {409, "An update is already being installed."};
    case BridgeFailure::kRequestedTabClosed:
      return {410, "The requested tab was closed."};
    case BridgeFailure::kRequestTooLarge:
      return {413, "Tavrin native bridge request is too large."};
    case BridgeFailure::kPageContextTooLarge:
      return {413, "Page context is too large."};
    case BridgeFailure::kTooManyAiCommands:
      return {429, "Too many AI commands are running."};
    case BridgeFailure::kTooManyPageContextRequests:
      return {429, "Too many page context requests."};
    case BridgeFailure::kTooManyCredentialOffers:
      return {429, "Too many credential offers are pending."};
    case BridgeFailure::kPasswordVaultNotSaved:
      return {500, "Password vault could not be saved."};
    case BridgeFailure::kLocalAiUnavailable:
      return {503, "Local AI service is unavailable."};
    case BridgeFailure::kUpdateCheckNotStarted:
      return {503, "Update check could not start."};
    case BridgeFailure::kUpdateDownloadNotStarted:
      return {503, "Update download could not start."};
    case BridgeFailure::kUpdateStagingNotStarted:
      return {503, "Update staging could not start."};
  }
  // Reached only for a value outside the enumerators, such as a cast integer, since every case
  // above returns.
  return {500, "Unknown Tavrin native action."};
}

// The texts are literals, so the returned view stays valid for the whole run of the program.
std::string_view FixedReplyText(FixedReply reply) {
  switch (reply) {
    case FixedReply::kOk:
      return R"({"ok":true})";
    case FixedReply::kPromptTrue:
      return R"({"ok":true,"prompt":true})";
    case FixedReply::kPromptFalse:
      return R"({"ok":true,"prompt":false})";
  }
  // Likewise reached only for a value outside the three enumerators.
  return R"({"ok":true})";
}

void ReplyFailure(CefRefPtr<BridgeCallback> callback, BridgeFailure failure) {
  const BridgeFailureText text = DescribeFailure(failure);
  // The message views a literal and is copied into a std::string for the callback.
  callback->Failure(text.code, std::string(text.message));
}

void ReplyFixed(CefRefPtr<BridgeCallback> callback, FixedReply reply) {
  // The stored text goes out unchanged as the success body, with no parsing or writing step.
  callback->Success(std::string(FixedReplyText(reply)));
}

void ReplyStatus(CefRefPtr<BridgeCallback> callback, bool ok) {
  CefRefPtr<CefDictionaryValue> status = CefDictionaryValue::Create();
  status->SetBool("ok", ok);
  status->SetString("runtime", "cef");
  ReplyJson(callback, status);
}

// All three overloads end here, and the writer's default options give JSON without added
// whitespace.
void ReplyJson(CefRefPtr<BridgeCallback> callback, CefRefPtr<CefValue> value) {
  callback->Success(CefWriteJSON(value, JSON_WRITER_DEFAULT));
}

void ReplyJson(CefRefPtr<BridgeCallback> callback, CefRefPtr<CefDictionaryValue> dict) {
  // A dictionary is turned into a CefValue first, then written like any other value.
  ReplyJson(callback, DictionaryToValue(dict));
}

void ReplyJson(CefRefPtr<BridgeCallback> callback, CefRefPtr<CefListValue> list) {
  // A CefListValue is not a CefValue, so a new value is created and given the list before it is
  // written.
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetList(list);
  ReplyJson(callback, value);
}
