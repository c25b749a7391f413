// Lit textured meshes with a cartoon look, without the outline: the light
// falls in flat bands. Exponential fog as the level's.
#version 120

uniform sampler2D Texture0;

varying vec2 surfaceCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying float eyeDistance;
varying vec4 vertexColour;

// The engine sets up to eight lights; a level always has eight, those it
// does not need parked far below it. The game tells how many are in use
// (the parked ones come last); a material it tells nothing goes through
// all eight.
const int LIGHTS = 8;
uniform int LightCount = LIGHTS;

// Three flat bands instead of a smooth shade.
float band(float lambert)
{
    if (lambert > 0.6)
        return 1.0;
    if (lambert > 0.2)
        return 0.6;
    return 0.25;
}

vec3 toonLight(vec3 normal)
{
    vec3 light = gl_LightModel.ambient.rgb;
    for (int i = 0; i < LIGHTS; ++i) {
        if (i >= LightCount)
            break;
        vec4 position = gl_LightSource[i].position;
        vec3 toLight = position.xyz - eyePosition * position.w;
        float dist = length(toLight);
        vec3 direction = toLight / max(dist, 0.0001);
        // A global light (constant attenuation) lights the whole level; a
        // local one fades linearly to nothing at the distance its
        // quadratic term holds the inverse of.
        float reach = 1.0;
        if (gl_LightSource[i].constantAttenuation <= 0.0)
            reach = clamp(1.0 - dist * gl_LightSource[i].quadraticAttenuation, 0.0, 1.0);
        float lambert = max(dot(normal, direction), 0.0);
        light += reach * (gl_LightSource[i].ambient.rgb
                          + gl_LightSource[i].diffuse.rgb * band(lambert));
    }
    return clamp(light, 0.0, 1.0);
}

vec4 fogged(vec3 colour, float alpha)
{
    float fog = clamp(exp(-gl_Fog.density * eyeDistance), 0.0, 1.0);
    return vec4(mix(gl_Fog.color.rgb, colour, fog), alpha);
}

void main()
{
    // The texture, tinted by the colours the mesh gives its parts.
    vec4 texel = texture2D(Texture0, surfaceCoord);
    vec4 surface = texel * vertexColour;
    gl_FragColor = fogged(surface.rgb * toonLight(normalize(eyeNormal)), surface.a);
}
