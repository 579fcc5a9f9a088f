// A small assembler for the Direct3D 9 shader assembly language (vs_2_0 and ps_2_0), so
// that the built-in shader programs are turned into bytecode at build time without a
// Microsoft compiler.
//
// What it reads, one statement per line ("//" or ";" starts a comment):
//   - the version: vs_2_0 or ps_2_0;
//   - dcl and dcl_pp (ps: t#, v#), dcl_<usage>[n] (vs: v#), dcl_2d / dcl_cube / dcl_volume s#;
//   - def c#, f, f, f, f; defi i#, n, n, n, n; defb b#, true|false;
//   - the arithmetic instructions, texld / texldp / texldb and texkill, with the
//     destination modifiers _sat, _pp and _centroid, write masks (.xyzw or .rgba, in
//     order), source swizzles of one to four components (a shorter one repeats its last
//     component) and source negation.
// Registers: r# v# c# i# b# s# t# (ps) a0 (vs) oC# oDepth oPos oFog oPts oD# oT#.
// Relative addressing, flow control and the 1.x and 3.0 models are not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytecode tokens of source (version token first, end token last). false with the
// line number and reason in error ("line 3: unknown instruction 'mox'").
bool AssembleShader(const std::string& source, std::vector<uint32_t>* tokens, std::string* error);

// The tokens as the little-endian bytes that Direct3D takes.
std::vector<uint8_t> ShaderTokenBytes(const std::vector<uint32_t>& tokens);
