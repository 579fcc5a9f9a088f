// The pixel shader of untextured draws, by SHADER_TYPE: 0 the vertex colour; 1 the vertex
// colour faded toward the texture factor (c5) as its alpha falls; 2 the inverted vertex
// colour; 3 the vertex colour times 4. The alpha is always the vertex alpha.
// Constants: c0 = (0.0, 0.5, 1.0, 2.0); c5 the texture factor.
ps_2_0
dcl v0

#if SHADER_TYPE == 0
mov oC0, v0
#else
#if SHADER_TYPE == 1
lrp r0.rgb, v0.a, v0, c5
#elif SHADER_TYPE == 2
sub r0.rgb, c0.z, v0
#else
mul r0.rgb, v0, c0.w
mul_sat r0.rgb, r0, c0.w
#endif
mov r0.a, v0.a
mov oC0, r0
#endif
