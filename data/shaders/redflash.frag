// The souls' light: their texture, tinted by the colours the mesh gives
// its parts, lit in flat bands, with a red glow where the surface turns
// away from the eye, so that the spirit's outline burns. Drawn added to
// the picture behind (a soul) or solid (the flying soul). Exponential fog
// as the level's.
#version 120

uniform sampler2D Texture0;

varying vec2 surfaceCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying float eyeDistance;
varying vec4 vertexColour;

const int LIGHTS = 8;
uniform int LightCount = LIGHTS;

// The glow of the outline, and how far in from the edge it reaches.
const vec3 GLOW = vec3(1.0, 0.12, 0.08);
const float GLOW_WIDTH = 0.55;

float band(float lambert)
{
    if (lambert > 0.6)
        return 1.0;
    if (lambert > 0.2)
        return 0.7;
    return 0.45;
}

vec3 light(vec3 normal)
{
    vec3 sum = gl_LightModel.ambient.rgb;
    for (int i = 0; i < LIGHTS; ++i) {
        if (i >= LightCount)
            break;
        vec4 position = gl_LightSource[i].position;
        vec3 toLight = position.xyz - eyePosition * position.w;
        float dist = length(toLight);
        vec3 direction = toLight / max(dist, 0.0001);
        float reach = 1.0;
        if (gl_LightSource[i].constantAttenuation <= 0.0)
            reach = clamp(1.0 - dist * gl_LightSource[i].quadraticAttenuation, 0.0, 1.0);
        float lambert = max(dot(normal, direction), 0.0);
        sum += reach * (gl_LightSource[i].ambient.rgb
                        + gl_LightSource[i].diffuse.rgb * band(lambert));
    }
    return clamp(sum, 0.0, 1.0);
}

void main()
{
    vec3 normal = normalize(eyeNormal);
    vec4 surface = texture2D(Texture0, surfaceCoord) * vertexColour;
    vec3 colour = surface.rgb * light(normal);
    float facing = abs(dot(normal, normalize(-eyePosition)));
    float edge = clamp((GLOW_WIDTH - facing) / GLOW_WIDTH, 0.0, 1.0);
    colour = mix(colour, GLOW, edge * edge);
    float fog = clamp(exp(-gl_Fog.density * eyeDistance), 0.0, 1.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fog), surface.a);
}
