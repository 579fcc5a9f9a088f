#include "engine/graphics/render_state/vertex_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;

class VertexBatchTest : public DeviceFixture {};

TEST_F(VertexBatchTest, AnAppendThatReachesTheCapacityFlushesWhatIsPendingFirst) {
  // Screen-space vertices without texture: 3225 fit the buffer, so at most 3224 may wait.
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 3219));
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 6));
  ASSERT_FALSE(recorder_.calls.empty());
  EXPECT_EQ("drawPrimitiveUP(1,3219,20)", recorder_.calls.back());
  EXPECT_EQ(6, Graphics().vertexBatch.count);

  recorder_.Clear();
  DiscardVertexBatch();
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 3218));
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 6));
  EXPECT_EQ(0, recorder_.CountPrefix("drawPrimitiveUP"));  // 3224 still fit
  EXPECT_EQ(3224, Graphics().vertexBatch.count);
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 6));
  EXPECT_EQ(1, recorder_.Count("drawPrimitiveUP(1,3224,20)"));
}

TEST_F(VertexBatchTest, EachKindHasItsCapacityWithinSixtyFourKilobytes) {
  struct Kind {
    int space, kind, capacity, stride;
    uint32_t fvf;
  };
  const Kind kinds[] = {{0, 0, 3225, 20, 0x44},
                        {0, 1, 2340, 28, 0x144},
                        {0, 2, 1638, 40, 0x2C4},
                        {1, 0, 4096, 16, 0x42},
                        {1, 1, 2730, 24, 0x142}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(k.capacity, VertexCapacityOf(k.space, k.kind));
    EXPECT_LE(k.capacity * k.stride, kVertexBufferBytes);
    DiscardVertexBatch();
    recorder_.Clear();
    ASSERT_NE(nullptr, AppendBatchVertices(k.space, k.kind, kPtPointList, k.capacity - 1));
    EXPECT_EQ(nullptr, AppendBatchVertices(k.space, k.kind, kPtPointList, k.capacity));  // never fits
    ASSERT_EQ(0, FlushVertexBatch(0));
    EXPECT_EQ(1, recorder_.Count("setFVF(" + std::to_string(k.fvf) + ")"));
    EXPECT_EQ(1, recorder_.Count("drawPrimitiveUP(1," + std::to_string(k.capacity - 1) + "," +
                                 std::to_string(k.stride) + ")"));
  }
  EXPECT_EQ(nullptr, AppendBatchVertices(kVertexWorld, kVertexTwoTextures, kPtPointList, 3));
}

TEST_F(VertexBatchTest, PrimitiveCountsFollowThePrimitiveType) {
  struct Case {
    uint32_t type;
    int vertices;
    int primitives;
  };
  const Case cases[] = {{kPtPointList, 5, 5},     {kPtLineList, 5, 2},      {kPtLineStrip, 5, 4},
                        {kPtTriangleList, 7, 2},  {kPtTriangleStrip, 5, 3}, {kPtTriangleFan, 5, 3},
                        {kPtTriangleStrip, 2, 0}, {kPtLineStrip, 1, 0},     {99, 6, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.primitives, PrimitiveCountOf(c.type, c.vertices)) << c.type << " " << c.vertices;
    recorder_.Clear();
    ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, c.type, c.vertices));
    ASSERT_EQ(0, FlushVertexBatch(0));
    const std::string draw = "drawPrimitiveUP(" + std::to_string(c.type) + "," + std::to_string(c.primitives) + ",20)";
    // A batch without whole primitives is dropped, not sent for the device to refuse.
    EXPECT_EQ(c.primitives > 0 ? 1 : 0, recorder_.Count(draw)) << draw;
    EXPECT_EQ(0, Graphics().vertexBatch.count);
  }
}

TEST_F(VertexBatchTest, AnotherKindOrPrimitiveTypeFlushesFirst) {
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtTriangleList, 3));
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtTriangleStrip, 4));
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexOneTexture, kPtTriangleStrip, 4));
  ASSERT_EQ(0, FlushVertexBatch(0));
  EXPECT_EQ(std::vector<std::string>({"setFVF(68)", "drawPrimitiveUP(4,1,20)", "drawPrimitiveUP(5,2,20)", "setFVF(324)",
                                      "drawPrimitiveUP(5,2,28)"}),
            recorder_.calls);
}

