// The pixel shader of the mask composition: the draw texture (t0, s0) times the vertex
// colour, its alpha also multiplied by the mask's alpha (t1, s1).
ps_2_0
dcl t0.xy
dcl t1.xy
dcl v0
dcl_2d s0
dcl_2d s1

texld r0, t0, s0
texld r1, t1, s1
mul r0, r0, v0
mul r0.a, r0.a, r1.a
mov oC0, r0
