// Pixel loops of the multiply, inverted-source alpha and multiply-then-alpha modes
// (4, 10 and 11).
#include "engine/softrender/kernel_loops.h"

namespace softrender {

namespace {

template <Traversal T>
void Run(const DrawJob& job, const OpChoice& choice) {
  switch (choice.op) {
    case PixelOp::kMultiply:
      RunOp<T, OpMultiply>(job, choice);
      break;
    case PixelOp::kInvertedAlpha:
      RunOp<T, OpInvertedAlpha>(job, choice);
      break;
    case PixelOp::kMultiplyAlpha:
      RunOp<T, OpMultiplyAlpha>(job, choice);
      break;
    default:
      break;
  }
}

}  // namespace

void RunMultiplyOps(Traversal traversal, const DrawJob& job, const OpChoice& choice) {
  WithTraversal(traversal, [&](auto t) { Run<decltype(t)::value>(job, choice); });
}

}  // namespace softrender
