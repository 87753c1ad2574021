// The engine backend's pure parts: file URLs between the program and the
// engine, error names, Base64 frames, screencast frames taken out of their
// messages and decoded, how navigations are classed, and the
// engine's security state as an entry's connection state, and how presses
// count as double and triple clicks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "include/cef_parser.h"
#include "src/base64_decode.h"
#include "src/engine/click_counter.h"
#include "src/engine/file_url_mapping.h"
#include "src/engine/jpeg_decoder.h"
#include "src/engine/key_events.h"
#include "src/engine/net_error_names.h"
#include "src/engine/page_navigation.h"
#include "src/engine/screencast_frames.h"
#include "src/engine/security_state.h"

namespace {

// Z maps to the engine's root, C to a folder whose path ends in "c:", and D to a folder with a
// space and a trailing slash. Every expected URL below follows from this table.
const FileUrlMapping kMapping({{'Z', "/"},
                               {'C', "/home/u/.wine/dosdevices/c:"},
                               {'D', "/mnt/d i/"}});

// Each pair must convert both ways, so FromEngine has to give back the exact program URL. The
// space in "/mnt/d i/" becomes %20 inside a URL, while a query and fragment pass through
// untouched, as in the second case.
TEST(FileUrlMappingTest, ProgramUrlsBecomeEngineUrlsAndBack) {
  struct Case {
    const char* program;
    const char* engine;
  };
  const Case cases[] = {
      {"file:///Z:/tmp/page.html", "file:///tmp/page.html"},
      {"file:///Z:/tmp/a%20b.html?q=1#top", "file:///tmp/a%20b.html?q=1#top"},
      {"file:///C:/users/x/index.html", "file:///home/u/.wine/dosdevices/c:/users/x/index.html"},
      // A drive folder whose name needs escaping in a URL.
      {"file:///D:/film.mp4", "file:///mnt/d%20i/film.mp4"},
      {"file:///Z:/", "file:///"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kMapping.ToEngine(c.program), c.engine) << c.program;
    EXPECT_EQ(kMapping.FromEngine(c.engine), c.program) << c.engine;
  }
}

// Expects no rewrite for anything but a host-less file URL on a mapped drive. A file URL embedded
// in another scheme, a file URL with a host, and the unmapped drive Q all come back unchanged.
TEST(FileUrlMappingTest, OtherUrlsStayAsTheyAre) {
  for (const char* url :
       {"https://example.com/file:///Z:/x", "data:text/html,file:///Z:/", "about:blank",
        "file://server/share/x.html", "file:///Q:/unmapped", "http://127.0.0.1:8080/a"}) {
    EXPECT_EQ(kMapping.ToEngine(url), url) << url;
  }
  EXPECT_EQ(kMapping.FromEngine("https://example.com/"), "https://example.com/");
  // Spellings of a drive that the URL parser accepts.
  EXPECT_EQ(kMapping.ToEngine("file:///z|/tmp/x"), "file:///tmp/x");
  // The scheme and the drive letter match regardless of case: FILE and c both reach C's folder,
  // and the result is written with a lower-case file:.
  EXPECT_EQ(kMapping.ToEngine("FILE:///c:/a"), "file:///home/u/.wine/dosdevices/c:/a");
}

// An engine path under several mapped folders goes to the longest match.
// "/home/u/.wine/dosdevices/c:/x" lies under both Z's "/" and C's folder and comes back as C:/x,
// while "/home/u/other" lies only under "/" and goes to Z.
TEST(FileUrlMappingTest, TheClosestDriveHoldsAnEnginePath) {
  EXPECT_EQ(kMapping.FromEngine("file:///home/u/.wine/dosdevices/c:/x"), "file:///C:/x");
  EXPECT_EQ(kMapping.FromEngine("file:///home/u/other"), "file:///Z:/home/u/other");
  // Path conversion turns backslashes into slashes and leaves spaces unescaped, unlike the URL
  // forms above.
  EXPECT_EQ(kMapping.ToEnginePath(L"C:\\users\\x\\a b.bin"),
            "/home/u/.wine/dosdevices/c:/users/x/a b.bin");
  // A path on an unmapped drive yields an empty string.
  EXPECT_EQ(kMapping.ToEnginePath(L"Q:\\x"), "");
  // FromEnginePath gives a wide Windows path with backslashes, choosing the drive the same way
  // FromEngine does.
  EXPECT_EQ(kMapping.FromEnginePath("/tmp/dl/file.bin"), L"Z:\\tmp\\dl\\file.bin");
  EXPECT_EQ(kMapping.FromEnginePath("/home/u/.wine/dosdevices/c:/d/f"), L"C:\\d\\f");
}

// The engine reports failures as text. A name with or without the "net::" prefix maps to CEF's
// code, and an unknown or empty name falls back to ERR_FAILED.
TEST(NetErrorNamesTest, TheEnginesErrorTextsNameCefsCodes) {
  EXPECT_EQ(NetErrorCodeOf("net::ERR_NAME_NOT_RESOLVED"), ERR_NAME_NOT_RESOLVED);
  EXPECT_EQ(NetErrorCodeOf("net::ERR_CONNECTION_REFUSED"), ERR_CONNECTION_REFUSED);
  EXPECT_EQ(NetErrorCodeOf("net::ERR_ABORTED"), ERR_ABORTED);
  EXPECT_EQ(NetErrorCodeOf("ERR_CERT_DATE_INVALID"), ERR_CERT_DATE_INVALID);
  EXPECT_EQ(NetErrorCodeOf("net::ERR_SOMETHING_NEW"), ERR_FAILED);
  EXPECT_EQ(NetErrorCodeOf(""), ERR_FAILED);
}

// Across these cases, secure follows whether certificateSecurityState is present, even under
// "neutral" or "insecure-broken". Its protocol string picks the version, certificateNetworkError
// and certificateHasWeakSignature are OR-ed into cert_status, and the mixed-content issue ids
// become content_status flags.
TEST(SecurityStateTest, TheEnginesVisibleStateIsTheEntrysConnection) {
  struct Case {
    const char* state;  // the engine's visibleSecurityState, as JSON
    bool secure;
    cef_ssl_version_t version;
    int cert_status;
    int content_status;
  };
  const Case cases[] = {
      {R"({"securityState":"neutral","securityStateIssueIds":["scheme-is-not-cryptographic"]})",
       false, SSL_CONNECTION_VERSION_UNKNOWN, CERT_STATUS_NONE, SSL_CONTENT_NORMAL_CONTENT},
      {R"({"securityState":"secure","certificateSecurityState":{"protocol":"TLS 1.3"}})", true,
       SSL_CONNECTION_VERSION_TLS1_3, CERT_STATUS_NONE, SSL_CONTENT_NORMAL_CONTENT},
      {R"({"securityState":"insecure-broken","certificateSecurityState":{"protocol":"TLS 1.2",
          "certificateNetworkError":"net::ERR_CERT_DATE_INVALID",
          "certificateHasWeakSignature":true}})",
       true, SSL_CONNECTION_VERSION_TLS1_2,
       CERT_STATUS_DATE_INVALID | CERT_STATUS_WEAK_SIGNATURE_ALGORITHM, SSL_CONTENT_NORMAL_CONTENT},
      {R"({"securityState":"neutral","certificateSecurityState":{"protocol":"QUIC"},
          "securityStateIssueIds":["displayed-mixed-content","ran-mixed-content"]})",
       true, SSL_CONNECTION_VERSION_QUIC, CERT_STATUS_NONE,
       SSL_CONTENT_DISPLAYED_INSECURE_CONTENT | SSL_CONTENT_RAN_INSECURE_CONTENT},
  };
  for (const Case& c : cases) {
    // ASSERT ends the test on case text that fails to parse, before a null value is used.
    CefRefPtr<CefValue> value = CefParseJSON(c.state, JSON_PARSER_RFC);
    ASSERT_TRUE(value) << c.state;
    const cef_test::SslState state = engine::SslStateOf(value->GetDictionary());
    EXPECT_EQ(state.secure_connection, c.secure) << c.state;
    EXPECT_EQ(state.version, c.version) << c.state;
    EXPECT_EQ(state.cert_status, c.cert_status) << c.state;
    EXPECT_EQ(state.content_status, c.content_status) << c.state;
    // A certificate is expected exactly when the connection counts as secure.
    EXPECT_EQ(state.certificate.has_value(), c.secure) << c.state;
  }

  // Subject and issuer become common names. The certificate array holds three entries but the
  // issuer chain counts two, so the first entry is not part of the chain.
  CefRefPtr<CefValue> value = CefParseJSON(
      R"({"certificateSecurityState":{"protocol":"TLS 1.3","subjectName":"örnek.test",
          "issuer":"Test CA","validFrom":0,"validTo":86400,"certificate":["a","b","c"]}})",
      JSON_PARSER_RFC);
  const cef_test::SslState state = engine::SslStateOf(value->GetDictionary());
  ASSERT_TRUE(state.certificate);
  EXPECT_EQ(state.certificate->subject.common_name, "örnek.test");
  EXPECT_EQ(state.certificate->issuer.common_name, "Test CA");
  // Microseconds since 1601 of 1970-01-01, and a day later.
  EXPECT_EQ(state.certificate->valid_start.val, 11644473600LL * 1000000);
  // validTo is read in seconds like validFrom, so 86400 adds one day before the same scaling:
  // (11644473600 + 86400) × 1000000.
  EXPECT_EQ(state.certificate->valid_expiry.val, (11644473600LL + 86400) * 1000000);
  EXPECT_EQ(state.certificate->issuer_chain_size, 2u);
}

