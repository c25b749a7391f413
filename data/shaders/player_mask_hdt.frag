// The masked hero with damage textures.
#version 120

uniform sampler2D Texture1;
uniform sampler2D Texture2;
uniform sampler2D Texture3;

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


// Below this cosine between the normal and the eye ray the surface counts
// as silhouette.
const float OUTLINE = 0.25;

// The damage overlays: black where the hero is clean, the colour of the
// blood, dust or burn where he is not; the brightest of them wins.
vec3 withDamage(vec3 colour)
{
    vec3 blood = texture2D(Texture1, surfaceCoord).rgb;
    vec3 dust = texture2D(Texture2, surfaceCoord).rgb;
    vec3 burn = texture2D(Texture3, surfaceCoord).rgb;
    colour = mix(colour, blood, max(max(blood.r, blood.g), blood.b));
    colour = mix(colour, dust, max(max(dust.r, dust.g), dust.b));
    colour = mix(colour, burn, max(max(burn.r, burn.g), burn.b));
    return colour;
}

// The mask's visor catches the light: a hard highlight on the darkest parts
// of the model (the visor's glass: the rest of the outfit stays lighter),
// where the eye looks straight at the surface.
vec3 withVisor(vec3 colour, vec3 part, vec3 normal)
{
    float dark = 1.0 - max(max(part.r, part.g), part.b);
    float facing = max(dot(normal, normalize(-eyePosition)), 0.0);
    float glint = step(0.85, facing) * step(0.85, dark);
    return colour + vec3(0.35) * glint;
}

void main()
{
    vec3 normal = normalize(eyeNormal);
    // The texture, tinted by the colours the mesh gives its parts.
    vec4 texel = texture2D(Texture0, surfaceCoord);
    vec4 surface = texel * vertexColour;
    vec3 colour = surface.rgb * toonLight(normal);
    colour = withVisor(colour, vertexColour.rgb, normal);
    colour = withDamage(colour);
    if (abs(dot(normal, normalize(-eyePosition))) < OUTLINE)
        colour *= 0.1;
    gl_FragColor = fogged(colour, surface.a);
}
