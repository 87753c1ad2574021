// Drags from other programs onto a page of the engine: a real OLE drag
// (DoDragDrop with the test's own data object and drop source, the cursor
// put over the page) reaches the page unless the client's drag handler
// refuses it, and a drop the page leaves alone opens what was dropped. The
// test moves the system's cursor, so it runs alone.

#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "include/cef_drag_handler.h"
#include "src/com_object.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::Environment;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using views_test::Tag;

HGLOBAL GlobalOf(const void* bytes, size_t size) {
  HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(global), bytes, size);
  GlobalUnlock(global);
  return global;
}

// What another program drags: global memory blocks by clipboard format.
class TestDataObject final : public ComObject<IDataObject> {
 public:
  void Add(CLIPFORMAT format, std::vector<char> bytes) {
    formats_.push_back({format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    data_.push_back(std::move(bytes));
  }
  void AddText(const std::wstring& text) {
    const wchar_t* begin = text.c_str();
    Add(CF_UNICODETEXT, std::vector<char>(reinterpret_cast<const char*>(begin),
                                          reinterpret_cast<const char*>(begin + text.size() + 1)));
  }
  void AddLink(const std::wstring& url) {
    const wchar_t* begin = url.c_str();
    Add(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"UniformResourceLocatorW")),
        std::vector<char>(reinterpret_cast<const char*>(begin),
                          reinterpret_cast<const char*>(begin + url.size() + 1)));
  }
  void AddFile(const std::wstring& path) {
    std::vector<char> bytes(sizeof(DROPFILES));
    auto* header = reinterpret_cast<DROPFILES*>(bytes.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    const std::wstring list = path + L'\0' + L'\0';
    const char* names = reinterpret_cast<const char*>(list.c_str());
    bytes.insert(bytes.end(), names, names + list.size() * sizeof(wchar_t));
    Add(CF_HDROP, std::move(bytes));
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
    const int index = Find(wanted);
    if (index < 0) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = GlobalOf(data_[index].data(), data_[index].size());
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
    return Find(wanted) < 0 ? DV_E_FORMATETC : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats_.size()), formats_.data(), formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  ~TestDataObject() = default;
  int Find(const FORMATETC* wanted) const {
    for (size_t i = 0; i < formats_.size(); ++i) {
      if (formats_[i].cfFormat == wanted->cfFormat && (wanted->tymed & TYMED_HGLOBAL)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  std::vector<FORMATETC> formats_;
  std::vector<std::vector<char>> data_;
};

// The drag's source: it holds the drag over its target for a few of OLE's
// rounds (each ends with feedback on the target's answer), then drops.
class TestDropSource final : public ComObject<IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    // A drag that never reaches a target ends rather than holds the test.
    if (++rounds_ > kMaxRounds) return DRAGDROP_S_CANCEL;
    return feedbacks_ >= kFeedbacksBeforeDrop ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override {
    ++feedbacks_;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

 private:
  static constexpr int kFeedbacksBeforeDrop = 4;
  static constexpr int kMaxRounds = 2000;
  ~TestDropSource() = default;
  int rounds_ = 0;
  int feedbacks_ = 0;
};

// Drags |data| from the middle of |widget| and drops it there; the effect
// the target answered (DROPEFFECT_NONE when it refused).
DWORD DragOnto(HWND widget, TestDataObject* data) {
  RECT box{};
  GetWindowRect(widget, &box);
  SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  auto* source = new TestDropSource();
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  source->Release();
  data->Release();
  return effect;
}

// Logs each drag entering a browser, and refuses it when asked.
class DropClient : public views_test::TestClient, public CefDragHandler {
 public:
  using TestClient::TestClient;
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  bool OnDragEnter(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> drag,
                   DragOperationsMask mask) override {
    std::vector<CefString> files;
    drag->GetFileNames(files);
    std::string names;
    for (const CefString& file : files) names.append(" ").append(file.ToString());
    entries.push_back("OnDragEnter " + Tag(browser) + " link=" + drag->GetLinkURL().ToString() +
                      " text=" + drag->GetFragmentText().ToString() + " files=" +
                      std::to_string(files.size()) + names + " mask=" + std::to_string(mask));
    return refuse;
  }
  bool refuse = false;
  std::vector<std::string> entries;
  IMPLEMENT_REFCOUNTING(DropClient);
};

TEST_F(EngineTest, ADropFromAnotherProgramReachesThePageUnlessTheHandlerRefusesIt) {
  CefRefPtr<DropClient> drops = new DropClient(&log);
  client = drops;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/drop.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const std::string file = Environment("TAVRIN_TEST_TMP") + "\\bırakılan.txt";
  std::ofstream(CefString(file).ToWString().c_str(), std::ios::binary) << "dosyanın içi";

  // Refused: the page hears nothing of it.
  drops->refuse = true;
  auto* refused = new TestDataObject();
  refused->AddText(L"reddedilen");
  EXPECT_EQ(DragOnto(widget, refused), DWORD{DROPEFFECT_NONE});
  ASSERT_EQ(drops->entries,
            std::vector<std::string>{"OnDragEnter " + Tag(browser) + " link= text=reddedilen files=0 mask=3"});

  // Let in: the page's drop handler gets the text and the file.
  drops->refuse = false;
  auto* dropped = new TestDataObject();
  dropped->AddText(L"bırakılan metin");
  dropped->AddFile(CefString(file).ToWString());
  EXPECT_EQ(DragOnto(widget, dropped), DWORD{DROPEFFECT_COPY});
  ASSERT_EQ(drops->entries.size(), 2u);
  EXPECT_EQ(drops->entries[1], "OnDragEnter " + Tag(browser) + " link= text=bırakılan metin files=1 " +
                                   file + " mask=3");
  const std::string expected =
      R"([{"files":["bırakılan.txt: dosyanın içi"],"link":"","text":"bırakılan metin"}])";
  EXPECT_TRUE(cef_test::RunUntil([&] { return Evaluate(browser, "drops") == expected; }, kWaitMs))
      << Evaluate(browser, "drops");
  // The page took the drop, so its file is not opened (asked after the
  // runtime has had the engine's answer to the drop and asked the page).
  Evaluate(browser, "0");
  EXPECT_EQ(cef_test::GetNavigations(browser).size(), 1u);
}

TEST_F(EngineTest, AFileDroppedOnAFileInputIsChosenThere) {
  CefRefPtr<DropClient> drops = new DropClient(&log);
  client = drops;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/drop_input.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string file = Environment("TAVRIN_TEST_TMP") + "\\seçilen.txt";
  std::ofstream(CefString(file).ToWString().c_str(), std::ios::binary) << "seçilen dosya";
  auto* data = new TestDataObject();
  data->AddFile(CefString(file).ToWString());
  DragOnto(browser->GetHost()->GetWindowHandle(), data);
  const char* chosen = "Promise.all([...document.querySelector('input').files].map("
                       "async (file) => file.name + ': ' + await file.text()))";
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, chosen) == R"(["seçilen.txt: seçilen dosya"])"; }, kWaitMs))
      << Evaluate(browser, chosen);
  // The engine filled the field; the file is not opened.
  Evaluate(browser, "0");
  EXPECT_EQ(cef_test::GetNavigations(browser).size(), 1u);
}