// Lengths 0 to 3 cover each padding case. The last input holds a zero byte, 0xff and multi-byte
// UTF-8 across 13 bytes, so the decoder must neither stop at a NUL nor treat bytes as signed.
TEST(Base64DecodeTest, ReadsWhatTheEncoderWrites) {
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                   std::string("abc"), std::string("\0\xff\x10 Çerçeve", 13)}) {
    const std::string text = CefBase64Encode(bytes.data(), bytes.size()).ToString();
    EXPECT_EQ(Base64Decode(text), bytes) << text;
  }
  EXPECT_EQ(Base64Decode("YWI"), "ab");  // without padding
  // A character outside the alphabet, or a single leftover character that cannot form a byte,
  // gives nullopt instead of partial output.
  EXPECT_EQ(Base64Decode("YW*="), std::nullopt);
  EXPECT_EQ(Base64Decode("Y"), std::nullopt);
}

// The outer sessionId is the DevTools session string. The numeric sessionId inside params is the
// screencast's own number, and the image text is expected back exactly as it was sent.
TEST(ScreencastFramesTest, AFrameIsTakenOutOfItsMessageWithoutReadingItsImage) {
  const std::string frame =
      R"({"method":"Page.screencastFrame","params":{"data":"/9j/4AAQ+Sk==","metadata":)"
      R"({"offsetTop":0,"pageScaleFactor":1,"deviceWidth":780},"sessionId":7},)"
      R"("sessionId":"6C06845166E3"})";
  const std::optional<engine::ScreencastFrame> taken = engine::TakeScreencastFrame(frame);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->session, "6C06845166E3");
  EXPECT_EQ(taken->screencast_session, 7);
  EXPECT_EQ(taken->data, "/9j/4AAQ+Sk==");

  // Anything else is read as JSON, as every other message is.
  const char* const others[] = {
      R"({"method":"Page.frameNavigated","params":{"data":"x","sessionId":1}})",
      R"({"id":3,"result":{"data":"/9j/"}})",
      // Another layout, or an escaped image, or no number to acknowledge.
      R"({"params":{"data":"/9j/","sessionId":1},"method":"Page.screencastFrame"})",
      R"({"method":"Page.screencastFrame","params":{"data":"\/9j\/","sessionId":1}})",
      R"({"method":"Page.screencastFrame","params":{"data":"/9j/","metadata":{}}})",
      R"({"method":"Page.screencastFrame","params":{"data":"/9j/)",
  };
  // Each of these must give nullopt: another method, a reply, params before method, an escaped
  // slash in the image, no numeric sessionId, and a message cut off inside the image.
  for (const char* other : others) EXPECT_FALSE(engine::TakeScreencastFrame(other)) << other;

  // ScreencastFrameOf covers the already-parsed path. It takes a decoded message and gives the
  // same three fields, or nothing for any other method.
  DevToolsMessage event;
  event.method = "Page.screencastFrame";
  event.session = "AB";
  event.params = CefDictionaryValue::Create();
  event.params->SetString("data", "/9j/");
  event.params->SetInt("sessionId", 4);
  const std::optional<engine::ScreencastFrame> read = engine::ScreencastFrameOf(event);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->session, "AB");
  EXPECT_EQ(read->screencast_session, 4);
  EXPECT_EQ(read->data, "/9j/");
  event.method = "Page.loadEventFired";
  EXPECT_FALSE(engine::ScreencastFrameOf(event));
}

