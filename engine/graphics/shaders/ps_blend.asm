// The pixel shader that stands in for the fixed-function texture stages of a textured draw.
// One file for the 64 variants; the set-up picks one by four values:
//   BLEND_SOURCE          0 no blend texture; 1 cross-fade by a value; 2 rule blend with a
//                         threshold and a border; 3 the draw texture's alpha times the
//                         blend texture's
//   SHADER_TYPE           0 plain colour; 1 fade toward the texture factor as alpha falls;
//                         2 inverted texture colour; 3 colour times 4 (with a blend texture
//                         type 1 is drawn as type 0, as the set-up draws it)
//   IGNORE_COLOR          1: the vertex colour's red, green and blue are taken as white
//   IGNORE_TEXTURE_ALPHA  1: the draw texture's alpha plays no part in the result
// Inputs: v0 the vertex colour; t0 and s0 the draw texture; t1 and s1 the blend texture.
// Constants: c0 = (0.0, 0.5, 1.0, 2.0); c5 the texture factor, or for the rule blend
// (0, 0, scale, signed offset). The factor arrives as (blue, green, red, alpha); every
// factor that the set-up makes has three equal colour bytes, so .rgb may be read as it is.
ps_2_0
dcl t0.xy
#if BLEND_SOURCE != 0
dcl t1.xy
#endif
dcl v0
dcl_2d s0
#if BLEND_SOURCE != 0
dcl_2d s1
#endif

texld r0, t0, s0
#if BLEND_SOURCE != 0
texld r3, t1, s1
#endif
mov r1, v0
#if IGNORE_COLOR == 1
mov r1.rgb, c0.z
#endif

// r2 becomes the texture colour that the colour treatment starts from, with the alpha
// that goes with it.
#if BLEND_SOURCE == 0
mov r2, r0
#elif BLEND_SOURCE == 1 && SHADER_TYPE == 3
// Times-4 cross-fade: the difference of the two textures (floored at 0) scaled by the
// factor and added back to the draw texture.
sub_sat r2, r3, r0
mul r2, r2, c5
add_sat r2, r2, r0
#elif BLEND_SOURCE == 1
// Cross-fade: the blend texture weighted by the factor's alpha, the draw texture by the rest.
lrp r2, c5.a, r3, r0
#elif BLEND_SOURCE == 2
// Rule blend: the blend texture's alpha moved by the offset, floored and capped, and scaled.
mov r2.rgb, r0
add_sat r4.a, r3.a, c5.a
#if IGNORE_TEXTURE_ALPHA == 1
mul r4.a, r4.a, c5.b
mul_sat r2.a, r4.a, r1.a
#else
mul_sat r4.a, r4.a, c5.b
mul r2.a, r4.a, r0.a
#endif
#else
mov r2.rgb, r0
mul r2.a, r0.a, r3.a
#endif

// Colour treatment.
#if SHADER_TYPE == 2
sub r2.rgb, c0.z, r2
mul r5.rgb, r2, r1
#elif SHADER_TYPE == 3
mul r5.rgb, r2, r1
mul r5.rgb, r5, c0.w
mul_sat r5.rgb, r5, c0.w
#else
mul r5.rgb, r2, r1
#endif

// Alpha: the vertex alpha alone, or times what r2 carries.
#if BLEND_SOURCE == 0 && IGNORE_TEXTURE_ALPHA == 1
mov r5.a, r1.a
#elif BLEND_SOURCE == 2 && IGNORE_TEXTURE_ALPHA == 1
mov r5.a, r2.a
#else
mul r5.a, r2.a, r1.a
#endif

#if BLEND_SOURCE == 0 && SHADER_TYPE == 1
// Fade toward the factor as alpha falls.
lrp r6.rgb, r5.a, r5, c5
mov r6.a, r5.a
mov oC0, r6
#else
mov oC0, r5
#endif
