// The runtime's side of the pixel helper's shared file: pictures are read
// whole or not at all, whatever the helper does meanwhile, pointer events
// are queued where the helper reads them (of moves only the newest), and the
// reader thread hands the UI thread a window's newest picture from two
// pictures' memory.

#include "src/engine/pixel_file_reader.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_app.h"
#include "include/test/cef_test_control.h"
#include "src/engine/window_pictures.h"
#include "pixel_helper/pointer_queue_follower.h"
#include "src/win_handles.h"

namespace {

using engine::PixelFileReader;
using engine::WindowPicture;
using pixel_file::PointerEvent;
using UniqueFile = UniqueHandle<HANDLE, CloseHandle>;
using UniqueView = UniqueHandle<LPCVOID, UnmapViewOfFile>;

constexpr std::uint32_t kSlots = 2;
constexpr std::uint32_t kMaxWidth = 256;
constexpr std::uint32_t kMaxHeight = 256;

// A pixel file written as the helper writes it, in a temporary file.
class PixelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    path_ = std::filesystem::path(folder) /
            (L"pixel-file-test-" + std::to_wstring(GetCurrentProcessId()) + L".bin");
    header_ = {pixel_file::kMagic, pixel_file::kVersion, kSlots, kMaxWidth, kMaxHeight, {}};
    file_ = UniqueFile(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(file_.get(), INVALID_HANDLE_VALUE);
    const auto bytes = static_cast<ULONGLONG>(pixel_file::FileBytes(header_));
    mapping_ = UniqueFile(CreateFileMappingW(file_.get(), nullptr, PAGE_READWRITE,
                                             static_cast<DWORD>(bytes >> 32),
                                             static_cast<DWORD>(bytes), nullptr));
    ASSERT_TRUE(mapping_);
    view_ = UniqueView(MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_TRUE(view_);
    for (std::uint32_t i = 0; i < kSlots; ++i) new (&slot(i)) pixel_file::Slot{};
    new (memory() + pixel_file::PointerQueueOffset()) pixel_file::PointerQueue{};
    std::memcpy(memory(), &header_, sizeof(header_));
  }
  void TearDown() override {
    view_.reset();
    mapping_.reset();
    file_.reset();
    DeleteFileW(path_.c_str());
  }

  char* memory() const { return static_cast<char*>(const_cast<void*>(view_.get())); }
  pixel_file::Slot& slot(std::uint32_t i) const {
    return reinterpret_cast<pixel_file::Slot*>(memory() + pixel_file::SlotsOffset())[i];
  }
  // The buffer the helper writes next, its sequence number made odd.
  std::uint32_t BeginWrite(std::uint32_t i) {
    const std::uint32_t index = 1 - slot(i).published.load();
    slot(i).buffers[index].sequence.fetch_add(1);
    return index;
  }
  void EndWrite(std::uint32_t i, std::uint32_t index) {
    slot(i).buffers[index].sequence.fetch_add(1);
    slot(i).published.store(index);
  }
  // Publishes a |width| x |height| picture whose every byte is |value|.
  void Publish(std::uint32_t i, pixel_file::WindowKind kind, int x, int y, std::uint32_t width,
               std::uint32_t height, std::uint8_t value) {
    const std::uint32_t index = BeginWrite(i);
    pixel_file::BufferHeader& buffer = slot(i).buffers[index];
    buffer.kind = kind;
    buffer.x = x;
    buffer.y = y;
    buffer.width = width;
    buffer.height = height;
    std::memset(memory() + pixel_file::PixelOffset(header_, i, index), value,
                std::size_t{width} * height * 4);
    EndWrite(i, index);
  }
  std::unique_ptr<PixelFileReader> Reader() const { return PixelFileReader::Open(path_.wstring()); }
  pixel_file::ClipboardArea& clipboard_area(std::size_t offset) const {
    return *reinterpret_cast<pixel_file::ClipboardArea*>(memory() + offset);
  }
  pixel_file::PointerQueue& pointer_queue() const {
    return *reinterpret_cast<pixel_file::PointerQueue*>(memory() +
                                                        pixel_file::PointerQueueOffset());
  }

  std::filesystem::path path_;
  pixel_file::Header header_{};
  UniqueFile file_;
  UniqueFile mapping_;
  UniqueView view_;
};

bool AllBytesAre(const WindowPicture& picture, std::uint8_t value) {
  for (const std::uint8_t byte : picture.pixels.pixels) {
    if (byte != value) return false;
  }
  return true;
}

TEST_F(PixelFileTest, APublishedPictureIsReadWithItsPlaceAndSize) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->slot_count(), kSlots);
  Publish(1, pixel_file::kPopupWindow, 30, 40, 5, 3, 0x7a);
  WindowPicture picture;
  ASSERT_TRUE(reader->Read(1, &picture));
  EXPECT_EQ(picture.kind, pixel_file::kPopupWindow);
  EXPECT_EQ(picture.x, 30);
  EXPECT_EQ(picture.y, 40);
  EXPECT_EQ(picture.pixels.width, 5);
  EXPECT_EQ(picture.pixels.height, 3);
  EXPECT_EQ(picture.pixels.pixels.size(), 5u * 3 * 4);
  EXPECT_TRUE(AllBytesAre(picture, 0x7a));
  // The other slot holds no window; what the picture held is gone.
  ASSERT_TRUE(reader->Read(0, &picture));
  EXPECT_EQ(picture.kind, pixel_file::kNoWindow);
  EXPECT_TRUE(picture.pixels.pixels.empty());
}

