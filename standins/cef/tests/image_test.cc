/*
 * Checks CefImage's PNG decoding with images from MakePng. A decoded image reports its size in
 * DIP, which for a bitmap added at scale 2 is half its pixel size. Damaged or foreign bytes, null
 * data and a zero scale are refused and leave the image empty.
 */
#include "include/cef_image.h"

#include <gtest/gtest.h>

#include "tests/png_fixture.h"

namespace {

TEST(CefImageTest, DecodesAPngAndKeepsItsSizeInDip) {
  const std::vector<uint8_t> png = views_test::MakePng(6, 4);
  CefRefPtr<CefImage> image = CefImage::CreateImage();
  EXPECT_TRUE(image->IsEmpty());
  ASSERT_TRUE(image->AddPng(1.0f, png.data(), png.size()));
  EXPECT_FALSE(image->IsEmpty());
  EXPECT_EQ(image->GetWidth(), 6u);
  EXPECT_EQ(image->GetHeight(), 4u);
  EXPECT_TRUE(image->HasRepresentation(1.0f));

  // A double-resolution bitmap of the same image keeps the DIP size.
  CefRefPtr<CefImage> doubled = CefImage::CreateImage();
  // 12x8 pixels added at scale 2.0 give 12 / 2 = 6 DIP wide, the same width as the 6x4 image at
  // scale 1.
  const std::vector<uint8_t> large = views_test::MakePng(12, 8);
  ASSERT_TRUE(doubled->AddPng(2.0f, large.data(), large.size()));
  EXPECT_EQ(doubled->GetWidth(), 6u);
  float scale = 0;
  int width = 0, height = 0;
  // The representation reports the bitmap's own pixel size, not the DIP size.
  ASSERT_TRUE(doubled->GetRepresentationInfo(2.0f, scale, width, height));
  EXPECT_EQ(scale, 2.0f);
  EXPECT_EQ(width, 12);
  EXPECT_EQ(height, 8);
}

TEST(CefImageTest, RefusesBytesThatAreNotAWholePng) {
  const std::vector<uint8_t> png = views_test::MakePng(3, 3);
  std::vector<uint8_t> bad_signature = png;
  bad_signature[1] = 'X';
  // Half of a real PNG keeps a valid signature, so this case fails only if the whole stream is
  // checked and not just its header.
  const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  const std::vector<uint8_t> jpeg_start = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  for (const Case& c : {Case{"damaged signature", &bad_signature}, Case{"truncated", &truncated},
                        Case{"jpeg", &jpeg_start}, Case{"text", &text}}) {
    SCOPED_TRACE(c.name);
    CefRefPtr<CefImage> image = CefImage::CreateImage();
    EXPECT_FALSE(image->AddPng(1.0f, c.bytes->data(), c.bytes->size()));
    // A refused AddPng must leave no partly added representation behind.
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_EQ(image->GetWidth(), 0u);
  }
  CefRefPtr<CefImage> image = CefImage::CreateImage();
  EXPECT_FALSE(image->AddPng(1.0f, nullptr, 0));
  EXPECT_FALSE(image->AddPng(0.0f, png.data(), png.size()));
}

}  // namespace
