/*
 * Starts downloads through hidden engine pages. Start creates a background blank target in the
 * profile's browser context, OnCreated attaches a flattened session to it, and OnAttached pauses
 * document responses and navigates the page to the URL. OnEvent passes that session's paused
 * responses to OnResponse, which rewrites Content-Disposition so that the engine saves the answer.
 * Take hands over what a page's download is for once it begins, and closes the page; Fail closes
 * it and reports a failed restart. Each reply callback holds a weak copy of alive_ and does
 * nothing once this object is gone.
 */
#include "src/engine/download_starter.h"

#include <string>
#include <utility>

#include "src/engine/engine.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

bool IsDisposition(const std::string& header) {
  // Names compare case-insensitively and whole: "CONTENT-DISPOSITION" matches, but
  // "Content-Disposition-X" does not, because the length must be exactly 19 first.
  return header.size() == 19 && _strnicmp(header.c_str(), "content-disposition", 19) == 0;
}

// The server's disposition made an attachment: its parameters (the file
// name above all) stay, its type becomes "attachment".
std::string AsAttachment(const std::string& disposition) {
  // "inline; filename=a.pdf" becomes "attachment; filename=a.pdf"; a bare "inline", or the empty
  // string left when the server sent no disposition, becomes just "attachment".
  const size_t parameters = disposition.find(';');
  return parameters == std::string::npos ? "attachment"
                                         : "attachment" + disposition.substr(parameters);
}

}  // namespace

void DownloadStarter::Start(CefRefPtr<CefBrowser> browser, const std::string& url,
                            uint32_t restarts) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("url", "about:blank");
  params->SetString("browserContextId", engine_.browser_context());
  params->SetBool("background", true);
  // The reply can arrive after this object is destroyed; the weak copy expires with alive_, so the
  // callback returns before touching any member.
  std::weak_ptr<bool> alive = alive_;
  engine_.CreateTarget(
      params,
      [this, alive, browser, url, restarts](CefRefPtr<CefDictionaryValue> result,
                                            const std::string& error) {
        if (!alive.lock()) return;
        if (!error.empty()) {
          // A failed creation of a new download (restarts 0) is dropped silently; only a restart's
          // id is reported.
          if (restarts != 0) restart_failed_(restarts);
          return;
        }
        const std::string target_id = result->GetString("targetId").ToString();
        // The session stays empty until OnAttached fills it in.
        starters_[target_id] = {{browser, restarts}, url, std::string()};
        OnCreated(target_id);
      });
}

void DownloadStarter::OnCreated(const std::string& target_id) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("targetId", target_id);
  params->SetBool("flatten", true);
  std::weak_ptr<bool> alive = alive_;
  engine_.Send(
      "Target.attachToTarget", params, std::string(),
      [this, alive, target_id](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
        if (!alive.lock()) return;
        if (!error.empty()) return Fail(target_id);
        OnAttached(target_id, result->GetString("sessionId").ToString());
      });
}

void DownloadStarter::OnAttached(const std::string& target_id, const std::string& session) {
  const auto found = starters_.find(target_id);
  // The entry can already be gone if Take or Fail removed it in the meantime; the new session is
  // then left unused.
  if (found == starters_.end()) return;
  found->second.session = session;
  // The document's answer waits to be made an attachment.
  CefRefPtr<CefDictionaryValue> pattern = Params();
  pattern->SetString("urlPattern", "*");
  pattern->SetString("resourceType", "Document");
  pattern->SetString("requestStage", "Response");
  CefRefPtr<CefListValue> patterns = CefListValue::Create();
  patterns->SetDictionary(0, pattern);
  CefRefPtr<CefDictionaryValue> fetch = Params();
  fetch->SetList("patterns", patterns);
  // Interception is set up before the navigation is sent on the same session. No reply is awaited.
  engine_.Send("Fetch.enable", fetch, session);
  CefRefPtr<CefDictionaryValue> navigate = Params();
  // The URL is mapped through the engine's file mapping before the page asks for it.
  navigate->SetString("url", engine_.files().ToEngine(found->second.url));
  std::weak_ptr<bool> alive = alive_;
  engine_.Send(
      "Page.navigate", navigate, session,
      [this, alive, target_id](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
        // A navigation that became a download is reported aborted; one
        // that failed leaves nothing to download.
        const std::string failure = result->GetString("errorText").ToString();
        // An engine error, or any errorText other than net::ERR_ABORTED, fails the page; an empty
        // errorText or an abort leaves it waiting for Take.
        if (alive.lock() &&
            (!error.empty() || (!failure.empty() && failure != "net::ERR_ABORTED"))) {
          Fail(target_id);
        }
      });
}

