/*
 * A read-only CefResponse built over a ResponseHead. The media type and charset are split from
 * Content-Type once, when it is built, while header lookups go back to the stored head each time.
 */
#include "src/response_impl.h"

#include <utility>

namespace cef_internal {

namespace {

class ResponseImpl final : public CefResponse {
 public:
  explicit ResponseImpl(ResponseHead head) : head_(std::move(head)) {
    // Without a Content-Type header, both the media type and the charset come out empty.
    const auto [mime_type, charset] = SplitContentType(head_.Find("Content-Type").value_or(""));
    mime_type_ = mime_type;
    charset_ = charset;
  }

  bool IsReadOnly() override { return true; }
  cef_errorcode_t GetError() override { return ERR_NONE; }
  int GetStatus() override { return head_.status; }
  CefString GetStatusText() override { return head_.status_text; }
  CefString GetMimeType() override { return mime_type_; }
  CefString GetCharset() override { return charset_; }
  CefString GetHeaderByName(const CefString& name) override {
    return head_.Find(name.ToString()).value_or("");
  }
  void GetHeaderMap(HeaderMap& header_map) override {
    // Cleared first so only this response's headers remain; they are held in the map's own order,
    // not the order received.
    header_map.clear();
    for (const auto& [name, value] : head_.headers) header_map.emplace(name, value);
  }
  CefString GetURL() override { return head_.url; }

 private:
  const ResponseHead head_;
  std::string mime_type_;
  std::string charset_;
  IMPLEMENT_REFCOUNTING(ResponseImpl);
};

}  // namespace

CefRefPtr<CefResponse> CreateResponse(ResponseHead head) {
  return new ResponseImpl(std::move(head));
}

}  // namespace cef_internal