TEST_F(VertexBatchTest, AnEmptyFlushDrawsNothing) {
  ASSERT_EQ(0, FlushVertexBatch(0));
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(VertexBatchTest, WhileQuittingPendingVerticesAreDiscarded) {
  QueueTriangles(3);
  SetQuittingFlag();
  const int result = FlushVertexBatch(0);
  ClearQuittingFlag();
  EXPECT_EQ(0, result);
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(0, Graphics().vertexBatch.count);
}

TEST_F(VertexBatchTest, WithoutADeviceTheBatchEmptiesAndStaysInBounds) {
  QueueTriangles(3000);
  Graphics().direct3d.device = nullptr;
  EXPECT_EQ(-1, FlushVertexBatch(0));
  EXPECT_EQ(0, Graphics().vertexBatch.count);
  QueueTriangles(3000);
  QueueTriangles(3000);  // would overflow the buffer were the batch not emptied
  EXPECT_EQ(3000, Graphics().vertexBatch.count);
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(VertexBatchTest, AFlushOpensTheSceneOnce) {
  Graphics().direct3d.sceneOpen = 0;
  QueueTriangles(3);
  ASSERT_EQ(0, FlushVertexBatch(0));
  QueueTriangles(3);
  ASSERT_EQ(0, FlushVertexBatch(0));
  EXPECT_EQ(1, recorder_.Count("beginScene()"));
  EXPECT_EQ(1, Graphics().direct3d.sceneOpen);
}

TEST_F(VertexBatchTest, A3DBatchIsDrawnWithTheIdentityWorldAndTheWorldIsPutBack) {
  Graphics().draw.world.m[3][0] = 40.0f;  // a translation
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexWorld, kVertexOneTexture, kPtTriangleList, 3));
  ASSERT_EQ(0, FlushVertexBatch(0));
  EXPECT_EQ(
      std::vector<std::string>({"setFVF(322)", "setTransform(256)", "drawPrimitiveUP(4,1,24)", "setTransform(256)"}),
      recorder_.calls);
  EXPECT_FLOAT_EQ(40.0f, recorder_.transforms[kTsWorld][12]);  // the last world sent
}

// No point is ever drawn from memory a draw did not write: what the draws leave out is
// zero, except rhw 1 and a white specular colour.
TEST_F(VertexBatchTest, PreparedBuffersHoldNoStaleBytes) {
  const int kinds[3] = {kVertexNoTexture, kVertexOneTexture, kVertexTwoTextures};
  for (int kind : kinds) {
    const int count = VertexCapacityOf(kVertexScreen, kind) - 1;
    void* scribble = AppendBatchVertices(kVertexScreen, kind, kPtPointList, count);
    ASSERT_NE(nullptr, scribble);
    std::memset(scribble, 0xAB, static_cast<size_t>(count) * VertexStrideOf(kVertexScreen, kind));
    DiscardVertexBatch();
  }
  PrepareVertexBatch();

  ScreenVertex* point =
      static_cast<ScreenVertex*>(AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 1));
  ASSERT_NE(nullptr, point);
  point->x = 3.0f;
  point->y = 4.0f;
  ASSERT_EQ(0, FlushVertexBatch(0));
  ASSERT_EQ(1u, recorder_.drawnVertices.size());
  const ScreenVertex* drawn = static_cast<const ScreenVertex*>(recorder_.drawnVertices[0]);
  EXPECT_EQ(3.0f, drawn->x);
  EXPECT_EQ(0.0f, drawn->z);
  EXPECT_EQ(1.0f, drawn->rhw);
  EXPECT_EQ(0u, drawn->diffuse);

  const ScreenBlendVertex* blend =
      static_cast<const ScreenBlendVertex*>(VertexBufferOf(kVertexScreen, kVertexTwoTextures));
  for (int i = 0; i < VertexCapacityOf(kVertexScreen, kVertexTwoTextures); ++i) {
    ASSERT_EQ(0xFFFFFFFFu, blend[i].specular) << i;
    ASSERT_EQ(0u, blend[i].diffuse) << i;
    ASSERT_EQ(1.0f, blend[i].rhw) << i;
    ASSERT_EQ(0.0f, blend[i].u1) << i;
  }
  const WorldVertex* world = static_cast<const WorldVertex*>(VertexBufferOf(kVertexWorld, kVertexNoTexture));
  for (int i = 0; i < VertexCapacityOf(kVertexWorld, kVertexNoTexture); ++i) ASSERT_EQ(0u, world[i].diffuse) << i;
}

class VertexGridTest : public DeviceFixture {
 protected:
  std::vector<ScreenTexturedVertex> Grid(int columns, int rows) {
    return std::vector<ScreenTexturedVertex>(static_cast<size_t>(columns) * rows);
  }
};

