// Blend filter RGBA mix, channels of one image (texture 0): output channel red, green,
// blue and alpha from the channels SEL_R, SEL_G, SEL_B, SEL_A (0 red, 1 green, 2 blue,
// 3 alpha). Direct3D's assembler reads the same file with the four values as macros.
ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
#if SEL_R == 0
mov r1.r, r0.r
#elif SEL_R == 1
mov r1.r, r0.g
#elif SEL_R == 2
mov r1.r, r0.b
#else
mov r1.r, r0.a
#endif
#if SEL_G == 0
mov r1.g, r0.r
#elif SEL_G == 1
mov r1.g, r0.g
#elif SEL_G == 2
mov r1.g, r0.b
#else
mov r1.g, r0.a
#endif
#if SEL_B == 0
mov r1.b, r0.r
#elif SEL_B == 1
mov r1.b, r0.g
#elif SEL_B == 2
mov r1.b, r0.b
#else
mov r1.b, r0.a
#endif
#if SEL_A == 0
mov r1.a, r0.r
#elif SEL_A == 1
mov r1.a, r0.g
#elif SEL_A == 2
mov r1.a, r0.b
#else
mov r1.a, r0.a
#endif
mov oC0, r1
