// Lit textured meshes with a cartoon look. The light is worked out here,
// once a vertex, and the pixel programs only cut it into flat bands: for
// each of the four nearest lights the cosine of its angle ("lambert") and
// how much of it reaches ("reach"), and what does not band (the ambient
// light, the darkest band, the lights past the fourth) as one colour.
// Also the cosine between the normal and the eye ray (where it nears zero
// the surface is silhouette), the level's exponential fog, and the vertex
// colour that tints the texture (white on meshes that carry none).
#version 120

varying vec2 surfaceCoord;
varying vec4 vertexColour;
varying vec3 baseLight;
varying vec4 lambert;
varying vec4 reach;
varying float facing;
varying float fog;

// The engine sets up to eight lights; a level always has eight, those it
// does not need parked far below it. The game tells how many are in use
// (the parked ones come last); a material it tells nothing goes through
// all eight.
const int LIGHTS = 8;
uniform int LightCount = LIGHTS;

// Three flat bands instead of a smooth shade.
float band(float cosine)
{
    return 0.25 + 0.35 * step(0.2, cosine) + 0.4 * step(0.6, cosine);
}

void main()
{
    gl_Position = ftransform();
    surfaceCoord = gl_MultiTexCoord0.xy;
    vertexColour = gl_Color;
    vec3 eye = (gl_ModelViewMatrix * gl_Vertex).xyz;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    float eyeDistance = length(eye);
    facing = dot(normal, -eye / max(eyeDistance, 0.0001));
    fog = clamp(exp(-gl_Fog.density * eyeDistance), 0.0, 1.0);

    baseLight = gl_LightModel.ambient.rgb;
    lambert = vec4(0.0);
    reach = vec4(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        if (i >= LightCount)
            break;
        vec4 position = gl_LightSource[i].position;
        vec3 toLight = position.xyz - eye * position.w;
        float dist = length(toLight);
        // A global light (constant attenuation) lights the whole level; a
        // local one fades linearly to nothing at the distance its
        // quadratic term holds the inverse of.
        float r = 1.0;
        if (gl_LightSource[i].constantAttenuation <= 0.0)
            r = clamp(1.0 - dist * gl_LightSource[i].quadraticAttenuation, 0.0, 1.0);
        float l = max(dot(normal, toLight / max(dist, 0.0001)), 0.0);
        if (i < 4) {
            lambert[i] = l;
            reach[i] = r;
            baseLight += r * (gl_LightSource[i].ambient.rgb + 0.25 * gl_LightSource[i].diffuse.rgb);
        } else {
            baseLight += r * (gl_LightSource[i].ambient.rgb + band(l) * gl_LightSource[i].diffuse.rgb);
        }
    }
}
