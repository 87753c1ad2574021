#include "local_ai/gpu_adapters.h"

#include <windows.h>
#include <dxgi.h>
#include <wrl/client.h>

namespace {

using CreateFactoryFunction = HRESULT(WINAPI*)(REFIID, void**);

// dxgi.dll stays loaded once found: the process keeps it for its lifetime,
// like a normal import, but only when the hardware is actually inspected.
CreateFactoryFunction LoadCreateFactory() {
  static const CreateFactoryFunction create = [] {
    HMODULE dxgi = LoadLibraryExW(L"dxgi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dxgi) return CreateFactoryFunction{};
    return reinterpret_cast<CreateFactoryFunction>(
        reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory1")));
  }();
  return create;
}

}  // namespace

std::vector<GpuAdapterInfo> ListGpuAdapters() {
  std::vector<GpuAdapterInfo> adapters;
  const CreateFactoryFunction create = LoadCreateFactory();
  if (!create) return adapters;
  Microsoft::WRL::ComPtr<IDXGIFactory1> factory;
  if (FAILED(create(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf())))) {
    return adapters;
  }
  // DXGI ends the list with DXGI_ERROR_NOT_FOUND; the bound only guards
  // against a driver that never does.
  for (UINT index = 0; index < 64; ++index) {
    Microsoft::WRL::ComPtr<IDXGIAdapter1> adapter;
    if (factory->EnumAdapters1(index, adapter.GetAddressOf()) == DXGI_ERROR_NOT_FOUND) break;
    DXGI_ADAPTER_DESC1 desc{};
    if (!adapter || FAILED(adapter->GetDesc1(&desc))) continue;
    desc.Description[std::size(desc.Description) - 1] = L'\0';
    adapters.push_back({desc.Description, desc.DedicatedVideoMemory,
                        (desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0});
  }
  return adapters;
}

const GpuAdapterInfo* PickBestAdapter(std::span<const GpuAdapterInfo> adapters) {
  const GpuAdapterInfo* best = nullptr;
  std::uint64_t bestBytes = 0;
  for (const GpuAdapterInfo& adapter : adapters) {
    if (adapter.software) continue;
    if (adapter.dedicatedVideoBytes >= bestBytes) {
      best = &adapter;
      bestBytes = adapter.dedicatedVideoBytes;
    }
  }
  return best;
}
