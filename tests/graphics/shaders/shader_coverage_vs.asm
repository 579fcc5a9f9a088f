// Every vertex shader statement form that the assembler reads, for holding its tokens
// against Direct3D's own assembler.
vs_2_0
dcl_position v0
dcl_position1 v1
dcl_blendweight v2
dcl_blendindices v3
dcl_normal v4
dcl_psize v5
dcl_texcoord v6
dcl_texcoord7 v7.xy
dcl_tangent v8
dcl_binormal v9
dcl_color v10
dcl_color1 v11
dcl_fog v12
dcl_depth v13
def c200, 1.0, 0.0, -0.5, 2.5
defi i1, 0, 1, 2, 3
defb b0, true
mova a0.x, v3.x
mov r0, v0
slt r1, r0, c0
sge r1.xy, r0, c1
lit r2, r0
dst r3, r0, r1
expp r4, r0.x
logp r4.y, r0.y
m4x4 oPos, v0, c94
mov oD0, v10
mov oD1, -v11.zyxw
mov oT0.xy, v6
mov oT7, r0
mov oFog, r0.x
mov oPts, r0.x
