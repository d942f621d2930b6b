/*
 * Holds the GLSL text for drawing meshes, the sun's depth map, the sky, canvas quads, sprites and
 * the final copy, and joins it into complete shader sources. The bodies carry no version line, so
 * one text serves both desktop GL and GL ES; ShaderSource puts the dialect's header in front of
 * the body chosen by program and stage. Within a program, the vertex outputs must match the
 * fragment inputs in name and type, and the attribute locations are a contract with the code that
 * sets up the vertex arrays. Nothing here changes at run time or touches the GL context.
 */
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

namespace {

// A mat4 attribute takes four locations and a mat3 three, so iModel fills 3 to 6 and iNormalMatrix
// 7 to 9; colour therefore starts at 10. The normal is made unit length before the shadow offset,
// which keeps uShadowNormalOffset a distance in world units whatever the copy's scale. That shift
// along the normal affects only the shadow lookup, so that a lit surface does not shadow itself,
// and leaves gl_Position alone.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Each copy of the mesh: where it stands, how its normals turn, its colour and tiling.
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec2 iTiling;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix; // world to shadow-map coordinates, 0..1 on each axis
uniform float uShadowNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadowPosition;
flat out vec4 vColor;

void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalize(iNormalMatrix * aNormal);
    vUv = aUv * iTiling;
    vColor = iColor;
    vec4 shadow = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    vShadowPosition = shadow.xyz / shadow.w;
    gl_Position = uViewProjection * world;
}
)";

// Sunlit averages four depth comparisons 0.75 texels from the centre on both axes (0.5 x 1.5);
// with three lit it gives 0.75, and at strength 0.5 the sun keeps 0.875. Points outside the map
// count as fully lit, so shadows end there instead of smearing the map's edge. Back faces flip the
// normal, so both sides of a thin mesh are lit properly. Faces turned from the sun skip the
// lookup, as their diffuse and specular are already zero. Fog grows with squared distance: at
// density 0.003 and 100 units it is 1 - exp(-0.09), about 0.09.
const char* const LitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadowPosition;
flat in vec4 vColor;

uniform sampler2D uMainTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;     // unit, from surfaces towards the sun
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength; // 0: no shadows
uniform vec2 uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;

out vec4 fragColor;

const vec2 ShadowTaps[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

float Sunlit() {
    vec3 p = vShadowPosition;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)
        return 1.0;
    float lit = 0.0;
    for (int i = 0; i < 4; ++i)
        lit += texture(uShadowMap, vec3(p.xy + ShadowTaps[i] * uShadowTexel * 1.5, p.z));
    return lit * 0.25;
}

void main() {
    vec4 albedo = texture(uMainTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float sun = diffuse > 0.0 ? mix(1.0, Sunlit(), uShadowStrength) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 halfway = normalize(uToLight + toEye);
    float specular = pow(max(dot(n, halfway), 0.0), 32.0) * 0.12 * diffuse;
    vec3 colour = albedo.rgb * (ambient + uLightColor * diffuse * sun) + uLightColor * specular * sun;
    float distance = length(uCameraPosition - vWorldPosition) * uFogDensity;
    float fog = 1.0 - exp(-distance * distance);
    fragColor = vec4(mix(colour, uFogColor, fog), albedo.a);
}
)";

// Position and model matrix sit at the same locations as in LitVertex, so the same vertex layout
// can feed both passes. Both must place a vertex alike, or shadows would come loose from their
// meshes.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel; // each copy's object to world

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// The body is empty because depth is written without the shader's help, and the depth map needs no
// colour.
const char* const ShadowFragment = R"(
void main() {
}
)";

// One triangle that covers the screen, made from the vertex number alone.
const char* const SkyVertex = R"(
out vec2 vNdc;

void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes, each divided by its own w; their difference is
// the view direction, which also holds for an orthographic camera. Both gradients start from
// uHorizon at up = 0, so no seam shows. The ground colour is reached quickly, at up = -0.25, while
// the sky blends up to the zenith. Testing the sign first keeps a negative base out of pow.
const char* const SkyFragment = R"(
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;

out vec4 fragColor;

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    vec3 colour = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.6)) : mix(uHorizon, uGround, min(-up * 4.0, 1.0));
    fragColor = vec4(colour, 1.0);
}
)";

// Maps pixels to clip space: on a screen 800 wide, x = 200 becomes 0.25 x 2 - 1 = -0.5. Everything
// lands at depth 0, so overlapping quads must be layered by draw order.
const char* const CanvasVertex = R"(
layout(location = 0) in vec2 aPosition; // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Tint and opacity both multiply: a half-transparent texel under a half-transparent vertex colour
// gives alpha 0.25. The colour is not multiplied by alpha here.
const char* const CanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// One instance per sprite; the four corners of its quad come from the vertex number.
const char* const BillboardVertex = R"(
layout(location = 0) in vec4 aPositionSize; // world centre (the head of a stretched one), width
layout(location = 1) in vec4 aAxisRotation; // stretched: world vector tail to head; else turn in degrees
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform int uStretch;
uniform float uFogDensity;

