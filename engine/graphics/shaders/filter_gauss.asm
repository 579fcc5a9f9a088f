// Filter: one direction of the separable Gauss blur. PAIRS (4, 8 or 16) weights: weight 0
// (c1.x) for the pixel itself, weight k (c1..c4 in order, four to a register) for the
// bilinear sample at offset k (c5 + k, 2k - 0.5 texels along the pass's direction) on
// each side, which is the mean of the two pixels at 2k - 1 and 2k. For 16 pairs this is
// 31 texture reads and 62 arithmetic instructions: within ps_2_0's 32 and 64.
ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
mul r0, r0, c1.x
#if PAIRS > 1
add r1.xy, t0, c6
sub r2.xy, t0, c6
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c1.y, r0
#endif
#if PAIRS > 2
add r1.xy, t0, c7
sub r2.xy, t0, c7
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c1.z, r0
#endif
#if PAIRS > 3
add r1.xy, t0, c8
sub r2.xy, t0, c8
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c1.w, r0
#endif
#if PAIRS > 4
add r1.xy, t0, c9
sub r2.xy, t0, c9
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c2.x, r0
#endif
#if PAIRS > 5
add r1.xy, t0, c10
sub r2.xy, t0, c10
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c2.y, r0
#endif
#if PAIRS > 6
add r1.xy, t0, c11
sub r2.xy, t0, c11
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c2.z, r0
#endif
#if PAIRS > 7
add r1.xy, t0, c12
sub r2.xy, t0, c12
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c2.w, r0
#endif
#if PAIRS > 8
add r1.xy, t0, c13
sub r2.xy, t0, c13
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c3.x, r0
#endif
#if PAIRS > 9
add r1.xy, t0, c14
sub r2.xy, t0, c14
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c3.y, r0
#endif
#if PAIRS > 10
add r1.xy, t0, c15
sub r2.xy, t0, c15
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c3.z, r0
#endif
#if PAIRS > 11
add r1.xy, t0, c16
sub r2.xy, t0, c16
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c3.w, r0
#endif
#if PAIRS > 12
add r1.xy, t0, c17
sub r2.xy, t0, c17
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c4.x, r0
#endif
#if PAIRS > 13
add r1.xy, t0, c18
sub r2.xy, t0, c18
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c4.y, r0
#endif
#if PAIRS > 14
add r1.xy, t0, c19
sub r2.xy, t0, c19
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c4.z, r0
#endif
#if PAIRS > 15
add r1.xy, t0, c20
sub r2.xy, t0, c20
texld r1, r1, s0
texld r2, r2, s0
add r1, r1, r2
mad r0, r1, c4.w, r0
#endif
mov oC0, r0
