#include "src/com_object.h"

#include <ole2.h>

#include <gtest/gtest.h>

namespace {

// A drop source that also hears which targets the drag passes over: two
// interfaces behind one object, which tells when it is deleted.
class NotifiedDropSource final : public ComObject<IDropSource, IDropSourceNotify> {
 public:
  explicit NotifiedDropSource(bool* deleted) : deleted_(deleted) {}

  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DragEnterTarget(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DragLeaveTarget() override { return S_OK; }

 private:
  ~NotifiedDropSource() override { *deleted_ = true; }

  bool* deleted_;
};

TEST(ComObjectTest, GivesOutEachInterfaceAndOneIdentity) {
  bool deleted = false;
  auto* object = new NotifiedDropSource(&deleted);
  IDropSource* source = object;
  IDropSourceNotify* notify = object;

  struct Case {
    const char* name;
    REFIID id;
    void* expected;  // null: the object refuses the interface
  };
  const Case cases[] = {
      {"IUnknown", IID_IUnknown, static_cast<IUnknown*>(source)},
      {"IDropSource", IID_IDropSource, source},
      {"IDropSourceNotify", IID_IDropSourceNotify, notify},
      {"IDropTarget", IID_IDropTarget, nullptr},
  };
  // Asked through either interface, the object answers alike.
  for (IUnknown* asked : {static_cast<IUnknown*>(source), static_cast<IUnknown*>(notify)}) {
    for (const Case& c : cases) {
      void* given = &deleted;  // overwritten either way
      const HRESULT result = asked->QueryInterface(c.id, &given);
      EXPECT_EQ(result, c.expected ? S_OK : E_NOINTERFACE) << c.name;
      EXPECT_EQ(given, c.expected) << c.name;
      // What is given out holds a reference of its own.
      if (given) {
        EXPECT_EQ(static_cast<IUnknown*>(given)->Release(), 1u) << c.name;
      }
    }
    EXPECT_EQ(asked->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  }
  EXPECT_FALSE(deleted);
  notify->Release();
  EXPECT_TRUE(deleted);
}

TEST(ComObjectTest, TheLastReleaseDeletesTheObject) {
  bool deleted = false;
  IDropSource* source = new NotifiedDropSource(&deleted);
  EXPECT_EQ(source->AddRef(), 2u);
  EXPECT_EQ(source->Release(), 1u);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(source->Release(), 0u);
  EXPECT_TRUE(deleted);
}

}  // namespace
