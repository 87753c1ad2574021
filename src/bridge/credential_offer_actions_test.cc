#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bridge/vault_bridge_test_support.h"
#include "include/test/cef_test_browser.h"
#include "popover/popover_page_test_support.h"
#include "popover/popover_test_peer.h"

namespace {

constexpr char kPrompt[] = R"({"ok":true,"prompt":true})";
constexpr char kDone[] = R"({"ok":true})";
constexpr char kRefused[] = "403 Credential offer was not authorized.";
constexpr char kTooMany[] = "429 Too many credential offers are pending.";
constexpr char kExpired[] = "404 Credential offer has expired.";
constexpr char kNotSaved[] = "500 Password vault could not be saved.";

class CredentialOfferTest : public VaultBridgeTest {
 protected:
  void SetUp() override {
    cef_test::UseManualClock();
    VaultBridgeTest::SetUp();
    OpenTabs();
  }

  // "shop" is the active tab, "news" one in the background.
  void OpenTabs() {
    ASSERT_TRUE(handler().OpenUrlInTab("news", "https://news.example/", false));
    ASSERT_TRUE(handler().OpenUrlInTab("shop", "https://shop.example/login?next=%2F", true));
    TestBrowserProcess::RunTasks();
    shop_ = process_.TabBrowser("shop");
    news_ = process_.TabBrowser("news");
    ASSERT_TRUE(shop_ && news_);
  }
  void TearDown() override {
    shop_ = nullptr;
    news_ = nullptr;
    VaultBridgeTest::TearDown();
  }

  std::string Offer(CefRefPtr<CefBrowser> browser, const std::string& origin,
                    const std::string& username, const std::string& password) {
    CefRefPtr<CefDictionaryValue> request = CefDictionaryValue::Create();
    request->SetString("action", "offerCredential");
    request->SetString("origin", origin);
    request->SetString("username", username);
    request->SetString("password", password);
    return Ask(browser, CefWriteJSON(DictionaryToValue(request), JSON_WRITER_DEFAULT));
  }
  std::string OfferFromShop(const std::string& username, const std::string& password) {
    return Offer(shop_, "https://shop.example/login", username, password);
  }

  // The "credential-offer" events raised so far, as the scripts that raised
  // them.
  std::vector<std::string> OfferEvents() { return process_.UiEvents("credential-offer"); }
  std::string LastEventToken() {
    const std::vector<std::string> events = OfferEvents();
    if (events.empty()) return "none";
    const std::string& event = events.back();
    const size_t start = event.find("\"token\":\"");
    if (start == std::string::npos) return "none";
    const size_t begin = start + 9;
    return event.substr(begin, event.find('"', begin) - begin);
  }

  // The credential-save popover showing |token|, as the controller shows it.
  CefRefPtr<CefBrowser> ShowSavePopover(const std::string& token) {
    return BridgeTestPeer::ShowPopoverPage(handler(), "credential-save", token);
  }
  // The interface page asks for the credential-save popover of |token|, as
  // after the "credential-offer" event; the popover browser, or none.
  CefRefPtr<CefBrowser> AskForSavePopover(const std::string& token) {
    EXPECT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"credential-save","token":")" +
                            token + R"(","width":360,"height":120})"),
              kOk);
    return PopoverTestPeer::Browser(handler());
  }
  size_t ClosedEvents() { return process_.UiEvents("toolbar-popover-closed").size(); }
  std::string Answer(CefRefPtr<CefBrowser> popover, const char* action, const std::string& token) {
    return Ask(popover, std::string(R"({"action":")") + action + R"(","token":")" + token + "\"}");
  }

  CefRefPtr<CefBrowser> shop_;
  CefRefPtr<CefBrowser> news_;
};

