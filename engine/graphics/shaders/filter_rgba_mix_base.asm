// Blend filter RGBA mix for any choice: c1 holds the four selectors plus one half (0..3
// the source's red, green, blue, alpha on texture 0; 4..7 the blend image's on texture
// 1). For each output channel the selector is turned into a one-hot mask over the eight
// channels and the masks pick the value with two dot products.
ps_2_0
def c31, 0.5, 1.5, 2.5, 3.5
def c30, 4.5, 5.5, 6.5, 7.5
def c29, 0.0, 1.0, -0.5, 0.0
dcl t0.xy
dcl t1.xy
dcl_2d s0
dcl_2d s1
texld r0, t0, s0
texld r1, t1, s1
sub r2, c1.x, c31
abs r2, r2
add r2, r2, c29.z
cmp r2, r2, c29.x, c29.y
sub r3, c1.x, c30
abs r3, r3
add r3, r3, c29.z
cmp r3, r3, c29.x, c29.y
dp4 r4.x, r2, r0
dp4 r4.y, r3, r1
add r5.r, r4.x, r4.y
sub r2, c1.y, c31
abs r2, r2
add r2, r2, c29.z
cmp r2, r2, c29.x, c29.y
sub r3, c1.y, c30
abs r3, r3
add r3, r3, c29.z
cmp r3, r3, c29.x, c29.y
dp4 r4.x, r2, r0
dp4 r4.y, r3, r1
add r5.g, r4.x, r4.y
sub r2, c1.z, c31
abs r2, r2
add r2, r2, c29.z
cmp r2, r2, c29.x, c29.y
sub r3, c1.z, c30
abs r3, r3
add r3, r3, c29.z
cmp r3, r3, c29.x, c29.y
dp4 r4.x, r2, r0
dp4 r4.y, r3, r1
add r5.b, r4.x, r4.y
sub r2, c1.w, c31
abs r2, r2
add r2, r2, c29.z
cmp r2, r2, c29.x, c29.y
sub r3, c1.w, c30
abs r3, r3
add r3, r3, c29.z
cmp r3, r3, c29.x, c29.y
dp4 r4.x, r2, r0
dp4 r4.y, r3, r1
add r5.a, r4.x, r4.y
mov oC0, r5