// A 32x16 JPEG (quality 90, chroma halved both ways, as the engine's frames
// are): its left half #e2402a, its right half #2a7ae2.
constexpr unsigned char kTwoColours[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01,
    0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43,
    0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04,
    0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07,
    0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c, 0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d,
    0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11, 0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10,
    0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f, 0x17, 0x18, 0x16, 0x14,
    0x18, 0x12, 0x14, 0x15, 0x14, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x03, 0x04,
    0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0d, 0x0b, 0x0d,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20, 0x03,
    0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00,
    0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0xff, 0xc4, 0x00, 0x14,
    0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x16, 0x01, 0x01,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x09, 0x07, 0x08, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02,
    0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x8f, 0x01, 0x1a, 0x6d, 0xd0, 0x02,
    0x24, 0x28, 0x9f, 0xff, 0xd9
};

// A tolerance of 8 per channel allows for lossy JPEG. Pixels are B, G, R, A with alpha 255, stored
// row by row from the top, so (x, y) starts at byte (y × 32 + x) × 4; for example, (29, 15) starts
// at 509 × 4 = 2036.
TEST(JpegDecoderTest, AFrameBecomesTopDownOpaqueBgraPixels) {
  const std::optional<Bitmap> bitmap = DecodeJpeg(kTwoColours, sizeof(kTwoColours));
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->width, 32);
  ASSERT_EQ(bitmap->height, 16);
  ASSERT_EQ(bitmap->pixels.size(), 32u * 16u * 4u);
  const auto looks_like = [&](int x, int y, int red, int green, int blue) {
    const uint8_t* pixel = &bitmap->pixels[(y * 32 + x) * 4];
    return std::abs(pixel[0] - blue) <= 8 && std::abs(pixel[1] - green) <= 8 &&
           std::abs(pixel[2] - red) <= 8 && pixel[3] == 0xff;
  };
  // Columns 2 and 29 stay clear of the boundary at x 16, where the halved chroma blends the two
  // colours.
  for (const int y : {0, 8, 15}) {
    EXPECT_TRUE(looks_like(2, y, 0xe2, 0x40, 0x2a)) << y;
    EXPECT_TRUE(looks_like(29, y, 0x2a, 0x7a, 0xe2)) << y;
  }
}

