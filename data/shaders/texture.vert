// Lit textured meshes: the eye-space position and normal for per-pixel
// lighting, the eye distance the fog needs, and the vertex colour that
// tints the texture (white on meshes that carry none).
#version 120

varying vec2 surfaceCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying float eyeDistance;
varying vec4 vertexColour;

void main()
{
    gl_Position = ftransform();
    surfaceCoord = gl_MultiTexCoord0.xy;
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeDistance = length(eye.xyz);
    vertexColour = gl_Color;
}
