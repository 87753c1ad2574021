/*
 * Turns page permission requests into calls of the application's CEF permission handler and writes
 * the handler's answer into the engine. AskPermission parses the page script's message into a
 * shared PageRequest. It then gives the handler a media or prompt callback that holds that
 * request. Whichever comes first of the callback's answer, its cancel or its release makes
 * PageRequest::Answer send one Browser.setPermission per requested permission. Only after every
 * such command has replied does the page's hidden answer function run with the allowed bits.
 * Prompt callbacks also report the dismissal to the handler, but never while
 * OnShowPermissionPrompt is still running.
 */
#include "src/engine/page_permissions.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/permission_page_script.h"
#include "include/cef_client.h"
#include "include/cef_parser.h"
#include "include/cef_permission_handler.h"
#include "src/engine/engine.h"
#include "src/engine/hidden_name.h"
#include "src/engine/script_literal.h"

namespace engine {
namespace {

// A CEF request bit and the engine permission it stands for.
struct PermissionOfBit {
  uint32_t bit;
  const char* name;
  // Adds sysex: true to the descriptor; only the MIDI entry sets it.
  bool sysex = false;
};

// Maps each prompt bit to one engine permission; this list also fixes which permissions
// HandlerDecidedPermissions returns and which ones Answer sets.
constexpr PermissionOfBit kPromptPermissions[] = {
    {CEF_PERMISSION_TYPE_GEOLOCATION, "geolocation"},
    {CEF_PERMISSION_TYPE_NOTIFICATIONS, "notifications"},
    {CEF_PERMISSION_TYPE_CLIPBOARD, "clipboard-read"},
    {CEF_PERMISSION_TYPE_MIDI_SYSEX, "midi", true},
    {CEF_PERMISSION_TYPE_IDLE_DETECTION, "idle-detection"},
    {CEF_PERMISSION_TYPE_LOCAL_FONTS, "local-fonts"},
    {CEF_PERMISSION_TYPE_WINDOW_MANAGEMENT, "window-management"},
    {CEF_PERMISSION_TYPE_STORAGE_ACCESS, "storage-access"},
    {CEF_PERMISSION_TYPE_TOP_LEVEL_STORAGE_ACCESS, "top-level-storage-access"},
};

// Screen capture is one permission in the engine, with or without sound.
constexpr PermissionOfBit kMediaPermissions[] = {
    {CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE, "microphone"},
    {CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE, "camera"},
    {CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE, "display-capture"},
};

// Builds a fresh descriptor on each call, e.g. {name: "midi", sysex: true} for the MIDI entry.
CefRefPtr<CefDictionaryValue> DescriptorOf(const PermissionOfBit& permission) {
  CefRefPtr<CefDictionaryValue> descriptor = CefDictionaryValue::Create();
  descriptor->SetString("name", permission.name);
  if (permission.sysex) descriptor->SetBool("sysex", true);
  return descriptor;
}

const std::string& AnswerFunction() {
  static const std::string name = HiddenName("__tavrinPermissionAnswer");
  return name;
}

// One request of a page: the first answer sets the engine's permissions for
// the origin and then lets the page's call go on.
class PageRequest {
 public:
  PageRequest(CefRefPtr<EngineScriptContext> context, std::string origin, int id, bool media,
              uint32_t requested)
      : context_(std::move(context)),
        origin_(std::move(origin)),
        id_(id),
        media_(media),
        requested_(requested) {}