// Each must be refused: the first half only, the data without its first two bytes, an empty
// buffer, a null pointer with a length, and a PNG signature.
TEST(JpegDecoderTest, BytesThatAreNoWholeJpegAreRefused) {
  EXPECT_FALSE(DecodeJpeg(kTwoColours, sizeof(kTwoColours) / 2));
  EXPECT_FALSE(DecodeJpeg(kTwoColours + 2, sizeof(kTwoColours) - 2));
  EXPECT_FALSE(DecodeJpeg(kTwoColours, 0));
  EXPECT_FALSE(DecodeJpeg(nullptr, 10));
  const std::string png = "\x89PNG\r\n\x1a\n";
  EXPECT_FALSE(DecodeJpeg(png.data(), png.size()));
}

// A navigation matching a load the program started keeps the transition that load asked for.
// Without one, a main-frame navigation is classed by the engine's type as a link, a reload or
// back/forward, and a subframe navigation is a manual subframe.
TEST(PageNavigationTest, TransitionsFollowWhoAskedAndHow) {
  using engine::OwnLoad;
  using engine::TransitionOf;
  const OwnLoad own{"https://a/",
                    static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FROM_API_FLAG), false};
  EXPECT_EQ(TransitionOf("differentDocument", true, &own), own.transition);
  EXPECT_EQ(TransitionOf("differentDocument", true, nullptr), TT_LINK);
  EXPECT_EQ(TransitionOf("reload", true, nullptr), TT_RELOAD);
  EXPECT_EQ(TransitionOf("historyDifferentDocument", true, nullptr),
            TT_EXPLICIT | TT_FORWARD_BACK_FLAG);
  EXPECT_EQ(TransitionOf("differentDocument", false, nullptr), TT_MANUAL_SUBFRAME);
}

// http, https in any case, and file URLs count as the engine's navigations; data, about,
// javascript and blob URLs do not.
TEST(PageNavigationTest, TheEngineHoldsOnlyNetworkAndFileDocuments) {
  for (const char* url : {"http://a/", "HTTPS://a/", "file:///tmp/x"}) {
    EXPECT_TRUE(engine::EngineHoldsNavigation(url)) << url;
  }
  for (const char* url : {"data:text/html,x", "about:blank", "javascript:1", "blob:x"}) {
    EXPECT_FALSE(engine::EngineHoldsNavigation(url)) << url;
  }
  // Only the engine's same-document history type counts as same-document here; reload does not.
  EXPECT_TRUE(engine::IsSameDocument("historySameDocument"));
  EXPECT_FALSE(engine::IsSameDocument("reload"));
}

