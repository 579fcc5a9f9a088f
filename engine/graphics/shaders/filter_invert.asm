// Filter: each colour channel becomes 1 minus itself; alpha is kept.
ps_2_0
def c31, 1.0, 1.0, 1.0, 0.0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
sub r1.rgb, c31, r0
mov r1.a, r0.a
mov oC0, r1
