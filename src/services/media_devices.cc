/*
 * Lists the computer's capture devices as MediaDeviceInfo values of id, label and kind: cameras
 * through Media Foundation's video capture sources, and microphones through Core Audio's active
 * capture endpoints. Small owners in the anonymous namespace release what the system allocates on
 * every return path: task-allocator strings, the activation array, a PROPVARIANT and the Media
 * Foundation start. Each list keeps the system's order and skips devices whose name or id cannot
 * be read. It stops at kMaxDevicesPerKind entries, and it is empty when the enumeration itself
 * fails.
 */
#include "services/media_devices.h"

#include <windows.h>

// The property key of a device's name is defined here, not in a library.
#include <initguid.h>

#include <functiondiscoverykeys_devpkey.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mmdeviceapi.h>
#include <propidl.h>
#include <wrl/client.h>

#include <memory>

#include "common/string_util.h"
#include "services/media_device_choices.h"

namespace {

using Microsoft::WRL::ComPtr;

// Deleter that lets unique_ptr give back strings from the COM task allocator, such as the results
// of GetAllocatedString and GetId.
struct CoTaskMemFreer {
  void operator()(wchar_t* memory) const { CoTaskMemFree(memory); }
};
using CoTaskMemString = std::unique_ptr<wchar_t, CoTaskMemFreer>;

// Media Foundation, started for the life of the object.
class ScopedMediaFoundation {
 public:
  // started_ pairs MFShutdown only with an MFStartup that succeeded, so a failed start is never
  // shut down.
  ScopedMediaFoundation() : started_(SUCCEEDED(MFStartup(MF_VERSION, MFSTARTUP_LITE))) {}
  ~ScopedMediaFoundation() {
    if (started_) MFShutdown();
  }
  ScopedMediaFoundation(const ScopedMediaFoundation&) = delete;
  ScopedMediaFoundation& operator=(const ScopedMediaFoundation&) = delete;
  bool started() const { return started_; }

 private:
  const bool started_;
};

// The array of activation objects that MFEnumDeviceSources allocates.
class ActivationList {
 public:
  ActivationList() = default;
  ~ActivationList() {
    for (UINT32 index = 0; index < count_; ++index) {
      if (items_[index]) items_[index]->Release();
    }
    CoTaskMemFree(items_);
  }
  ActivationList(const ActivationList&) = delete;
  ActivationList& operator=(const ActivationList&) = delete;

  // Both addresses are out-parameters of MFEnumDeviceSources; once it fills them, the array and
  // the references in it belong to this object.
  IMFActivate*** items_address() { return &items_; }
  UINT32* count_address() { return &count_; }
  UINT32 count() const { return count_; }
  // There is no bounds check, so index must be below count().
  IMFActivate* at(UINT32 index) const { return items_[index]; }

 private:
  IMFActivate** items_ = nullptr;
  UINT32 count_ = 0;
};

class ScopedPropVariant {
 public:
  // Initialised first so that PropVariantClear in the destructor is valid even when GetValue fails
  // or is never reached.
  ScopedPropVariant() { PropVariantInit(&value_); }
  ~ScopedPropVariant() { PropVariantClear(&value_); }
  ScopedPropVariant(const ScopedPropVariant&) = delete;
  ScopedPropVariant& operator=(const ScopedPropVariant&) = delete;
  PROPVARIANT* get() { return &value_; }

 private:
  PROPVARIANT value_;
};

CoTaskMemString AllocatedString(IMFActivate* source, REFGUID key) {
  wchar_t* text = nullptr;
  UINT32 length = 0;
  if (FAILED(source->GetAllocatedString(key, &text, &length))) return nullptr;
  return CoTaskMemString(text);
}

}  // namespace

std::vector<MediaDeviceInfo> EnumerateCameras() {
  std::vector<MediaDeviceInfo> cameras;
  // Declared before attributes and sources, so those are released before MFShutdown runs,
  // whichever return is taken.
  ScopedMediaFoundation media_foundation;
  if (!media_foundation.started()) return cameras;
  ComPtr<IMFAttributes> attributes;
  if (FAILED(MFCreateAttributes(&attributes, 1)) ||
      FAILED(attributes->SetGUID(MF_DEVSOURCE_ATTRIBUTE_SOURCE_TYPE,
                                 MF_DEVSOURCE_ATTRIBUTE_SOURCE_TYPE_VIDCAP_GUID))) {
    return cameras;
  }
  ActivationList sources;
  if (FAILED(MFEnumDeviceSources(attributes.Get(), sources.items_address(),
                                 sources.count_address()))) {
    return cameras;
  }
  // Skipped sources do not count toward the cap.
  for (UINT32 index = 0; index < sources.count() && cameras.size() < kMaxDevicesPerKind; ++index) {
    IMFActivate* source = sources.at(index);
    if (!source) continue;
    CoTaskMemString name = AllocatedString(source, MF_DEVSOURCE_ATTRIBUTE_FRIENDLY_NAME);
    CoTaskMemString link =
        AllocatedString(source, MF_DEVSOURCE_ATTRIBUTE_SOURCE_TYPE_VIDCAP_SYMBOLIC_LINK);
    if (name && link) cameras.push_back({WideToUtf8(link.get()), WideToUtf8(name.get()), "camera"});
  }
  return cameras;
}

std::vector<MediaDeviceInfo> EnumerateMicrophones() {
  std::vector<MediaDeviceInfo> microphones;
  ComPtr<IMMDeviceEnumerator> enumerator;
  // COM is not initialised here; on a thread without it this call fails and the list comes back
  // empty.
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&enumerator)))) {
    return microphones;
  }
  ComPtr<IMMDeviceCollection> collection;
  UINT count = 0;
  if (FAILED(enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, &collection)) ||
      FAILED(collection->GetCount(&count))) {
    return microphones;
  }
  for (UINT index = 0; index < count && microphones.size() < kMaxDevicesPerKind; ++index) {
    ComPtr<IMMDevice> device;
    if (FAILED(collection->Item(index, &device))) continue;
    wchar_t* raw_id = nullptr;
    if (FAILED(device->GetId(&raw_id))) continue;
    // Owned at once, so every later continue still frees the id.
    const CoTaskMemString id(raw_id);
    ComPtr<IPropertyStore> store;
    if (FAILED(device->OpenPropertyStore(STGM_READ, &store))) continue;
    ScopedPropVariant name;
    if (FAILED(store->GetValue(PKEY_Device_FriendlyName, name.get()))) continue;
    // Only a wide-string value names the device; a value of any other type skips it.
    if (name.get()->vt == VT_LPWSTR && name.get()->pwszVal) {
      microphones.push_back({WideToUtf8(id.get()), WideToUtf8(name.get()->pwszVal), "microphone"});
    }
  }
  return microphones;
}
