// Blend filter BLEND_TYPE (0 and 2..16): the source (texture 0, r0) combined with the
// blend image (texture 1, r1) at the ratio c0. For the types 0 and 2..13 the colour moves
// from the source toward the blended value v by the ratio times the blend pixel's alpha,
// and the source's alpha is kept.
ps_2_0
def c31, 1.0, 0.5, 2.0, 0.0
def c30, 0.99, 1.00392157, 255.0, 0.0001
#if BLEND_TYPE == 14 || BLEND_TYPE == 15
def c29, 256.0, 0.99609375, 0.0009765625, 255.0
#endif
dcl t0.xy
dcl t1.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
texld r1, t1, s1
#if BLEND_TYPE == 0
mov r2, r1
#elif BLEND_TYPE == 2
mul r2, r1, r0
#elif BLEND_TYPE == 3
sub_sat r2, r0, r1
#elif BLEND_TYPE == 4
add_sat r2, r0, r1
#elif BLEND_TYPE == 5
sub r3, c31.x, r1
sub r4, c31.x, r0
mul r3, r3, r4
sub r2, c31.x, r3
#elif BLEND_TYPE == 6 || BLEND_TYPE == 12
// 2 ((1 - p) q + p) - 1 where the selector (p for overlay, q for hard light) is at
// least one half, else 2 q p.
sub r3, c31.x, r0
mad r3, r3, r1, r0
mad_sat r3, r3, c31.z, -c31.x
mul r4, r1, r0
add_sat r4, r4, r4
#if BLEND_TYPE == 6
sub r5, r0, c31.y
#else
sub r5, r1, c31.y
#endif
cmp r2, r5, r3, r4
#elif BLEND_TYPE == 7
// p / (1 - q), and 1 where q is 1.
sub r3, c31.x, r1
max r3, r3, c30.w
rcp r4.r, r3.r
rcp r4.g, r3.g
rcp r4.b, r3.b
mul_sat r4, r0, r4
sub r5, r1, c30.x
cmp r2, r5, c31.x, r4
#elif BLEND_TYPE == 8
// 1 + (p - 1) 256 / (255 q + 1), at least 0.
mad r3, r1, c30.z, c31.x
rcp r4.r, r3.r
rcp r4.g, r3.g
rcp r4.b, r3.b
sub r5, r0, c31.x
mul r5, r5, r4
mul r5, r5, c30.z
mad_sat r2, r5, c30.y, c31.x
#elif BLEND_TYPE == 9
min r2, r0, r1
#elif BLEND_TYPE == 10
max r2, r0, r1
#elif BLEND_TYPE == 11
// p raised to 0.5 / q where q is at least one half, else to 2 (1 - q).
max r3, r1, c30.w
rcp r4.r, r3.r
rcp r4.g, r3.g
rcp r4.b, r3.b
mul r4, r4, c31.y
sub r5, c31.x, r1
add r5, r5, r5
sub r6, r1, c31.y
cmp r6, r6, r4, r5
pow r2.r, r0.r, r6.r
pow r2.g, r0.g, r6.g
pow r2.b, r0.b, r6.b
#elif BLEND_TYPE == 13
// p + q - 2 p q.
mul r3, r0, r1
add r4, r0, r1
mad_sat r2, r3, -c31.z, r4
#endif

#if BLEND_TYPE <= 13
mul r7.a, c0.a, r1.a
lrp r8.rgb, r7.a, r2, r0
mov r8.a, r0.a
mov oC0, r8
#elif BLEND_TYPE == 14 || BLEND_TYPE == 15
// b = ratio x blend alpha. Normal: W = pa (1 - b) + b, colour (p pa (1 - b) + b q) / W;
// add: colour (p pa + b q) / W. Alpha W. Nothing is written where the integer W is 0:
// where the source alpha is 0 and (k x qa) >> 8 is 0, with k = ratio x 256 truncated and
// qa the blend alpha 0..255 (c29.z lifts a product that the texel's rounding left just
// below a whole number).
mul r4.a, c0.a, c29.x
frc r3.a, r4.a
sub r4.a, r4.a, r3.a
mul r4.a, r4.a, r1.a
mad r4.a, r4.a, c29.y, c29.z
frc r3.a, r4.a
sub r4.a, r4.a, r3.a
mad r4.a, r0.a, c29.w, r4.a
sub r4, r4.a, c31.y
texkill r4
mul r7, c0, r1.a
sub r6, c31.x, r7
mul r6, r6, r0.a
add r5.a, r6.a, r7.a
#if BLEND_TYPE == 14
mul r3, r0, r6
#else
mul r3, r0, r0.a
#endif
mad r3, r1, r7, r3
rcp r4.a, r5.a
mul_sat r8.rgb, r3, r4.a
mov r8.a, r5.a
mov oC0, r8
#else
// Multiply alpha only: alpha moves toward pa x qa by the ratio; colour kept.
mul r3.a, r0.a, r1.a
lrp r8.a, c0.a, r3.a, r0.a
mov r8.rgb, r0
mov oC0, r8
#endif
