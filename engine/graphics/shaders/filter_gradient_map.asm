// Filter: the luminance looked up in the gradient's table of 256 entries, a 16 x 16
// picture on texture 1 (entry i at column i mod 16, row i / 16), from its start
// (REVERSE 0) or its end (REVERSE 1). The entry is the software path's integer one,
// (1224 R + 2404 G + 466 B) >> 12 with the channels 0..255: each channel is brought back
// to its whole number first, and every step after is exact in floats (sums below 2^24,
// divisions by powers of two), so that both paths pick the same entry for every pixel.
// c0 = (1224, 2404, 466, 0); c1 = (1 / 16, 16 / texture width, the table's first column
// + 0.5 over the texture width, 0); c2 = (1 / texture height, the table's first row +
// 0.5 over the texture height, 0, 0).
ps_2_0
def c31, 255.0, 0.5, 0.000244140625, 0.0
dcl t0.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
mad r0, r0, c31.x, c31.y
frc r1, r0
sub r0, r0, r1
dp3 r1, r0, c0
mul r1, r1, c31.z
frc r2, r1
sub r1, r1, r2
#if REVERSE == 1
sub r1, c31.x, r1
#endif
mul r1, r1, c1.x
frc r2, r1
sub r3, r1, r2
mov r4.zw, c31.w
mad r4.x, r2.x, c1.y, c1.z
mad r4.y, r3.x, c2.x, c2.y
texld r2, r4, s1
mov oC0, r2
