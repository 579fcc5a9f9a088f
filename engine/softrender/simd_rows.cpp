#include "engine/softrender/simd_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <vector>

namespace softrender {

#if defined(__SSE2__)

namespace {

enum class RowOp { kAlphaCopy, kAlphaCopyKeyed, kAdd, kAddKeyed };

// Source pixels are gathered into a short run on the stack first: the gather is a table
// walk that vectors do not help, the arithmetic is what they speed up.
constexpr int32_t kRun = 256;

bool ChooseRowOp(const OpChoice& choice, RowOp* op) {
  if (GetMemImageMmxAvailable() != 1) return false;
  if (!choice.is32 || choice.tint || choice.blend) return false;
  if (choice.op == PixelOp::kCopy && choice.kind == SourceKind::kAlpha) {
    *op = choice.trans ? RowOp::kAlphaCopyKeyed : RowOp::kAlphaCopy;
    return true;
  }
  if (choice.op == PixelOp::kAdd && choice.kind == SourceKind::kPlain) {
    *op = choice.trans ? RowOp::kAddKeyed : RowOp::kAdd;
    return true;
  }
  return false;
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Blue, green and red moved from d toward s by the source alpha a: (s a + d (256 - a)) >> 8,
// formed as d + floor((s - d) a / 256), the high half of the 16-bit product 2 (s - d) x 128 a.
// Blue and red sit in the 16-bit lanes of the even bytes, green and the fourth byte in
// those of the odd bytes; the fourth byte takes the weight 0 and keeps d's. Under the
// transparency flag a pixel of alpha 255 is the source pixel whole; one of alpha 0 keeps d
// either way, as the weight 0 leaves it.
template <bool kKeyed>
inline __m128i AlphaCopy4(__m128i s, __m128i d) {
  const __m128i evenBytes = _mm_set1_epi32(0x00FF00FF);
  const __m128i alpha = _mm_srli_epi32(s, 24);
  const __m128i oddWeight = _mm_slli_epi16(alpha, 7);  // green's lane only
  const __m128i evenWeight = _mm_or_si128(oddWeight, _mm_slli_epi32(oddWeight, 16));
  const __m128i dEven = _mm_and_si128(d, evenBytes);
  const __m128i dOdd = _mm_srli_epi16(d, 8);
  const __m128i even = _mm_add_epi16(
      dEven, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(_mm_and_si128(s, evenBytes), dEven), 1), evenWeight));
  const __m128i odd =
      _mm_add_epi16(dOdd, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(_mm_srli_epi16(s, 8), dOdd), 1), oddWeight));
  const __m128i out = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
  if constexpr (kKeyed) return Select(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)), s, out);
  return out;
}

// Each channel floor(c p / 255), the product table's entry, as (t + (t >> 8) + 1) >> 8 of
// t = c p (exact for every c and p up to 255); the fourth byte 0. Then AddSaturate32 on
// each 32-bit lane.
inline __m128i Add4(__m128i s, __m128i d, __m128i param) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), param);
  __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), param);
  lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), one), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), one), 8);
  const __m128i scaled = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0xFFFFFF));
  const __m128i low = _mm_set1_epi32(0xFEFEFF);
  const __m128i sum = _mm_add_epi32(_mm_and_si128(scaled, low), _mm_and_si128(d, low));
  const __m128i k = _mm_and_si128(sum, _mm_set1_epi32(0x1010100));
  const __m128i kept = _mm_and_si128(_mm_or_si128(scaled, d), _mm_set1_epi32(0x10100));
  return _mm_or_si128(_mm_or_si128(_mm_sub_epi32(k, _mm_srli_epi32(k, 8)), kept), sum);
}

template <RowOp kOp>
inline __m128i Apply4(__m128i s, __m128i d, __m128i param, __m128i key) {
  if constexpr (kOp == RowOp::kAlphaCopy) return AlphaCopy4<false>(s, d);
  if constexpr (kOp == RowOp::kAlphaCopyKeyed) return AlphaCopy4<true>(s, d);
  if constexpr (kOp == RowOp::kAdd) return Add4(s, d, param);
  // A pixel of the transparent colour leaves the destination as it is.
  return Select(_mm_cmpeq_epi32(s, key), d, Add4(s, d, param));
}

// Draws n pixels of d from the gathered source pixels s; the last few through a padded
// copy, so that no access passes either row.
template <RowOp kOp>
void ApplyRun(uint8_t* d, const uint32_t* s, int32_t n, const PixelCtx& ctx) {
  const __m128i param = _mm_set1_epi16(static_cast<int16_t>(ctx.param));
  const __m128i key = _mm_set1_epi32(static_cast<int>(ctx.key));
  int32_t i = 0;
#pragma GCC unroll 2
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), Apply4<kOp>(sv, dv, param, key));
  }
  if (i == n) return;
  alignas(16) uint32_t sTail[4] = {0, 0, 0, 0}, dTail[4] = {0, 0, 0, 0};
  const int32_t rest = n - i;
  std::copy(s + i, s + n, sTail);
  for (int32_t k = 0; k < rest; ++k) dTail[k] = Load32(d + 4 * (i + k));
  const __m128i r = Apply4<kOp>(_mm_load_si128(reinterpret_cast<const __m128i*>(sTail)),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(dTail)), param, key);
  _mm_store_si128(reinterpret_cast<__m128i*>(dTail), r);
  for (int32_t k = 0; k < rest; ++k) Store32(d + 4 * (i + k), dTail[k]);
}

