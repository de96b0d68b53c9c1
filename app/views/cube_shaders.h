#pragma once
// The GLSL of the cube's faces, in one place: one vertex shader and two
// fragment shaders, the face pictures' (the cube of size 4, and outlines
// laid over them) and the cells' of the other sizes (cell_faces.h). All
// compile as GLSL ES 1.00 and as desktop GLSL 1.10, so they run on a
// software rasteriser too; Qt defines the precision qualifiers away on
// desktop GL.

#include <QByteArray>

namespace tevix {

// Attributes aPosition, aTexCoord, aNormal; uniforms uModelViewProjection,
// uNormalToEye. Passes the texture coordinate and a shade for the light.
[[nodiscard]] QByteArray CubeVertexShader();
// uTexture, uBackground, uOverlay.
[[nodiscard]] QByteArray FacePictureShader();
// uState, uSize, the colours and uHighlight (cell_faces.cpp sets them).
[[nodiscard]] QByteArray CellShader();

}  // namespace tevix
