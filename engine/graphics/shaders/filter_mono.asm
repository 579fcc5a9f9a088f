// Filter: the luminance (c0 = its weights) plus a colour difference (c1.rgb); alpha kept.
ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
dp3 r1, r0, c0
add_sat r2.rgb, r1, c1
mov r2.a, r0.a
mov oC0, r2
