#include "tools/shader_asm/shader_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Encoding {
  const char* model;
  const char* statement;
  std::vector<uint32_t> tokens;  // of the statement alone
};

class AssemblerEncodes : public ::testing::TestWithParam<Encoding> {};

// Each statement's tokens, worked out from the bytecode format: opcode with the count of
// parameter tokens in bits 24-27; parameters with bit 31 set, the register type in bits
// 28-30 and 11-12, the number in bits 0-10, the write mask (destinations) or swizzle
// (sources) in bits 16-23, destination modifiers in bits 20-23, source modifiers in 24-27.
TEST_P(AssemblerEncodes, StatementTokens) {
  const Encoding& e = GetParam();
  std::vector<uint32_t> tokens;
  std::string error;
  ASSERT_TRUE(AssembleShader(std::string(e.model) + "\n" + e.statement + "\n", &tokens, &error)) << error;
  std::vector<uint32_t> expected = {std::string(e.model) == "ps_2_0" ? 0xFFFF0200u : 0xFFFE0200u};
  expected.insert(expected.end(), e.tokens.begin(), e.tokens.end());
  expected.push_back(0x0000FFFFu);
  EXPECT_EQ(tokens, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, AssemblerEncodes,
    ::testing::Values(
        Encoding{"ps_2_0", "mov oC0, r0", {0x02000001, 0x800F0800, 0x80E40000}},
        Encoding{"ps_2_0", "mov_pp oC0, r2", {0x02000001, 0x802F0800, 0x80E40002}},
        Encoding{"ps_2_0", "mul_sat r1.rgb, r0, c0.w", {0x03000005, 0x80170001, 0x80E40000, 0xA0FF0000}},
        Encoding{"ps_2_0", "mov r1.a, -r0.a", {0x02000001, 0x80080001, 0x81FF0000}},
        Encoding{"ps_2_0", "lrp r2, r0.a, r1, c5", {0x04000012, 0x800F0002, 0x80FF0000, 0x80E40001, 0xA0E40005}},
        Encoding{"ps_2_0", "cmp r3, -r0.w, c0.x, c0.z", {0x04000058, 0x800F0003, 0x81FF0000, 0xA0000000, 0xA0AA0000}},
        Encoding{"ps_2_0", "MUL R0.XZ, V0.X, C2", {0x03000005, 0x80050000, 0x90000000, 0xA0E40002}},
        // A swizzle of fewer than four components repeats its last one: .xy is .xyyy.
        Encoding{"ps_2_0", "mov r0, r1.xy", {0x02000001, 0x800F0000, 0x80540001}},
        Encoding{"ps_2_0", "add r0, r1.wzyx, r2.bgr", {0x03000002, 0x800F0000, 0x801B0001, 0x80060002}},
        Encoding{"ps_2_0", "dcl t0.xy", {0x0200001F, 0x80000000, 0xB0030000}},
        Encoding{"ps_2_0", "dcl v1", {0x0200001F, 0x80000000, 0x900F0001}},
        Encoding{"ps_2_0", "dcl_pp t2.xyz", {0x0200001F, 0x80000000, 0xB0270002}},
        Encoding{"ps_2_0", "dcl_2d s1", {0x0200001F, 0x90000000, 0xA00F0801}},
        Encoding{"ps_2_0", "dcl_cube s2", {0x0200001F, 0x98000000, 0xA00F0802}},
        Encoding{"ps_2_0", "dcl_volume s3", {0x0200001F, 0xA0000000, 0xA00F0803}},
        Encoding{"ps_2_0",
                 "def c1, 0.5, 1.0, -2.0, 0",
                 {0x05000051, 0xA00F0001, 0x3F000000, 0x3F800000, 0xC0000000, 0x00000000}},
        Encoding{"ps_2_0", "defi i0, 1, -2, 3, 4", {0x05000030, 0xF00F0000, 1, 0xFFFFFFFE, 3, 4}},
        Encoding{"ps_2_0", "defb b3, true", {0x0200002F, 0xE00F0803, 1}},
        Encoding{"ps_2_0", "texld r0, t0, s0", {0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800}},
        Encoding{"ps_2_0", "texldp r1, t2, s3", {0x03010042, 0x800F0001, 0xB0E40002, 0xA0E40803}},
        Encoding{"ps_2_0", "texldb r1, r2, s3", {0x03020042, 0x800F0001, 0x80E40002, 0xA0E40803}},
        Encoding{"ps_2_0", "texkill t1", {0x01000041, 0xB00F0001}},
        Encoding{"ps_2_0", "mov oDepth, r0.x", {0x02000001, 0x900F0800, 0x80000000}},
        Encoding{"ps_2_0", "nop", {0x00000000}},
        Encoding{"ps_2_0",
                 "dp2add r0, r1, r2, r3.x  // a comment",
                 {0x0400005A, 0x800F0000, 0x80E40001, 0x80E40002, 0x80000003}},
        Encoding{"vs_2_0", "dcl_position v0", {0x0200001F, 0x80000000, 0x900F0000}},
        Encoding{"vs_2_0", "dcl_texcoord1 v2", {0x0200001F, 0x80010005, 0x900F0002}},
        Encoding{"vs_2_0", "dcl_color v1.xyz", {0x0200001F, 0x8000000A, 0x90070001}},
        Encoding{"vs_2_0", "m4x4 oPos, v0, c94", {0x03000014, 0xC00F0000, 0x90E40000, 0xA0E4005E}},
        Encoding{"vs_2_0", "mov oT0.xy, v2", {0x02000001, 0xE0030000, 0x90E40002}},
        Encoding{"vs_2_0", "mov oD1, -v1 ; a comment", {0x02000001, 0xD00F0001, 0x91E40001}},
        Encoding{"vs_2_0", "mov oFog, r0.x", {0x02000001, 0xC00F0001, 0x80000000}},
        Encoding{"vs_2_0", "mova a0.x, r0.x", {0x0200002E, 0xB0010000, 0x80000000}},
        Encoding{"vs_2_0", "sge r0, r1, c255", {0x0300000D, 0x800F0000, 0x80E40001, 0xA0E400FF}}));

struct Refusal {
  const char* source;
  const char* reason;  // a part of the message
};

class AssemblerRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(AssemblerRefuses, WithLineAndReason) {
  const Refusal& r = GetParam();
  std::vector<uint32_t> tokens = {7};
  std::string error;
  EXPECT_FALSE(AssembleShader(r.source, &tokens, &error));
  EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  EXPECT_EQ(tokens, std::vector<uint32_t>{7}) << "the output is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AssemblerRefuses,
    ::testing::Values(
        Refusal{"", "line 0: no version"}, Refusal{"// only a comment\n", "no version"},
        Refusal{"ps_1_4\n", "line 1: the program must begin"},
        Refusal{"ps_2_0\nmox r0, r1\n", "line 2: unknown instruction 'mox'"},
        Refusal{"ps_2_0\n\nadd r0, r1\n", "line 3: 'add' takes 3 operands, not 2"},
        Refusal{"ps_2_0\nmov r0.yx, r1\n", "bad write mask"}, Refusal{"ps_2_0\nmov r0.xx, r1\n", "bad write mask"},
        Refusal{"ps_2_0\nmov r0.q, r1\n", "bad write mask"}, Refusal{"ps_2_0\nmov r0, r1.xyzwx\n", "bad swizzle"},
        Refusal{"ps_2_0\nmov r0, r1.\n", "empty component list"},
        Refusal{"ps_2_0\nmov r0, q1\n", "unknown register 'q1'"},
        Refusal{"ps_2_0\nmov r0, r5000\n", "unknown register"}, Refusal{"ps_2_0\nmov -r0, r1\n", "cannot be negated"},
        Refusal{"ps_2_0\nmov r0, -\n", "'-' without a register"}, Refusal{"ps_2_0\nmov r0, , r1\n", "empty operand"},
        Refusal{"ps_2_0\nmul_x2 r0, r1, r2\n", "unknown modifier '_x2'"},
        Refusal{"ps_2_0\nmov oPos, r0\n", "no register 'opos'"},
        Refusal{"ps_2_0\nslt r0, r1, r2\n", "instruction of vertex shaders"},
        Refusal{"vs_2_0\ntexld r0, r1, s0\n", "instruction of pixel shaders"},
        Refusal{"vs_2_0\nmov r0, t0\n", "no register 't0'"}, Refusal{"vs_2_0\ndcl v0\n", "declared with its usage"},
        Refusal{"vs_2_0\ndcl_speed v0\n", "unknown usage"}, Refusal{"vs_2_0\ndcl_texcoord99 v0\n", "bad usage index"},
        Refusal{"ps_2_0\ndcl_2d s0.xy\n", "takes no write mask"},
        Refusal{"ps_2_0\ndcl_3d s0\n", "unknown sampler type"},
        Refusal{"ps_2_0\ndcl s0\n", "dcl_2d, dcl_cube or dcl_volume"}, Refusal{"ps_2_0\ndcl r0\n", "only v# and t#"},
        Refusal{"ps_2_0\ndcl_sat t0\n", "dcl or dcl_pp"}, Refusal{"ps_2_0\ndef c0, 1, 2, x, 4\n", "bad number 'x'"},
        Refusal{"ps_2_0\ndef r0, 1, 2, 3, 4\n", "cannot define 'r0'"},
        Refusal{"ps_2_0\ndef c0, 1, 2, 3\n", "takes a register and 4"},
        Refusal{"ps_2_0\ndefi i0, 1, 2, 3, 4.5\n", "bad integer"}, Refusal{"ps_2_0\ndefb b0, yes\n", "true or false"},
        Refusal{"ps_2_0\nnop r0\n", "'nop' takes no operand"}));

TEST(Assembler, CommentsAndBlankLinesGiveNoTokens) {
  std::vector<uint32_t> plain;
  std::vector<uint32_t> commented;
  std::string error;
  ASSERT_TRUE(AssembleShader("ps_2_0\nmov oC0, v0\n", &plain, &error)) << error;
  ASSERT_TRUE(AssembleShader("// header\n\n  PS_2_0 ; version\n\t mov oC0, v0   // out\n; end\n", &commented, &error))
      << error;
  EXPECT_EQ(plain, commented);
}

TEST(Assembler, DeclarationsAndDefinitionsGoFirstInAFixedOrder) {
  std::vector<uint32_t> tokens;
  std::string error;
  ASSERT_TRUE(
      AssembleShader("ps_2_0\nmov r0, c0\ndefi i0, 1, 2, 3, 4\ndefb b0, true\ndef c1, 1, 2, 3, 4\n"
                     "dcl_2d s0\ndcl t0\ndef c2, 0, 0, 0, 0\n",
                     &tokens, &error))
      << error;
  const std::vector<uint32_t> expected = {
      0xFFFF0200, 0x0200001F, 0x80000000, 0xB00F0000,                          // dcl t0
      0x0200001F, 0x90000000, 0xA00F0800,                                      // dcl_2d s0
      0x05000051, 0xA00F0001, 0x3F800000, 0x40000000, 0x40400000, 0x40800000,  // def c1
      0x05000051, 0xA00F0002, 0,          0,          0,          0,           // def c2
      0x0200002F, 0xE00F0800, 1,                                               // defb b0
      0x05000030, 0xF00F0000, 1,          2,          3,          4,           // defi i0
      0x02000001, 0x800F0000, 0xA0E40000,                                      // mov r0, c0
      0x0000FFFF};
  EXPECT_EQ(tokens, expected);
}

TEST(Assembler, TokenBytesAreLittleEndian) {
  EXPECT_EQ(ShaderTokenBytes({0xFFFF0200u, 0x0000FFFFu}),
            (std::vector<uint8_t>{0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
}

}  // namespace
