#include "services/media_devices.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <thread>

#include "include/cef_permission_handler.h"
#include "services/permissions_test_support.h"

namespace {

// What every listed device must be, whatever this computer has.
void ExpectWellFormed(const std::vector<MediaDeviceInfo>& devices, const char* kind) {
  EXPECT_LE(devices.size(), 12u);
  for (const MediaDeviceInfo& device : devices) {
    EXPECT_FALSE(device.id.empty());
    EXPECT_FALSE(device.label.empty());
    EXPECT_EQ(device.kind, kind);
  }
}

// Runs |body| on a thread of its own, which has no COM unless |body| starts
// it, and reports whether COM was still uninitialised there afterwards.
template <typename Body>
bool ComStillUninitialisedAfter(Body body) {
  bool uninitialised = false;
  std::thread thread([&] {
    body();
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    uninitialised = result == S_OK;  // S_FALSE or a mode change: someone did
    if (SUCCEEDED(result)) CoUninitialize();
  });
  thread.join();
  return uninitialised;
}

TEST(MediaDevicesTest, ListsAreWellFormedWithCom) {
  std::vector<MediaDeviceInfo> cameras;
  std::vector<MediaDeviceInfo> microphones;
  std::thread thread([&] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    cameras = EnumerateCameras();
    microphones = EnumerateMicrophones();
    CoUninitialize();
  });
  thread.join();
  ExpectWellFormed(cameras, "camera");
  ExpectWellFormed(microphones, "microphone");
}

// The test run gives Wine a null sound device (ALSA's "null" plugin), which
// Core Audio lists as one capture endpoint.
TEST(MediaDevicesTest, ListsTheMicrophonesOfCoreAudio) {
  wchar_t marker[8] = {};
  if (!GetEnvironmentVariableW(L"TAVRIN_TEST_NULL_MICROPHONE", marker, 8)) {
    GTEST_SKIP() << "no null sound device was given";
  }
  std::vector<MediaDeviceInfo> microphones;
  std::thread thread([&] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    microphones = EnumerateMicrophones();
    CoUninitialize();
  });
  thread.join();
  ASSERT_EQ(microphones.size(), 1u);
  EXPECT_EQ(microphones[0].label, "In: default");
  EXPECT_EQ(microphones[0].kind, "microphone");
  EXPECT_EQ(microphones[0].id.front(), '{');
}

// The chooser lists the devices on the browser's UI thread. The microphone
// list starts no COM of its own, so it relies on the runtime having started
// COM there, as CEF does for its UI thread.
using MediaDevicesOnTheUiThreadTest = BridgeTest;

TEST_F(MediaDevicesOnTheUiThreadTest, TheChooserOffersCoreAudiosMicrophone) {
  wchar_t marker[8] = {};
  if (!GetEnvironmentVariableW(L"TAVRIN_TEST_NULL_MICROPHONE", marker, 8)) {
    GTEST_SKIP() << "no null sound device was given";
  }
  // COM is already started here, by the runtime. The system's input method
  // may start COM on a thread with windows too, but it hides that start (a
  // first CoInitializeEx then still answers S_OK) and may end it again on its
  // own, so the list must not rely on it.
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(started, S_FALSE);
  if (SUCCEEDED(started)) CoUninitialize();

  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", /*activate=*/true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);
  auto answer = cef_test::RequestMediaAccess(tab, tab->GetMainFrame(), "https://call.example",
                                             CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE);
  TestBrowserProcess::RunTasks();
  EXPECT_FALSE(answer->answered);
  const auto& requests = PermissionsTestPeer::MediaRequests(handler());
  ASSERT_EQ(requests.size(), 1u);
  // The null device, not the stand-in for a computer without microphones.
  const std::vector<MediaDeviceInfo>& devices = requests.begin()->second.devices;
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].label, "In: default");
  EXPECT_EQ(devices[0].id.front(), '{');
}

TEST(MediaDevicesTest, NeverInitialiseComOnTheCallersThread) {
  std::vector<MediaDeviceInfo> microphones = {{"x", "y", "microphone"}};
  EXPECT_TRUE(ComStillUninitialisedAfter([&] { microphones = EnumerateMicrophones(); }));
  // Without COM there is no microphone list, and that is no failure.
  EXPECT_TRUE(microphones.empty());

  std::vector<MediaDeviceInfo> cameras;
  EXPECT_TRUE(ComStillUninitialisedAfter([&] { cameras = EnumerateCameras(); }));
  ExpectWellFormed(cameras, "camera");
}

}  // namespace
