// Measures the runtime layer's way from an engine frame's message to pixels,
// one step at a time, against the ways it replaced: the JPEG decoded with
// stb_image against the imaging component (WIC), and the image cut out of
// its message against the whole message read as JSON.
// scripts/bench-engine.sh captures the frame from chromium.
//
//   frame_bench FRAME.jpg [ROUNDS]   (default 20)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "include/cef_parser.h"
#include "src/bitmap.h"
#include "src/engine/jpeg_decoder.h"
#include "src/engine/screencast_frames.h"

namespace {

// The median time of |rounds| runs of |step|, in milliseconds.
double MedianMs(int rounds, const std::function<bool()>& step) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!step()) return -1;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  std::ifstream file(argv[1], std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::optional<Bitmap> probe = DecodeJpeg(jpeg.data(), jpeg.size());
  if (rounds <= 0 || !probe) return 2;
  // The message as the engine writes it.
  const std::string message =
      R"({"method":"Page.screencastFrame","params":{"data":")" +
      CefBase64Encode(jpeg.data(), jpeg.size()).ToString() +
      R"(","metadata":{"offsetTop":0,"pageScaleFactor":1,"deviceWidth":1280,"deviceHeight":800,)"
      R"("scrollOffsetX":0,"scrollOffsetY":0,"timestamp":1797155103.654593},"sessionId":1},)"
      R"("sessionId":"6C06845166E38869812FDF50F13AB2DB"})";

  std::printf("frame: %dx%d, JPEG %zu bytes, message %zu bytes, median of %d\n", probe->width,
              probe->height, jpeg.size(), message.size(), rounds);
  std::printf("decode, stb_image (used)              %8.1f ms\n",
              MedianMs(rounds, [&] { return DecodeJpeg(jpeg.data(), jpeg.size()).has_value(); }));
  std::printf("decode, imaging component (WIC)       %8.1f ms\n",
              MedianMs(rounds, [&] { return DecodeImage(jpeg.data(), jpeg.size()).has_value(); }));
  std::printf("image cut out of the message (used)   %8.1f ms\n",
              MedianMs(rounds, [&] { return engine::TakeScreencastFrame(message).has_value(); }));
  std::printf("whole message read as JSON            %8.1f ms\n", MedianMs(rounds, [&] {
                return CefParseJSON(message.data(), message.size(), JSON_PARSER_RFC) != nullptr;
              }));
  return 0;
}
