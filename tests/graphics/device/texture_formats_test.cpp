#include "engine/graphics/device/texture_formats.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/log_lines.h"

namespace {

using graphics_test::Direct3DRecorder;

class TextureFormatsTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    Graphics().direct3d.d3d = recorder_.NewObject("d3d");
  }

  Direct3DRecorder recorder_;
};

TEST_F(TextureFormatsTest, AWillingAdapterGivesEachRoleItsFirstChoice) {
  ASSERT_EQ(0, ChooseTextureFormats(kFmtX8R8G8B8, 32));
  const std::map<int, uint32_t> expected = {
      {0, kFmtR5G6B5},    {1, kFmtX8R8G8B8},      {2, kFmtA4R4G4B4},       {3, kFmtA8R8G8B8},  {4, kFmtA1R5G5B5},
      {5, kFmtA8R8G8B8},  {6, kFmtDxt1},          {10, kFmtDxt5},          {11, kFmtX1R5G5B5}, {12, kFmtX8R8G8B8},
      {13, kFmtA8R8G8B8}, {14, kFmtA16B16G16R16}, {16, kFmtA32B32G32R32F}, {17, kFmtL8},       {19, kFmtR16F},
      {24, kFmtG32R32F},  {25, kFmtX8R8G8B8},     {26, kFmtA8R8G8B8},      {27, kFmtD16},
  };
  for (const auto& entry : expected)
    EXPECT_EQ(entry.second, Graphics().textureFormats[entry.first]) << "index " << entry.first;

  // The Z buffer is chosen and logged first, then the roles in index order.
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 26u);
  EXPECT_EQ("Ｚバッファのフォーマットは D3DFMT_D16 です", lines[0]);
  EXPECT_EQ("16bit カラーフォーマットは D3DFMT_R5G6B5 です", lines[1]);
  EXPECT_EQ("32bit カラーフォーマットは D3DFMT_X8R8G8B8 です", lines[2]);
  EXPECT_EQ("アルファテスト用 16bit カラーフォーマットは D3DFMT_A1R5G5B5 です", lines[5]);
  EXPECT_EQ("ＤＸＴ１テクスチャフォーマットはD3DFMT_DXT1 です", lines[7]);
  EXPECT_EQ("ＤＸＴ５テクスチャフォーマットはD3DFMT_DXT5 です", lines[11]);
  EXPECT_EQ("描画用 16bit カラーフォーマットは D3DFMT_X1R5G5B5 です", lines[12]);
  EXPECT_EQ("描画用ABGR整数16ビット型カラーフォーマットは D3DFMT_A16B16G16R16 です", lines[15]);
  EXPECT_EQ("描画用２チャンネル浮動小数点32ビット型カラーフォーマットは D3DFMT_G32R32F です", lines[25]);
}

// Each case takes formats away from the adapter and names the choices that follow.
struct FormatFallbackCase {
  const char* name;
  std::set<uint32_t> missingTextures;
  std::set<uint32_t> missingRenderTargets;
  uint32_t backBuffer;
  int colorBits;
  std::map<int, uint32_t> expected;
  const char* logLine;  // a line the choice must log, or null
};

class TextureFormatFallbackTest : public TextureFormatsTest,
                                  public ::testing::WithParamInterface<FormatFallbackCase> {};

