// The hero in the masked outfit: the cartoon look with a glint on the visor.
#version 120

uniform sampler2D Texture0;

varying vec2 surfaceCoord;
varying vec4 vertexColour;
varying vec3 baseLight;
varying vec4 lambert;
varying vec4 reach;
varying float facing;
varying float fog;

// The light here: the four nearest lights cut into three flat bands (their
// darkest band is in the base already, with what does not band).
vec3 toonLight()
{
    vec4 k = reach * (0.35 * step(0.2, lambert) + 0.4 * step(0.6, lambert));
    vec3 light = baseLight + k.x * gl_LightSource[0].diffuse.rgb
                 + k.y * gl_LightSource[1].diffuse.rgb + k.z * gl_LightSource[2].diffuse.rgb
                 + k.w * gl_LightSource[3].diffuse.rgb;
    return clamp(light, 0.0, 1.0);
}

vec4 fogged(vec3 colour, float alpha)
{
    return vec4(mix(gl_Fog.color.rgb, colour, fog), alpha);
}

// Below this cosine between the normal and the eye ray the surface counts
// as silhouette.
const float OUTLINE = 0.25;

// The mask's visor catches the light: a hard highlight on the darkest parts
// of the model (the visor's glass: the rest of the outfit stays lighter),
// where the eye looks straight at the surface.
vec3 withVisor(vec3 colour, vec3 part)
{
    float dark = 1.0 - max(max(part.r, part.g), part.b);
    float glint = step(0.85, facing) * step(0.85, dark);
    return colour + vec3(0.35) * glint;
}

void main()
{
    // The texture, tinted by the colours the mesh gives its parts.
    vec4 surface = texture2D(Texture0, surfaceCoord) * vertexColour;
    vec3 colour = surface.rgb * toonLight();
    colour = withVisor(colour, vertexColour.rgb);
    if (abs(facing) < OUTLINE)
        colour *= 0.1;
    gl_FragColor = fogged(colour, surface.a);
}