// A source row is gathered once for the destination rows that show it.
template <RowOp kOp>
[[gnu::noinline]] void StretchRows(const DrawJob& shared) {
  const DrawJob job = shared;  // not aliased by the pixel stores
  const int32_t* const columns = job.columns;
  alignas(16) uint32_t stackRow[2048];
  std::vector<uint32_t> heapRow;
  uint32_t* gathered = stackRow;
  if (job.width > 2048) {
    heapRow.resize(static_cast<size_t>(job.width));
    gathered = heapRow.data();
  }
  int64_t row = job.row0;
  int64_t yacc = job.yacc0;
  int64_t gatheredRow = -1;
  for (int32_t j = 0; j < job.height; ++j) {
    if (row != gatheredRow) {
      const uint8_t* srow = job.src + static_cast<ptrdiff_t>(row) * job.srcPitch;
#pragma GCC unroll 4
      for (int32_t i = 0; i < job.width; ++i) gathered[i] = Load32(srow + static_cast<ptrdiff_t>(columns[i]) * 4);
      gatheredRow = row;
    }
    ApplyRun<kOp>(job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch, gathered, job.width, job.ctx);
    yacc -= 65536;
    while (yacc <= 0) {
      row += job.ydir;
      yacc += job.ystep;
    }
  }
}

// A span's pixels whose texture position falls inside the texture are drawn in runs; the
// others are left alone, as the general loop leaves them.
template <RowOp kOp>
[[gnu::noinline]] void TriangleSpans(const DrawJob& shared) {
  const DrawJob job = shared;  // not aliased by the pixel stores
  const TriangleSetup t = *job.triangle;
  const uint64_t uLimit = static_cast<uint64_t>(job.texWidth) << kTriangleFractionBits;
  const uint64_t vLimit = static_cast<uint64_t>(job.texHeight) << kTriangleFractionBits;
  const uint64_t dudx = static_cast<uint64_t>(t.dudx);
  const uint64_t dvdx = static_cast<uint64_t>(t.dvdx);
  alignas(16) uint32_t gathered[kRun];
  ForEachTriangleSpan(t, job.clip, [&](int64_t row, int64_t first, int64_t end) {
    uint8_t* d = job.dst + static_cast<ptrdiff_t>(row) * job.dstPitch + static_cast<ptrdiff_t>(first) * 4;
    uint64_t u = t.U(first, row);
    uint64_t v = t.V(first, row);
    const ptrdiff_t n = static_cast<ptrdiff_t>(end - first);
    ptrdiff_t i = 0;
    while (i < n) {
      if (u >= uLimit || v >= vLimit) {
        ++i;
        u += dudx;
        v += dvdx;
        continue;
      }
      const ptrdiff_t start = i;
      int32_t count = 0;
      while (i < n && count < kRun && u < uLimit && v < vLimit) {
        const ptrdiff_t tx = static_cast<ptrdiff_t>(u >> kTriangleFractionBits);
        const ptrdiff_t ty = static_cast<ptrdiff_t>(v >> kTriangleFractionBits);
        gathered[count++] = Load32(job.src + ty * job.srcPitch + tx * 4);
        ++i;
        u += dudx;
        v += dvdx;
      }
      ApplyRun<kOp>(d + start * 4, gathered, count, job.ctx);
    }
  });
}

}  // namespace

bool RunSimdStretchRows(const DrawJob& job, const OpChoice& choice) {
  RowOp op;
  if (!ChooseRowOp(choice, &op)) return false;
  switch (op) {
    case RowOp::kAlphaCopy:
      StretchRows<RowOp::kAlphaCopy>(job);
      break;
    case RowOp::kAlphaCopyKeyed:
      StretchRows<RowOp::kAlphaCopyKeyed>(job);
      break;
    case RowOp::kAdd:
      StretchRows<RowOp::kAdd>(job);
      break;
    case RowOp::kAddKeyed:
      StretchRows<RowOp::kAddKeyed>(job);
      break;
  }
  return true;
}

bool RunSimdTriangleSpans(const DrawJob& job, const OpChoice& choice) {
  RowOp op;
  if (!ChooseRowOp(choice, &op)) return false;
  switch (op) {
    case RowOp::kAlphaCopy:
      TriangleSpans<RowOp::kAlphaCopy>(job);
      break;
    case RowOp::kAlphaCopyKeyed:
      TriangleSpans<RowOp::kAlphaCopyKeyed>(job);
      break;
    case RowOp::kAdd:
      TriangleSpans<RowOp::kAdd>(job);
      break;
    case RowOp::kAddKeyed:
      TriangleSpans<RowOp::kAddKeyed>(job);
      break;
  }
  return true;
}

#else

bool RunSimdStretchRows(const DrawJob&, const OpChoice&) { return false; }
bool RunSimdTriangleSpans(const DrawJob&, const OpChoice&) { return false; }

#endif

}  // namespace softrender
