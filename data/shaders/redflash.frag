// The souls' light: their texture, tinted by the colours the mesh gives
// its parts, lit in flat bands, with a red glow where the surface turns
// away from the eye, so that the spirit's outline burns. Drawn added to
// the picture behind (a soul) or solid (the flying soul). Exponential fog
// as the level's.
#version 120

uniform sampler2D Texture0;

varying vec2 surfaceCoord;
varying vec4 vertexColour;
varying vec3 baseLight;
varying vec4 lambert;
varying vec4 reach;
varying float facing;
varying float fog;

// The glow of the outline, and how far in from the edge it reaches.
const vec3 GLOW = vec3(1.0, 0.12, 0.08);
const float GLOW_WIDTH = 0.55;

// The light here: the four nearest lights in the souls' three bands, 0.45,
// 0.7 and full, brighter than the others' (whose darkest band, a quarter,
// is in the base already with what does not band).
vec3 light()
{
    vec4 k = reach * (0.2 + 0.25 * step(0.2, lambert) + 0.3 * step(0.6, lambert));
    vec3 sum = baseLight + k.x * gl_LightSource[0].diffuse.rgb
               + k.y * gl_LightSource[1].diffuse.rgb + k.z * gl_LightSource[2].diffuse.rgb
               + k.w * gl_LightSource[3].diffuse.rgb;
    return clamp(sum, 0.0, 1.0);
}

void main()
{
    vec4 surface = texture2D(Texture0, surfaceCoord) * vertexColour;
    vec3 colour = surface.rgb * light();
    float edge = clamp((GLOW_WIDTH - abs(facing)) / GLOW_WIDTH, 0.0, 1.0);
    colour = mix(colour, GLOW, edge * edge);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fog), surface.a);
}
