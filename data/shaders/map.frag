// The level: surface texture times its lightmap, brightened four times as
// the lightmaps are stored, plus the ambient light at its own strength,
// and the level's exponential fog.
#version 120

uniform sampler2D Texture0;
uniform sampler2D Texture1;

varying vec2 surfaceCoord;
varying vec2 lightmapCoord;
varying float eyeDistance;

void main()
{
    vec4 surface = texture2D(Texture0, surfaceCoord);
    vec3 light = texture2D(Texture1, lightmapCoord).rgb * 4.0 + gl_LightModel.ambient.rgb;
    vec3 colour = surface.rgb * light;
    float fog = clamp(exp(-gl_Fog.density * eyeDistance), 0.0, 1.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fog), surface.a);
}