// A drop the page leaves alone opens the dropped link, else the first file.
TEST_F(EngineTest, ADropThatThePageLeavesAloneOpensItsLinkOrFile) {
  CefRefPtr<DropClient> drops = new DropClient(&log);
  client = drops;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/plain.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();

  const std::string link = FixtureUrl("/echo?title=dropped");
  auto* with_link = new TestDataObject();
  with_link->AddLink(CefString(link).ToWString());
  with_link->AddText(L"bağlantının metni");
  DragOnto(widget, with_link);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return LogHas(log, "OnLoadEnd " + Tag(browser) + " " + link + " 200"); }, kWaitMs))
      << testing::PrintToString(log);

  const std::string file = Environment("TAVRIN_TEST_TMP") + "\\dropped.txt";
  std::ofstream(CefString(file).ToWString().c_str(), std::ios::binary) << "dropped file";
  auto* with_file = new TestDataObject();
  with_file->AddFile(CefString(file).ToWString());
  DragOnto(widget, with_file);
  std::string file_url = "file:///" + file;
  std::replace(file_url.begin(), file_url.end(), '\\', '/');
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return LogHas(log, "OnLoadEnd " + Tag(browser) + " " + file_url + " 200"); }, kWaitMs))
      << testing::PrintToString(log);
}

}  // namespace
