// The vertex declarations of 3D drawing, made with the built-in shaders: the 3D vertex
// and the 3D shader vertex (Direct3D objects in the graphics state record).
#pragma once

// The 3D vertex and 3D shader vertex declarations. 0, or -1 (logged).
int BuildVertexLayouts();
// Unsets the shaders and releases the declarations.
void ReleaseVertexLayouts();