  // |allowed| holds the request's bits the handler allowed; false once the
  // request had its answer.
  bool Answer(uint32_t allowed) {
    // Only the first answer counts; the callbacks' destructors call again with 0, and that call
    // does nothing but return false.
    if (answered_) return false;
    answered_ = true;
    Engine* engine = Engine::Get();
    // Without an engine nothing is set and the page hears nothing, yet the request still counts as
    // answered.
    if (!engine) return true;
    // Every permission the request names is set for the origin, so that an
    // earlier answer for it does not stand in for this one.
    auto remaining = std::make_shared<int>(0);
    CefRefPtr<EngineScriptContext> context = context_;
    // The page's side learns which of the bits it asked for were allowed.
    const std::string go_on = "window[" + ScriptLiteral(AnswerFunction()) + "](" +
                              std::to_string(id_) + ", " + std::to_string(allowed & requested_) +
                              ");";
    // Captures by reference, so it runs only inside Answer; each call raises the counter before it
    // sends.
    auto set = [&](const PermissionOfBit& permission, bool granted) {
      CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
      params->SetDictionary("permission", DescriptorOf(permission));
      params->SetString("setting", granted ? "granted" : "denied");
      params->SetString("origin", origin_.substr(0, origin_.size() - 1));  // no trailing slash
      params->SetString("browserContextId", engine->browser_context());
      ++*remaining;
      engine->Send("Browser.setPermission", params, std::string(),
                   [remaining, context, go_on](CefRefPtr<CefDictionaryValue>, const std::string&) {
                     // The page's call resumes only when the last reply arrives; replies that
                     // carry an error count too.
                     if (--*remaining == 0) context->Run(go_on);
                   });
    };
    if (media_) {
      for (const PermissionOfBit& permission : kMediaPermissions) {
        // Desktop capture with sound goes with desktop capture.
        const uint32_t bits = permission.bit == CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE
                                  ? (CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE |
                                     CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE)
                                  : permission.bit;
        // A media permission is granted only when every requested bit it covers was allowed.
        // Asking for desktop video and audio but allowing only video sets display-capture to
        // denied.
        if (requested_ & bits) set(permission, (allowed & requested_ & bits) == (requested_ & bits));
      }
    } else {
      for (const PermissionOfBit& permission : kPromptPermissions) {
        // Each requested prompt bit is granted exactly when that same bit was allowed.
        if (requested_ & permission.bit) set(permission, (allowed & permission.bit) != 0);
      }
    }
    // When the request named no known permission, nothing is sent, so the page's call resumes at
    // once.
    if (*remaining == 0) context->Run(go_on);
    return true;
  }

 private:

  const CefRefPtr<EngineScriptContext> context_;
  const std::string origin_;
  const int id_;
  const bool media_;
  const uint32_t requested_;
  bool answered_ = false;
};

class MediaAccessCallback : public CefMediaAccessCallback {
 public:
  explicit MediaAccessCallback(std::shared_ptr<PageRequest> request)
      : request_(std::move(request)) {}
  // Released without an answer: denied.
  ~MediaAccessCallback() override { request_->Answer(0); }

  void Continue(uint32_t allowed_permissions) override { request_->Answer(allowed_permissions); }
  void Cancel() override { request_->Answer(0); }

 private:
  const std::shared_ptr<PageRequest> request_;
  IMPLEMENT_REFCOUNTING(MediaAccessCallback);
};

// The first answer to a prompt decides; the handler then hears that the
// prompt ended, after OnShowPermissionPrompt has returned when the answer
// came inside it.
class PermissionPromptCallback : public CefPermissionPromptCallback {
 public:
  PermissionPromptCallback(CefRefPtr<CefBrowser> browser, uint64_t prompt_id, uint32_t requested,
                           std::shared_ptr<PageRequest> request)
      : browser_(std::move(browser)),
        prompt_id_(prompt_id),
        requested_(requested),
        request_(std::move(request)) {}
  // A callback released without an answer denies; after an answer, this call does nothing.
  ~PermissionPromptCallback() override { request_->Answer(0); }

  void Continue(cef_permission_request_result_t result) override {
    // Accept grants every requested bit and any other result grants none; a second Continue
    // returns here without a second dismissal.
    if (!request_->Answer(result == CEF_PERMISSION_RESULT_ACCEPT ? requested_ : 0)) return;
    result_ = result;
    // An answer given inside OnShowPermissionPrompt waits in result_ until HandlerCallEnded runs.
    if (!in_handler_call_) Dismissed();
  }