TEST_F(PixelFileTest, APictureBeingWrittenIsNotRead) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  Publish(0, pixel_file::kPageWindow, 0, 0, 4, 4, 1);
  // The helper starts the next picture in the other buffer and publishes it
  // half written: the reader must not take it.
  const std::uint32_t index = BeginWrite(0);
  slot(0).published.store(index);
  WindowPicture picture;
  EXPECT_FALSE(reader->Read(0, &picture));
  slot(0).buffers[index].sequence.fetch_add(1);
  EXPECT_TRUE(reader->Read(0, &picture));
}

// The helper finishes a picture, then publishes it: a look between the two
// reads the picture published before, and the slot's version must change
// again once the new one is published, or that older picture would stay on
// screen until the window changed once more.
TEST_F(PixelFileTest, APictureFinishedButNotYetPublishedIsReadOnceItIs) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  Publish(0, pixel_file::kPageWindow, 8, 4, 4, 4, 0x11);
  const std::uint32_t index = BeginWrite(0);
  std::memset(memory() + pixel_file::PixelOffset(header_, 0, index), 0x22, 4 * 4 * 4);
  slot(0).buffers[index].kind = pixel_file::kPageWindow;
  slot(0).buffers[index].width = 4;
  slot(0).buffers[index].height = 4;
  slot(0).buffers[index].sequence.fetch_add(1);  // finished, not yet published
  const std::uint64_t looked = reader->Version(0);
  WindowPicture picture;
  ASSERT_TRUE(reader->Read(0, &picture));
  EXPECT_TRUE(AllBytesAre(picture, 0x11));
  slot(0).published.store(index);
  EXPECT_NE(reader->Version(0), looked);
  ASSERT_TRUE(reader->Read(0, &picture));
  EXPECT_TRUE(AllBytesAre(picture, 0x22));
}

