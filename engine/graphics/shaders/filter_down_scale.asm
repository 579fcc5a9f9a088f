// Filter: the mean of FACTOR x FACTOR pixels (FACTOR 2, 4 or 8): bilinear samples at the
// offsets c0.. (one for 2, four for 4, sixteen for 8), each the mean of a 2 x 2 block,
// averaged.
ps_2_0
def c31, 0.25, 0.0625, 0.0, 0.0
dcl t0.xy
dcl_2d s0
add r0.xy, t0, c0
texld r0, r0, s0
#if FACTOR >= 4
add r1.xy, t0, c1
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR >= 4
add r1.xy, t0, c2
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR >= 4
add r1.xy, t0, c3
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c4
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c5
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c6
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c7
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c8
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c9
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c10
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c11
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c12
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c13
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c14
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 8
add r1.xy, t0, c15
texld r1, r1, s0
add r0, r0, r1
#endif
#if FACTOR == 4
mul r0, r0, c31.x
#elif FACTOR == 8
mul r0, r0, c31.y
#endif
mov oC0, r0
