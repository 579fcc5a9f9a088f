// Font handles and font creation over a synthetic rasteriser: defaults, GDI's fall-backs,
// the leading correction, the cell and cache sizes, the 40-font limit, the default font,
// re-creation under the same handle values and asynchronous creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/files/async_load.h"
#include "engine/core/system/screen_settings.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_record.h"
#include "tests/core/core_test_support.h"
#include "tests/media/fake_font_platform.h"

namespace {

const char kBuiltIn[] = "ＭＳ ゴシック";

class FontManagerTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    fake_font::Reset();
    SetCharSet(kCharSetShiftJis);
    StoreScreenMode(640, 480, 16, 60);
    ASSERT_EQ(0, InitFontManager());
  }
  void TearDown() override {
    SetAsyncLoadOn(0);
    TerminateFontManager();
    fake_font::Reset();
    SetFontPlatform(nullptr);
    SetFontGraphicsHooks(nullptr);
    StoreScreenMode(640, 480, 16, 60);
    LogFixture::TearDown();
  }
  void UseHardware() {
    const FontGraphicsHooks hooks = fake_font::HardwareHooks();
    SetFontGraphicsHooks(&hooks);
  }
  static int LiveFonts() { return GetHandleTypeRecord(kHandleTypeFont)->liveCount; }
  bool Logged(const char* text) const { return LogText().find(text) != std::string::npos; }
};

TEST_F(FontManagerTest, StartUpMakesTheDefaultFontAndEndDeletesIt) {
  const int def = QueryDefaultFont();
  ASSERT_GT(def, 0);
  EXPECT_EQ(kHandleTypeFont, HandleTypeOf(def));
  EXPECT_EQ(16, QueryFontSize(def));
  char face[kFontFaceSize] = "x";
  int thickness = 0;
  ASSERT_EQ(0, GetFontInfo(face, nullptr, &thickness, def));
  EXPECT_STREQ("", face);  // the built-in face
  EXPECT_EQ(6, thickness);
  EXPECT_EQ(kBuiltIn, fake_font::S().requests.at(0).face);
  EXPECT_TRUE(Logged("フォントの初期化を行います"));
  EXPECT_TRUE(Logged("フォントの初期化は正常に終了しました"));
  EXPECT_EQ(-1, InitFontManager());

  ASSERT_EQ(0, TerminateFontManager());
  EXPECT_EQ(0, IsFontHandleValid(def));
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeFont));
  EXPECT_EQ(-1, TerminateFontManager());
  ASSERT_EQ(0, InitFontManager());
}

TEST_F(FontManagerTest, MinusOneTakesTheDefaultsAndABigEdgeGivesAnEdgeType) {
  struct Case {
    int size, thickness, type, edge;
    int wantSize, wantThickness, wantType, wantEdge;
  };
  const Case cases[] = {
      {-1, -1, -1, -1, 16, 6, 0, 1}, {20, 3, 2, -1, 20, 3, 2, 1},  {16, 6, 0, 2, 16, 6, 1, 2},
      {16, 6, 2, 3, 16, 6, 3, 3},    {16, 6, 18, 4, 16, 6, 19, 4}, {16, 6, 1, 0, 16, 6, 1, 0},
      {12, 0, 34, 1, 12, 0, 34, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " edge " << c.edge);
    fake_font::S().requests.clear();
    const int h = CreateFontToHandle(nullptr, c.size, c.thickness, c.type, -1, c.edge, 0, -1);
    ASSERT_GE(h, 0);
    const FontRecord* f = GetFontRecord(h);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(c.wantSize, f->size);
    EXPECT_EQ(c.wantThickness, f->thickness);
    EXPECT_EQ(c.wantType, f->type);
    EXPECT_EQ(c.wantEdge, f->edgeSize);
    EXPECT_EQ(kCharSetShiftJis, f->charSetIndex);
    EXPECT_EQ(c.wantThickness * 100, fake_font::S().requests.at(0).weight);
    EXPECT_EQ(c.wantSize * FontSupersampling(c.wantType), fake_font::S().requests.at(0).height);
    DeleteFontHandle(h);
  }
}

