/*
 * Deletes cookies from and empties the HTTP cache of the engine's browser context through its
 * protocol commands. Cookie deletion is a read and then a write: Storage.getCookies lists the
 * context's cookies, the name and URL filters pick some, and Storage.setCookies writes expired
 * copies of them. Clearing the cache needs a page session, so a blank target is created, attached
 * flattened, cleared in that session and closed. Each asynchronous step looks the engine up again
 * through Engine::Get, since it can go away between a request and its answer, and a failed step
 * ends in done(0) or done().
 */
#include "src/engine/engine_storage.h"

#include <memory>
#include <utility>

#include "include/cef_parser.h"
#include "src/engine/engine.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

// Whether a request to |host| and |path| carries |cookie|: its domain is the
// host or (for a domain cookie, ".example.com") one the host ends with, and
// its path is a prefix of the request's.
bool Carries(CefRefPtr<CefDictionaryValue> cookie, const std::string& host,
             const std::string& path) {
  // A leading dot marks a domain cookie; it is stripped so the checks below compare the bare
  // domain.
  std::string domain = cookie->GetString("domain").ToString();
  const bool domain_cookie = !domain.empty() && domain.front() == '.';
  if (domain_cookie) domain.erase(0, 1);
  // A domain cookie also matches subdomains, but only across a dot: for ".example.com", host
  // "a.example.com" matches, while "badexample.com" does not, because the character before the
  // suffix is not a dot.
  const bool host_matches =
      host == domain || (domain_cookie && host.size() > domain.size() &&
                         host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                         host[host.size() - domain.size() - 1] == '.');
  const std::string cookie_path = cookie->GetString("path").ToString();
  // The cookie path must be a prefix ending at a segment boundary: "/docs" matches "/docs" and
  // "/docs/a" but not "/docsx"; a cookie path ending in '/' matches anything below it.
  const bool path_matches = path.rfind(cookie_path, 0) == 0 &&
                            (path.size() == cookie_path.size() || cookie_path.back() == '/' ||
                             path[cookie_path.size()] == '/');
  return host_matches && path_matches;
}

// The same cookie, expired: setting it deletes the stored one.
CefRefPtr<CefDictionaryValue> Expired(CefRefPtr<CefDictionaryValue> cookie) {
  CefRefPtr<CefDictionaryValue> expired = Params();
  for (const char* key : {"name", "domain", "path"})
    expired->SetString(key, cookie->GetString(key));
  expired->SetString("value", "");
  expired->SetBool("secure", cookie->GetBool("secure"));
  // An expiry one second after the epoch lies in the past, so the engine drops the cookie instead
  // of storing it; name, domain, path and secure are copied so it is taken as the same cookie.
  expired->SetDouble("expires", 1);
  return expired;
}

}  // namespace

void DeleteEngineCookies(Engine& engine, const std::string& url, const std::string& name,
                         std::function<void(int deleted)> done) {
  CefURLParts parts;
  // A non-empty URL that does not parse deletes nothing, rather than everything.
  if (!url.empty() && !CefParseURL(url, parts)) {
    done(0);
    return;
  }
  const std::string host = CefString(&parts.host).ToString();
  // With an empty URL the host and path captured here go unused, because the Carries check is
  // skipped.
  const std::string path = url.empty() ? "/" : CefString(&parts.path).ToString();
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("browserContextId", engine.browser_context());
  const int sent =
      engine.Send("Storage.getCookies", params, std::string(),
                  [url, name, host, path, done](CefRefPtr<CefDictionaryValue> result,
                                                const std::string& error) {
                    CefRefPtr<CefListValue> cookies = result->GetList("cookies");
                    // The reply is handled through the engine found anew, not the reference passed
                    // in, which may be gone by now.
                    Engine* live = Engine::Get();
                    if (!error.empty() || !cookies || !live) {
                      done(0);
                      return;
                    }
                    CefRefPtr<CefListValue> doomed = CefListValue::Create();
                    for (size_t i = 0; i < cookies->GetSize(); ++i) {
                      CefRefPtr<CefDictionaryValue> cookie = cookies->GetDictionary(i);
                      if (!name.empty() && cookie->GetString("name") != name) continue;
                      if (!url.empty() && !Carries(cookie, host, path)) continue;
                      doomed->SetDictionary(doomed->GetSize(), Expired(cookie));
                    }
                    const int count = static_cast<int>(doomed->GetSize());
                    // Nothing matched, so 0 is reported without a second request.
                    if (count == 0) {
                      done(0);
                      return;
                    }
                    CefRefPtr<CefDictionaryValue> deletion = CefDictionaryValue::Create();
                    deletion->SetString("browserContextId", live->browser_context());
                    deletion->SetList("cookies", doomed);
                    const int deleting = live->Send(
                        "Storage.setCookies", deletion, std::string(),
                        [count, done](CefRefPtr<CefDictionaryValue>, const std::string& failure) {
                          // Reports how many were sent for deletion; the engine's answer gives no
                          // count of its own.
                          done(failure.empty() ? count : 0);
                        });
                    // A zero return is taken as not sent, so no answer will come and done runs
                    // here instead.
                    if (!deleting) done(0);
                  });
  if (!sent) done(0);
}

void ClearEngineCache(Engine& engine, std::function<void()> done) {
  // Each step goes on only while the engine is there; every way out runs
  // |done| once.
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  // Closes the temporary target, when one was made and the engine still runs, then calls done; the
  // shared pointer makes every copy of this lambda call the same done.
  auto close_and_finish = [finish](const std::string& target_id) {
    if (Engine* live = Engine::Get(); live && !target_id.empty()) {
      CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
      params->SetString("targetId", target_id);
      live->Send("Target.closeTarget", params);
    }
    (*finish)();
  };
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("url", "about:blank");
  params->SetString("browserContextId", engine.browser_context());
  const int sent = engine.CreateTarget(
      params,
      [close_and_finish](CefRefPtr<CefDictionaryValue> created, const std::string& error) {
        // Read before the error check, so a target id that did come back can still be closed.
        const std::string target_id = created->GetString("targetId").ToString();
        Engine* live = Engine::Get();
        if (!error.empty() || !live) return close_and_finish(target_id);
        CefRefPtr<CefDictionaryValue> attach = CefDictionaryValue::Create();
        attach->SetString("targetId", target_id);
        attach->SetBool("flatten", true);
        const int attaching = live->Send(
            "Target.attachToTarget", attach, std::string(),
            [close_and_finish, target_id](CefRefPtr<CefDictionaryValue> attached,
                                          const std::string& failure) {
              Engine* engine_now = Engine::Get();
              if (!failure.empty() || !engine_now) return close_and_finish(target_id);
              // The clear runs in the attached page's session; its answer is ignored, and the
              // target is closed either way.
              const int clearing = engine_now->Send(
                  "Network.clearBrowserCache", CefDictionaryValue::Create(),
                  attached->GetString("sessionId").ToString(),
                  [close_and_finish, target_id](CefRefPtr<CefDictionaryValue>, const std::string&) {
                    close_and_finish(target_id);
                  });
              if (!clearing) close_and_finish(target_id);
            });
        if (!attaching) close_and_finish(target_id);
      });
  // Nothing was sent, so there is no target to close.
  if (!sent) (*finish)();
}

}  // namespace engine
