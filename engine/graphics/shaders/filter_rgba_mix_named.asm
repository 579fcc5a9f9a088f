// Blend filter RGBA mix with the colour from the source (texture 0) and the alpha from
// the blend image (texture 1): SEL_RGB 0..2 gives all three colour channels the source's
// red, green or blue (a grey), 3 keeps the source's colour as it is; SEL_A (0..3) names
// the blend image's channel for the alpha.
ps_2_0
dcl t0.xy
dcl t1.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
texld r1, t1, s1
#if SEL_RGB == 0
mov r2.rgb, r0.r
#elif SEL_RGB == 1
mov r2.rgb, r0.g
#elif SEL_RGB == 2
mov r2.rgb, r0.b
#else
mov r2.rgb, r0
#endif
#if SEL_A == 0
mov r2.a, r1.r
#elif SEL_A == 1
mov r2.a, r1.g
#elif SEL_A == 2
mov r2.a, r1.b
#else
mov r2.a, r1.a
#endif
mov oC0, r2
