// The level: texture coordinates of the surface and of its lightmap, and
// the eye distance the fog needs.
#version 120

varying vec2 surfaceCoord;
varying vec2 lightmapCoord;
varying float eyeDistance;

void main()
{
    gl_Position = ftransform();
    surfaceCoord = gl_MultiTexCoord0.xy;
    lightmapCoord = gl_MultiTexCoord1.xy;
    eyeDistance = length((gl_ModelViewMatrix * gl_Vertex).xyz);
}
