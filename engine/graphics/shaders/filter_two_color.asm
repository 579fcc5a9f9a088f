// Filter: the low colour (c1) below the threshold (c0.w) of the luminance (weights c0.rgb),
// else the high colour (c2).
ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
dp3 r1, r0, c0
sub r1, r1, c0.w
cmp r2, r1.x, c2, c1
mov oC0, r2
