// Pixel loops of the copy and alpha-blend modes (0 and 1).
#include "engine/softrender/kernel_loops.h"

namespace softrender {

namespace {

template <Traversal T>
void Run(const DrawJob& job, const OpChoice& choice) {
  switch (choice.op) {
    case PixelOp::kCopy:
      if (choice.kind == SourceKind::kAlphaIgnored) {
        if constexpr (T == Traversal::kBlit) RunBareOp<T, OpCopy>(job, choice);
      } else {
        RunOp<T, OpCopy>(job, choice);
      }
      break;
    case PixelOp::kAlphaBlend:
      RunOp<T, OpAlphaBlend>(job, choice);
      break;
    case PixelOp::kAverage:
      if constexpr (T == Traversal::kBlit) RunBareOp<T, OpAverage>(job, choice);
      break;
    default:
      break;
  }
}

}  // namespace

void RunCopyOps(Traversal traversal, const DrawJob& job, const OpChoice& choice) {
  WithTraversal(traversal, [&](auto t) { Run<decltype(t)::value>(job, choice); });
}

}  // namespace softrender