TEST_F(PixelFileTest, EachPictureHasItsOwnSize) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  const struct {
    std::uint32_t width, height;
    std::uint8_t value;
  } pictures[] = {{4, 3, 10}, {6, 2, 20}, {kMaxWidth, kMaxHeight, 30}, {1, 7, 40}};
  std::uint64_t version = reader->Version(0);
  // One picture read into again and again, as the runtime does.
  WindowPicture picture;
  for (const auto& expected : pictures) {
    Publish(0, pixel_file::kPageWindow, 8, 4, expected.width, expected.height, expected.value);
    EXPECT_NE(reader->Version(0), version);
    version = reader->Version(0);
    ASSERT_TRUE(reader->Read(0, &picture));
    EXPECT_EQ(picture.pixels.width, static_cast<int>(expected.width));
    EXPECT_EQ(picture.pixels.height, static_cast<int>(expected.height));
    EXPECT_EQ(picture.pixels.pixels.size(), std::size_t{expected.width} * expected.height * 4);
    EXPECT_TRUE(AllBytesAre(picture, expected.value));
  }
  // A size larger than a buffer holds is never read.
  Publish(0, pixel_file::kPageWindow, 8, 4, kMaxWidth + 1, 1, 50);
  EXPECT_FALSE(reader->Read(0, &picture));
}

TEST_F(PixelFileTest, AWindowThatWentReadsAsNoWindow) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  Publish(0, pixel_file::kPageWindow, 8, 4, 4, 4, 1);
  Publish(0, pixel_file::kNoWindow, 0, 0, 0, 0, 0);
  WindowPicture picture;
  ASSERT_TRUE(reader->Read(0, &picture));
  EXPECT_EQ(picture.kind, pixel_file::kNoWindow);
}

TEST_F(PixelFileTest, PicturesWrittenWhileTheyAreReadAreNeverHandedOnTorn) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  Publish(0, pixel_file::kPageWindow, 0, 0, kMaxWidth, kMaxHeight, 0);
  std::atomic<bool> stop{false};
  // The helper at its fastest: a new picture, each of one value, as soon as
  // the last is published.
  std::thread writer([&] {
    for (std::uint8_t value = 1; !stop.load(); ++value) {
      Publish(0, pixel_file::kPageWindow, 0, 0, kMaxWidth, kMaxHeight, value);
    }
  });
  int whole = 0;
  int torn = 0;
  WindowPicture picture;
  for (int read = 0; read < 3000 && whole < 300; ++read) {
    if (!reader->Read(0, &picture)) continue;
    ++whole;
    if (!AllBytesAre(picture, picture.pixels.pixels.front())) ++torn;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(whole, 0);
}

TEST_F(PixelFileTest, PointerEventsAreQueuedInOrderAroundTheRing) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  const auto& queue = *reinterpret_cast<const pixel_file::PointerQueue*>(
      memory() + pixel_file::PointerQueueOffset());
  // Once around the ring and a little further: event n stays at n modulo
  // its size until the writer comes round again.
  const std::uint32_t count = pixel_file::kPointerEvents + 3;
  for (std::uint32_t n = 0; n < count; ++n) {
    reader->SendPointer(n % 2 ? pixel_file::kRelease : pixel_file::kPress,
                        static_cast<std::int32_t>(100 + n), static_cast<std::int32_t>(7 * n));
  }
  EXPECT_EQ(queue.written.load(), count);
  for (std::uint32_t n = count - pixel_file::kPointerEvents; n < count; ++n) {
    const pixel_file::PointerEvent& event = queue.events[n % pixel_file::kPointerEvents];
    EXPECT_EQ(event.x, static_cast<std::int32_t>(100 + n)) << n;
    EXPECT_EQ(event.y, static_cast<std::int32_t>(7 * n)) << n;
    EXPECT_EQ(event.kind, n % 2 ? pixel_file::kRelease : pixel_file::kPress) << n;
  }
  // A window's new size comes in its turn among them.
  reader->ResizeWindow(8, 4, 552, 393);
  EXPECT_EQ(queue.written.load(), count + 1);
  const pixel_file::PointerEvent& resize = queue.events[count % pixel_file::kPointerEvents];
  EXPECT_EQ(std::vector<std::uint32_t>({static_cast<std::uint32_t>(resize.x),
                                        static_cast<std::uint32_t>(resize.y), resize.kind,
                                        resize.width, resize.height}),
            std::vector<std::uint32_t>({8, 4, pixel_file::kResize, 552, 393}));
  // The pictures after the queue are untouched by it.
  Publish(0, pixel_file::kPageWindow, 5, 6, 2, 2, 0x33);
  WindowPicture picture;
  ASSERT_TRUE(reader->Read(0, &picture));
  EXPECT_EQ(picture.x, 5);
  EXPECT_TRUE(AllBytesAre(picture, 0x33));
}