TEST_F(CredentialOfferTest, OnlyTheActiveTabsPageMayOfferForItsOwnOrigin) {
  // A browser that is no tab, at the very page of the active tab.
  shop_->GetHost()->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(), CefPoint());
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> devtools = cef_test::GetLiveBrowsers().back();
  devtools->GetMainFrame()->LoadURL("https://shop.example/login");
  TestBrowserProcess::RunTasks();
  ASSERT_EQ(devtools->GetMainFrame()->GetURL().ToString(), "https://shop.example/login");

  struct Case {
    CefRefPtr<CefBrowser> browser;
    std::string origin;
    std::string username;
    std::string password;
    const char* answer;
  };
  const std::string u320 = std::string(318, 'u') + "ç";
  const Case cases[] = {
      {shop_, "https://shop.example/login?next=%2F#top", "ada", "a", kPrompt},
      {shop_, "HTTPS://SHOP.EXAMPLE:443", "bob", "b", kPrompt},
      {news_, "https://news.example/", "ada", "a", kRefused},
      {devtools, "https://shop.example/login", "ada", "a", kRefused},
      {shop_, "https://evil.example/", "ada", "a", kRefused},
      {shop_, "http://shop.example/", "ada", "a", kRefused},
      {shop_, "https://shop.example:8443/", "ada", "a", kRefused},
      {shop_, "", "ada", "a", kRefused},
      {shop_, "https://shop.example", "", "a", kRefused},
      {shop_, "https://shop.example", u320, "c", kPrompt},
      {shop_, "https://shop.example", u320 + "u", "c", kRefused},
      {shop_, "https://shop.example", "dan", "", kRefused},
      {shop_, "https://shop.example", "dan", std::string(4096, 'p'), kPrompt},
      {shop_, "https://shop.example", "eve", std::string(4097, 'p'), kRefused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Offer(c.browser, c.origin, c.username, c.password), c.answer)
        << c.origin << " " << c.username.size() << " " << c.password.size();
  }
  // The four stored offers numbered 1 to 4; refused ones took no number.
  const std::vector<std::string> events = OfferEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_NE(events[0].find(R"("origin":"https://shop.example")"), std::string::npos) << events[0];
  EXPECT_NE(events[0].find(R"("username":"ada")"), std::string::npos) << events[0];
  EXPECT_NE(events[0].find(R"("token":"credential-1")"), std::string::npos) << events[0];
  EXPECT_EQ(events[0].find("password"), std::string::npos) << events[0];
  EXPECT_EQ(LastEventToken(), "credential-4");

  // A page that is not http(s) has no origin to offer for.
  ASSERT_TRUE(handler().OpenUrlInTab("file", "file:///C:/login.html", true));
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(Offer(process_.TabBrowser("file"), "file:///C:/login.html", "ada", "a"), kRefused);
}

TEST_F(CredentialOfferTest, APasswordTheVaultHoldsIsNotOfferedAgainAndThePageCannotTell) {
  ASSERT_EQ(SavePassword("https://shop.example", "ada", "saved"), kOk);
  EXPECT_EQ(OfferFromShop("ada", "saved"), kPrompt);
  EXPECT_TRUE(OfferEvents().empty());
  // Another password for the same pair is offered. The saved one waited as
  // any offer does, under the first number, which it gave up to this one.
  EXPECT_EQ(OfferFromShop("ada", "changed"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-2");
  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-2");
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-2"), kDone);
  const std::vector<std::string> ids = ListedIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(GetPassword(ids[0]), R"({"password":"changed"})");
}

// A page that guesses a saved password learns nothing from the answers that
// follow: the limit of pending offers, their replacement and their expiry
// treat a right guess as they treat a wrong one.
TEST_F(CredentialOfferTest, TheLimitAndTheMinuteTreatARightGuessAsAWrongOne) {
  ASSERT_EQ(SavePassword("https://shop.example", "ada", "saved"), kOk);
  // Every answer the page gets, in order, from three other offers and the
  // guess to the end of the guess's minute.
  const auto answers_around = [&](const std::string& guess) {
    std::vector<std::string> answers;
    for (const char* user : {"u1", "u2", "u3"}) answers.push_back(OfferFromShop(user, "p"));
    cef_test::AdvanceClock(1000);
    answers.push_back(OfferFromShop("ada", guess));
    answers.push_back(OfferFromShop("u4", "p"));
    // The guess again: it replaces itself, and the table stays full.
    answers.push_back(OfferFromShop("ada", guess));
    answers.push_back(OfferFromShop("u4", "p"));
    // The three others' minute ends; the guess's a second later.
    cef_test::AdvanceClock(59000);
    for (const char* user : {"u5", "u6", "u7", "u8"}) answers.push_back(OfferFromShop(user, "p"));
    cef_test::AdvanceClock(999);
    answers.push_back(OfferFromShop("u8", "p"));
    cef_test::AdvanceClock(1);
    answers.push_back(OfferFromShop("u8", "p"));
    // Every offer gone before the next round.
    cef_test::AdvanceClock(60000);
    return answers;
  };
  const std::vector<std::string> expected = {kPrompt,  kPrompt,  kPrompt, kPrompt, kTooMany,
                                             kPrompt,  kTooMany, kPrompt, kPrompt, kPrompt,
                                             kTooMany, kTooMany, kPrompt};

  const std::vector<std::string> right = answers_around("saved");
  EXPECT_EQ(right, expected);
  // Only the right guess raised no event.
  const size_t events = OfferEvents().size();
  EXPECT_EQ(events, 3u + 3u + 1u);

  const std::vector<std::string> wrong = answers_around("wrong");
  EXPECT_EQ(wrong, expected);
  EXPECT_EQ(OfferEvents().size(), events + 3u + 2u + 3u + 1u);
  EXPECT_EQ(ListedPairs(), "https://shop.example ada\n");
  EXPECT_EQ(GetPassword(ListedIds().at(0)), R"({"password":"saved"})");
}

TEST_F(CredentialOfferTest, ANewerOfferForAPairReplacesTheOlderOne) {
  ASSERT_EQ(OfferFromShop("ada", "first"), kPrompt);
  // The same pair from another page of the site, now the active tab.
  ASSERT_TRUE(handler().OpenUrlInTab("shop2", "https://shop.example/account", true));
  TestBrowserProcess::RunTasks();
  ASSERT_EQ(Offer(process_.TabBrowser("shop2"), "https://shop.example/", "ada", "second"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-2");

  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-1");
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-1"), kExpired);
  popover = ShowSavePopover("credential-2");
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-2"), kDone);
  const std::vector<std::string> ids = ListedIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(GetPassword(ids[0]), R"({"password":"second"})");
}

TEST_F(CredentialOfferTest, AtMostFourPairsWaitAndTokensCountOn) {
  for (const char* user : {"u1", "u2", "u3", "u4"}) ASSERT_EQ(OfferFromShop(user, "p"), kPrompt);
  EXPECT_EQ(OfferFromShop("u5", "p"), kTooMany);
  EXPECT_EQ(LastEventToken(), "credential-4");
  // A pending pair may still be offered anew: its older offer makes room.
  EXPECT_EQ(OfferFromShop("u2", "newer"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-5");
  for (int n = 6; n <= 10; ++n) {
    ASSERT_EQ(OfferFromShop("u3", Numbered("p", n)), kPrompt);
    EXPECT_EQ(LastEventToken(), Numbered("credential-", n));
  }
  // Answered offers make room too.
  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-10");
  ASSERT_EQ(Answer(popover, "dismissCredentialOffer", "credential-10"), kDone);
  EXPECT_EQ(OfferFromShop("u5", "p"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-11");
}

TEST_F(CredentialOfferTest, OnlyTheOfferThePopoverShowsCanBeAnsweredAndOnlyOnce) {
  ASSERT_EQ(OfferFromShop("ada", "a"), kPrompt);
  ASSERT_EQ(OfferFromShop("bob", "b"), kPrompt);
  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-2");
  // Another pending offer, an empty token, an unknown one.
  for (const std::string& token :
       {std::string("credential-1"), std::string(), std::string("credential-3")}) {
    EXPECT_EQ(Answer(popover, "saveCredentialOffer", token), kExpired) << token;
    EXPECT_EQ(Answer(popover, "dismissCredentialOffer", token), kExpired) << token;
  }
  EXPECT_EQ(Answer(popover, "dismissCredentialOffer", "credential-2"), kDone);
  // Answered, the popover is gone, and the token with it.
  EXPECT_FALSE(handler().IsPopoverBrowser(popover));
  popover = ShowSavePopover("credential-2");
  EXPECT_EQ(Answer(popover, "dismissCredentialOffer", "credential-2"), kExpired);
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-2"), kExpired);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");

  // The other offer is still there to be saved.
  popover = ShowSavePopover("credential-1");
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-1"), kDone);
  EXPECT_FALSE(handler().IsPopoverBrowser(popover));
  EXPECT_EQ(ListedPairs(), "https://shop.example ada\n");
}

TEST_F(CredentialOfferTest, AFailedSaveKeepsTheOfferAndThePopoverForAnotherTry) {
  ASSERT_EQ(OfferFromShop("ada", "a"), kPrompt);
  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-1");
  std::filesystem::path temporary = VaultPath();
  temporary += L".tmp";
  std::filesystem::create_directories(temporary);
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-1"), kNotSaved);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  std::filesystem::remove(temporary);
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-1"), kDone);
  EXPECT_EQ(ListedPairs(), "https://shop.example ada\n");
}

TEST_F(CredentialOfferTest, AnOfferLastsAMinuteAndTakesItsPopoverOnlyWhenShown) {
  ASSERT_EQ(OfferFromShop("ada", "a"), kPrompt);  // credential-1, at 0 ms
  cef_test::AdvanceClock(1000);
  ASSERT_EQ(OfferFromShop("bob", "b"), kPrompt);  // credential-2, at 1000 ms
  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-1");
  cef_test::AdvanceClock(58999);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));

  // The first offer's minute ends while the popover shows the second.
  popover = ShowSavePopover("credential-2");
  cef_test::AdvanceClock(1);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  CefRefPtr<CefBrowser> stale = ShowSavePopover("credential-1");
  EXPECT_EQ(Answer(stale, "dismissCredentialOffer", "credential-1"), kExpired);

  // The second one's ends while it is shown: both go.
  popover = ShowSavePopover("credential-2");
  cef_test::AdvanceClock(999);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  cef_test::AdvanceClock(1);
  EXPECT_FALSE(handler().IsPopoverBrowser(popover));
  popover = ShowSavePopover("credential-2");
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-2"), kExpired);

  // An offer replaced before its minute is over leaves nothing for its
  // expiry to do, even with its token still on the popover.
  ASSERT_EQ(OfferFromShop("cem", "c1"), kPrompt);  // credential-3
  ASSERT_EQ(OfferFromShop("cem", "c2"), kPrompt);  // credential-4
  popover = ShowSavePopover("credential-3");
  cef_test::AdvanceClock(60000);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
}

TEST_F(CredentialOfferTest, TheActiveTabsOfferOpensTheSavePopoverWhoseAnswersCloseIt) {
  ASSERT_EQ(OfferFromShop("ayşe", "a-secret"), kPrompt);
  // The offer belongs to its tab: while another tab is active it shows no
  // popover.
  handler().SetActiveTab("news");
  EXPECT_FALSE(AskForSavePopover("credential-1"));
  handler().SetActiveTab("shop");
  CefRefPtr<CefBrowser> popover = AskForSavePopover("credential-1");
  ASSERT_TRUE(popover);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "credential-save");
  EXPECT_EQ(PopoverTestPeer::Token(handler()), "credential-1");
  const std::string page = PageOfDataUrl(PopoverTestPeer::PageUrl(handler()));
  EXPECT_NE(page.find("https://shop.example"), std::string::npos);
  EXPECT_NE(page.find("ayşe"), std::string::npos);
  EXPECT_EQ(page.find("a-secret"), std::string::npos);

  // Dismissed: answered, closed, and the interface page told.
  EXPECT_EQ(Answer(popover, "dismissCredentialOffer", "credential-1"), kDone);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
  ASSERT_EQ(ClosedEvents(), 1u);
  EXPECT_NE(process_.UiEvents("toolbar-popover-closed")[0].find(R"("kind":"credential-save")"),
            std::string::npos);
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");

  // Saved: likewise, and the vault has it.
  ASSERT_EQ(OfferFromShop("ayşe", "a-secret"), kPrompt);
  popover = AskForSavePopover("credential-2");
  ASSERT_TRUE(popover);
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-2"), kDone);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
  EXPECT_EQ(ClosedEvents(), 2u);
  EXPECT_EQ(ListedPairs(), "https://shop.example ayşe\n");
}

TEST_F(CredentialOfferTest, AnExpiringOfferClosesTheSavePopoverOnlyWhileItShowsThatOffer) {
  ASSERT_EQ(OfferFromShop("ada", "a"), kPrompt);  // credential-1, at 0 ms
  cef_test::AdvanceClock(1000);
  ASSERT_EQ(OfferFromShop("bob", "b"), kPrompt);  // credential-2, at 1000 ms
  ASSERT_TRUE(AskForSavePopover("credential-2"));
  cef_test::AdvanceClock(59000);
  EXPECT_EQ(PopoverTestPeer::Token(handler()), "credential-2");
  EXPECT_EQ(ClosedEvents(), 0u);
  // The offer it shows has gone: so has the popover, and the page hears it.
  cef_test::AdvanceClock(1000);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
  ASSERT_EQ(ClosedEvents(), 1u);
  EXPECT_NE(process_.UiEvents("toolbar-popover-closed")[0].find(R"("kind":"credential-save")"),
            std::string::npos);
  EXPECT_FALSE(AskForSavePopover("credential-2"));
}

TEST_F(CredentialOfferTest, OffersForThePairThePopoverShowsTakeItsPlaceQuietly) {
  ASSERT_EQ(OfferFromShop("ada", "p0"), kPrompt);  // credential-1, at 0 ms
  CefRefPtr<CefBrowser> popover = AskForSavePopover("credential-1");
  ASSERT_TRUE(popover);
  const std::string page = PopoverTestPeer::PageUrl(handler());
  // A flood of offers for the pair: no event, no new token, the same page.
  for (int n = 1; n <= 50; ++n) ASSERT_EQ(OfferFromShop("ada", Numbered("p", n)), kPrompt);
  cef_test::AdvanceClock(30000);
  // The last one from another tab of the site, now the active one.
  ASSERT_TRUE(handler().OpenUrlInTab("shop2", "https://shop.example/account", true));
  TestBrowserProcess::RunTasks();
  ASSERT_EQ(Offer(process_.TabBrowser("shop2"), "https://shop.example/", "ada", "last"), kPrompt);
  EXPECT_EQ(OfferEvents().size(), 1u);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  EXPECT_EQ(PopoverTestPeer::Token(handler()), "credential-1");
  EXPECT_EQ(PopoverTestPeer::PageUrl(handler()), page);

  // Its minute started again with the last offer: the first one's end, at
  // 60 s, leaves it alone.
  cef_test::AdvanceClock(30000);
  EXPECT_TRUE(handler().IsPopoverBrowser(popover));
  EXPECT_EQ(ClosedEvents(), 0u);
  // It belongs to the tab that sent it last.
  ASSERT_EQ(Ask(ui(), R"({"action":"hideToolbarPopover"})"), kOk);
  handler().SetActiveTab("shop");
  EXPECT_FALSE(AskForSavePopover("credential-1"));
  handler().SetActiveTab("shop2");
  popover = AskForSavePopover("credential-1");
  ASSERT_TRUE(popover);
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-1"), kDone);
  EXPECT_EQ(GetPassword(ListedIds().at(0)), R"({"password":"last"})");

  // Shown again, and replaced at 60 s: it ends a minute later, popover and all.
  ASSERT_EQ(Offer(process_.TabBrowser("shop2"), "https://shop.example/", "bob", "b1"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-2");
  ASSERT_TRUE(AskForSavePopover("credential-2"));
  ASSERT_EQ(Offer(process_.TabBrowser("shop2"), "https://shop.example/", "bob", "b2"), kPrompt);
  cef_test::AdvanceClock(59999);
  EXPECT_EQ(PopoverTestPeer::Token(handler()), "credential-2");
  cef_test::AdvanceClock(1);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
  EXPECT_EQ(ClosedEvents(), 2u);  // the save's, then the expiry's
  EXPECT_EQ(OfferEvents().size(), 2u);
}

TEST_F(CredentialOfferTest, OffersForAPairThePopoverDoesNotShowGetTokensOfTheirOwn) {
  ASSERT_EQ(OfferFromShop("ada", "a1"), kPrompt);  // credential-1
  ASSERT_EQ(OfferFromShop("bob", "b1"), kPrompt);  // credential-2
  ASSERT_TRUE(AskForSavePopover("credential-2"));
  ASSERT_EQ(OfferFromShop("ada", "a2"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-3");
  // Another kind of popover with the same token shows no offer.
  BridgeTestPeer::ShowPopoverPage(handler(), "ai", "credential-3");
  ASSERT_EQ(OfferFromShop("ada", "a3"), kPrompt);
  EXPECT_EQ(LastEventToken(), "credential-4");
  EXPECT_EQ(OfferEvents().size(), 4u);
}

TEST_F(CredentialOfferTest, AnOfferOfTheSavedPasswordIsNeverShownNorLeftOnThePopover) {
  ASSERT_EQ(SavePassword("https://shop.example", "ada", "saved"), kOk);
  // Its token is easily guessed, yet the interface page cannot show it.
  ASSERT_EQ(OfferFromShop("ada", "saved"), kPrompt);  // credential-1
  EXPECT_TRUE(OfferEvents().empty());
  EXPECT_FALSE(AskForSavePopover("credential-1"));

  ASSERT_EQ(OfferFromShop("ada", "new"), kPrompt);  // credential-2
  ASSERT_TRUE(AskForSavePopover("credential-2"));
  // The user signs in with the saved password after all: nothing is left to
  // save, so the popover goes, yet the offer waits out its minute in the
  // shown one's place.
  ASSERT_EQ(OfferFromShop("ada", "saved"), kPrompt);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
  EXPECT_EQ(ClosedEvents(), 1u);
  EXPECT_FALSE(AskForSavePopover("credential-2"));
  for (const char* user : {"u1", "u2", "u3"}) ASSERT_EQ(OfferFromShop(user, "p"), kPrompt);
  EXPECT_EQ(OfferFromShop("u4", "p"), kTooMany);
  EXPECT_EQ(OfferEvents().size(), 4u);
  EXPECT_EQ(GetPassword(ListedIds().at(0)), R"({"password":"saved"})");
}

TEST_F(CredentialOfferTest, APasswordTypedIntoATabIsSavedFromThePopoverAndSurvivesARestart) {
  // The capture script runs in the tab's page once it has loaded ...
  cef_test::FinishLoad(shop_, shop_->GetMainFrame(), 200);
  TestBrowserProcess::RunTasks();
  bool injected = false;
  for (const auto& script : cef_test::GetExecutedScripts(shop_)) {
    injected |= script.code.find("__tavrinCredentialCaptureV1") != std::string::npos;
  }
  ASSERT_TRUE(injected);
  // ... and sends, on submit, exactly this (JSON.stringify of action, the
  // page's address, the user name and the password, in that order).
  const std::string request =
      R"({"action":"offerCredential","origin":"https://shop.example/login?next=%2F",)"
      R"("username":"ayşe@example.com","password":"p@ss \"word\" "})";
  EXPECT_EQ(Ask(shop_, request), kPrompt);
  ASSERT_EQ(LastEventToken(), "credential-1");
  const std::string event = OfferEvents().back();
  EXPECT_NE(event.find(R"("username":"ayşe@example.com")"), std::string::npos) << event;
  EXPECT_EQ(event.find("p@ss"), std::string::npos) << event;

  CefRefPtr<CefBrowser> popover = ShowSavePopover("credential-1");
  EXPECT_EQ(Answer(popover, "saveCredentialOffer", "credential-1"), kDone);

  Restart();
  EXPECT_EQ(ListedPairs(), "https://shop.example ayşe@example.com\n");
  EXPECT_EQ(GetPassword(ListedIds().at(0)), R"({"password":"p@ss \"word\" "})");
}

}  // namespace
