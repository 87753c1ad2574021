#ifndef CEF_SRC_COM_OBJECT_H_
#define CEF_SRC_COM_OBJECT_H_

#include <unknwn.h>

// The IUnknown part of a COM object that implements |Interfaces|, so that the
// object itself has only its interfaces' own methods: QueryInterface gives
// out IUnknown (through the first interface) and each of |Interfaces|, and the
// last Release deletes the object. An object starts with the one reference of
// the code that made it. Apartment-threaded: used on the thread that made it.
//
// A COM object is deleted by its own Release, never through its interfaces,
// whose destructors COM leaves non-virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = id == __uuidof(IUnknown) ? static_cast<First*>(this) : nullptr;
    Offer<First>(id, object);
    (Offer<Rest>(id, object), ...);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  template <class Interface>
  void Offer(REFIID id, void** object) {
    if (id == __uuidof(Interface)) *object = static_cast<Interface*>(this);
  }

  ULONG references_ = 1;
};
#pragma GCC diagnostic pop

#endif  // CEF_SRC_COM_OBJECT_H_
