#include "tools/shader_asm/shader_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kTemplate[] =
    "top\n"
    "#if A == 1 && B != 2\n"
    "one\n"
    "#elif A == 1\n"
    "two\n"
    "#elif (A > 1 || B == 0) && !(B >= 5)\n"
    "three\n"
    "#else // the rest\n"
    "four\n"
    "#endif\n"
    "  #if B <= 1\n"
    "low\n"
    "  #endif\n"
    "end\n";

struct Case {
  int a;
  int b;
  const char* kept;  // the kept lines, in order
};

class TemplateKeeps : public ::testing::TestWithParam<Case> {};

TEST_P(TemplateKeeps, TheLinesOfTheTakenBranches) {
  const Case& c = GetParam();
  std::string out;
  std::string error;
  ASSERT_TRUE(ExpandShaderTemplate(kTemplate, {{"A", c.a}, {"B", c.b}}, &out, &error)) << error;
  std::string kept;
  size_t lines = 0;
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    if (!line.empty()) kept += line + " ";
    ++lines;
    at = end + 1;
  }
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(lines, 14u) << "every line of the file keeps its place";
}

INSTANTIATE_TEST_SUITE_P(Values, TemplateKeeps,
                         ::testing::Values(Case{1, 0, "top one low end "}, Case{1, 2, "top two end "},
                                           Case{2, 7, "top four end "}, Case{2, 4, "top three end "},
                                           Case{0, 0, "top three low end "}, Case{0, 3, "top four end "}));

TEST(Template, NestedConditionsInASkippedBranchStaySkipped) {
  const char text[] = "#if X == 0\n#if Y == 0\nA\n#else\nB\n#endif\n#else\nC\n#endif\n";
  std::string out;
  std::string error;
  ASSERT_TRUE(ExpandShaderTemplate(text, {{"X", 1}, {"Y", 1}}, &out, &error)) << error;
  EXPECT_EQ(out, "\n\n\n\n\n\n\nC\n\n");
}

struct TemplateRefusal {
  const char* text;
  const char* reason;
};

class TemplateRefuses : public ::testing::TestWithParam<TemplateRefusal> {};

TEST_P(TemplateRefuses, WithLineAndReason) {
  std::string out = "untouched";
  std::string error;
  EXPECT_FALSE(ExpandShaderTemplate(GetParam().text, {{"A", 1}}, &out, &error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(out, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Texts, TemplateRefuses,
                         ::testing::Values(TemplateRefusal{"#if A\n", "line 1: #if without #endif"},
                                           TemplateRefusal{"x\n#endif\n", "line 2: #endif without #if"},
                                           TemplateRefusal{"#else\n", "#else without #if"},
                                           TemplateRefusal{"#elif A\n", "#elif without #if"},
                                           TemplateRefusal{"#if A\n#else\n#else\n#endif\n", "a second #else"},
                                           TemplateRefusal{"#if A\n#else\n#elif A\n#endif\n", "#elif after #else"},
                                           TemplateRefusal{"#if A\n#else A\n#endif\n", "#else takes no condition"},
                                           TemplateRefusal{"#if A\n#endif A\n", "#endif takes no condition"},
                                           // A mistake in a branch that these values skip is still found.
                                           TemplateRefusal{"#if A == 0\n#if NOPE\n#endif\n#endif\n",
                                                           "line 2: unknown name 'NOPE'"},
                                           TemplateRefusal{"#if (A == 1\n#endif\n", "missing ')'"},
                                           TemplateRefusal{"#if A ==\n#endif\n", "a number or a name"},
                                           TemplateRefusal{"#if A 1\n#endif\n", "unexpected '1'"},
                                           TemplateRefusal{"#define A 1\n", "unknown directive '#define'"}));

}  // namespace
