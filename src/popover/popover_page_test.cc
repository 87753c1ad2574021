/*
 * Checks the HTML that BuildPopoverPage produces by searching the page text. The tests cover the
 * shared shell around each page, which kinds and inputs yield a page at all, and the exact markup
 * of suggestion rows and device groups. They also check which device groups each media request
 * shows, that a hostile outside value appears only escaped wherever it is written, and that every
 * text follows the chosen language. Count and Section are the small string helpers the checks rely
 * on.
 */
#include "popover/popover_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_permission_handler.h"
#include "popover/popover_page_pieces.h"

namespace {

// Every outside value of the tests: markup, both quotes and a script end.
constexpr char kHostile[] = "<img src=x onerror=\"alert(1)\">'</script>&";
// This is kHostile as the pages must write it: the angle brackets, both quotes and the ampersand
// become entities.
constexpr char kHostileEscaped[] =
    "&lt;img src=x onerror=&quot;alert(1)&quot;&gt;&#39;&lt;/script&gt;&amp;";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Searching again from one past each hit counts overlapping matches as well.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The text between the body's opening tag and the script.
std::string Section(const std::string& page) {
  // The first "'>" after "<body" ends the body's opening tag, whatever attributes it has, and the
  // section runs up to the page's one <script>.
  const size_t start = page.find("'>", page.find("<body")) + 2;
  return page.substr(start, page.find("<script>") - start);
}

// The page reads each entry as title, url, kind and icon. The second row's empty kind and icon
// still yield empty <bdi> elements.
const std::vector<AddressSuggestion> kSuggestions = {
    {"Örnek", "https://a.example/", "Geçmiş", "★"},
    {"B", "https://b.example/", "", ""},
};

// Devices use the same struct as label, id, kind and icon. There are two cameras, so the first
// one's checked state can be told apart, and a screen whose id is "default".
const std::vector<AddressSuggestion> kDevices = {
    {"Cam A", "cam-a", "camera", "◉"},
    {"Mic A", "mic-a", "microphone", "◎"},
    {"Cam B", "cam-b", "camera", "◉"},
    {"Screen", "default", "screen", "▣"},
};

TEST(PopoverPageTest, EveryPageHasTheSharedShell) {
  struct Case {
    const char* kind;
    bool dark;
    const char* body;  // the body's opening tag
  };
  const Case cases[] = {
      {"ai", false, "<body class='pending'>"},
      {"ai", true, "<body class='dark pending'>"},
      {"address-suggestions", true, "<body class='dark pending'>"},
      {"credential-save", false, "<body class='pending' data-token='credential-7'>"},
      {"device-chooser", true, "<body class='dark pending' data-token='credential-7'>"},
  };
  for (const Case& c : cases) {
    // Every case gets a token, the devices and a media request, so only the kind decides whether
    // data-token appears.
    const std::string page = BuildPopoverPage({.kind = c.kind,
                                               .dark = c.dark,
                                               .token = "credential-7",
                                               .suggestions = &kDevices,
                                               .requestedMedia = 3});
    SCOPED_TRACE(c.kind);
    // rfind from position 0 can only match at the start, so this asserts that the page begins with
    // the shell.
    EXPECT_EQ(page.rfind("<!doctype html><meta charset='utf-8'><style>", 0), 0u);
    // The style must close straight into the expected body tag, which pins the class order and
    // where data-token sits.
    EXPECT_EQ(Count(page, "</style>" + std::string(c.body)), 1u) << page.substr(0, 200);
    EXPECT_EQ(Count(page, "<section class='surface'"), 1u);
    EXPECT_NE(page.find("</section><script>"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</script>"));
    // There is a single script element, so no piece may write its own <script> or a stray
    // </script>.
    EXPECT_EQ(Count(page, "<script>"), 1u);
    EXPECT_EQ(Count(page, "</script>"), 1u);
  }
}

TEST(PopoverPageTest, OnlyTheFourPagesWithTheirInputsAreBuilt) {
  const std::vector<AddressSuggestion> none;
  // "downloads" is a native kind and "AI" differs in case, so neither is built. The suggestion and
  // device pages build nothing with an empty list or a null one.
  EXPECT_EQ(BuildPopoverPage({.kind = "downloads"}), "");
  EXPECT_EQ(BuildPopoverPage({.kind = "AI"}), "");
  EXPECT_EQ(BuildPopoverPage({.kind = "address-suggestions", .suggestions = &none}), "");
  EXPECT_EQ(BuildPopoverPage({.kind = "address-suggestions"}), "");
  EXPECT_EQ(BuildPopoverPage({.kind = "device-chooser", .suggestions = &none}), "");
  // The ai page needs none of the optional inputs.
  EXPECT_NE(BuildPopoverPage({.kind = "ai"}), "");
}

TEST(PopoverPageTest, AddressSuggestionsAreRowsInListOrder) {
  const std::string page =
      BuildPopoverPage({.kind = "address-suggestions", .suggestions = &kSuggestions});
  // Each row's data-index is its list position, and each outside value sits in its own <bdi>. With
  // english left false, the label is Turkish.
  EXPECT_EQ(Section(page),
            "<section class='surface' role='listbox' aria-label='Adres önerileri'>"
            "<button class='suggestion' type='button' role='option' data-index='0'>"
            "<span class='icon'><bdi>★</bdi></span><span class='copy'><strong><bdi>Örnek</bdi>"
            "</strong><small><bdi>https://a.example/</bdi></small></span><span class='kind'>"
            "<bdi>Geçmiş</bdi></span></button>"
            "<button class='suggestion' type='button' role='option' data-index='1'>"
            "<span class='icon'><bdi></bdi></span><span class='copy'><strong><bdi>B</bdi>"
            "</strong><small><bdi>https://b.example/</bdi></small></span><span class='kind'>"
            "<bdi></bdi></span></button>"
            "</section>");
}

TEST(PopoverPageTest, DeviceChoicesAreOneGroupOfTheKindWithTheFirstChecked) {
  std::string html = "x";
  // Cam A comes first in list order and is checked. Mic A and Screen are of other kinds and are
  // left out. The glyph is written as given, before the label.
  BuildDeviceChoicesHtml(html, kDevices, "camera", "videoId", "Camera", "&#9679;", true);
  EXPECT_EQ(html,
            "x<div class='group'><div class='group-title'>&#9679; Camera</div>"
            "<label class='device'><input type='radio' name='videoId' value='cam-a' checked>"
            "<span class='device-icon' aria-hidden='true'><bdi>◉</bdi></span>"
            "<span class='device-copy'><strong><bdi>Cam A</bdi></strong>"
            "<small>Compatible with this request</small></span></label>"
            "<label class='device'><input type='radio' name='videoId' value='cam-b'>"
            "<span class='device-icon' aria-hidden='true'><bdi>◉</bdi></span>"
            "<span class='device-copy'><strong><bdi>Cam B</bdi></strong>"
            "<small>Compatible with this request</small></span></label>"
            "</div>");
  std::string untouched = "x";
  // There is no speaker in the list, so html stays exactly as it was.
  BuildDeviceChoicesHtml(untouched, kDevices, "speaker", "audioId", "Hoparlör", "&#9673;", false);
  EXPECT_EQ(untouched, "x");
}

TEST(PopoverPageTest, TheChooserShowsAGroupForEveryKindOfCaptureAsked) {
  constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  constexpr uint32_t kDesktopAudio = CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE;
  constexpr uint32_t kDesktopVideo = CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;
  struct Case {
    uint32_t media;
    std::vector<std::string> groups;  // the group titles, in page order
  };
  const Case cases[] = {
      {kVideo | kAudio, {"&#9679; Kamera", "&#9673; Mikrofon"}},
      {kAudio, {"&#9673; Mikrofon"}},
      {kDesktopVideo, {"&#9635; Yakalama kaynağı"}},
      {kDesktopAudio, {"&#9635; Yakalama kaynağı"}},
      // A screen with a microphone shows both: the user sees all that is
      // granted.
      {kAudio | kDesktopVideo, {"&#9673; Mikrofon", "&#9635; Yakalama kaynağı"}},
      {0, {}},
  };
  // The request's bits choose the groups. Device video gives Kamera, device audio gives Mikrofon,
  // and either desktop bit gives the capture source, in that page order. A request with no bits
  // gives no group at all.
  for (const Case& c : cases) {
    const std::string page = BuildPopoverPage({.kind = "device-chooser",
                                               .token = "media-1",
                                               .suggestions = &kDevices,
                                               .requestedMedia = c.media});
    std::vector<std::string> groups;
    const std::string title = "<div class='group-title'>";
    // Each title's text runs from the tag to the next </div>, which is the title's own closing
    // tag.
    for (size_t at = page.find(title); at != std::string::npos; at = page.find(title, at + 1)) {
      const size_t start = at + title.size();
      groups.push_back(page.substr(start, page.find("</div>", start) - start));
    }
    EXPECT_EQ(groups, c.groups) << c.media;
    // One checked choice per input name.
    EXPECT_EQ(Count(page, " checked>"), c.groups.size()) << c.media;
  }
  // For a desktop capture, the screen's id "default" is offered as the checked videoId.
  const std::string screen = BuildPopoverPage(
      {.kind = "device-chooser", .suggestions = &kDevices, .requestedMedia = kDesktopVideo});
  EXPECT_NE(screen.find("name='videoId' value='default' checked"), std::string::npos);
}

TEST(PopoverPageTest, EveryOutsideValueIsEscapedWhereverItIsWritten) {
  const std::vector<AddressSuggestion> hostile = {{kHostile, kHostile, kHostile, kHostile},
                                                  {kHostile, kHostile, "camera", kHostile}};
  struct Case {
    PopoverPageInputs inputs;
    size_t escaped;  // places the value is written
  };
  const Case cases[] = {
      // Icon, title, url and kind of each row (the second row's kind aside).
      {{.kind = "address-suggestions", .suggestions = &hostile}, 7},
      // Token; origin as title and text; user name as title and text.
      {{.kind = "credential-save", .token = kHostile, .origin = kHostile, .username = kHostile}, 5},
      // Token; origin as title and text; the camera's id, icon and label.
      {{.kind = "device-chooser",
        .token = kHostile,
        .suggestions = &hostile,
        .origin = kHostile,
        .requestedMedia = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE},
       6},
  };
  // In the chooser only the second entry is a camera, so its id, icon and label are three of the
  // six places. The first entry is not shown at all.
  for (const Case& c : cases) {
    const std::string page = BuildPopoverPage(c.inputs);
    SCOPED_TRACE(std::string(c.inputs.kind));
    // No raw tag or unescaped quote may survive, and the hostile </script> must not end the page's
    // one script early.
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("alert(1)\""), std::string::npos);
    EXPECT_EQ(Count(page, "</script>"), 1u);
    // Every written copy must be the full escaped form, so the count equals the places listed with
    // each case.
    EXPECT_EQ(Count(page, kHostileEscaped), c.escaped);
  }
}

TEST(PopoverPageTest, TextsFollowTheLanguage) {
  struct Case {
    PopoverPageInputs inputs;
    std::vector<std::string> english;
    std::vector<std::string> turkish;
  };
  const Case cases[] = {
      {{.kind = "address-suggestions", .suggestions = &kSuggestions},
       {"aria-label='Address suggestions'"},
       {"aria-label='Adres önerileri'"}},
      {{.kind = "device-chooser",
        .suggestions = &kDevices,
        .origin = "https://m.example",
        .requestedMedia = 15},
       {"<span class='eyebrow'>TAVRIN PRIVACY</span><h1>Choose a device</h1>",
        ">https://m.example</bdi></span><span> wants to use compatible devices.</span></p>",
        "&#9679; Camera", "&#9673; Microphone", "&#9635; Capture source",
        "<small>Compatible with this request<", "id='deny' type='button'>Block<",
        "id='allow' type='button'>Use selected device<"},
       {"<span class='eyebrow'>TAVRIN PRIVACY</span><h1>Bir cihaz seçin</h1>",
        ">https://m.example</bdi></span><span> uyumlu cihazları kullanmak istiyor.</span></p>",
        "&#9679; Kamera", "&#9673; Mikrofon", "&#9635; Yakalama kaynağı",
        "<small>Bu istekle uyumlu<", "id='deny' type='button'>Engelle<",
        "id='allow' type='button'>Seçili cihazı kullan<"}},
      {{.kind = "credential-save", .origin = "https://c.example", .username = "ayşe"},
       {"<div class='icon' aria-hidden='true'>&#128273;</div><div class='copy'>"
        "<strong>Save password?</strong><p class='origin' title='https://c.example'>"
        "<bdi dir='ltr'>https://c.example</bdi></p><p title='ayşe'><bdi>ayşe</bdi></p>",
        "id='dismiss' type='button'>Not now<", "id='save' type='button'>Save<"},
       {"<strong>Parola kaydedilsin mi?</strong>", "id='dismiss' type='button'>Şimdi değil<",
        "id='save' type='button'>Kaydet<"}},
      {{.kind = "ai"},
       {"<header><strong>Tavrin AI</strong><span class='mode'>Quick mode</span>"
        "<button class='close' id='close' type='button' aria-label='Close'>×</button></header>",
        "<p class='ai-copy'>Ask about this page, analyze your computer, or change a Tavrin "
        "setting.</p>",
        "<input id='command' maxlength='4096' autocomplete='off' "
        "placeholder='What should Tavrin do?'><button type='submit'>Send</button>",
        "data-command='Summarize this page'>Summary<",
        "data-command='Explain the selected text'>Explain selection<",
        "data-command='Make the Tavrin interface calmer'>Calm interface<",
        "data-command='Analyze this computer'>Analyze computer<",
        "<pre class='result' id='result'>Ready.</pre>", "\"Analyzing...\"", "\"Completed.\"",
        "\"Could not complete: \""},
       {"<span class='mode'>Hızlı mod</span>", "aria-label='Kapat'",
        "<p class='ai-copy'>Bu sayfayı sor, bilgisayarını analiz et veya bir Tavrin ayarını "
        "değiştir.</p>",
        "placeholder='Tavrin ne yapsın?'><button type='submit'>Gönder</button>",
        "data-command='Bu sayfayı özetle'>Özet<",
        "data-command='Seçili metni açıkla'>Seçimi açıkla<",
        "data-command='Tavrin arayüzünü daha sakin yap'>Sakin arayüz<",
        "data-command='Bu bilgisayarı analiz et'>Bilgisayarı analiz et<",
        "<pre class='result' id='result'>Hazır.</pre>", "\"Analiz ediliyor...\"", "\"Tamamlandı.\"",
        "\"Tamamlanamadı: \""}},
      {{.kind = "ai", .aiAdvanced = true},
       {"<span class='mode'>Local model</span>"},
       {"<span class='mode'>Yerel model</span>"}},
  };
  // The chooser case asks for every capture kind, so all three group titles and the shared device
  // caption appear. The first ai case, without aiAdvanced, shows the quick mode, and a second ai
  // case checks the local model's label.
  for (const Case& c : cases) {
    for (const bool english : {true, false}) {
      // Each case is built in both languages from a copy in which only english changes.
      PopoverPageInputs inputs = c.inputs;
      inputs.english = english;
      const std::string page = BuildPopoverPage(inputs);
      for (const std::string& text : english ? c.english : c.turkish) {
        // The page must hold every text of its own language.
        EXPECT_NE(page.find(text), std::string::npos)
            << inputs.kind << " " << english << " " << text;
      }
      // It must also hold none of the other language's texts, so a text shown in both languages
      // fails.
      for (const std::string& text : english ? c.turkish : c.english) {
        EXPECT_EQ(page.find(text), std::string::npos)
            << inputs.kind << " " << english << " " << text;
      }
    }
  }
}

}  // namespace
