/*
 * Tests ReadExactly against streams that match, grow, shrink, fail or exceed the limit, and tests
 * that ImagePickCallback answers its query exactly once. The callback tests start and stop the
 * runtime around each case. They record each reply and whether it arrived on the UI thread, which
 * shows that a callback released on another thread answers only once the posted task runs.
 */
#include "bridge/image_pick.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <thread>

#include "bridge/image_pick_callback.h"
#include "browser/test_browser_process.h"
#include "include/cef_app.h"

namespace {

// A long stream, as of a file that keeps growing, that counts the bytes
// taken from it.
class GrowingBuffer : public std::streambuf {
 public:
  size_t taken = 0;

 protected:
  // Hands out one byte at a time from a one-byte buffer and counts each refill, until kLength
  // bytes have been given; the count shows how far a reader went.
  int_type underflow() override {
    if (taken == kLength) return traits_type::eof();
    setg(&buffer_, &buffer_, &buffer_ + 1);
    ++taken;
    return traits_type::to_int_type(buffer_);
  }

 private:
  // 4 << 20 is 4 MiB, well beyond both the limit and the sizes the test asks for, so the stream
  // does not end within a read.
  static constexpr size_t kLength = 4 << 20;
  char buffer_ = 'x';
};

TEST(ReadExactlyTest, TakesTheBytesOfTheCheckedSizeAndNoMore) {
  struct Case {
    std::string content;
    uintmax_t size;
    bool read;
  };
  // Size 0 on an empty stream must succeed: the spare byte meets end of file at once.
  const Case cases[] = {
      {"abc", 3, true},
      {"", 0, true},
      {"abcd", 3, false},  // grew
      {"ab", 3, false},    // shrank
  };
  for (const Case& c : cases) {
    std::istringstream in(c.content);
    const std::optional<std::string> bytes = ReadExactly(in, c.size);
    EXPECT_EQ(bytes.has_value(), c.read) << c.content;
    if (bytes) {
      EXPECT_EQ(*bytes, c.content);
    }
  }

  // A file that keeps growing is read one byte past the size, no further.
  GrowingBuffer growing;
  std::istream in(&growing);
  EXPECT_FALSE(ReadExactly(in, 1000));
  // ReadExactly asks for 1000 + 1 = 1001 bytes and then refuses, because gcount is 1001 and not
  // 1000.
  EXPECT_LE(growing.taken, 1001u);

  std::istringstream failed("abc");
  // A stream already in a failed state reads nothing, and failure without end of file is refused.
  failed.setstate(std::ios::failbit);
  EXPECT_FALSE(ReadExactly(failed, 3));
  std::istringstream too_large(std::string(kMaxProfileImageBytes + 1, 'a'));
  // A size one above the limit is refused by the first check, before the buffer is made.
  EXPECT_FALSE(ReadExactly(too_large, kMaxProfileImageBytes + 1));
}

// Records what the page would receive, and on which thread.
class RecordingCallback : public BridgeCallback {
 public:
  void Success(const CefString& response) override {
    answers.push_back(response.ToString());
    on_ui_thread = CefCurrentlyOn(TID_UI);
  }
  void Failure(int error_code, const CefString& error_message) override {
    answers.push_back(std::to_string(error_code) + " " + error_message.ToString());
  }
  std::vector<std::string> answers;
  bool on_ui_thread = false;

 private:
  IMPLEMENT_REFCOUNTING(RecordingCallback);
};

class ImagePickCallbackTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), CefSettings(), nullptr, nullptr));
  }
  void TearDown() override { CefShutdown(); }

  // The exact text of a cancelled pick, in the JSON form of ImagePickCancelled.
  static constexpr char kCancelled[] = R"({"ok":false,"reason":"cancelled"})";
  CefRefPtr<RecordingCallback> query_ = new RecordingCallback;
  std::shared_ptr<OpenImagePick> open_ = std::make_shared<OpenImagePick>();
};

TEST_F(ImagePickCallbackTest, AnswersOnceAndLetsTheDialogGo) {
  std::weak_ptr<OpenImagePick> open = open_;
  CefRefPtr<ImagePickCallback> pick = new ImagePickCallback(query_, std::move(open_));
  EXPECT_FALSE(open.expired());
  // An empty path list is a cancel: it releases the dialog token and answers. The second
  // dismissal, with a path, finds the query already answered.
  pick->OnFileDialogDismissed({});
  EXPECT_TRUE(open.expired());
  pick->OnFileDialogDismissed({"C:\\nowhere.png"});
  // Dropping the last reference runs the destructor, which must not add a second cancel.
  pick = nullptr;
  EXPECT_EQ(query_->answers, std::vector<std::string>{kCancelled});
}

TEST_F(ImagePickCallbackTest, ReleasedWithoutADismissalItAnswersCancelled) {
  CefRefPtr<ImagePickCallback> pick = new ImagePickCallback(query_, open_);
  pick = nullptr;
  EXPECT_EQ(query_->answers, std::vector<std::string>{kCancelled});
  // The release ran on the test's own thread, so the answer came at once and on the UI thread.
  EXPECT_TRUE(query_->on_ui_thread);
}

TEST_F(ImagePickCallbackTest, ReleasedOnAnotherThreadItAnswersOnTheUiThread) {
  CefRefPtr<ImagePickCallback> pick = new ImagePickCallback(query_, open_);
  std::thread([released = std::move(pick)]() mutable { released = nullptr; }).join();
  // The destructor ran on the other thread and only posted the answer, which arrives when the UI
  // tasks run.
  EXPECT_TRUE(query_->answers.empty());
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(query_->answers, std::vector<std::string>{kCancelled});
  EXPECT_TRUE(query_->on_ui_thread);
}

}  // namespace