// With slop {500, 4, 4}, a gap of exactly 500 ms still counts (1200 to 1700) but 501 does not
// (1800 to 2301). A move of 1 pixel is within reach while 3 is too far. A change of button starts
// over, and so does the press after it. Times are subtracted as unsigned DWORDs, so 0x80 after
// 0xFFFFFF00 is 0x180, which is 384 ms.
TEST(ClickCounterTest, QuickPressesCloseTogetherCountUpToATripleClick) {
  const engine::ClickSlop slop{500, 4, 4};
  struct Press {
    int button;
    POINT point;
    DWORD time_ms;
    int count;
  };
  const Press presses[] = {
      {0, {10, 10}, 1000, 1},
      {0, {11, 9}, 1200, 2},   // within the rectangle and the time
      {0, {12, 10}, 1700, 3},  // each press is measured from the one before
      {0, {12, 10}, 1800, 3},  // a fourth stays a triple click
      {0, {12, 10}, 2301, 1},  // too late
      {0, {15, 10}, 2400, 1},  // too far
      {1, {15, 10}, 2500, 1},  // another button
      {0, {15, 10}, 2600, 1},
      {0, {15, 10}, 0xFFFFFF00u, 1},
      {0, {15, 10}, 0x80u, 2},  // the message time wrapped
  };
  // One counter serves all presses, since each count depends on the press before it.
  engine::ClickCounter counter;
  for (const Press& press : presses) {
    SCOPED_TRACE(press.time_ms);
    EXPECT_EQ(counter.OnPress(press.button, press.point, press.time_ms, slop), press.count);
  }
}

// WM_KEYDOWN becomes a raw key down that keeps lParam as the native code, and bit 30 of lParam,
// meaning the key was already down, adds EVENTFLAG_IS_REPEAT. WM_SYSCHAR becomes a char marked as
// a system key, and a non-keyboard message gives nullopt.
TEST(KeyEventsTest, KeyMessagesBecomeCefKeyEvents) {
  const std::optional<CefKeyEvent> down =
      engine::KeyEventOf(WM_KEYDOWN, VK_RETURN, 1 | (1 << 30), EVENTFLAG_SHIFT_DOWN);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, KEYEVENT_RAWKEYDOWN);
  EXPECT_EQ(down->windows_key_code, VK_RETURN);
  EXPECT_EQ(down->native_key_code, 1 | (1 << 30));
  EXPECT_EQ(down->modifiers, uint32_t{EVENTFLAG_SHIFT_DOWN | EVENTFLAG_IS_REPEAT});
  EXPECT_FALSE(down->is_system_key);

  const std::optional<CefKeyEvent> typed = engine::KeyEventOf(WM_SYSCHAR, L'ş', 1, 0);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->type, KEYEVENT_CHAR);
  EXPECT_EQ(typed->character, u'ş');
  EXPECT_TRUE(typed->is_system_key);
  EXPECT_EQ(engine::KeyEventOf(WM_KEYUP, 'A', 0, 0)->type, KEYEVENT_KEYUP);
  EXPECT_FALSE(engine::KeyEventOf(WM_MOUSEMOVE, 0, 0, 0));
}

// A press that can type goes as "rawKeyDown", so that a page refusing it
// refuses its character too; any other as "keyDown", which the engine's own
// window never takes as a shortcut of its own.
TEST(KeyEventsTest, OnlyPressesThatCanTypeAreRawKeyDowns) {
  struct Case {
    int type;
    int windows_key_code;
    uint32_t modifiers;
    const char* engine_type;
  };
  constexpr uint32_t kCtrl = EVENTFLAG_CONTROL_DOWN;
  constexpr uint32_t kAlt = EVENTFLAG_ALT_DOWN;
  // Across these cases, a press can type when it has no Control, Alt or Command, or has Control
  // and Alt together. Navigation, function, Escape and browser keys go as "keyDown" even with only
  // Shift, and every release goes as "keyUp".
  const Case cases[] = {
      {KEYEVENT_RAWKEYDOWN, 'A', 0, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, 'A', EVENTFLAG_SHIFT_DOWN, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_SPACE, 0, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_NUMPAD3, 0, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_RETURN, EVENTFLAG_SHIFT_DOWN, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_TAB, 0, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_BACK, 0, "rawKeyDown"},
      // AltGr types.
      {KEYEVENT_RAWKEYDOWN, 'Q', kCtrl | kAlt, "rawKeyDown"},
      {KEYEVENT_RAWKEYDOWN, 'T', kCtrl, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_TAB, kCtrl, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, 'F', kAlt, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_HOME, kAlt, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, 'L', EVENTFLAG_COMMAND_DOWN, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_F11, 0, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_ESCAPE, EVENTFLAG_SHIFT_DOWN, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_LEFT, 0, "keyDown"},
      {KEYEVENT_RAWKEYDOWN, VK_BROWSER_BACK, 0, "keyDown"},
      {KEYEVENT_KEYUP, 'T', kCtrl, "keyUp"},
      {KEYEVENT_KEYUP, 'A', 0, "keyUp"},
  };
  for (const Case& c : cases) {
    CefKeyEvent event;
    event.type = static_cast<cef_key_event_type_t>(c.type);
    event.windows_key_code = c.windows_key_code;
    event.modifiers = c.modifiers;
    // EngineKeyEvent returns the engine's event dictionary, and only its type field is checked
    // here.
    EXPECT_EQ(engine::EngineKeyEvent(event)->GetString("type"), c.engine_type)
        << c.windows_key_code << " " << c.modifiers;
  }
}

