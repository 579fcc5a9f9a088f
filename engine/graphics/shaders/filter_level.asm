// Filter: each colour channel moved from the input range (c0.x = its low end, c0.y = 1 /
// its width) through the gamma curve of the 256 x 1 picture on texture 1 into the output
// range c0.z..c0.w; alpha kept.
ps_2_0
def c31, 0.99609375, 0.001953125, 0.0, 0.0
dcl t0.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
sub r1, r0, c0.x
mul_sat r1, r1, c0.y
mad r1, r1, c31.x, c31.y
mov r2.x, r1.x
mov r2.y, c31.z
mov r3.x, r1.y
mov r3.y, c31.z
mov r4.x, r1.z
mov r4.y, c31.z
texld r5, r2, s1
texld r6, r3, s1
texld r7, r4, s1
sub r8.x, c0.w, c0.z
mad r9.r, r5.x, r8.x, c0.z
mad r9.g, r6.x, r8.x, c0.z
mad r9.b, r7.x, r8.x, c0.z
mov r9.a, r0.a
mov oC0, r9
