#ifndef TAVRIN_BROWSER_TAVRIN_HANDLER_H_
#define TAVRIN_BROWSER_TAVRIN_HANDLER_H_

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/bridge_query.h"
#include "bridge/bridge_sender.h"
#include "bridge/image_pick_callback.h"
#include "bridge/pending_context_request.h"
#include "bridge/window_attribute.h"
#include "browser/context_menu_state.h"
#include "browser/download_names.h"
#include "browser/download_record.h"
#include "browser/render_widget_search.h"
#include "browser/shell_open.h"
#include "browser/shortcuts.h"
#include "browser/tab_record.h"
#include "common/secret_string.h"
#include "include/cef_client.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_display_handler.h"
#include "include/cef_download_handler.h"
#include "include/cef_drag_handler.h"
#include "include/cef_keyboard_handler.h"
#include "include/cef_life_span_handler.h"
#include "include/cef_load_handler.h"
#include "include/cef_permission_handler.h"
#include "include/cef_request_handler.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_overlay_controller.h"
#include "include/views/cef_window.h"
#include "include/wrapper/cef_message_router.h"
#include "local_ai/local_ai_service.h"
#include "popover/address_suggestion.h"
#include "popover/popover_content.h"
#include "popover/toolbar_popover.h"
#include "services/credential_offer.h"
#include "services/media_devices.h"
#include "services/password_record.h"
#include "services/password_vault_file.h"
#include "services/pending_media_request.h"
#include "services/permission_prompt_box.h"
#include "services/site_permissions_file.h"
#include "services/update_offer.h"
#include "startup/ui_url.h"

class HandlersTestPeer;
class PermissionsTestPeer;
class PopoverTestPeer;
class TavrinHandlerTestPeer;

