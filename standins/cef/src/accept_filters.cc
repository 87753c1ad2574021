/*
 * Turns one file-dialog accept filter into a description and a lower-case list of extensions, and
 * writes such a list back as a "*.ext;*.ext" pattern. ParseAcceptFilter splits at the first "|"
 * and then at each ";". It keeps parts that start with a dot and expands MIME types through the
 * kTypes table in AddExtensionsOfType; any other part is dropped. Extensions from a MIME type are
 * not added twice, but extensions written directly are appended as given, duplicates included.
 */
#include "src/accept_filters.h"

#include <algorithm>
#include <cwctype>

namespace {

// The web's common types and their extensions, the first being the
// preferred one. Types not listed here name no extension.
struct TypeExtensions {
  const wchar_t* type;
  const wchar_t* extensions;  // ";"-separated, with dots
};
constexpr TypeExtensions kTypes[] = {
    {L"image/png", L".png"},
    {L"image/jpeg", L".jpg;.jpeg;.jpe;.jfif"},
    {L"image/gif", L".gif"},
    {L"image/webp", L".webp"},
    {L"image/bmp", L".bmp"},
    {L"image/svg+xml", L".svg;.svgz"},
    {L"image/x-icon", L".ico"},
    {L"image/avif", L".avif"},
    {L"text/plain", L".txt;.text"},
    {L"text/html", L".html;.htm"},
    {L"text/css", L".css"},
    {L"text/csv", L".csv"},
    {L"application/pdf", L".pdf"},
    {L"application/json", L".json"},
    {L"application/zip", L".zip"},
    {L"audio/mpeg", L".mp3"},
    {L"audio/wav", L".wav"},
    {L"audio/ogg", L".oga;.ogg;.opus"},
    {L"video/mp4", L".mp4;.m4v"},
    {L"video/webm", L".webm"},
};

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

std::wstring Trim(const std::wstring& text) {
  // Only spaces and tabs are trimmed; text that is all blanks becomes empty.
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The extensions of |type|, or of every listed type of its kind for
// "kind/*".
void AddExtensionsOfType(const std::wstring& type, std::vector<std::wstring>* extensions) {
  const bool any = type.size() > 2 && type.substr(type.size() - 2) == L"/*";
  const std::wstring kind = type.substr(0, type.size() - 1);  // "image/" for "image/*"
  for (const TypeExtensions& entry : kTypes) {
    const std::wstring listed = entry.type;
    if (any ? listed.rfind(kind, 0) != 0 : listed != type) continue;
    const std::wstring list = entry.extensions;
    for (size_t start = 0; start < list.size();) {
      // The last extension has no ";" after it, so npos is clamped to the list's size.
      const size_t end = std::min(list.find(L';', start), list.size());
      const std::wstring extension = list.substr(start, end - start);
      if (std::find(extensions->begin(), extensions->end(), extension) == extensions->end()) {
        extensions->push_back(extension);
      }
      start = end + 1;
    }
  }
}

}  // namespace

AcceptFilter ParseAcceptFilter(const std::wstring& filter) {
  AcceptFilter parsed;
  std::wstring list = Trim(filter);
  if (const size_t bar = list.find(L'|'); bar != std::wstring::npos) {
    parsed.description = Trim(list.substr(0, bar));
    list = list.substr(bar + 1);
  }
  size_t start = 0;
  // The test uses <=, so an empty part after a trailing ";" is visited and skipped. An empty list
  // still runs once and adds nothing; "Images|" therefore gives a description with no extensions.
  while (start <= list.size()) {
    const size_t end = std::min(list.find(L';', start), list.size());
    const std::wstring part = Lower(Trim(list.substr(start, end - start)));
    // A lone "." is refused by the size check.
    if (part.size() > 1 && part[0] == L'.') {
      parsed.extensions.push_back(part);
    } else if (part.find(L'/') != std::wstring::npos) {
      AddExtensionsOfType(part, &parsed.extensions);
    }
    start = end + 1;
  }
  return parsed;
}

std::wstring PatternOf(const AcceptFilter& filter) {
  std::wstring pattern;
  for (const std::wstring& extension : filter.extensions) {
    if (!pattern.empty()) pattern += L";";
    // For example, {".png", ".jpg"} becomes "*.png;*.jpg"; an empty list gives an empty pattern.
    pattern += L"*" + extension;
  }
  return pattern;
}