bool DownloadStarter::OnEvent(const DevToolsMessage& event) {
  // Any event of a starter's session is claimed, not only paused responses, so that the caller
  // does not route it elsewhere.
  for (const auto& [target_id, starter] : starters_) {
    if (starter.session != event.session) continue;
    if (event.method == "Fetch.requestPaused") OnResponse(event.session, event.params);
    return true;
  }
  return false;
}

void DownloadStarter::OnResponse(const std::string& session, CefRefPtr<CefDictionaryValue> params) {
  CefRefPtr<CefDictionaryValue> answer = Params();
  answer->SetString("requestId", params->GetString("requestId"));
  const int status = params->GetInt("responseStatusCode");
  // A response with an error reason, or a status from 300 to 399 such as 302, is let through
  // unchanged.
  if (params->HasKey("responseErrorReason") || (status >= 300 && status < 400)) {
    // A failure goes on as it is, and a redirect is followed.
    engine_.Send("Fetch.continueRequest", answer, session);
    return;
  }
  CefRefPtr<CefListValue> headers = CefListValue::Create();
  CefRefPtr<CefListValue> given = params->GetList("responseHeaders");
  std::string disposition;
  // Every header but Content-Disposition is copied as it is. Only the first disposition's value is
  // kept; any later duplicates are dropped.
  for (size_t i = 0; given && i < given->GetSize(); ++i) {
    CefRefPtr<CefDictionaryValue> header = given->GetDictionary(i);
    if (!IsDisposition(header->GetString("name").ToString())) {
      headers->SetDictionary(headers->GetSize(), header->Copy(false));
    } else if (disposition.empty()) {
      disposition = header->GetString("value").ToString();
    }
  }
  CefRefPtr<CefDictionaryValue> attachment = Params();
  attachment->SetString("name", "Content-Disposition");
  attachment->SetString("value", AsAttachment(disposition));
  // Exactly one Content-Disposition is appended, even when the server sent none.
  headers->SetDictionary(headers->GetSize(), attachment);
  answer->SetList("responseHeaders", headers);
  answer->SetInt("responseCode", status);  // the engine takes headers only with a status
  engine_.Send("Fetch.continueResponse", answer, session);
}

std::optional<DownloadStarter::Begun> DownloadStarter::Take(const std::string& frame_id) {
  const auto found = starters_.find(frame_id);  // a page's main frame has its target's id
  if (found == starters_.end()) return std::nullopt;
  // Copied before Finish erases the entry that holds it.
  Begun begun = found->second.begun;
  Finish(frame_id);
  return begun;
}

void DownloadStarter::Fail(const std::string& target_id) {
  const auto found = starters_.find(target_id);
  // Without an entry the id counts as 0, so nothing is reported, though the target is still
  // closed.
  const uint32_t restarts = found == starters_.end() ? 0 : found->second.begun.restarts;
  Finish(target_id);
  if (restarts != 0) restart_failed_(restarts);
}

void DownloadStarter::Finish(const std::string& target_id) {
  // The close is sent even when no entry existed for |target_id|.
  starters_.erase(target_id);
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("targetId", target_id);
  engine_.Send("Target.closeTarget", params);
}

}  // namespace engine
