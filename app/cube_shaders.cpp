#include "cube_shaders.h"

#include <QSysInfo>

namespace tevix {

QByteArray CubeVertexShader() {
  // The texture coordinate in high precision: cells of 1/1024 of a face.
  return QByteArray(R"(
attribute highp vec3 aPosition;
attribute highp vec2 aTexCoord;
attribute mediump vec3 aNormal;
uniform highp mat4 uModelViewProjection;
uniform mediump mat3 uNormalToEye;
varying highp vec2 vTexCoord;
varying mediump float vShade;
void main() {
  vTexCoord = aTexCoord;
  // Light from the camera: faces turned away from it darken, but never below 0.6.
  vShade = 0.6 + 0.4 * max(normalize(uNormalToEye * aNormal).z, 0.0);
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)");
}

// The texture holds the QImage's bytes as they lie in memory: B, G, R, A on a
// little-endian machine, A, R, G, B on a big-endian one. ES 2 has no BGRA
// upload format, so the channels are put in order here. Premultiplied colour
// is laid over the background colour; an overlay (uOverlay 1) keeps its
// alpha and is blended over the face drawn before it.
QByteArray FacePictureShader() {
  const char* swizzle = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "bgra" : "gbar";
  return QByteArray(R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform vec3 uBackground;
uniform float uOverlay;
varying vec2 vTexCoord;
varying float vShade;
void main() {
  vec4 texel = texture2D(uTexture, vTexCoord).)") +
         swizzle + R"(;
  gl_FragColor = mix(vec4(texel.rgb * vShade + (1.0 - texel.a) * uBackground, 1.0), texel, uOverlay);
}
)";
}

// p, the point in cells (x the column, y the row), and w, a pixel's extent
// in cells from the screen-space derivatives, decide everything: the cell
// (floor p) and its state from the texture, sampled at the cell's centre;
// the disc, ring, square and grid line by the cell's size on screen, 1 / w;
// the outlines by the distance in pixels from the outlined cells' squares.
QByteArray CellShader() {
  return QByteArray(R"(
#ifdef GL_ES
#extension GL_OES_standard_derivatives : enable
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D uState;
uniform float uSize;
uniform vec3 uColour0;
uniform vec3 uColour1;
uniform vec3 uColour2;
uniform vec3 uColour3;
uniform vec3 uCellBackground;
uniform vec3 uFrame;
uniform vec3 uRing;
uniform vec3 uOutline;
// Column, row, 1 for the cell itself (0 for a neighbour), 1 when used.
uniform vec4 uHighlight[9];
uniform vec4 uSizes;  // discs from, squares up to, lines from, lines full
varying vec2 vTexCoord;
varying float vShade;

vec3 StateColour(float aState) {
  if (aState < 0.5) return uColour0;
  if (aState < 1.5) return uColour1;
  if (aState < 2.5) return uColour2;
  return uColour3;
}

void main() {
  vec2 p = vTexCoord * uSize;
  vec2 cell = clamp(floor(p), 0.0, uSize - 1.0);
  vec2 f = p - cell;
  vec2 w = max(fwidth(p), vec2(1e-6));
  float pixel = max(w.x, w.y);
  float cellPixels = 1.0 / pixel;
  float state = floor(texture2D(uState, (cell + 0.5) / uSize).r * 3.0 + 0.5);
  vec3 colour = StateColour(state);

  // The disc of the face pictures: a quarter of the cell across, in a ring.
  float r = length(f - 0.5);
  float disc = 1.0 - smoothstep(0.125 - 0.5 * pixel, 0.125 + 0.5 * pixel, r);
  float ring = 1.0 - smoothstep(0.125 + 0.03125 - 0.5 * pixel, 0.125 + 0.03125 + 0.5 * pixel, r);
  vec3 discs = mix(mix(uCellBackground, uRing, ring), colour, disc);
  vec3 squares = state < 0.5 ? uCellBackground : colour;
  colour = mix(squares, discs, clamp((cellPixels - uSizes.y) / (uSizes.x - uSizes.y), 0.0, 1.0));

  // Grid lines a pixel wide on the cells' edges, fading as cells get small.
  vec2 edge = min(f, 1.0 - f) / w;
  float line = 1.0 - clamp(min(edge.x, edge.y) - 0.5, 0.0, 1.0);
  colour = mix(colour, uFrame, line * clamp((cellPixels - uSizes.z) / (uSizes.w - uSizes.z), 0.0, 1.0));

  // Outlines inside the cells' squares while they are large enough, round
  // them (a few pixels across) when they are not.
  for (int i = 0; i < 9; ++i) {
    vec4 h = uHighlight[i];
    if (h.w < 0.5) continue;
    float width = h.z > 0.5 ? 3.0 : 2.0;
    vec2 away = (abs(p - (h.xy + 0.5)) - 0.5) / w;
    float outside = max(away.x, away.y);
    bool inside = cellPixels >= 4.0 * width;
    float lo = inside ? -width - 1.0 : 0.0;
    float hi = inside ? -1.0 : width;
    if (outside >= lo && outside <= hi) colour = uOutline / max(vShade, 0.01);
  }
  gl_FragColor = vec4(colour * vShade, 1.0);
}
)");
}

}  // namespace tevix
