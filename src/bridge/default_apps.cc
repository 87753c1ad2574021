#include "bridge/default_apps.h"

#include <windows.h>
#include <shobjidl.h>

#include <memory>

namespace {

// {1968106D-F3B5-44CF-890E-116FCB9ECEF1}
constexpr CLSID kApplicationAssociationRegistrationUi = {
    0x1968106d, 0xf3b5, 0x44cf, {0x89, 0x0e, 0x11, 0x6f, 0xcb, 0x9e, 0xce, 0xf1}};

struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
using ScopedAssociationUi = std::unique_ptr<IApplicationAssociationRegistrationUI, ComRelease>;

bool LaunchAssociationUi() {
  IApplicationAssociationRegistrationUI* raw = nullptr;
  if (FAILED(CoCreateInstance(kApplicationAssociationRegistrationUi, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&raw))) ||
      !raw) {
    return false;
  }
  const ScopedAssociationUi association_ui(raw);
  return SUCCEEDED(association_ui->LaunchAdvancedAssociationUI(L"Tavrin"));
}

}  // namespace

bool OpenDefaultAppsSettings(const ShellOpener& shell_open) {
  if (LaunchAssociationUi()) return true;
  // Also when the interface could not be made at all: the settings page is
  // the next best place, and the answer says whether it opened.
  return shell_open(L"ms-settings:defaultapps", L"");
}