// The extended flag picks NumpadEnter and ControlRight over the plain codes. A letter's key is
// lower case unless exactly one of Shift and Caps Lock is on. A numpad digit keeps the digit as
// its key but gets a Numpad code.
TEST(KeyEventsTest, TheEngineGetsTheDomKeyCodeAndText) {
  struct Case {
    int windows_key_code;
    uint32_t modifiers;
    bool extended;
    const char* key;
    const char* code;
  };
  const Case cases[] = {
      {VK_RETURN, 0, false, "Enter", "Enter"},
      {VK_RETURN, 0, true, "Enter", "NumpadEnter"},
      {VK_BACK, 0, false, "Backspace", "Backspace"},
      {VK_LEFT, 0, true, "ArrowLeft", "ArrowLeft"},
      {VK_ESCAPE, 0, false, "Escape", "Escape"},
      {VK_F5, 0, false, "F5", "F5"},
      {VK_CONTROL, 0, true, "Control", "ControlRight"},
      {'A', 0, false, "a", "KeyA"},
      {'A', EVENTFLAG_SHIFT_DOWN, false, "A", "KeyA"},
      {'A', EVENTFLAG_CAPS_LOCK_ON | EVENTFLAG_SHIFT_DOWN, false, "a", "KeyA"},
      {'7', 0, false, "7", "Digit7"},
      {VK_NUMPAD3, 0, false, "3", "Numpad3"},
      {VK_SPACE, 0, false, " ", "Space"},
  };
  for (const Case& c : cases) {
    const engine::DomKey key = engine::DomKeyOf(c.windows_key_code, c.modifiers, c.extended);
    EXPECT_EQ(key.key, c.key) << c.windows_key_code;
    EXPECT_EQ(key.code, c.code) << c.windows_key_code;
  }

  // Ctrl+Shift+Delete cannot type, so it goes as "keyDown" with no text. In the engine's modifier
  // bits Control is 2 and Shift 8, giving 10, and the repeat flag becomes autoRepeat.
  CefKeyEvent down;
  down.type = KEYEVENT_RAWKEYDOWN;
  down.windows_key_code = VK_DELETE;
  down.modifiers = EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN | EVENTFLAG_IS_REPEAT;
  CefRefPtr<CefDictionaryValue> raw = engine::EngineKeyEvent(down);
  EXPECT_EQ(raw->GetString("type"), "keyDown");
  EXPECT_EQ(raw->GetString("key"), "Delete");
  EXPECT_EQ(raw->GetInt("windowsVirtualKeyCode"), VK_DELETE);
  EXPECT_EQ(raw->GetInt("modifiers"), 2 | 8);
  EXPECT_TRUE(raw->GetBool("autoRepeat"));
  EXPECT_FALSE(raw->HasKey("text"));

  // A character event goes as "char" with its text in UTF-8, even with Alt held, and Alt alone
  // maps to modifier bit 1.
  CefKeyEvent typed;
  typed.type = KEYEVENT_CHAR;
  typed.character = u'ğ';
  typed.windows_key_code = u'ğ';
  typed.modifiers = EVENTFLAG_ALT_DOWN;
  CefRefPtr<CefDictionaryValue> text = engine::EngineKeyEvent(typed);
  EXPECT_EQ(text->GetString("type"), "char");
  EXPECT_EQ(text->GetString("text"), "ğ");
  EXPECT_EQ(text->GetInt("modifiers"), 1);
}

}  // namespace
