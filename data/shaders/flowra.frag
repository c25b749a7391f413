// The flowra, untextured: its parts' colours in the cartoon's flat bands
// of light, with a crimson glow along its outline where the surface turns
// from the eye. Exponential fog as the level's.
#version 120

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

void main()
{
    vec3 colour = vertexColour.rgb * toonLight();
    float edge = 1.0 - abs(facing);
    colour += vec3(0.55, 0.05, 0.1) * pow(edge, 3.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fog), vertexColour.a);
}
