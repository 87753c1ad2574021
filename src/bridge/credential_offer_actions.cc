// Passwords that tab pages offer for saving (the capture script sends them
// when a login form is submitted), kept for a minute under a token until the
// credential-save popover saves or dismisses them. The password never leaves
// native code, and every copy that is dropped is wiped.

#include <algorithm>
#include <optional>
#include <utility>

#include "bridge/kept_queries.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"
#include "common/url_util.h"
#include "include/wrapper/cef_closure_task.h"

namespace {

constexpr char kCredentialSaveKind[] = "credential-save";

}  // namespace

void TavrinHandler::ActionOfferCredential(const BridgeQuery& query) {
  const CefRefPtr<CefDictionaryValue>& fields = query.request.fields;
  const std::string tab_id = TabIdForBrowser(query.browser);
  const std::string frame_origin = NormalizeOrigin(query.frame->GetURL().ToString());
  const std::string requested_origin = NormalizeOrigin(GetDictString(fields, "origin"));
  const std::string username = GetDictString(fields, "username");
  SecretString password(GetDictString(fields, "password"));
  // Only the page that the user sees may offer, and only for itself.
  const bool authorized = !tab_id.empty() && tab_id == activeTabId && !frame_origin.empty() &&
                          requested_origin == frame_origin && IsValidUsername(username) &&
                          IsValidPassword(password.view());
  if (!authorized) {
    ReplyFailure(query.callback, BridgeFailure::kCredentialOfferNotAuthorized);
    return;
  }
  // A password the vault already holds is not offered again, yet it takes
  // the path of one that is: it waits out its minute among the pending
  // offers, counts toward their limit, and replaces and is replaced like
  // them, only without its password, without an event and never shown. Any
  // answer that told the two apart, now or one offer later, would let the
  // page's scripts test guesses against the saved password.
  const bool already_saved =
      std::any_of(passwords.begin(), passwords.end(), [&](const PasswordRecord& record) {
        return record.origin == frame_origin && record.username == username &&
               record.password.view() == password.view();
      });
  if (already_saved) password.Wipe();
  CredentialOffer offer{tab_id, frame_origin, username, std::move(password), already_saved};

  // The offer that the save popover shows is replaced in its place, under
  // its token: a page that sends offer after offer neither raises an event
  // for each nor has the popover shown again each time.
  const auto shown = popoverKind == kCredentialSaveKind ? credentialOffers.find(popoverToken)
                                                        : credentialOffers.end();
  const bool replaces_shown = shown != credentialOffers.end() &&
                              shown->second.origin == frame_origin &&
                              shown->second.username == username;
  // Any other offer for the same pair goes, whatever its tab.
  std::erase_if(credentialOffers, [&](const auto& entry) {
    return entry.second.origin == frame_origin && entry.second.username == username &&
           !(replaces_shown && entry.first == popoverToken);
  });
  if (replaces_shown) {
    offer.arming = shown->second.arming + 1;
    shown->second = std::move(offer);
    ArmCredentialOfferExpiry(shown->first, shown->second.arming);
    // The popover shows only offers it can save.
    if (already_saved) HideToolbarPopover(/*notify=*/true);
    ReplyFixed(query.callback, FixedReply::kPromptTrue);
    return;
  }
  std::optional<std::string> token =
      KeepEntry(credentialOffers, credentialOfferCounter, std::move(offer),
                [](uint64_t number) { return PrefixedToken("credential-", number); });
  if (!token) {
    ReplyFailure(query.callback, BridgeFailure::kTooManyCredentialOffers);
    return;
  }
  if (!already_saved) {
    CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
    event->SetString("type", "credential-offer");
    event->SetString("token", *token);
    event->SetString("origin", frame_origin);
    event->SetString("username", username);
    DispatchUiEvent(event);
  }
  ArmCredentialOfferExpiry(*token, /*arming=*/0);
  ReplyFixed(query.callback, FixedReply::kPromptTrue);
}

void TavrinHandler::ArmCredentialOfferExpiry(const std::string& token, uint64_t arming) {
  CefPostDelayedTask(TID_UI,
                     base::BindOnce(&TavrinHandler::ExpireCredentialOffer,
                                    CefRefPtr<TavrinHandler>(this), token, arming),
                     kCredentialOfferTimeoutMs);
}

void TavrinHandler::ActionSaveCredentialOffer(const BridgeQuery& query) {
  AnswerCredentialOffer(query, /*save=*/true);
}

void TavrinHandler::ActionDismissCredentialOffer(const BridgeQuery& query) {
  AnswerCredentialOffer(query, /*save=*/false);
}

void TavrinHandler::AnswerCredentialOffer(const BridgeQuery& query, bool save) {
  const std::string token = GetDictString(query.request.fields, "token");
  const auto offer = credentialOffers.find(token);
  // Only the offer that the popover shows can be answered from it.
  if (token.empty() || token != popoverToken || offer == credentialOffers.end()) {
    ReplyFailure(query.callback, BridgeFailure::kCredentialOfferExpired);
    return;
  }
  if (save && !SavePasswordRecord(offer->second.origin, offer->second.username,
                                  offer->second.password.Copy())) {
    // The offer stays, and the popover with it, so the user can try again.
    ReplyFailure(query.callback, BridgeFailure::kPasswordVaultNotSaved);
    return;
  }
  credentialOffers.erase(offer);
  ReplyFixed(query.callback, FixedReply::kOk);
  HideToolbarPopover(/*notify=*/true);
}

void TavrinHandler::ExpireCredentialOffer(const std::string& token, uint64_t arming) {
  // Nothing when the offer was answered, replaced or armed again since.
  const auto offer = credentialOffers.find(token);
  if (offer == credentialOffers.end() || offer->second.arming != arming) return;
  credentialOffers.erase(offer);
  if (popoverKind == kCredentialSaveKind && popoverToken == token) {
    HideToolbarPopover(/*notify=*/true);
  }
}