TEST_F(FontManagerTest, BadArgumentsAreRefusedAndLeaveNoHandle) {
  struct Case {
    int size, thickness, type, charSet, edge;
    const char* message;
  };
  const Case cases[] = {
      {16, 6, 5, -1, -1, "フォントタイプの値が異常です"},       {16, 6, 16, -1, -1, "フォントタイプの値が異常です"},
      {0, 6, 0, -1, -1, "フォントのサイズが範囲外です"},        {5000, 6, 0, -1, -1, "フォントのサイズが範囲外です"},
      {16, -4, 0, -1, -1, "フォントの太さが範囲外です"},        {16, 6, 0, 9, -1, "フォントの文字セットの値が異常です"},
      {16, 6, 1, -1, -7, "フォントのエッジサイズが範囲外です"},
  };
  const int before = LiveFonts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(-1, CreateFontToHandle(nullptr, c.size, c.thickness, c.type, c.charSet, c.edge, 0, -1));
    EXPECT_TRUE(Logged(c.message));
    EXPECT_EQ(before, LiveFonts());
  }
}

TEST_F(FontManagerTest, GdiIsAskedAgainWithTheFallBackCharacterSetsAndFaces) {
  fake_font::S().leadingPercent = 0;  // one request a font
  struct Case {
    const char* face;
    int charSet, italic;
    std::vector<int> failing;
    bool builtInUnknown;
    std::vector<fake_font::Request> want;  // heights are 16, weights 600
    bool created;
  };
  const std::string named = "Fake Sans";
  const Case cases[] = {
      {"Fake Sans", 1, 1, {}, false, {{16, 600, 1, 128, named}}, true},
      {"Fake Sans", 1, 1, {128}, false, {{16, 600, 1, 128, named}, {16, 600, 1, 1, named}}, true},
      {"Fake Sans",
       2,
       0,
       {129, 1},
       false,
       {{16, 600, 0, 129, named}, {16, 600, 0, 1, named}, {16, 600, 0, 128, named}},
       true},
      {"Fake Sans",
       3,
       0,
       {136, 1, 128},
       false,
       {{16, 600, 0, 136, named}, {16, 600, 0, 1, named}, {16, 600, 0, 128, named}},
       false},
      {nullptr, 1, 1, {128}, false, {{16, 600, 1, 128, kBuiltIn}, {16, 600, 0, 1, kBuiltIn}}, true},
      {"", 1, 1, {}, true, {{16, 600, 1, 128, kBuiltIn}, {16, 600, 0, 1, kBuiltIn}, {16, 600, 0, 1, ""}}, true},
      {nullptr,
       4,
       0,
       {134, 1},
       false,
       {{16, 600, 0, 134, kBuiltIn}, {16, 600, 0, 1, kBuiltIn}, {16, 600, 0, 1, ""}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.face != nullptr ? c.face : "(null)") << " set " << c.charSet);
    fake_font::S().requests.clear();
    fake_font::S().failCharSets = std::set<int>(c.failing.begin(), c.failing.end());
    fake_font::S().unknownFaces.clear();
    if (c.builtInUnknown) fake_font::S().unknownFaces.insert(kBuiltIn);
    const int before = LiveFonts();
    const int h = CreateFontToHandle(c.face, 16, 6, 0, c.charSet, -1, c.italic, -1);
    const auto& got = fake_font::S().requests;
    ASSERT_EQ(c.want.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(c.want[i].height, got[i].height);
      EXPECT_EQ(c.want[i].weight, got[i].weight);
      EXPECT_EQ(c.want[i].italic, got[i].italic);
      EXPECT_EQ(c.want[i].charSet, got[i].charSet);
      EXPECT_EQ(c.want[i].face, got[i].face);
    }
    if (c.created) {
      EXPECT_GE(h, 0);
      DeleteFontHandle(h);
    } else {
      EXPECT_EQ(-1, h);
      EXPECT_EQ(before, LiveFonts());
      EXPECT_TRUE(Logged(c.face != nullptr ? "指定のフォントの作成に失敗しました" : "フォントの作成に失敗しました"));
    }
  }
}

