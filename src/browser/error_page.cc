#include "browser/error_page.h"

#include "common/ascii.h"
#include "common/html_util.h"
#include "include/internal/cef_types_content.h"

namespace {

// The text as UTF-8, escaped as every value entering a page is: it reads as
// it stands ("net::ERR_NAME_NOT_RESOLVED", the address as typed) and never
// as markup.
std::string Escaped(const CefString& text) { return EscapeHtml(text.ToString()); }

}  // namespace

bool ShouldShowErrorPage(int error_code, const CefString& failed_url) {
  if (error_code == ERR_ABORTED) return false;
  return !AsciiLower(failed_url.ToString().substr(0, 5)).starts_with("data:");
}

std::string BuildErrorPage(int error_code, const CefString& error_text,
                           const CefString& failed_url) {
  std::string page =
      "<!doctype html><meta charset=\"utf-8\">"
      "<title>Tavrin yükleme hatası</title>"
      "<style>body{font:16px system-ui;margin:48px;color:#202124}"
      "code{display:block;margin-top:16px}</style>"
      "<h1>Sayfa yüklenemedi</h1><p>";
  page += Escaped(error_text);
  page += "</p><code>";
  page += Escaped(failed_url);
  page += " (";
  page += std::to_string(error_code);
  page += ")</code>";
  return page;
}
