// Pixel loops of the saturating add and subtract modes (2 and 3).
#include "engine/softrender/kernel_loops.h"

namespace softrender {

namespace {

template <Traversal T>
void Run(const DrawJob& job, const OpChoice& choice) {
  switch (choice.op) {
    case PixelOp::kAdd:
      RunOp<T, OpAdd>(job, choice);
      break;
    case PixelOp::kSubtract:
      RunOp<T, OpSubtract>(job, choice);
      break;
    case PixelOp::kAddUnscaled:
      // Only the blit has an unscaled add; the stretched blit adds through the general form.
      if constexpr (T == Traversal::kBlit) {
        if (choice.exact) {
          RunBareOp<T, OpAddUnscaledExact>(job, choice);
        } else {
          RunBareOp<T, OpAddUnscaled>(job, choice);
        }
      }
      break;
    case PixelOp::kSubtractUnscaled:
      // The triangle subtracts through the general form at every parameter.
      if constexpr (T != Traversal::kTriangle) {
        if (choice.exact) {
          RunBareOp<T, OpSubtractUnscaledExact>(job, choice);
        } else {
          RunBareOp<T, OpSubtractUnscaled>(job, choice);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

void RunAddSubtractOps(Traversal traversal, const DrawJob& job, const OpChoice& choice) {
  WithTraversal(traversal, [&](auto t) { Run<decltype(t)::value>(job, choice); });
}

}  // namespace softrender
