// Planet ground. The vertex colour's red channel is the relative height (0 at the deepest basin
// floor, 1 at the brightest height-map value), _PlanetPos the planet's centre in the mesh's own
// frame and _LightDir the direction towards the sun. With _Seas the ground below _SeaLevel is sea
// (deep and shallow water over the sea floor), then beaches, plains, hills, rock on steep slopes
// and snow on the heights (lower towards the poles, by the texture coordinates); otherwise low and high ground, rock and the lightest tops. Distant
// ground fades into _HazeColor: over _HazeDistance metres of sea-level air, the air thinning
// with a scale height of _AirHeight above _PlanetRadius (a _HazeDistance of 0: no air). Up to
// four point lights (the vehicles' lamps) light the ground near them, fading to nothing at their
// range, by day and by night.
//! blend opaque
//! property _LightDir vector 0 1 0 0
//! property _PlanetPos vector 0 0 0 0
//! property _Seas float 0
//! property _SeaLevel float 0
//! property _LowColor color 0.4 0.4 0.4 1
//! property _HighColor color 0.6 0.6 0.6 1
//! property _RockColor color 0.45 0.43 0.4 1
//! property _TopColor color 0.9 0.9 0.9 1
//! property _TopLine float 0.85
//! property _HazeColor color 0.55 0.68 0.85 1
//! property _HazeDistance float 0
//! property _PolarCaps float 0
//! property _Craters float 0
//! property _AirHeight float 5000
//! property _PlanetRadius float 0

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 _PlanetPos;

out vec3 v_worldPos;
out vec3 v_normal;
out vec3 v_up;
out vec2 v_uv;
out float v_height;
out vec3 v_planetCentre;
out vec3 v_local;

