// The flowra: the eye-space position and normal for per-pixel lighting,
// the eye distance the fog needs, its parts' colours, and how high each
// point stands on the flower, which darkens its roots and lights its
// blossom.
#version 120

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying float eyeDistance;
varying vec4 vertexColour;
varying float height;

void main()
{
    gl_Position = ftransform();
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeDistance = length(eye.xyz);
    vertexColour = gl_Color;
    // The model stands about 14 units high.
    height = clamp(gl_Vertex.y / 14.0, 0.0, 1.0);
}
