// Filter: the colour multiplied by the pixel's alpha; alpha kept.
ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
mul r1.rgb, r0, r0.a
mov r1.a, r0.a
mov oC0, r1
