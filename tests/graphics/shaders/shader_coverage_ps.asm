// Every pixel shader statement form that the assembler reads, for holding its tokens
// against Direct3D's own assembler.
ps_2_0
dcl t0.xy
dcl t1
dcl_pp t2.xyz
dcl v0
dcl v1.xyz
dcl_2d s0
dcl_cube s1
dcl_volume s2
def c10, 0.5, -1.25, 300.0, -0
defi i0, 1, -2, 3, 4
defb b1, true
defb b2, false
texld r0, t0, s0
texldp r1, t1, s1
texldb_pp r2, r0, s2
texkill t0
mov r3, -r0.wzyx
add_sat r3.xy, r0.bgr, c10.x
sub r4.rgb, c0.z, r1
mad r4.a, r0.a, v0.a, -c1.a
mul_pp r5, r0, v0
rcp r5.x, r0.w
rsq r5.y, r0.z
dp3 r6.w, r0, v1
dp4 r6.x, r0, c2
min r6.z, r0, r1
max r7, r0, c3.y
exp r7.x, r0.x
log r7.y, r0.y
lrp r8, r0.a, r1, r2
frc r8.xy, r0
m4x4 r9, r0, c4
m4x3 r9.xyz, r0, c4
m3x4 r10, r0, c4
m3x3 r10.xyz, r0, c4
m3x2 r10.xy, r0, c4
pow r11.x, r0.x, c1.y
crs r11.xyz, r0, r1
abs r11.w, r0.x
nrm r2, r0
cmp r2, -r0, c0.x, c0.z
dp2add r3.x, r0, r1, c0.y
nop
mov oC0, r2
mov oC1, r3
mov oDepth, r0.x