TEST_F(FontManagerTest, AFaceMissingFromTheCharacterSetIsAskedForInTheDefaultSet) {
  fake_font::S().leadingPercent = 0;
  fake_font::S().faces = {{128, "Fake Sans"}, {1, "Latin Only"}};
  struct Case {
    const char* face;
    int charSet;
    int wantGdiSet, wantIndex;
  };
  const Case cases[] = {
      {"Fake Sans", -1, 128, 1},  // installed in Shift-JIS
      {"Latin Only", -1, 1, 0},   // not in Shift-JIS: default set
      {"Latin Only", 1, 128, 1},  // a given set is kept
      {nullptr, -1, 128, 1},      // the built-in face is not looked up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face != nullptr ? c.face : "(null)");
    fake_font::S().requests.clear();
    const int h = CreateFontToHandle(c.face, 16, 6, 0, c.charSet, -1, 0, -1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(c.wantGdiSet, fake_font::S().requests.at(0).charSet);
    EXPECT_EQ(c.wantIndex, GetFontRecord(h)->charSetIndex);
    DeleteFontHandle(h);
  }
}

TEST_F(FontManagerTest, TheLeadingIsMadeUpByASecondRequest) {
  struct Case {
    int leadingPercent, size, type;
    std::vector<int> heights;
    int correction;
  };
  const Case cases[] = {
      {0, 16, 0, {16}, 0},
      // leading 4 of 16: 16 / (1 - 4 / 16) = 21.33 -> 21, tmHeight grows by 5
      {25, 16, 0, {16, 21}, 5},
      // at 4 x 4: 64 / 0.75 = 85.33 -> 85; (85 - 64) / 4 = 5
      {25, 16, 18, {64, 85}, 5},
      // at 8 x 8: leading 15 of 128: 128 / (113 / 128) = 144.99 -> 144 (truncated); 16 / 8 = 2
      {12, 16, 34, {128, 144}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leadingPercent << "% type " << c.type);
    fake_font::S().leadingPercent = c.leadingPercent;
    fake_font::S().requests.clear();
    const int h = CreateFontToHandle(nullptr, c.size, 6, c.type, -1, -1, 0, -1);
    ASSERT_GE(h, 0);
    ASSERT_EQ(c.heights.size(), fake_font::S().requests.size());
    for (size_t i = 0; i < c.heights.size(); ++i) EXPECT_EQ(c.heights[i], fake_font::S().requests[i].height);
    EXPECT_EQ(c.correction, GetFontRecord(h)->heightCorrection);
    DeleteFontHandle(h);
  }
}

TEST_F(FontManagerTest, CellAndCacheFollowTheMetrics) {
  fake_font::S().leadingPercent = 0;  // tmHeight 16 and tmMaxCharWidth 16 at size 16
  int h = CreateFontToHandle(nullptr, 16, 6, 0, -1, -1, 0, -1);
  const FontRecord* f = GetFontRecord(h);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(24, f->cellWidth);   // 16 + 4 rounded up to 8
  EXPECT_EQ(18, f->cellHeight);  // 17 made even
  EXPECT_EQ(0, f->textureCache);
  EXPECT_EQ(568, f->slotCount);  // 327,680 / 576
  EXPECT_EQ(1, f->bitmapBits);
  EXPECT_EQ(3, f->bitmapRowBytes);
  DeleteFontHandle(h);

  UseHardware();
  h = CreateFontToHandle(nullptr, 16, 6, 0, -1, -1, 0, -1);
  f = GetFontRecord(h);
  EXPECT_EQ(1, f->textureCache);
  EXPECT_EQ(16, f->cacheColorBits);
  EXPECT_EQ(441, f->slotCount);  // 21 x 21 cells in 512 x 512
  EXPECT_EQ(512, f->cacheWidth);
  EXPECT_EQ(21, f->cellsPerColumn);
  EXPECT_EQ(2, f->cacheBase.format.pixelBytes);
  DeleteFontHandle(h);

  // An antialiased edge font: a 32-bit texture twice the cache width.
  h = CreateFontToHandle(nullptr, 16, 6, 3, -1, 2, 0, -1);
  f = GetFontRecord(h);
  EXPECT_EQ(32, f->cacheColorBits);
  EXPECT_EQ(24, f->cellWidth);   // 16 + 4 + 2 x 2
  EXPECT_EQ(22, f->cellHeight);  // 16 + 1 + 2 x 2 made even
  EXPECT_EQ(2 * f->cacheWidth, f->cacheBase.width);
  EXPECT_EQ(4, f->cacheBase.format.pixelBytes);
  EXPECT_GE(f->edgeImage, 0);
  DeleteFontHandle(h);
}

TEST_F(FontManagerTest, ATextureThatCannotBeMadeFallsBackToTheBitmapCache) {
  UseHardware();
  fake_font::T().refuseCreate = true;
  const int h = CreateFontToHandle(nullptr, 16, 6, 2, -1, -1, 0, -1);
  ASSERT_GE(h, 0);
  EXPECT_EQ(0, GetFontRecord(h)->textureCache);
  EXPECT_NE(nullptr, GetFontRecord(h)->bitmap);
  EXPECT_TRUE(Logged("テクスチャ文字キャッシュの作成に失敗しました"));
}

TEST_F(FontManagerTest, TheFortyFirstFontFails) {
  std::vector<int> fonts;
  while (LiveFonts() < kMaxFontCount) {
    const int h = CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1);
    ASSERT_GE(h, 0);
    fonts.push_back(h);
  }
  EXPECT_EQ(-1, CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1));
  EXPECT_TRUE(Logged("フォントハンドルの数が限界数( 40 )に達していて新たなハンドルを作成できません"));
  DeleteFontHandle(fonts.back());
  EXPECT_GE(CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1), 0);
}

