/*
 * Answers CefContextMenuParams queries from a const copy of a test's ContextMenuTarget. Each
 * getter that reads the target checks valid_, so after Detach the object reports zero coordinates,
 * no type flags, no media or edit flags, and empty strings. Fields the target does not carry, such
 * as the title, charset, misspelled word and spelling suggestions, always read as empty or false.
 */
#ifndef CEF_SRC_CONTEXT_MENU_PARAMS_IMPL_H_
#define CEF_SRC_CONTEXT_MENU_PARAMS_IMPL_H_

#include <vector>

#include "include/cef_context_menu_handler.h"
#include "include/test/cef_test_handlers.h"

namespace cef_internal {

// The parameters of one context menu, made from a test's description.
// Detach() ends their life when the menu closes: every getter then gives
// its empty value, so a reference kept past the menu reads nothing.
class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  explicit ContextMenuParamsImpl(const cef_test::ContextMenuTarget& target) : target_(target) {}

  void Detach() { valid_ = false; }

  int GetXCoord() override { return valid_ ? target_.x : 0; }
  int GetYCoord() override { return valid_ ? target_.y : 0; }
  // The flags come from which target fields are set. Example: a page URL plus a non-empty
  // selection gives CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION.
  TypeFlags GetTypeFlags() override {
    if (!valid_) return CM_TYPEFLAG_NONE;
    int flags = CM_TYPEFLAG_NONE;
    if (!target_.page_url.empty()) flags |= CM_TYPEFLAG_PAGE;
    if (!target_.frame_url.empty()) flags |= CM_TYPEFLAG_FRAME;
    if (!target_.link_url.empty()) flags |= CM_TYPEFLAG_LINK;
    if (target_.media_type != CM_MEDIATYPE_NONE) flags |= CM_TYPEFLAG_MEDIA;
    if (!target_.selection_text.empty()) flags |= CM_TYPEFLAG_SELECTION;
    if (target_.editable) flags |= CM_TYPEFLAG_EDITABLE;
    return static_cast<TypeFlags>(flags);
  }
  CefString GetLinkUrl() override { return Text(target_.link_url); }
  // No filtering is done here, so this returns the same link URL as GetLinkUrl.
  CefString GetUnfilteredLinkUrl() override { return Text(target_.link_url); }
  CefString GetSourceUrl() override { return Text(target_.source_url); }
  // Goes through GetMediaType, so this also becomes false after Detach.
  bool HasImageContents() override { return GetMediaType() == CM_MEDIATYPE_IMAGE; }
  CefString GetTitleText() override { return CefString(); }
  CefString GetPageUrl() override { return Text(target_.page_url); }
  CefString GetFrameUrl() override { return Text(target_.frame_url); }
  CefString GetFrameCharset() override { return CefString(); }
  MediaType GetMediaType() override { return valid_ ? target_.media_type : CM_MEDIATYPE_NONE; }
  MediaStateFlags GetMediaStateFlags() override { return CM_MEDIAFLAG_NONE; }
  CefString GetSelectionText() override { return Text(target_.selection_text); }
  CefString GetMisspelledWord() override { return CefString(); }
  // Clears the caller's vector and reports that there are no suggestions.
  bool GetDictionarySuggestions(std::vector<CefString>& suggestions) override {
    suggestions.clear();
    return false;
  }
  bool IsEditable() override { return valid_ && target_.editable; }
  bool IsSpellCheckEnabled() override { return false; }
  EditStateFlags GetEditStateFlags() override {
    // The target's integer edit_flags pass straight through as the enum.
    return valid_ ? static_cast<EditStateFlags>(target_.edit_flags) : CM_EDITFLAG_NONE;
  }
  bool IsCustomMenu() override { return false; }

 private:
  // The shared guard for every string getter that reads the target.
  CefString Text(const std::string& value) const { return valid_ ? CefString(value) : CefString(); }

  // Kept as a copy, so later changes to the caller's target do not show here.
  const cef_test::ContextMenuTarget target_;
  bool valid_ = true;
  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace cef_internal

#endif  // CEF_SRC_CONTEXT_MENU_PARAMS_IMPL_H_
