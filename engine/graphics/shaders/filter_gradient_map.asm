// Filter: the luminance (weights c0.rgb) looked up in the first row of the gradient
// picture on texture 1, from its left (REVERSE 0) or its right (REVERSE 1). The 256 steps
// of the luminance fall on the centres of a 256-pixel gradient.
ps_2_0
def c31, 0.99609375, 0.001953125, 1.0, 0.0
dcl t0.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
dp3 r1, r0, c0
mad r1, r1, c31.x, c31.y
#if REVERSE == 1
sub r1, c31.z, r1
#endif
mov r1.y, c31.w
texld r2, r1, s1
mov oC0, r2