TEST_F(FontManagerTest, RecreateAllFontsKeepsEveryHandleValueAndTheDefaultFont) {
  const int def = QueryDefaultFont();
  const int a = CreateFontToHandle(nullptr, 20, 4, 2, -1, -1, 0, -1);
  const int b = CreateFontToHandle("Fake Sans", 12, 7, 19, 1, 2, 1, -1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_EQ(0, SetFontCharSpacing(3, b));
  int lostA = -5;
  ASSERT_EQ(0, BindFontLostFlag(a, &lostA));
  EXPECT_EQ(0, lostA);
  const int before = LiveFonts();

  ASSERT_EQ(0, RecreateAllFonts());
  EXPECT_EQ(before, LiveFonts());
  EXPECT_EQ(1, lostA);  // the owner learns that its font was released
  EXPECT_EQ(20, QueryFontSize(a));
  EXPECT_EQ(2, GetFontRecord(a)->type);
  const FontRecord* fb = GetFontRecord(b);
  ASSERT_NE(nullptr, fb);
  EXPECT_STREQ("Fake Sans", fb->face);
  EXPECT_EQ(12, fb->size);
  EXPECT_EQ(7, fb->thickness);
  EXPECT_EQ(19, fb->type);
  EXPECT_EQ(2, fb->edgeSize);
  EXPECT_EQ(1, fb->italic);
  EXPECT_EQ(3, fb->charSpacing);
  // The default font is back under its value, and its death is still reported.
  EXPECT_EQ(def, QueryDefaultFont());
  EXPECT_EQ(1, IsFontHandleValid(def));
  DeleteFontHandle(def);
  EXPECT_EQ(-1, QueryDefaultFont());
}

TEST_F(FontManagerTest, ConfigureDefaultFontMakesANewFontOnlyWhenSomethingChanged) {
  const int def = QueryDefaultFont();
  fake_font::S().requests.clear();
  ASSERT_EQ(0, ConfigureDefaultFont(nullptr, -1, -1));
  EXPECT_EQ(def, QueryDefaultFont());
  EXPECT_TRUE(fake_font::S().requests.empty());

  ASSERT_EQ(0, ConfigureDefaultFont("Fake Sans", 24, 3));
  const int changed = QueryDefaultFont();
  EXPECT_NE(def, changed);
  EXPECT_EQ(0, IsFontHandleValid(def));
  char face[kFontFaceSize];
  int size = 0, thickness = 0;
  ASSERT_EQ(0, GetFontInfo(face, &size, &thickness, changed));
  EXPECT_STREQ("Fake Sans", face);
  EXPECT_EQ(24, size);
  EXPECT_EQ(3, thickness);

  fake_font::G().started = 0;
  EXPECT_EQ(-1, ConfigureDefaultFont(nullptr, 16, 6));
  EXPECT_EQ(changed, QueryDefaultFont());
}

TEST_F(FontManagerTest, ResetFontsDeletesEveryFontAndRemakesTheDefaultAsItWas) {
  ASSERT_EQ(0, ConfigureDefaultFont(nullptr, 18, 5));
  const int other = CreateFontToHandle(nullptr, 12, 6, 0, -1, -1, 0, -1);
  ASSERT_EQ(0, ResetFonts(0));
  EXPECT_EQ(0, IsFontHandleValid(other));
  EXPECT_EQ(1, LiveFonts());
  EXPECT_EQ(18, QueryFontSize(QueryDefaultFont()));
  ASSERT_EQ(0, ResetFonts(1));
  EXPECT_EQ(0, LiveFonts());
  EXPECT_EQ(-1, QueryDefaultFont());
  fake_font::G().started = 0;
  EXPECT_EQ(-1, ResetFonts(0));
}

TEST_F(FontManagerTest, AFontCreatedAsynchronouslyIsRefusedUntilItsJobHasRun) {
  SetAsyncLoadOn(1);
  const int h = CreateFontToHandle(nullptr, 20, 6, 0, -1, -1, 0, -1);
  ASSERT_GE(h, 0);
  ASSERT_EQ(1u, fake_font::S().queuedJobs.size());
  EXPECT_EQ(0, IsFontHandleValid(h));
  EXPECT_EQ(-1, QueryFontSize(h));
  EXPECT_EQ(-1, GetTextWidthWithFont("a", -1, h, 0));
  AsyncLoadJob* job = fake_font::S().queuedJobs.back();
  EXPECT_EQ(0, job->procedure(job));
  EXPECT_EQ(1, IsFontHandleValid(h));
  EXPECT_EQ(20, QueryFontSize(h));

  // A job whose font cannot be made takes its handle with it.
  fake_font::S().failAll = true;
  const int failing = CreateFontToHandle(nullptr, 20, 6, 0, -1, -1, 0, -1);
  ASSERT_GE(failing, 0);
  job = fake_font::S().queuedJobs.back();
  EXPECT_EQ(-1, job->procedure(job));
  EXPECT_EQ(-1, HandleIsLoading(failing));

  // A job that cannot be queued leaves no handle.
  fake_font::S().failAll = false;
  fake_font::S().refuseQueue = true;
  const int before = LiveFonts();
  EXPECT_EQ(-1, CreateFontToHandle(nullptr, 20, 6, 0, -1, -1, 0, -1));
  EXPECT_EQ(before, LiveFonts());
}

TEST_F(FontManagerTest, AnEightBitScreenGetsThePlainTypes) {
  StoreScreenMode(640, 480, 8, 60);
  const int types[][2] = {{2, 0}, {3, 1}, {18, 0}, {35, 1}, {1, 1}};
  for (const auto& t : types) {
    const int h = CreateFontToHandle(nullptr, 16, 6, t[0], -1, -1, 0, -1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(t[1], GetFontRecord(h)->type) << t[0];
    DeleteFontHandle(h);
  }
}

TEST_F(FontManagerTest, NoFontIsMadeOnceTheWindowIsDestroyed) {
  fake_font::S().windowDestroyed = true;
  const int before = LiveFonts();
  EXPECT_EQ(-1, CreateFontToHandle(nullptr, 16, 6, 0, -1, -1, 0, -1));
  EXPECT_EQ(before, LiveFonts());
}

TEST_F(FontManagerTest, EnumFontFacesListsDistinctHorizontalNames) {
  fake_font::S().faces = {
      {128, "Fake Sans"}, {128, "@Fake Sans"}, {128, "Fake Sans"}, {128, "Fake Sans Bold"}, {129, "Fake Sans Hangul"}};
  char names[8 * 64];
  ASSERT_EQ(2, EnumFontFaces(names, 0, "Fake", 1));
  EXPECT_STREQ("Fake Sans", names);
  EXPECT_STREQ("Fake Sans Bold", names + 64);
  EXPECT_EQ(3, EnumFontFaces(nullptr, 0, "Fake", -1));
  EXPECT_EQ(1, EnumFontFaces(names, 1, "Fake", -1));
  EXPECT_EQ(1, EnumFontFaces(nullptr, 0, "Fake", 2));
}

TEST_F(FontManagerTest, DeletingAFontReleasesItsGdiFontAndSetsItsLostFlag) {
  const int h = CreateFontToHandle(nullptr, 16, 6, 0, -1, -1, 0, -1);
  int lost = -1;
  ASSERT_EQ(0, BindFontLostFlag(h, &lost));
  const int blocks = MemGetLiveBlockCount();
  ASSERT_EQ(0, DeleteFontHandle(h));
  EXPECT_EQ(1, lost);
  EXPECT_LT(MemGetLiveBlockCount(), blocks);  // the record and its bitmap
  EXPECT_EQ(-1, DeleteFontHandle(h));
  EXPECT_EQ(-1, BindFontLostFlag(h, &lost));
  EXPECT_EQ(-1, SetFontCharSpacing(1, h));
  EXPECT_EQ(-1, GetFontInfo(nullptr, nullptr, nullptr, h));
  EXPECT_EQ(-1, DeleteFontHandle(MakeHandle(kHandleTypeImage, 0, 0)));
}

}  // namespace
