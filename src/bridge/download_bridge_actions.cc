// The download actions of the interface page and of the popover page.

#include "bridge/bridge_reply.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"

// Replies with the JSON that ListDownloads builds, passed on unchanged.
void TavrinHandler::ActionListDownloads(const BridgeQuery& query) {
  ReplyJson(query.callback, ListDownloads());
}

// The reply says only whether OpenDownloadsFolder succeeded.
void TavrinHandler::ActionOpenDownloads(const BridgeQuery& query) {
  ReplyStatus(query.callback, OpenDownloadsFolder());
}

// The tab comes from the request itself and the address from its "url" field.
void TavrinHandler::ActionStartDownload(const BridgeQuery& query) {
  ReplyStatus(query.callback,
              StartDownloadInTab(query.request.tab_id, GetDictString(query.request.fields, "url")));
}

// The "id" field picks the download and "command" what RunDownloadCommand does with it; its result
// becomes the reply's status.
void TavrinHandler::ActionDownloadAction(const BridgeQuery& query) {
  ReplyStatus(query.callback, RunDownloadCommand(GetDictString(query.request.fields, "id"),
                                                 GetDictString(query.request.fields, "command")));
}

// Unlike ActionOpenDownloads, this always replies ok, whatever happens when the folder is opened.
void TavrinHandler::ActionPopoverOpenDownloads(const BridgeQuery& query) {
  OpenDownloadsFolderFromPopover();
  ReplyFixed(query.callback, FixedReply::kOk);
}