// The one client of the browser process: every browser is made with it, it
// answers the runtime's handler calls and the bridge's queries, and it holds
// the browser's shared state. UI thread only: it is made there, every member
// is used there, and its last reference is released there, after its last
// browser has closed.
class TavrinHandler : public CefClient,
                      public CefContextMenuHandler,
                      public CefDisplayHandler,
                      public CefDownloadHandler,
                      public CefDragHandler,
                      public CefKeyboardHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefPermissionHandler,
                      public CefRequestHandler,
                      public CefMessageRouterBrowserSide::Handler {
 public:
  TavrinHandler();
  ~TavrinHandler() override;
  TavrinHandler(const TavrinHandler&) = delete;
  TavrinHandler& operator=(const TavrinHandler&) = delete;

  // The instance while it exists, else null.
  static TavrinHandler* GetClientInstance();

  // ---- Client: the handlers it is (this file and tavrin_handler.cc) ----
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // ---- Life span, navigation policy and closing (life_span.cc) ----
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;
  // CefLifeSpanHandler:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int popup_id,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition, bool user_gesture,
                     const CefPopupFeatures& popup_features, CefWindowInfo& window_info,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  // CefRequestHandler:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool user_gesture, bool is_redirect) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status,
                                 int error_code, const CefString& error_string) override;
  // Whether the main window may close now; while it may not, closes every
  // browser in order, the interface browser last.
  bool CanCloseMainWindow(CefRefPtr<CefBrowser> browser);

  // ---- Main window (tavrin_handler.cc) ----
  // The main window and the interface view it hosts.
  void SetMainWindow(CefRefPtr<CefWindow> window, CefRefPtr<CefBrowserView> view);
  // Drops everything that lives on the main window.
  void OnMainWindowDestroyed();

  // ---- Toolbar popovers (popover/popover_controller.cc) ----
  // Shows the popover |kind| at |rect| (DIP, in the main window's client
  // area); a call that its gate refuses changes nothing.
  void ShowToolbarPopover(const std::string& kind, const CefRect& rect, bool dark,
                          const std::string& language,
                          const std::vector<AddressSuggestion>& suggestions,
                          const std::string& token, bool ai_advanced);
  // The one way a popover closes; with |notify|, the interface page hears
  // of it.
  void HideToolbarPopover(bool notify);
  // The main window moved, resized or lost activation: the native popover,
  // which does not follow it, closes.
  void DismissPopoverOnWindowChange();

  // ---- Browser roles (browser_roles.cc) ----
  // The tab id of a tab's browser (empty for any other).
  std::string TabIdForBrowser(CefRefPtr<CefBrowser> browser) const;
  // The browser of the tab |tab_id|; null when the tab, its view or its
  // browser is missing.
  CefRefPtr<CefBrowser> BrowserOfTab(const std::string& tab_id) const;
  bool IsUiBrowser(CefRefPtr<CefBrowser> browser) const;
  bool IsPopoverBrowser(CefRefPtr<CefBrowser> browser) const;

  // ---- Tabs and content layout (tab_views.cc, rounded_corners.cc) ----
  // Opens |url| (http, https or file) in the tab |tab_id|, creating the tab
  // when it does not exist; false when nothing was opened, and then the
  // active tab stays as it was.
  bool OpenUrlInTab(const std::string& tab_id, const std::string& url, bool activate);
  void SetActiveTab(const std::string& tab_id);
  // Asks the tab's page to close; asked again for a tab whose page refused.
  void CloseTab(const std::string& tab_id);
  // Places every tab in the content rectangle and shows only the active one.
  void LayoutTabViews();
  // Cuts a rounded region, |corner_size| DIP wide and high per corner, into
  // the render widget of |browser| that covers |bounds| (DIP, relative to the
  // client area of |main_window|). False when no such widget was found or
  // the region could not be set.
  static bool ApplyRoundedCorners(CefRefPtr<CefBrowser> browser, const CefRect& bounds,
                                  HWND main_window, int corner_size);
  // The same for the browser whose host window is |host| (null when it has
  // none): the host itself when it is a render widget, else the render widget
  // nearest to |bounds| among its children, then among the main window's.
  static bool ApplyRoundedCornersNear(HWND host, const CefRect& bounds, HWND main_window,
                                      int corner_size);
  // EnumChildWindows callback over a RenderWidgetSearch (|param|); keeps the
  // best render widget so far and always continues.
  static BOOL CALLBACK FindRenderWidgetProc(HWND window, LPARAM param);

  // ---- Navigation, load and display (display_handler.cc, load_handler.cc) ----
  // Tabs keep their URL, title and history flags and report each change to
  // the interface page; a failed load shows the error page in its frame.
  // CefDisplayHandler:
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;
  // CefLoadHandler:
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                            bool canGoForward) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;
  // CefDragHandler: the interface page's regions drag the frameless window.
  void OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 const std::vector<CefDraggableRegion>& regions) override;

  // ---- Native context menu (context_menu.cc) ----
  // CefContextMenuHandler: the Turkish menu of every browser.
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params, int command_id,
                            EventFlags event_flags) override;
  void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;

  // ---- Keyboard shortcuts (keyboard.cc) ----
  // CefKeyboardHandler: interface shortcuts become navigation commands, the
  // page's are carried out on the tab; the interface page keeps zoom 0.
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override;

  // ---- Downloads (downloads.cc, download_commands.cc) ----
  // CefDownloadHandler: only tabs download, without a dialog, under a name
  // no file and no other download uses.
  bool OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override;
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                         CefRefPtr<CefDownloadItemCallback> callback) override;
  // The interface page's download commands; each answers whether it was
  // carried out.
  // Every record's JSON form, by ascending id.
  CefRefPtr<CefListValue> ListDownloads() const;
  // Downloads an http(s) |url| in the tab |tab_id|.
  bool StartDownloadInTab(const std::string& tab_id, const std::string& url);
  // "pause", "resume", "cancel", "open", "show-in-folder" or "retry" on the
  // record whose id text is |id|.
  bool RunDownloadCommand(const std::string& id, const std::string& command);
  // Opens the download folder, creating it first.
  bool OpenDownloadsFolder();
  // The popovers' way: the folder in Explorer, whatever the outcome.
  void OpenDownloadsFolderFromPopover();

  // ---- Site permissions and media access (services/site_permissions.cc,
  // services/media_access.cc) ----
  // CefPermissionHandler: a prompt is answered by the user in a message box,
  // a camera, microphone or screen request in the device chooser; each
  // answer is remembered per origin and kind.
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser> browser, uint64_t prompt_id,
                              const CefString& requesting_origin, uint32_t requested_permissions,
                              CefRefPtr<CefPermissionPromptCallback> callback) override;
  bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      const CefString& requesting_origin,
                                      uint32_t requested_permissions,
                                      CefRefPtr<CefMediaAccessCallback> callback) override;

  // ---- Interface events (bridge/ui_events.cc) ----
  // A dictionary with a "type", raised as the DOM event "tavrin-cef-event"
  // in the interface page.
  void DispatchUiEvent(CefRefPtr<CefDictionaryValue> event);
  // The interface browser takes the keyboard.
  void FocusInterface();
  // A URL handed over by a second instance: "external-open", held until the
  // interface page has said hello. False for a URL the browser does not open.
  bool NotifyExternalOpen(const std::string& url);
  // The interface page said hello: the URLs handed over before it go to it.
  void OnInterfacePageGreeted();
  // "navigation" with the tab's state; nothing for an unknown tab.
  void NotifyNavigationState(const std::string& tab_id);
  // "navigation-command" with |command|.
  void NotifyNavigationCommand(const std::string& command);
  // "download" with the record's JSON form.
  void NotifyDownloadChanged(const DownloadRecord& record);
  // "local-ai-status" with the assistant's status.
  void NotifyLocalAiStatus(const LocalAiSnapshot& snapshot);

  // ---- Native bridge (bridge/) ----
  // CefMessageRouterBrowserSide::Handler: every query is taken; it is
  // answered once, now or later.
  bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int64_t query_id,
               const CefString& request, bool persistent, CefRefPtr<Callback> callback) override;
  // After an accepted question of run |run|: once the idle time has passed
  // with no later run, stops the model server and raises its status.
  void ArmModelServerIdleStop(uint64_t run);

 private:
  friend class BridgeTestPeer;
  friend class HandlersTestPeer;
  friend class PermissionsTestPeer;
  friend class PopoverTestPeer;
  friend class TavrinHandlerTestPeer;
  using BridgeAction = void (TavrinHandler::*)(const BridgeQuery& query);

  // ---- Closing (life_span.cc, tavrin_handler.cc) ----
  void CloseAllBrowsers();
  void FinishCloseAll();
  // Posts the non-forced close of the interface browser, unless the earlier
  // one has not run yet.
  void PostUiBrowserClose(CefRefPtr<CefBrowser> ui_browser);
  void CancelPendingMediaRequests();
  // Destroys the popover's overlay and forgets the popover page.
  void DropPopoverPage();

  // ---- Toolbar popovers (popover/popover_controller.cc) ----
  // The gate of ShowToolbarPopover.
  bool ToolbarPopoverMayOpen(const std::string& kind,
                             const std::vector<AddressSuggestion>& suggestions,
                             const std::string& token) const;
  void ShowNativePopover(const std::string& kind, const CefRect& rect, bool english, bool dark);
  void ShowHtmlPopover(const std::string& kind, const CefRect& rect, bool english, bool dark,
                       const std::vector<AddressSuggestion>& suggestions, const std::string& token,
                       bool ai_advanced);
  // Closes the popover browser (unless closing has taken it already) and
  // removes its overlay; the recorded popover stays.
  void ClosePopoverView();
  // A new browser: when it is the popover view's, the page that waited for it
  // is loaded.
  void OnPopoverBrowserCreated(CefRefPtr<CefBrowser> browser);
  // The shown popover page takes the keyboard from the interface page or the
  // active tab, whichever has it; closing a popover that has it gives it back
  // there (to the interface page when that view is gone).
  void GivePopoverTheKeyboard();
  void ReturnKeyboardFromPopover();
  // Rounds the popover browser's window like its page's corners.
  void ApplyPopoverRegion(CefRefPtr<CefBrowser> browser);
  // The native popover's result: 1 opens the download folder and leaves the
  // popover open; anything else closes it.
  void HandleDownloadsPopoverAction(int code);
  // The native popover's panel for |kind| (popover/native_popover_content.cc).
  PopoverContent BuildNativePopoverContent(const std::string& kind, bool english, bool dark);

  // ---- Tabs, keyboard and downloads ----
  bool CreateTab(const std::string& tab_id, const std::string& url);
  // The tab shows |url| of its main frame's document as its address: the
  // address that failed while that document is its error page.
  static void ShowTabAddress(TabRecord& tab, const CefString& url);
  // Carries out |shortcut| for the tab's |browser|; true when the key is
  // consumed.
  bool RunTabShortcut(CefRefPtr<CefBrowser> browser, const TabShortcutMatch& shortcut);
  // Esc in the interface page or a tab while a popover other than the
  // address suggestions is shown: it closes the popover.
  bool IsPopoverDismissKey(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event) const;
  // The record whose id text is |id|, or null.
  DownloadRecord* FindDownload(const std::string& id);

  // ---- Services: each fills its member at construction (services/) ----
  void LoadSitePermissions();
  void LoadPasswordVault();

  // ---- Site permissions and media access (services/site_permissions.cc,
  // services/media_access.cc) ----
  // Writes every remembered decision, first setting aside a file that could
  // not be read; a failure is not reported.
  void SaveSitePermissions();
  // Applies |change| to the remembered decisions and saves them. False, with
  // nothing changed, while the file cannot be read (it is read again first
  // when an earlier read failed).
  bool ChangeSitePermissions(const std::function<void(SitePermissionMap&)>& change);
  // The decision for |origin| and every kind of |kinds|: refused when one
  // kind is remembered as refused, allowed when every kind is remembered as
  // allowed, else the user's answer in one message box about the kinds not
  // yet decided, remembered for each of them when it is a real yes or no,
  // |browser| is still a tab of the main window and the decisions' file can
  // be read.
  bool PromptSitePermission(const std::string& origin, const std::vector<std::string>& kinds,
                            CefRefPtr<CefBrowser> browser);
  // Ends the media request under |token|: allowed with the chosen devices
  // (cancelled when they were not offered) or cancelled, and remembered
  // when |remember|. False when no such request is pending.
  bool ResolveMediaRequest(const std::string& token, bool allow, const std::string& audio_id,
                           const std::string& video_id, bool remember);
  void ExpireMediaRequest(const std::string& token);

  // ---- Native bridge: dispatch, kept queries and actions (bridge/) ----
  BridgeSender ClassifyQuerySender(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) const;
  // The action bound for |sender| under |name|; null when none is.
  static BridgeAction FindBridgeAction(BridgeSender sender, std::string_view name);
  // Kept queries: the token, or nothing when the table is full (the caller
  // answers 429). The time-out is posted with the token.
  std::optional<std::string> KeepContextRequest(const std::string& tab_id,
                                                CefRefPtr<BridgeCallback> callback);
  std::optional<std::string> KeepAiCommand(CefRefPtr<BridgeCallback> callback);
  void ExpireContextRequest(const std::string& token);
  void ExpireAiCommand(const std::string& token);
  void StopModelServerIfIdle(uint64_t run);

  void ActionHello(const BridgeQuery& query);
  void ActionGetRuntimeState(const BridgeQuery& query);
  CefRefPtr<CefDictionaryValue> BuildRuntimeState();
  void ActionOpenUrlInTab(const BridgeQuery& query);
  void ActionSetTabMuted(const BridgeQuery& query);
  void ActionCloseTab(const BridgeQuery& query);
  void ActionActivateTab(const BridgeQuery& query);
  void ActionGoBack(const BridgeQuery& query);
  void ActionGoForward(const BridgeQuery& query);
  void ActionReload(const BridgeQuery& query);
  void ActionStop(const BridgeQuery& query);
  void ActionListDownloads(const BridgeQuery& query);
  void ActionOpenDownloads(const BridgeQuery& query);
  void ActionStartDownload(const BridgeQuery& query);
  void ActionDownloadAction(const BridgeQuery& query);
  void ActionPopoverOpenDownloads(const BridgeQuery& query);
  void ActionShowToolbarPopover(const BridgeQuery& query);
  void ActionSetToolbarSuggestionActive(const BridgeQuery& query);
  void ActionHideToolbarPopover(const BridgeQuery& query);
  void ActionPopoverHideToolbarPopover(const BridgeQuery& query);
  void ActionChooseAddressSuggestion(const BridgeQuery& query);
  void ActionSetLayout(const BridgeQuery& query);
  void ActionSetWindowTheme(const BridgeQuery& query);
  void ActionMinimizeWindow(const BridgeQuery& query);
  void ActionToggleMaximizeWindow(const BridgeQuery& query);
  void ActionCloseWindow(const BridgeQuery& query);
  void ActionOpenDefaultAppsSettings(const BridgeQuery& query);
  void ActionContextMenuCommand(const BridgeQuery& query);
  bool RunContextMenuCommand(const std::string& command, const ContextMenuState& menu);
  // Page context and assistant commands (page_context_actions.cc,
  // ai_command_actions.cc) and the local assistant (local_ai_actions.cc).
  void ActionGetPageContext(const BridgeQuery& query);
  void ActionDeliverPageContext(const BridgeQuery& query);
  void ActionRunAiCommand(const BridgeQuery& query);
  void ActionDeliverAiResult(const BridgeQuery& query);
  void ActionGetLocalAiStatus(const BridgeQuery& query);
  void ActionInspectLocalAiHardware(const BridgeQuery& query);
  void ActionInstallLocalAi(const BridgeQuery& query);
  void ActionCancelLocalAiInstall(const BridgeQuery& query);
  void ActionRemoveLocalAi(const BridgeQuery& query);
  void ActionSuspendLocalAi(const BridgeQuery& query);
  void ActionRunLocalAi(const BridgeQuery& query);
  // Site permissions, the device chooser and clearing (bridge/permission_actions.cc,
  // bridge/device_selection_action.cc, bridge/clear_browsing_data_action.cc).
  void ActionListPermissions(const BridgeQuery& query);
  void ActionRespondToPermission(const BridgeQuery& query);
  void ActionClearPermissionsForOrigin(const BridgeQuery& query);
  void ActionClearPermissions(const BridgeQuery& query);
  void ActionRespondToDeviceSelection(const BridgeQuery& query);
  void ActionClearBrowsingData(const BridgeQuery& query);
  // Profile image picker (bridge/profile_image_action.cc).
  void ActionChooseProfileImage(const BridgeQuery& query);

  // ---- Passwords and credential offers (services/password_vault.cc,
  // bridge/password_actions.cc, bridge/credential_offer_actions.cc) ----
  // Seals the whole vault and replaces its file, first setting aside a file
  // that was not read whole; false when the file was not replaced. Every
  // change first calls LoadHeldPasswordVault, so a file that could not be
  // read is never replaced.
  bool SavePasswordVault();
  // Reads the vault file again when it could not be read before, loading
  // its records; false while it still cannot be, and then no change may be
  // made.
  bool LoadHeldPasswordVault();
  // Adds a record, or gives the record with the same origin and username the
  // new password, then saves; false leaves the vault in memory as it was.
  // Takes the password, whatever the outcome.
  bool SavePasswordRecord(const std::string& origin, const std::string& username,
                          SecretString password);
  // The first record with this id, or null.
  PasswordRecord* FindPasswordRecord(const std::string& id);
  void ActionListPasswords(const BridgeQuery& query);
  void ActionSavePassword(const BridgeQuery& query);
  void ActionGetPassword(const BridgeQuery& query);
  void ActionCopyPassword(const BridgeQuery& query);
  void ActionDeletePassword(const BridgeQuery& query);
  void ActionOfferCredential(const BridgeQuery& query);
  void ActionSaveCredentialOffer(const BridgeQuery& query);
  void ActionDismissCredentialOffer(const BridgeQuery& query);
  // Saves (when |save|) or drops the offer that the credential-save popover
  // shows, then closes the popover.
  void AnswerCredentialOffer(const BridgeQuery& query, bool save);
  // Posts the end of the offer's minute for its arming |arming|.
  void ArmCredentialOfferExpiry(const std::string& token, uint64_t arming);
  // The offer's minute is over, unless it was armed again since: it goes,
  // and so does a popover showing it.
  void ExpireCredentialOffer(const std::string& token, uint64_t arming);

  // ---- Updates: version, check and installer (bridge/update_actions.cc) ----
  void ActionGetApplicationVersion(const BridgeQuery& query);
  void ActionCheckForUpdates(const BridgeQuery& query);
  void ActionDownloadAndInstallUpdate(const BridgeQuery& query);

  // ==== State ====

  // Browsers and the main window.
  std::vector<CefRefPtr<CefBrowser>> browsers;
  CefRefPtr<CefWindow> mainWindow;
  CefRefPtr<CefBrowserView> uiBrowserView;
  CefRefPtr<CefMessageRouterBrowserSide> messageRouter;
  // The interface page as this process opened it.
  const InterfacePage interfacePage = CurrentInterfacePage();
  // The error page loaded for a failed load of the interface page: the one
  // other page that the interface browser may show, once.
  std::string uiErrorPageUrl;
  // Whether the interface page has said hello, and the URLs handed over
  // before it did.
  bool uiPageGreeted = false;
  std::vector<std::string> handedOverUrls;
  std::string uiLanguage = "tr";
  bool darkTheme = false;
  // Sets the main window's title-bar attributes; tests replace it.
  WindowAttributeSetter setWindowAttribute = SetDwmWindowAttribute;

  // Closing.
  bool closingAll = false;
  bool uiCloseRequested = false;
  bool mayCloseMainWindow = false;
  // A posted close of the interface browser has not run yet.
  bool uiCloseTaskPending = false;

  // Tabs and their layout.
  std::map<std::string, TabRecord> tabs;
  std::string activeTabId;
  CefRect contentBounds;
  bool contentVisible = false;
  uint64_t layoutRevision = 0;
  int32_t draggableRegionCount = 0;
  // 64-bit and saturated: the regions' summed area cannot wrap around.
  int64_t draggableRegionArea = 0;

  // Context menu.
  ContextMenuState contextMenu;
  int32_t contextMenuCount = 0;
  int32_t contextMenuDismissalCount = 0;

  // Downloads.
  std::map<uint32_t, DownloadRecord> downloads;
  // Opens files and folders through the shell; tests replace it.
  ShellOpener shellOpen = ShellOpenNormal;
  // Tests download paths for existence; tests replace it.
  PathProbe probePath = ProbePath;

  // Popovers.
  std::unique_ptr<ToolbarPopover> nativePopover;
  CefRefPtr<CefBrowserView> popoverBrowserView;
  CefRefPtr<CefOverlayController> popoverOverlay;
  std::string popoverKind;
  std::string popoverPageUrl;
  std::string popoverToken;
  bool popoverRounded = false;
  // The popover page was given to a view that had no browser yet.
  bool popoverPageAwaitsBrowser = false;
  // The view that had the keyboard when the popover page took it.
  CefRefPtr<CefBrowserView> popoverKeyboardReturn;

  // Kept queries and requests.
  std::map<std::string, PendingContextRequest> pendingContextRequests;
  std::map<std::string, CefRefPtr<CefMessageRouterBrowserSide::Callback>> pendingAiCommands;
  std::map<std::string, CredentialOffer> credentialOffers;
  std::map<std::string, PendingMediaRequest> pendingMediaRequests;
  uint64_t contextRequestCounter = 0;
  uint64_t aiCommandCounter = 0;
  uint64_t credentialOfferCounter = 0;
  uint64_t mediaRequestCounter = 0;

  // The image pick whose file dialog is open, if any.
  std::weak_ptr<OpenImagePick> openImagePick;

  // Services.
  SitePermissionMap sitePermissions;
  // What the permissions file's last read found, until a save replaces it.
  SitePermissionsFileState sitePermissionsFile = SitePermissionsFileState::kRead;
  std::vector<PasswordRecord> passwords;
  // What the vault's last read found, until the next save replaces the file.
  VaultFileState passwordVaultFile = VaultFileState::kMissing;
  // Asks the user about a permission; tests answer in its place.
  PermissionAsker askPermission = AskWithMessageBox;
  // A permission box is open: no second one is shown meanwhile.
  bool permissionPromptOpen = false;
  // The cameras and microphones the device chooser offers; tests give theirs.
  MediaDeviceSources mediaDevices;

  // Updates.
  // How long an update check may read the manifest before it is given up;
  // tests shorten it.
  int64_t updateCheckDeadlineMs = kUpdateCheckDeadlineMs;
  // The last valid manifest a check fetched: the one offer that may be
  // installed.
  std::optional<UpdateOffer> lastUpdateOffer;
  // Held by the installation that runs until its query is answered.
  std::weak_ptr<void> runningInstallation;

  // Local AI.
  std::unique_ptr<LocalAiService> localAi;
  uint64_t localAiRequestCounter = 0;

  IMPLEMENT_REFCOUNTING(TavrinHandler);
};

#endif  // TAVRIN_BROWSER_TAVRIN_HANDLER_H_
