/*
 * Checks that a created process message keeps its name and hands out its argument list by
 * reference, and that Copy gives a message of its own.
 */
#include "include/cef_process_message.h"

#include <gtest/gtest.h>

namespace {

TEST(CefProcessMessageTest, CarriesItsNameAndArgumentsAndCopiesThem) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("tavrinMsg");
  ASSERT_TRUE(message->IsValid());
  EXPECT_EQ(message->GetName().ToString(), "tavrinMsg");
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  ASSERT_TRUE(args);
  EXPECT_EQ(args->GetSize(), 0u);
  args->SetInt(0, 7);
  args->SetString(1, u"\u011F\u00FC\u015F");
  EXPECT_EQ(message->GetArgumentList()->GetSize(), 2u);

  CefRefPtr<CefProcessMessage> copy = message->Copy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetName().ToString(), "tavrinMsg");
  // Writing index 0 of the copy leaves the original's 7 in place, so the copy's list is not shared
  // with the original.
  copy->GetArgumentList()->SetInt(0, 8);
  EXPECT_EQ(message->GetArgumentList()->GetInt(0), 7);
  EXPECT_EQ(copy->GetArgumentList()->GetString(1).ToString16(), u"\u011F\u00FC\u015F");
}

}  // namespace
