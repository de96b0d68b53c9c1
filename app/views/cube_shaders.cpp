#include "app/views/cube_shaders.h"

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

// The look of the grid painter (grid_painter.h), worked out per pixel: p,
// the point in cells (x the column, y the row), and w, a pixel's extent in
// cells from the screen-space derivatives, decide everything: the cell
// (floor p) and its state from the texture, sampled at the cell's centre;
// by the cell's side on screen, 1 / w, a square with a grid line along its
// top and left that fades as cells shrink, or the disc of the cube of size
// 4 in its ring on black inside a grey frame (a short blend between the
// two, since the side changes across a face seen at a slant); the outlines,
// and the frames of the selection and a paste's preview, by the distance in
// pixels from the cells' squares; the preview's live cells from a texture
// of one texel a cell of the pattern.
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
// Discs from, lines gone at, and the blend's half width, in pixels.
uniform vec3 uSides;
// The disc of a cell of uLook.x pixels: across, centre, ring; the least across.
uniform vec4 uLook;
uniform float uSmallestDisc;
// Areas of cells on this face: column, row, width, height; width 0 for none.
uniform vec4 uSelection;
uniform vec4 uPreview;
uniform sampler2D uPreviewCells;
uniform vec3 uSelectionColour;
uniform vec3 uPreviewColour;
// How much of each colour is laid over the cells: selection, preview.
uniform vec2 uTints;
varying vec2 vTexCoord;
varying float vShade;

vec3 StateColour(float aState) {
  if (aState < 0.5) return uColour0;
  if (aState < 1.5) return uColour1;
  if (aState < 2.5) return uColour2;
  return uColour3;
}

// Pixels from the edge of an area's part on the face, negative inside.
float AreaEdge(vec4 anArea, vec2 p, vec2 w) {
  vec2 lo = max(anArea.xy, vec2(0.0));
  vec2 hi = min(anArea.xy + anArea.zw, vec2(uSize));
  vec2 halfSize = (hi - lo) * 0.5;
  vec2 away = (abs(p - (lo + halfSize)) - halfSize) / w;
  return max(away.x, away.y);
}

void main() {
  vec2 p = vTexCoord * uSize;
  vec2 cell = clamp(floor(p), 0.0, uSize - 1.0);
  vec2 f = p - cell;
  vec2 w = max(fwidth(p), vec2(1e-6));
  float pixel = max(w.x, w.y);
  float side = 1.0 / pixel;
  float state = floor(texture2D(uState, (cell + 0.5) / uSize).r * 3.0 + 0.5);
  vec3 colour = StateColour(state);
  vec2 fromEdge = f / w;         // pixels from the cell's top and left
  vec2 toEdge = (1.0 - f) / w;   // and from its bottom and right

  // A square, its grid line fading in from the side with no lines.
  float lines = clamp((side - uSides.y) / (uSides.x - uSides.y), 0.0, 1.0);
  vec3 square = min(fromEdge.x, fromEdge.y) < 1.0 ? mix(colour, uFrame, lines) : colour;

  // The disc in its ring, on black in a grey frame.
  float scale = side / uLook.x;
  float across = max(uLook.y * scale, min(side / 2.0, uSmallestDisc)) / side;
  float ring = max(1.0, uLook.w * scale) / side;
  float r = length(f - uLook.z / uLook.x);
  float inDisc = 1.0 - smoothstep(across / 2.0 - pixel / 2.0, across / 2.0 + pixel / 2.0, r);
  float inRing = 1.0 - smoothstep(across / 2.0 + ring / 2.0 - pixel / 2.0, across / 2.0 + ring / 2.0 + pixel / 2.0, r);
  vec3 disc = mix(mix(uCellBackground, uRing, inRing), colour, inDisc);
  if (min(min(fromEdge.x, fromEdge.y), min(toEdge.x, toEdge.y)) < 1.0) disc = uFrame;

  colour = mix(square, disc, clamp((side - uSides.x) / (2.0 * uSides.z) + 0.5, 0.0, 1.0));

  if (uSelection.z > 0.5) {
    float edge = AreaEdge(uSelection, p, w);
    if (edge <= 0.0) colour = mix(colour, uSelectionColour, uTints.x);
    if (edge >= -2.0 && edge <= 0.0) colour = uSelectionColour;
  }
  if (uPreview.z > 0.5) {
    vec2 at = cell - uPreview.xy;
    if (at.x >= 0.0 && at.y >= 0.0 && at.x < uPreview.z && at.y < uPreview.w &&
        texture2D(uPreviewCells, (at + 0.5) / uPreview.zw).r > 0.5)
      colour = mix(colour, uPreviewColour, uTints.y);
    float edge = AreaEdge(uPreview, p, w);
    if (edge >= -2.0 && edge <= 0.0) colour = uPreviewColour;
  }

  // Outlines inside the cells' squares while they are large enough, round
  // them (a few pixels across) when they are not.
  for (int i = 0; i < 9; ++i) {
    vec4 h = uHighlight[i];
    if (h.w < 0.5) continue;
    float width = h.z > 0.5 ? 3.0 : 2.0;
    vec2 away = (abs(p - (h.xy + 0.5)) - 0.5) / w;
    float outside = max(away.x, away.y);
    bool inside = side >= 4.0 * width;
    float lo = inside ? -width - 1.0 : 0.0;
    float hi = inside ? -1.0 : width;
    if (outside >= lo && outside <= hi) colour = uOutline / max(vShade, 0.01);
  }
  gl_FragColor = vec4(colour * vShade, 1.0);
}
)");
}

}  // namespace tevix
