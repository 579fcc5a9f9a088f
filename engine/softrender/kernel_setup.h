// Per-call set-up shared by the image-drawing kernels: reading the draw state, checking
// the images, and the table rows every pixel loop reads. All of it is in
// kernel_setup.cpp, except the blit under an explicit state, which is in
// blit_memimage.cpp with the rest of the blit.
#pragma once

#include <cstdint>

#include "engine/softrender/kernel_loops.h"
#include "engine/softrender/softrender.h"

namespace softrender {

// The draw state as one call reads it.
struct CallState {
  uint32_t mode;  // compared as unsigned: negative modes are simply unknown
  uint32_t param;
  bool tinted;
  uint32_t tint;
  int32_t drawArea[4];
};

CallState ReadCallState(const MemImageDrawState& state);

// A mode with an operation: 0 to 4, 10 and 11.
bool ModeHasOperation(uint32_t mode);

// The general operation of a mode with an operation (mode 1 meaning the weighted blend).
PixelOp GeneralPixelOp(uint32_t mode);

// The mode a call draws with after the parameter shortcuts: mode 1 at parameter 255 is
// mode 0; modes 1, 2 and 3 at parameter 0, and modes without an operation, give -1
// (nothing is drawn).
int64_t ModeAfterShortcuts(uint32_t mode, uint32_t param);

// The record is valid and its storage can be drawn with.
bool IsUsableImage(const MEMIMG* image);

// The destination can take the source's pixels: same colour type, 0 or 1, and neither
// palette nor alpha on the destination.
bool FormatsMatch(const MEMIMG& dest, const MEMIMG& source);

// A blend image is read one byte per pixel at every source coordinate: it must be a
// usable 1-byte-per-pixel image at least as large as the source.
bool BlendImageCovers(const MEMIMG* blendImage, const MEMIMG& source);

// A whole source image can be drawn onto the destination: both usable, their formats
// matching, the blend image (if any) covering the source, and a palette source holding
// its palette.
bool CanDrawImage(const MEMIMG* dest, const MEMIMG* source, const MEMIMG* blendImage);

// The two storages share pixel bytes (an image drawn onto a view of itself): the pixel
// order of the general loops then decides what is read.
bool PixelBuffersOverlap(const MemImageStorage& a, const MemImageStorage& b);

SourceKind SourceKindOf(const MemImageStorage& storage);

// Table rows for the call's parameter and tint, and the source's key and palette.
PixelCtx MakePixelCtx(const CallState& call, const MemImageStorage& source);

// The choice every image kernel starts from: the source's format and kind, the call's
// options, and the general operation of `mode` (a mode with an operation, taken after
// the parameter shortcuts). The kernels then take their own forms from it.
OpChoice GeneralOpChoice(const CallState& call, uint32_t mode, const MemImageStorage& source, bool blend, bool trans);

// Nothing but the parameter weighs the call's pixels: no tint, blend image or source alpha.
bool IsUnweighted(const OpChoice& choice);

// Add or subtract at parameter 255 of an unweighted call adds or subtracts the source
// pixel itself; on 32-bit pixels byte-exact while the packed byte arithmetic is in use.
// Leaves any other choice as it is.
void TakeUnscaledForm(const CallState& call, OpChoice* choice);

// A job over the call's tables, the source and the blend image. The kernel sets the
// destination and what its traversal needs.
DrawJob SourceJob(const CallState& call, const MEMIMG& source, const MEMIMG* blendImage);

// The job draws the rectangle `drawn` of the destination.
void SetJobDestination(DrawJob* job, const MEMIMG& dest, const ClipRect& drawn);

// The blit under an explicit state; the stretched blit hands same-size draws to it.
void BlitMemImageWithState(const MemImageDrawState& state, MEMIMG* dest, const MEMIMG* source, int x, int y,
                           int transFlag, const MEMIMG* blendImage);

}  // namespace softrender
