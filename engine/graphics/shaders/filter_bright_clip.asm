// Filter: pixels whose luminance (weights c1) lies below (GREATER 0) or above (GREATER 1)
// the threshold c0 are clipped: left as the destination holds them (FILL 0), or painted
// the fill colour c2 (FILL 1). Every other pixel is copied.
ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
dp3 r1, r0, c1
#if GREATER == 0
sub r1, r1, c0
#else
sub r1, c0, r1
#endif
// r1 < 0: clipped.
#if FILL == 0
texkill r1
mov oC0, r0
#else
cmp r2, r1, r0, c2
mov oC0, r2
#endif