void main() {
    v_local = a_position - _PlanetPos.xyz;
    v_planetCentre = (u_model * vec4(_PlanetPos.xyz, 1.0)).xyz;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_up = u_normalMatrix * (a_position - _PlanetPos.xyz);
    v_uv = a_uv;
    v_height = a_color.r;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_up;
in vec2 v_uv;
in float v_height;
in vec3 v_planetCentre;
in vec3 v_local;

uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform vec4 _LightDir;
uniform float _Seas;
uniform float _SeaLevel;
uniform vec4 _LowColor;
uniform vec4 _HighColor;
uniform vec4 _RockColor;
uniform vec4 _TopColor;
uniform float _TopLine;
uniform vec4 _HazeColor;
uniform float _HazeDistance;
uniform float _PolarCaps;
uniform float _Craters;
uniform float _AirHeight;
uniform float _PlanetRadius;
uniform int u_pointCount;
uniform vec3 u_pointPos[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];

out vec4 o_color;

// Value noise on the ground, for unevenness of colour at every distance.
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

// Blotches of 30 m, 300 m, 3 km and 30 km, each fading out where it would be smaller than a pixel.
float Mottle(vec3 position, float distance) {
    float sum = 0.0, weight = 0.0, size = 30.0;
    for (int i = 0; i < 4; ++i) {
        float w = 1.0 - smoothstep(size * 40.0, size * 150.0, distance);
        sum += w * ValueNoise(position / size);
        weight += w;
        size *= 10.0;
    }
    return weight > 0.0 ? sum / weight : 0.5;
}

// Small craters shaded into the ground, too small for the height map. The planet-local position
// is laid flat by dropping its largest axis; the squares of `size` metres of that plane hold at
// most one crater each, a bowl with a low rim well inside the square, so no crater is cut by a
// square's edge. Returns the slope the crater gives the ground (planet-local, metres per metre)
// and adds how much its bowl darkens and its rim brightens to `tone`.
vec3 CraterSlope(vec3 p, float size, inout float tone) {
    vec3 a = abs(p);
    int drop = a.x > a.y && a.x > a.z ? 0 : (a.y > a.z ? 1 : 2);
    vec2 q = drop == 0 ? p.yz : (drop == 1 ? p.xz : p.xy);
    vec2 cell = floor(q / size);
    vec3 key = vec3(cell, float(drop) * 101.0 + size);
    if (Hash(key + vec3(3.1)) > 0.75) return vec3(0.0);
    vec2 centre = (cell + vec2(0.3) + 0.4 * vec2(Hash(key), Hash(key + vec3(17.1)))) * size;
    float radius = size * (0.07 + 0.13 * Hash(key + vec3(7.3)));
    vec2 d = q - centre;
    float x = length(d) / radius;
    if (x >= 1.5 || x < 1e-4) return vec3(0.0);
    vec2 outward = d / (x * radius);
    float depth = 0.3;  // of the radius
    // Height: depth (x^2 - 1) inside the bowl; outside, a rim that slopes away to nothing.
    float rise = x < 1.0 ? 2.0 * x * depth : -0.6 * depth * (1.5 - x) / 0.5;
    tone += x < 1.0 ? -0.12 * (1.0 - x * x) : 0.10 * (1.5 - x) / 0.5;
    vec2 slope = outward * rise;
    return drop == 0 ? vec3(0.0, slope) : (drop == 1 ? vec3(slope.x, 0.0, slope.y) : vec3(slope, 0.0));
}

void main() {
    vec3 up = normalize(v_up);
    vec3 n = normalize(v_normal);
    if (dot(n, n) < 0.5) n = up;
    vec3 toSun = normalize(_LightDir.xyz + vec3(0.0, 0.0, 1e-6));
    float eyeDistance = length(u_cameraPos - v_worldPos);
    float craterTone = 0.0;
    if (_Craters > 0.0) {
        vec3 slope = vec3(0.0);
        float size = 20.0;
        for (int i = 0; i < 3; ++i) {
            float tone = 0.0;
            vec3 s = CraterSlope(v_local, size, tone);
            float near = (1.0 - smoothstep(size * 15.0, size * 50.0, eyeDistance)) * _Craters;
            slope += s * near;
            craterTone += tone * near;
            size *= 4.0;
        }
        slope -= up * dot(slope, up);
        n = normalize(n - slope);
    }
    float steep = clamp(1.0 - dot(n, up), 0.0, 1.0);
    float h = v_height;
    // The texture coordinates' v runs from -1 at the south pole to 0 at the north pole; towards
    // the poles the top colour (snow, frost) comes down by up to _PolarCaps.
    float polar = abs(v_uv.y + 0.5) * 2.0;
    float topLine = _TopLine - _PolarCaps * smoothstep(0.55, 0.92, polar);
    float mottle = Mottle(v_local, eyeDistance);
    vec3 albedo;
    bool water = false;
    // The shore wanders a little, so it does not follow the triangles' edges.
    float shore = h + 0.003 * (mottle - 0.5);
    if (_Seas > 0.5 && shore < _SeaLevel) {
        // Sea: shallow water over the shelves, deep blue over the basins.
        float depth = clamp((_SeaLevel - h) / max(_SeaLevel, 1e-4), 0.0, 1.0);
        albedo = mix(vec3(0.09, 0.33, 0.42), vec3(0.015, 0.07, 0.20), smoothstep(0.0, 0.35, depth));
        water = true;
    } else if (_Seas > 0.5) {
        float land = shore - _SeaLevel;
        vec3 plains = mix(_LowColor.rgb, _HighColor.rgb, smoothstep(0.02, 0.30, land));
        plains *= 0.8 + 0.4 * mottle;
        // Woods and open fields, in patches of a few kilometres.
        float woods = smoothstep(0.42, 0.58, Mottle(v_local * 0.31 + vec3(1000.0), eyeDistance * 0.31)) *
                      (1.0 - smoothstep(30000.0, 120000.0, eyeDistance));
        plains = mix(plains, plains * vec3(0.50, 0.66, 0.46), woods);
        vec3 beach = vec3(0.74, 0.68, 0.50);
        albedo = mix(beach, plains, smoothstep(0.0008, 0.004, land));
        albedo = mix(albedo, _RockColor.rgb, smoothstep(0.10, 0.30, steep));
        float snow = smoothstep(topLine, topLine + 0.06, h + 0.04 * mottle) * (1.0 - smoothstep(0.25, 0.45, steep));
        albedo = mix(albedo, _TopColor.rgb, snow);
    } else {
        albedo = mix(_LowColor.rgb, _HighColor.rgb, smoothstep(0.25, 0.60, h));
        albedo *= 0.8 + 0.4 * mottle;
        albedo = mix(albedo, _RockColor.rgb, smoothstep(0.12, 0.40, steep));
        albedo = mix(albedo, _TopColor.rgb, smoothstep(topLine, topLine + 0.1, h));
        albedo *= 1.0 + craterTone;
    }
    vec3 surfaceNormal = water ? up : n;
    float sunHeight = dot(up, toSun);
    // The ground darkens as the sun sets, also where a slope still faces it.
    float daylight = smoothstep(-0.08, 0.12, sunHeight);
    float diffuse = max(dot(surfaceNormal, toSun), 0.0) * daylight;
    vec3 color = albedo * (u_ambient * 0.55 * (0.25 + 0.75 * daylight) * (0.7 + 0.3 * dot(surfaceNormal, up)) +
                          vec3(1.0, 0.97, 0.92) * 1.25 * diffuse);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPos[i] - v_worldPos;
        float dist = length(d);
        float f = clamp(1.0 - dist / max(u_pointRange[i], 1e-4), 0.0, 1.0);
        color += albedo * u_pointColor[i] * (f * f * max(dot(surfaceNormal, d / max(dist, 1e-4)), 0.0));
    }
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    if (water) {
        vec3 halfway = normalize(toSun + toEye);
        color += vec3(0.9, 0.85, 0.7) * pow(max(dot(up, halfway), 0.0), 120.0) * 0.6 * daylight;
    }
    if (_HazeDistance > 0.0) {
        // The mean density of the air along the straight path from the ground to the eye.
        float h1 = max(length(v_worldPos - v_planetCentre) - _PlanetRadius, 0.0);
        float h2 = max(length(u_cameraPos - v_planetCentre) - _PlanetRadius, 0.0);
        float scale = max(_AirHeight, 1.0);
        float low = min(h1, h2), high = max(h1, h2);
        float density = high - low < 1.0 ? exp(-low / scale)
                                         : scale * (exp(-low / scale) - exp(-high / scale)) / (high - low);
        float haze = 1.0 - exp(-eyeDistance * density / _HazeDistance);
        color = mix(color, _HazeColor.rgb * (0.2 + 0.8 * daylight), haze * 0.9);
    }
    o_color = vec4(color, 1.0);
}
#endif