TEST_F(PixelFileTest, ASlowUiThreadGetsTheNewestPictureFromTwoPicturesMemory) {
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  std::shared_ptr<const WindowPicture> shown;
  // Every picture the UI thread was handed, by its memory.
  std::set<const WindowPicture*> handed;
  {
    engine::WindowPictures pictures(
        Reader(), [&](std::uint32_t slot, std::shared_ptr<const WindowPicture> picture) {
          if (slot != 0) return;
          // Kept until the next, as the engine keeps the picture it shows.
          shown = std::move(picture);
          handed.insert(shown.get());
        },
        [](const std::optional<std::string>&) {});
    // The helper publishes pictures, one or more while the UI thread is
    // busy elsewhere (the reader looks every few milliseconds).
    std::uint8_t value = 0;
    for (const int published : {1, 2, 1, 3, 2, 1}) {
      for (int picture = 0; picture < published; ++picture) {
        Publish(0, pixel_file::kPageWindow, 8, 4, 16, 16, ++value);
        Sleep(100);
      }
      cef_test::RunPendingTasks();
    }
    // The newest of them reaches the UI thread.
    for (int wait = 0; wait < 200 && !(shown && AllBytesAre(*shown, value)); ++wait) {
      Sleep(50);
      cef_test::RunPendingTasks();
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(AllBytesAre(*shown, value));
  }
  EXPECT_LE(handed.size(), 2u);
  shown = nullptr;
  CefShutdown();
}

// Pointer events as "kind x,y", one after another.
std::string Describe(const std::vector<PointerEvent>& events) {
  static const char* const kKinds[] = {"?", "press", "release", "move", "leave"};
  std::ostringstream text;
  for (const PointerEvent& event : events) {
    if (text.tellp() > 0) text << "; ";
    text << (event.kind < 5 ? kKinds[event.kind] : "?") << " " << event.x << "," << event.y;
  }
  return text.str();
}

PointerEvent Press(int x, int y) { return {x, y, pixel_file::kPress, 0}; }
PointerEvent Release(int x, int y) { return {x, y, pixel_file::kRelease, 0}; }
PointerEvent Move(int x, int y) { return {x, y, pixel_file::kMove, 0}; }
PointerEvent Leave() { return {0, 0, pixel_file::kLeave, 0}; }
// A fast pointer's moves, many more than the queue holds, to (count, 2 * count).
std::vector<PointerEvent> Moves(int count) {
  std::vector<PointerEvent> moves;
  for (int n = 1; n <= count; ++n) moves.push_back(Move(n, 2 * n));
  return moves;
}
std::vector<PointerEvent> Then(std::vector<PointerEvent> first,
                               const std::vector<PointerEvent>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// What the runtime sends between two looks of the helper's, and what the
// helper then makes.
struct PointerLook {
  std::vector<PointerEvent> sent;
  std::string made;
};
struct PointerCase {
  const char* name;
  std::vector<PointerLook> looks;
};

TEST_F(PixelFileTest, PointerMovesAreCoalescedAndKeepTheirPlaceAmongTheOtherEvents) {
  const PointerCase cases[] = {
      {"only the newest of many moves is made", {{Moves(100), "move 100,200"}}},
      {"a press after moves has its own point",
       {{Then(Moves(40), {Press(7, 8)}), "press 7,8"}}},
      {"moves after a press and release come after them",
       {{Then({Press(7, 8), Release(7, 8)}, Moves(40)), "press 7,8; release 7,8; move 40,80"}}},
      {"leaving replaces the moves before it", {{Then(Moves(40), {Leave()}), "leave 0,0"}}},
      {"a click between moves keeps its place among them",
       {{{Move(1, 1), Press(3, 4), Release(3, 4), Move(5, 6)},
         "press 3,4; release 3,4; move 5,6"}}},
      {"a place is made once, and a new one at the next look",
       {{{Move(1, 1)}, "move 1,1"}, {{}, ""}, {{Move(2, 3)}, "move 2,3"}}},
      {"the queue's events come in order around its ring",
       {{Then(Moves(3), {Press(1, 1), Release(1, 1), Press(2, 2), Release(2, 2), Press(3, 3),
                         Release(3, 3), Press(4, 4), Release(4, 4)}),
         "press 1,1; release 1,1; press 2,2; release 2,2; press 3,3; release 3,3; press 4,4; "
         "release 4,4"},
        {{Press(5, 5), Release(5, 5), Press(6, 6), Release(6, 6), Press(7, 7), Release(7, 7),
          Press(8, 8), Release(8, 8), Press(9, 9), Release(9, 9), Move(10, 10)},
         "press 5,5; release 5,5; press 6,6; release 6,6; press 7,7; release 7,7; press 8,8; "
         "release 8,8; press 9,9; release 9,9; move 10,10"}}},
  };
  for (const PointerCase& test : cases) {
    SCOPED_TRACE(test.name);
    pointer_queue().~PointerQueue();
    new (&pointer_queue()) pixel_file::PointerQueue{};
    std::unique_ptr<PixelFileReader> reader = Reader();
    ASSERT_TRUE(reader);
    pixel_file::PointerQueueFollower helper;
    for (const PointerLook& look : test.looks) {
      for (const PointerEvent& event : look.sent) {
        reader->SendPointer(static_cast<pixel_file::PointerKind>(event.kind), event.x, event.y);
      }
      EXPECT_EQ(Describe(helper.Take(pointer_queue())), look.made);
    }
  }
}

// The helper never moves the pointer to a place the runtime is writing; it
// takes the place at its next look instead.
TEST_F(PixelFileTest, APointerPlaceBeingWrittenWaitsForTheNextLook) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  pixel_file::PointerQueueFollower helper;
  reader->SendPointer(pixel_file::kMove, 30, 40);
  std::atomic<std::uint32_t>& sequence = pointer_queue().place.sequence;
  sequence.fetch_add(1);  // as while the runtime writes it
  EXPECT_EQ(Describe(helper.Take(pointer_queue())), "");
  sequence.fetch_add(1);
  EXPECT_EQ(Describe(helper.Take(pointer_queue())), "move 30,40");
}

// The engine's display starts with the pointer in its middle, and a runtime
// that ended before this one may have left it on a list: the runtime's
// pictures start with the pointer moved off every window.
TEST_F(PixelFileTest, TheRuntimeStartsWithThePointerOffEveryWindow) {
  pixel_file::PointerQueueFollower helper;
  std::unique_ptr<PixelFileReader> earlier = Reader();
  ASSERT_TRUE(earlier);
  earlier->SendPointer(pixel_file::kMove, 30, 40);
  EXPECT_EQ(Describe(helper.Take(pointer_queue())), "move 30,40");
  earlier.reset();
  engine::WindowPictures pictures(
      Reader(), [](std::uint32_t, std::shared_ptr<const WindowPicture>) {},
      [](const std::optional<std::string>&) {});
  EXPECT_EQ(Describe(helper.Take(pointer_queue())), "leave 0,0");
}

// The clipboard's copies cross the file in both directions whole: text
// (any length the area holds, none at all, or an empty one), or no text,
// which text too long for the area becomes.
TEST_F(PixelFileTest, ClipboardCopiesCrossTheFileWhole) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  const std::string longest(pixel_file::kClipboardTextBytes, 'a');
  const struct {
    const char* name;
    std::optional<std::string> published;
    std::optional<std::string> read;
  } kCases[] = {
      {"text", "kopyalanan yazı 😀", "kopyalanan yazı 😀"},
      {"empty text", "", ""},
      {"no text", std::nullopt, std::nullopt},
      {"the longest text", longest, longest},
      {"text too long", longest + "b", std::nullopt},
  };
  pixel_file::ClipboardArea& engine_area = clipboard_area(pixel_file::EngineClipboardOffset());
  const pixel_file::ClipboardArea& system_area =
      clipboard_area(pixel_file::SystemClipboardOffset());
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // The engine's copy, as the helper publishes it.
    const std::uint32_t before = reader->EngineCopySequence();
    const std::uint32_t system_before = pixel_file::ClipboardSequence(system_area);
    const std::uint32_t sequence = pixel_file::PublishClipboard(engine_area, test.published);
    EXPECT_NE(sequence, before);
    // Nothing is written beyond the area.
    EXPECT_EQ(pixel_file::ClipboardSequence(system_area), system_before);
    EXPECT_EQ(reader->EngineCopySequence(), sequence);
    std::optional<pixel_file::ClipboardCopy> copy = reader->ReadEngineCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->sequence, sequence);
    EXPECT_EQ(copy->text, test.read);
    // The system's copy, as the helper reads it.
    reader->PublishSystemCopy(test.published);
    copy = pixel_file::ReadClipboard(system_area);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->sequence, system_before);
    EXPECT_EQ(copy->text, test.read);
  }
}