  // OnShowPermissionPrompt returned |taken|.
  void HandlerCallEnded(bool taken) {
    in_handler_call_ = false;
    taken_ = taken;
    // Dismissal needs both the handler's return and an answer, and happens at whichever comes
    // last.
    if (result_) Dismissed();
  }

 private:
  void Dismissed() {
    CefRefPtr<CefClient> client = browser_->GetHost()->GetClient();
    CefRefPtr<CefPermissionHandler> handler = client ? client->GetPermissionHandler() : nullptr;
    // Only a handler that took the prompt hears that it was dismissed, with the result it gave.
    if (handler && taken_) handler->OnDismissPermissionPrompt(browser_, prompt_id_, *result_);
  }

  const CefRefPtr<CefBrowser> browser_;
  const uint64_t prompt_id_;
  const uint32_t requested_;
  const std::shared_ptr<PageRequest> request_;
  // Starts true because the callback is created just before OnShowPermissionPrompt is called.
  bool in_handler_call_ = true;
  bool taken_ = false;
  std::optional<cef_permission_request_result_t> result_;
  IMPLEMENT_REFCOUNTING(PermissionPromptCallback);
};

}  // namespace

// Lists every prompt descriptor, then every media descriptor; display-capture stands for both
// desktop capture bits.
std::vector<CefRefPtr<CefDictionaryValue>> HandlerDecidedPermissions() {
  std::vector<CefRefPtr<CefDictionaryValue>> permissions;
  for (const PermissionOfBit& permission : kPromptPermissions) {
    permissions.push_back(DescriptorOf(permission));
  }
  for (const PermissionOfBit& permission : kMediaPermissions) {
    permissions.push_back(DescriptorOf(permission));
  }
  return permissions;
}

const std::string& PermissionBinding() {
  static const std::string binding = HiddenName("__tavrinPermission");
  return binding;
}

// The page script receives the binding name and the answer function name as one JSON object
// argument.
std::string PermissionPageScript() {
  CefRefPtr<CefDictionaryValue> config = CefDictionaryValue::Create();
  config->SetString("binding", PermissionBinding());
  config->SetString("answer", AnswerFunction());
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(config);
  return std::string(kPermissionPageScript) + "(" +
         CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString() + ");";
}

void AskPermission(CefRefPtr<CefBrowser> browser, CefRefPtr<EngineScriptContext> context,
                   const std::string& origin, const std::string& payload) {
  // A payload that is not a JSON object is dropped without an answer, so the page's call keeps
  // waiting.
  CefRefPtr<CefValue> value = CefParseJSON(payload, JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return;
  CefRefPtr<CefDictionaryValue> message = value->GetDictionary();
  const bool media = message->GetString("kind") == "media";
  const uint32_t requested = static_cast<uint32_t>(message->GetInt("bits"));
  auto request =
      std::make_shared<PageRequest>(context, origin, message->GetInt("id"), media, requested);
  CefRefPtr<CefClient> client = browser->GetHost()->GetClient();
  CefRefPtr<CefPermissionHandler> handler = client ? client->GetPermissionHandler() : nullptr;
  // A page without an origin (a blank or data page) is not asked about.
  if (!handler || origin.empty()) {
    request->Answer(0);
    return;
  }
  if (media) {
    // Returning false denies at once; if the callback is released later, that release is ignored.
    if (!handler->OnRequestMediaAccessPermission(browser, context->frame(), origin, requested,
                                                 new MediaAccessCallback(request))) {
      request->Answer(0);
    }
    return;
  }
  // Prompt ids count up from 1 across all calls in the process.
  static uint64_t last_prompt_id = 0;
  CefRefPtr<PermissionPromptCallback> callback =
      new PermissionPromptCallback(browser, ++last_prompt_id, requested, request);
  const bool taken =
      handler->OnShowPermissionPrompt(browser, last_prompt_id, origin, requested, callback);
  // Must follow the handler call, so that a dismissal deferred from inside the handler can happen
  // now.
  callback->HandlerCallEnded(taken);
  // A prompt not taken is denied; if the handler had also answered, that first answer stands.
  if (!taken) request->Answer(0);
}

}  // namespace engine
