// Filter: the luminance (weights c0.rgb) looked up in the first row of the gradient
// picture on texture 1, from its left (REVERSE 0) or its right (REVERSE 1). The luminance
// picks one of 256 entries, and entry i reads the gradient's column i x width / 256
// (truncated): c1 = (width / 256, the first row's left edge + 0.5 in texels, 1 / texture
// width, the first row's v), so that a gradient narrower than its texture, or at an
// offset in it, is read where it lies.
ps_2_0
def c31, 255.0, 0.5, 0.0, 0.0
dcl t0.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
dp3 r1, r0, c0
mad r1, r1, c31.x, c31.y
frc r2, r1
sub r1, r1, r2
#if REVERSE == 1
sub r1, c31.x, r1
#endif
mul r1, r1, c1.x
frc r2, r1
sub r1, r1, r2
add r1, r1, c1.y
mul r1, r1, c1.z
mov r1.y, c1.w
texld r2, r1, s1
mov oC0, r2