TEST_F(VertexGridTest, TwoByTwoIsOneStripOfFourIndices) {
  const auto vertices = Grid(2, 2);
  ASSERT_EQ(0, DrawVertexGrid(2, 2, vertices.data()));
  EXPECT_EQ(1, recorder_.Count("drawIndexedPrimitiveUP(5,0,4,2,101,28)"));
  ASSERT_EQ(1u, recorder_.indexCalls.size());
  EXPECT_EQ((std::vector<uint16_t>{2, 0, 3, 1}), recorder_.indexCalls[0]);
  EXPECT_EQ(vertices.data(), recorder_.drawnVertices[0]);
  EXPECT_EQ(1, recorder_.Count("setFVF(324)"));
}

TEST_F(VertexGridTest, RowPairsAreJoinedByDegenerateTriangles) {
  const auto vertices = Grid(2, 3);
  ASSERT_EQ(0, DrawVertexGrid(2, 3, vertices.data()));
  ASSERT_EQ(1u, recorder_.indexCalls.size());
  EXPECT_EQ((std::vector<uint16_t>{2, 0, 3, 1, 1, 4, 4, 2, 5, 3}), recorder_.indexCalls[0]);
}

TEST_F(VertexGridTest, AStripNeverHoldsMoreThanAThousandIndices) {
  // Ten columns: the first row pair takes 20 indices, each further one 22; 45 pairs make
  // 988 and the 46th would pass 1000.
  const auto vertices = Grid(10, 47);
  ASSERT_EQ(0, DrawVertexGrid(10, 47, vertices.data()));
  EXPECT_EQ(std::vector<std::string>(
                {"drawIndexedPrimitiveUP(5,0,470,986,101,28)", "drawIndexedPrimitiveUP(5,0,470,18,101,28)"}),
            std::vector<std::string>(recorder_.calls.end() - 2, recorder_.calls.end()));
  // The second strip starts afresh on row pair 45.
  EXPECT_EQ((std::vector<uint16_t>{460, 450, 461, 451}),
            std::vector<uint16_t>(recorder_.indexCalls[1].begin(), recorder_.indexCalls[1].begin() + 4));
}

TEST_F(VertexGridTest, RefusesGridsItCannotDraw) {
  const auto vertices = Grid(501, 2);
  EXPECT_EQ(-1, DrawVertexGrid(1, 2, vertices.data()));
  EXPECT_EQ(-1, DrawVertexGrid(2, 1, vertices.data()));
  EXPECT_EQ(-1, DrawVertexGrid(501, 2, vertices.data()));    // one row pair would pass 1000 indices
  EXPECT_EQ(-1, DrawVertexGrid(300, 300, vertices.data()));  // past 16-bit indices
  EXPECT_EQ(0, recorder_.CountPrefix("drawIndexedPrimitiveUP"));
}

TEST_F(VertexGridTest, PendingVerticesAreDrawnBeforeTheGrid) {
  QueueTriangles(3);
  const auto vertices = Grid(2, 2);
  ASSERT_EQ(0, DrawVertexGrid(2, 2, vertices.data()));
  EXPECT_LT(recorder_.IndexOf("drawPrimitiveUP(4,1,20)"), recorder_.IndexOf("drawIndexedPrimitiveUP(5,0,4,2,101,28)"));
}

TEST_F(VertexBatchTest, TransformsReachTheShadersTransposed) {
  SetShadersUsable(1);
  Matrix4 view;
  LoadIdentityMatrix(&view);
  view.m[3][0] = 7.0f;  // translation x
  view.m[0][1] = 2.0f;
  ASSERT_EQ(0, UploadViewTransform(&view));
  EXPECT_EQ(1, recorder_.Count("setTransform(2)"));
  // Transposed: the translation is the fourth column, read in row c6.
  EXPECT_EQ((std::vector<float>{1, 0, 0, 7}), recorder_.constants[std::make_pair(kConstantVertexFloat, 6)]);
  EXPECT_EQ((std::vector<float>{2, 1, 0, 0}), recorder_.constants[std::make_pair(kConstantVertexFloat, 7)]);

  Matrix4 projection;
  LoadIdentityMatrix(&projection);
  projection.m[2][3] = 1.0f;
  ASSERT_EQ(0, UploadProjectionTransform(&projection));
  EXPECT_EQ((std::vector<float>{0, 0, 1, 1}), recorder_.constants[std::make_pair(kConstantVertexFloat, 5)]);
  ASSERT_EQ(0, UploadWorldTransform(&view));
  EXPECT_EQ((std::vector<float>{1, 0, 0, 7}), recorder_.constants[std::make_pair(kConstantVertexFloat, 94)]);
}

}  // namespace