TEST_P(TextureFormatFallbackTest, TakesTheNextUsableFormat) {
  const FormatFallbackCase& c = GetParam();
  recorder_.missingTextureFormats = c.missingTextures;
  recorder_.missingRenderFormats = c.missingRenderTargets;
  ASSERT_EQ(0, ChooseTextureFormats(c.backBuffer, c.colorBits));
  for (const auto& entry : c.expected)
    EXPECT_EQ(entry.second, Graphics().textureFormats[entry.first]) << "index " << entry.first;
  if (c.logLine != nullptr) {
    EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureFormatFallbackTest,
    ::testing::Values(FormatFallbackCase{"NoA1R5G5B5",
                                         {kFmtA1R5G5B5},
                                         {},
                                         kFmtX8R8G8B8,
                                         32,
                                         {{4, kFmtA8R8G8B8}, {5, kFmtA8R8G8B8}},
                                         "アルファテスト用 16bit カラーフォーマットは D3DFMT_A8R8G8B8 です"},
                      FormatFallbackCase{"NoDxt5",
                                         {kFmtDxt5},
                                         {},
                                         kFmtX8R8G8B8,
                                         32,
                                         {{10, kFmtA8R8G8B8}, {9, kFmtDxt4}},
                                         "ＤＸＴ５テクスチャフォーマットは使えません"},
                      FormatFallbackCase{"NoDxt1TakesTheAlphaTestFormat",
                                         {kFmtDxt1, kFmtA1R5G5B5},
                                         {},
                                         kFmtX8R8G8B8,
                                         32,
                                         {{6, kFmtA8R8G8B8}},
                                         "ＤＸＴ１テクスチャフォーマットは使えません"},
                      FormatFallbackCase{"No32BitTakesThe16BitFormat",
                                         {kFmtX8R8G8B8, kFmtR5G6B5},
                                         {},
                                         kFmtX8R8G8B8,
                                         32,
                                         {{0, kFmtX1R5G5B5}, {1, kFmtX1R5G5B5}, {12, kFmtX1R5G5B5}},
                                         "32bit カラーフォーマットは D3DFMT_X1R5G5B5 です"},
                      FormatFallbackCase{"A16BitBackBufferDrawsInItsOwnLayout",
                                         {},
                                         {},
                                         kFmtR5G6B5,
                                         16,
                                         {{11, kFmtR5G6B5}, {25, kFmtR5G6B5}, {26, kFmtA1R5G5B5}},
                                         "描画用 16bit カラーフォーマットは D3DFMT_R5G6B5 です"},
                      FormatFallbackCase{"RenderTargetsAreAskedAsSuch",
                                         {},
                                         {kFmtX8R8G8B8, kFmtL8, kFmtA8L8},
                                         kFmtX8R8G8B8,
                                         32,
                                         {{1, kFmtX8R8G8B8}, {12, kFmtR5G6B5}, {17, kFmtA8R8G8B8}, {25, kFmtR5G6B5}},
                                         "描画用１チャンネル整数8ビット型カラーフォーマットは D3DFMT_A8R8G8B8 です"},
                      FormatFallbackCase{"ADrawableRoleWithoutFormatStaysEmpty",
                                         {},
                                         {kFmtA16B16G16R16, kFmtL16, kFmtG16R16},
                                         kFmtX8R8G8B8,
                                         32,
                                         {{14, 0u}, {18, 0u}, {22, 0u}},
                                         "使用できる描画用ABGR整数16ビット型カラーフォーマットがありませんでした"}),
    [](const ::testing::TestParamInfo<FormatFallbackCase>& info) { return std::string(info.param.name); });

TEST_F(TextureFormatsTest, WithoutAZFormatNothingElseIsAsked) {
  recorder_.missingDepthFormats = {kFmtD16, kFmtD24X8, kFmtD32};
  EXPECT_EQ(-1, ChooseTextureFormats(kFmtX8R8G8B8, 32));
  EXPECT_EQ(0, recorder_.CountPrefix("checkDeviceFormat"));
  EXPECT_EQ(3, recorder_.CountPrefix("checkDepthStencilMatch"));
  EXPECT_TRUE(Logged("使用できる Zバッファフォーマットが見つかりませんでした"));
}

TEST_F(TextureFormatsTest, TheZFormatIsTheFirstThatMatches) {
  recorder_.missingDepthFormats = {kFmtD16};
  ASSERT_EQ(0, ChooseTextureFormats(kFmtX8R8G8B8, 32));
  EXPECT_EQ(kFmtD24X8, Graphics().textureFormats[kTextureFormatZBuffer]);
}

TEST_F(TextureFormatsTest, ARoleEveryImageNeedsIsFatal) {
  struct Fatal {
    std::set<uint32_t> missing;
    const char* text;
  };
  const Fatal cases[] = {
      {{kFmtR5G6B5, kFmtX1R5G5B5}, "使用できる 16bit カラーフォーマットが見つかりませんでした"},
      {{kFmtA4R4G4B4, kFmtA8R8G8B8}, "使用できるアルファ付き 16bit カラーフォーマットが見つかりませんでした"},
  };
  for (const Fatal& c : cases) {
    recorder_.missingTextureFormats = c.missing;
    LogOpenFile();
    EXPECT_EQ(-1, ChooseTextureFormats(kFmtX8R8G8B8, 32)) << c.text;
    EXPECT_TRUE(Logged(c.text)) << c.text;
  }
}

}  // namespace