TEST_F(PixelFileTest, ACopyBeingWrittenIsNotRead) {
  std::unique_ptr<PixelFileReader> reader = Reader();
  ASSERT_TRUE(reader);
  pixel_file::ClipboardArea& area = clipboard_area(pixel_file::EngineClipboardOffset());
  pixel_file::PublishClipboard(area, "eski");
  area.sequence.fetch_add(1);
  EXPECT_FALSE(reader->ReadEngineCopy());
  std::memcpy(area.text, "yeni", 4);
  area.sequence.fetch_add(1);
  const std::optional<pixel_file::ClipboardCopy> copy = reader->ReadEngineCopy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, "yeni");
}

// The UI thread is handed each copy the engine made once the runtime
// started, in order, and none made before it (for a runtime that ended).
TEST_F(PixelFileTest, TheEnginesCopiesSinceTheStartReachTheUiThread) {
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  pixel_file::ClipboardArea& area = clipboard_area(pixel_file::EngineClipboardOffset());
  pixel_file::PublishClipboard(area, "önceki");
  std::vector<std::optional<std::string>> handed;
  bool pictured = false;
  {
    engine::WindowPictures pictures(
        Reader(), [&](std::uint32_t, std::shared_ptr<const WindowPicture>) { pictured = true; },
        [&](const std::optional<std::string>& text) { handed.push_back(text); });
    // A picture handed on tells that the reader has looked at the copies.
    Publish(0, pixel_file::kPageWindow, 8, 4, 2, 2, 1);
    for (int wait = 0; wait < 200 && !pictured; ++wait) {
      Sleep(20);
      cef_test::RunPendingTasks();
    }
    ASSERT_TRUE(pictured);
    EXPECT_TRUE(handed.empty());
    const std::vector<std::optional<std::string>> copies = {"birinci", std::nullopt, "üçüncü"};
    for (const std::optional<std::string>& copy : copies) {
      pixel_file::PublishClipboard(area, copy);
      // Each is handed on before the next comes.
      for (int wait = 0; wait < 200 && (handed.empty() || handed.back() != copy); ++wait) {
        Sleep(20);
        cef_test::RunPendingTasks();
      }
    }
    EXPECT_EQ(handed, copies);
  }
  CefShutdown();
}

TEST_F(PixelFileTest, AFileThatIsNotAPixelFileIsRefused) {
  header_.magic = 0;
  std::memcpy(memory(), &header_, sizeof(header_));
  EXPECT_FALSE(Reader());
  EXPECT_FALSE(PixelFileReader::Open(path_.wstring() + L".missing"));
}

}  // namespace
