// The values of stage_values.h are the SDK's.
#include <d3d9.h>

#include <cstdint>

#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

constexpr bool Same(int64_t ours, int64_t sdk) { return ours == sdk; }

static_assert(Same(kTopSelectArg1, D3DTOP_SELECTARG1) && Same(kTopSelectArg2, D3DTOP_SELECTARG2) &&
                  Same(kTopModulate, D3DTOP_MODULATE) && Same(kTopModulate2x, D3DTOP_MODULATE2X) &&
                  Same(kTopModulate4x, D3DTOP_MODULATE4X) && Same(kTopAdd, D3DTOP_ADD) &&
                  Same(kTopSubtract, D3DTOP_SUBTRACT) && Same(kTopBlendDiffuseAlpha, D3DTOP_BLENDDIFFUSEALPHA) &&
                  Same(kTopBlendFactorAlpha, D3DTOP_BLENDFACTORALPHA) &&
                  Same(kTopBlendCurrentAlpha, D3DTOP_BLENDCURRENTALPHA) && Same(kTopDisable, D3DTOP_DISABLE),
              "stage operations");
static_assert(Same(kTaDiffuse, D3DTA_DIFFUSE) && Same(kTaTexture, D3DTA_TEXTURE) && Same(kTaTFactor, D3DTA_TFACTOR) &&
                  Same(kTaSpecular, D3DTA_SPECULAR) && Same(kTaComplement, D3DTA_COMPLEMENT) &&
                  Same(kTaCurrent, D3DTA_CURRENT) && Same(kTaTemp, D3DTA_TEMP),
              "stage arguments");
static_assert(Same(kBlendZero, D3DBLEND_ZERO) && Same(kBlendOne, D3DBLEND_ONE) &&
                  Same(kBlendSrcColor, D3DBLEND_SRCCOLOR) && Same(kBlendSrcAlpha, D3DBLEND_SRCALPHA) &&
                  Same(kBlendInvSrcAlpha, D3DBLEND_INVSRCALPHA) && Same(kBlendInvDestColor, D3DBLEND_INVDESTCOLOR) &&
                  Same(kBlendOpAdd, D3DBLENDOP_ADD) && Same(kBlendOpRevSubtract, D3DBLENDOP_REVSUBTRACT),
              "blend factors and operations");
static_assert(Same(kCmpAlways, D3DCMP_ALWAYS) && Same(kCmpGreater, D3DCMP_GREATER) &&
                  Same(kCmpGreaterEqual, D3DCMP_GREATEREQUAL),
              "comparisons");

}  // namespace