out vec3 vShape;
out vec4 vColor;
out float vFog;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 centre = aPositionSize.xyz;
    float halfWidth = aPositionSize.w * 0.5;
    vec3 world;
    if (uStretch == 1) {
        vec3 axis = aAxisRotation.xyz;
        float len = length(axis);
        vec3 along = len > 1e-5 ? axis / len : uCameraUp;
        vec3 toEye = uCameraPosition - centre;
        vec3 side = cross(along, toEye);
        side = length(side) > 1e-5 ? normalize(side) : uCameraRight;
        // From half a width behind the tail to half a width past the head, so the ends are round.
        vec3 tail = centre - axis - along * halfWidth;
        vec3 head = centre + along * halfWidth;
        world = mix(tail, head, corner.y * 0.5 + 0.5) + side * (corner.x * halfWidth);
        float straight = len * 0.5 / max(halfWidth, 1e-5);
        vShape = vec3(corner.x, corner.y * (straight + 1.0), straight);
    } else {
        float turn = radians(aAxisRotation.w);
        vec2 turned = vec2(cos(turn) * corner.x - sin(turn) * corner.y, sin(turn) * corner.x + cos(turn) * corner.y);
        world = centre + (uCameraRight * turned.x + uCameraUp * turned.y) * halfWidth;
        vShape = vec3(corner, 0.0);
    }
    vColor = aColor;
    float distance = length(uCameraPosition - centre) * uFogDensity;
    vFog = 1.0 - exp(-distance * distance); // as the meshes' fog, at the sprite's centre
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Distance is measured to the capsule's middle line in half widths, so the ends stay round at any
// length. With a straight part of 2, the point x = 0, y = 2.5 has d = 0.5 and coverage of about
// 0.74. A quad's corners lie beyond d = 1 and are discarded. A stretched sprite fades from full at
// the head to 0.3 at the tail. Additive sprites fade to black in fog, since adding the fog colour
// would brighten what lies behind them.
const char* const BillboardFragment = R"(
in vec3 vShape; // x across, -1..1; y along, in half widths from the middle; z the straight part's half length
in vec4 vColor;
in float vFog;

uniform int uStretch;
uniform int uAdditive;
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
    // A soft disc, or a capsule for a stretched sprite.
    float d = length(vec2(vShape.x, max(abs(vShape.y) - vShape.z, 0.0)));
    float coverage = 1.0 - smoothstep(0.25, 1.0, d);
    if (uStretch == 1)
        coverage *= mix(0.3, 1.0, clamp(vShape.y / (vShape.z + 1.0) * 0.5 + 0.5, 0.0, 1.0)); // brightest at the head
    if (coverage <= 0.0)
        discard;
    // Fog hides a far sprite as it hides the meshes: light fades out, covering sprites take its colour.
    vec3 colour = uAdditive == 1 ? vColor.rgb * (1.0 - vFog) : mix(vColor.rgb, uFogColor, vFog);
    fragColor = vec4(colour, vColor.a * coverage);
}
)";

// Each pixel of the window takes the frame's pixel under it, as a same-size nearest blit
// would. Software renderers pay for a blit between their formats with a converter compiled
// at the first use (tens of milliseconds before the first picture shows); a program of
// ours is compiled with the others, and found in the driver's shader cache next time.
const char* const CopyFragment = R"(
uniform sampler2D uFrame;

out vec4 fragColor;

void main() {
    fragColor = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0);
}
)";

} // namespace

const char* ToString(ShaderProgram program) {
    switch (program) {
    case ShaderProgram::Lit:
        return "lit";
    case ShaderProgram::Shadow:
        return "shadow";
    case ShaderProgram::Sky:
        return "sky";
    case ShaderProgram::Canvas:
        return "canvas";
    case ShaderProgram::Billboard:
        return "billboard";
    case ShaderProgram::Copy:
        return "copy";
    }
    // Reached only by a value outside the listed programs.
    return "unknown";
}

std::string ShaderSource(ShaderProgram program, ShaderStage stage, ShaderDialect dialect) {
    // The version line has to come first in the source. ES fragment shaders have no default
    // precision for float or sampler2DShadow, so they would not compile without these lines.
    // Setting int to highp also makes uStretch agree between the two billboard stages, whose ES
    // defaults differ; a mismatch fails at linking.
    std::string out = dialect == ShaderDialect::Desktop ? "#version 330 core\n"
                                                        : "#version 300 es\n"
                                                          "precision highp float;\n"
                                                          "precision highp int;\n"
                                                          "precision highp sampler2D;\n"
                                                          "precision highp sampler2DShadow;\n";
    const bool vertex = stage == ShaderStage::Vertex;
    switch (program) {
    case ShaderProgram::Lit:
        out += vertex ? LitVertex : LitFragment;
        break;
    case ShaderProgram::Shadow:
        out += vertex ? ShadowVertex : ShadowFragment;
        break;
    case ShaderProgram::Sky:
        out += vertex ? SkyVertex : SkyFragment;
        break;
    case ShaderProgram::Canvas:
        out += vertex ? CanvasVertex : CanvasFragment;
        break;
    case ShaderProgram::Billboard:
        out += vertex ? BillboardVertex : BillboardFragment;
        break;
    // Copying needs only a triangle over the whole target, so it borrows the sky's vertex stage;
    // CopyFragment leaves vNdc unread, which GLSL allows.
    case ShaderProgram::Copy:
        out += vertex ? SkyVertex : CopyFragment;
        break;
    }
    // A program value not listed above yields the header alone, which has no main and cannot be
    // linked.
    return out;
}

} // namespace engine::gl
