// The sea near the player on a flat patch: every vertex is laid onto the sphere of the sea level
// around the planet's centre (_PlanetPos; the patch's own centre lies on that sphere), so the
// horizon falls away as on a planet. Per pixel: waves fixed to the planet, the sky and the sun
// reflected by them (more at grazing angles), the sun's glint, the colour of the water below the
// surface (dark blue looking down, green-blue where light crosses the crests) and the haze of the
// air towards the horizon. _LightDir is the way the sunlight travels; _NormalDir the local
// vertical at the player.
//! blend opaque
//! cull off
//! property _PlanetPos vector 0 0 0 0
//! property _LightDir vector 0 -1 0 0
//! property _NormalDir vector 0 1 0 0
//! property _DeepColor color 0.004 0.035 0.075 1
//! property _ShallowColor color 0.02 0.16 0.18 1
//! property _HazeDistance float 45000

#ifdef VERTEX
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec4 _PlanetPos;

out vec3 v_fromCentre;  // planet-relative position (m)
out vec3 v_world;

void main() {
    vec3 centre = _PlanetPos.xyz;
    vec3 patchCentre = (u_model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float seaLevel = length(patchCentre - centre);
    vec3 world = (u_model * vec4(a_position, 1.0)).xyz;
    vec3 fromCentre = normalize(world - centre) * seaLevel;
    // Taken relative to the patch's centre, so the precision is that of the small offsets.
    vec3 onSea = patchCentre + (fromCentre - (patchCentre - centre));
    v_fromCentre = fromCentre;
    v_world = onSea;
    gl_Position = u_viewProj * vec4(onSea, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 v_fromCentre;
in vec3 v_world;

uniform vec3 u_cameraPos;
uniform vec4 _PlanetPos;
uniform vec4 _LightDir;
uniform vec4 _NormalDir;
uniform vec4 _DeepColor;
uniform vec4 _ShallowColor;
uniform float _HazeDistance;

out vec4 o_color;

const float kPeriod = 1024.0;  // m: every wave repeats over this step along the planet's axes
const float kTau = 6.2831853;

// Waves of whole numbers of cycles per kPeriod along each axis (so every one of them is the same
// wherever the anchor falls), from a 210 m swell down to 1.7 m ripples, in scattered directions.
const int kWaves = 12;
const vec3 kCycles[12] = vec3[12](vec3(-2.0, 4.0, -2.0), vec3(-2.0, -7.0, -2.0), vec3(8.0, 3.0, 8.0),
                                  vec3(9.0, 15.0, 7.0), vec3(-24.0, 13.0, 7.0), vec3(9.0, -30.0, -31.0),
                                  vec3(-58.0, -30.0, 20.0), vec3(-6.0, 66.0, -82.0), vec3(61.0, 77.0, -130.0),
                                  vec3(198.0, 64.0, 138.0), vec3(-238.0, -284.0, -132.0), vec3(-93.0, 554.0, 218.0));

vec3 Sky(vec3 dir, vec3 up, vec3 toSun, float day, float sunset) {
    vec3 zenith = mix(vec3(0.10, 0.25, 0.60), vec3(0.14, 0.16, 0.32), sunset);
    vec3 horizon = mix(vec3(0.58, 0.70, 0.86), vec3(0.95, 0.52, 0.28), sunset);
    // The sky is brighter towards the sun.
    horizon *= 1.0 + 0.6 * sunset * pow(max(dot(dir, toSun), 0.0), 4.0);
    float height = clamp(dot(dir, up), 0.0, 1.0);
    return mix(horizon, zenith, sqrt(height)) * day + vec3(0.004, 0.006, 0.012);
}

float Noise(vec2 pixel) { return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715)))); }

void main() {
    vec3 up = normalize(v_fromCentre);
    vec3 toSun = -normalize(_LightDir.xyz);
    vec3 toEye = normalize(u_cameraPos - v_world);
    float sunHeight = dot(up, toSun);
    float day = smoothstep(-0.12, 0.10, sunHeight);
    float sunset = exp(-abs(sunHeight) * 7.0);
    vec3 sunColor = mix(vec3(1.0), vec3(0.98, 0.55, 0.22), sunset) * smoothstep(-0.02, 0.04, sunHeight);

    // Planet-fixed wave coordinates near this point: the whole periods are taken off first.
    vec3 anchor = floor(v_fromCentre / kPeriod) * kPeriod;
    vec3 q = v_fromCentre - anchor;
    float footprint = length(fwidth(v_fromCentre));
    vec3 slope = vec3(0.0);
    float crest = 0.0;
    for (int i = 0; i < kWaves; ++i) {
        vec3 k = kCycles[i] * (kTau / kPeriod);
        float wavelength = kTau / length(k);
        // Waves finer than a few pixels would only flicker: they fade out.
        float keep = 1.0 - smoothstep(wavelength * 0.15, wavelength * 0.45, footprint);
        float phase = dot(k, q);
        float steepness = 0.075 * keep;
        slope += k / length(k) * (steepness * cos(phase));
        crest += keep * sin(phase) / float(kWaves);
    }
    slope -= up * dot(slope, up);
    vec3 n = normalize(up - slope);
    if (dot(n, toEye) < 0.0) n = normalize(n - toEye * dot(n, toEye) * 1.01);

    float facing = max(dot(n, toEye), 0.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
    vec3 reflected = reflect(-toEye, n);
    vec3 sky = Sky(reflected, up, toSun, day, sunset);

    // Below the surface: deep blue looking down, lighter where the light crosses a crest.
    float looking = clamp(dot(up, toEye), 0.0, 1.0);
    vec3 water = mix(_ShallowColor.rgb, _DeepColor.rgb, looking) * (1.0 + 0.8 * max(crest, 0.0));
    vec3 color = water * (0.25 * day + 0.75 * max(sunHeight, 0.0)) * mix(vec3(1.0), sunColor, 0.7);
    color = mix(color, sky, fresnel);
    // The sun's glint on the wave faces that mirror it towards the eye.
    float mirror = max(dot(reflected, toSun), 0.0);
    float glint = pow(mirror, 1200.0) * 40.0 + pow(mirror, 120.0) * 0.8;
    color += sunColor * glint * fresnel * 4.0;

    // The air towards the horizon.
    float distance = length(u_cameraPos - v_world);
    float haze = 1.0 - exp(-distance / max(_HazeDistance, 1.0));
    vec3 vertical = normalize(_NormalDir.xyz);
    vec3 horizonDir = normalize(-toEye + vertical * dot(toEye, vertical));
    color = mix(color, Sky(horizonDir, vertical, toSun, day, sunset), haze);
    color = 1.0 - exp(-1.6 * color);
    color += (Noise(gl_FragCoord.xy) - 0.5) / 255.0;
    o_color = vec4(max(color, vec3(0.0)), 1.0);
}
#endif
