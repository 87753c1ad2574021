#ifndef TAVRIN_LOCAL_AI_GPU_ADAPTERS_H_
#define TAVRIN_LOCAL_AI_GPU_ADAPTERS_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GpuAdapterInfo {
  std::wstring description;
  std::uint64_t dedicatedVideoBytes = 0;
  bool software = false;
};

// Every graphics adapter whose description DXGI can read, in DXGI's order.
// DXGI is loaded on first use; without it the list is empty.
std::vector<GpuAdapterInfo> ListGpuAdapters();

// The hardware adapter with the most dedicated memory; a later adapter wins a
// tie, so the first hardware adapter counts even with no dedicated memory.
// Null when there is none.
const GpuAdapterInfo* PickBestAdapter(std::span<const GpuAdapterInfo> adapters);

#endif  // TAVRIN_LOCAL_AI_GPU_ADAPTERS_H_
