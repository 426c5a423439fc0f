// The air around a planet, drawn on the atmosphere shell (a sphere of radius _fOuterRadius in its
// own units, the planet's sea level at _fInnerRadius): single scattering of sunlight by air
// (Rayleigh, blue) and haze (Mie, the glow around the sun), dimmed by both and by the ozone's
// absorption (_cOzone, per unit of optical depth, following the air's density), integrated per pixel along the view ray
// inside the shell and above the ground. The light reaching each sample is dimmed by the air it
// crossed, so the sky is blue by day, red low over the horizon at sunset, a thin bright ring seen
// edge-on from space and black above. Ground seen through the air gets the light the air adds and
// loses what it absorbs (premultiplied blending). A little noise hides the 8-bit steps of the sky.
// All positions and directions are in the shell's units and axes: the camera (_v4CameraPos) from
// the shell's centre, _v4LightDir towards the sun.
//! blend premultiplied
//! cull off
//! queue 2900
//! property _v4CameraPos vector 0 0 0 0
//! property _v4LightDir vector 0 1 0 0
//! property _cInvWaveLength color 5.6020455 9.473285 19.643803 0.5
//! property _fCameraHeight float 0
//! property _fCameraHeight2 float 0
//! property _fOuterRadius float 6530.28
//! property _fOuterRadius2 float 42644556
//! property _fInnerRadius float 6371
//! property _fInnerRadius2 float 40589640
//! property _fKrESun float 0.0375
//! property _fKmESun float 0.0225
//! property _fKr4PI float 0.03141593
//! property _fKm4PI float 0.018849557
//! property _fScale float 0.0062782606
//! property _fScaleDepth float 0.25
//! property _fScaleOverScaleDepth float 0.025113042
//! property _Samples float 4
//! property _G float -0.95
//! property _G2 float 0.9025
//! property _fExposure float 2.5
//! property _cOzone color 0.11 0.145 0.032 0

#ifdef VERTEX
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_viewProj;

out vec3 v_local;

void main() {
    v_local = a_position;
    vec4 clip = u_viewProj * (u_model * vec4(a_position, 1.0));
    // The far side of the shell may lie beyond the camera's far plane (it is 140 km away along the
    // horizon from the ground): it is kept at the far plane instead of being cut away.
    clip.z = min(clip.z, clip.w * 0.999999);
    gl_Position = clip;
}
#endif

#ifdef FRAGMENT
in vec3 v_local;

uniform vec4 _v4CameraPos;
uniform vec4 _v4LightDir;
uniform vec4 _cInvWaveLength;
uniform float _fCameraHeight;
uniform float _fOuterRadius;
uniform float _fOuterRadius2;
uniform float _fInnerRadius;
uniform float _fInnerRadius2;
uniform float _fKrESun;
uniform float _fKmESun;
uniform float _fKr4PI;
uniform float _fKm4PI;
uniform float _fScale;
uniform float _fScaleDepth;
uniform float _fScaleOverScaleDepth;
uniform float _Samples;
uniform float _G;
uniform float _G2;
uniform float _fExposure;
uniform vec4 _cOzone;

out vec4 o_color;

const float kBlocked = 1.0e4;  // optical depth of a path through the planet: no light passes

// Optical depth, in units of the shell's thickness, from a height with the path at this cosine to
// the vertical up to the top of the air (fitted for a scale depth of 0.25, for cosines 0 to 1).
float Scale(float cosine) {
    float x = 1.0 - cosine;
    return _fScaleDepth * exp(-0.00287 + x * (0.459 + x * (3.83 + x * (-6.80 + x * 5.25))));
}

float Density(float height) { return exp(_fScaleOverScaleDepth * (_fInnerRadius - height)); }

// The ground a hair below the sea level: rays grazing the horizon that miss the sea's mesh (its
// straight edges sag a little below the sphere) pass as sky, not as dark ground.
float GroundRadius() { return _fInnerRadius * 0.9999; }

// Optical depth from p along the unit direction d out of the air. A path that first goes down is
// split at its lowest point, so the fit is only used for upward paths; one through the planet is
// blocked.
// The point's height h and the density there are passed in, as the caller has them already.
float OpticalDepth(vec3 p, float h, float density, vec3 d) {
    float c = dot(p, d) / h;
    if (c >= 0.0) return density * Scale(c);
    float lowest = h * sqrt(max(1.0 - c * c, 0.0));
    if (lowest < GroundRadius()) return kBlocked;
    return 2.0 * Density(lowest) * Scale(0.0) - density * Scale(-c);
}

float OpticalDepth(vec3 p, vec3 d) {
    float h = length(p);
    return OpticalDepth(p, h, Density(h), d);
}

// Distances along the ray to where it enters and leaves a sphere around the centre (x > y: none).
vec2 Sphere(vec3 origin, vec3 ray, float radius2) {
    float b = dot(origin, ray);
    float disc = b * b - (dot(origin, origin) - radius2);
    if (disc < 0.0) return vec2(1.0, -1.0);
    float s = sqrt(disc);
    return vec2(-b - s, -b + s);
}

float Noise(vec2 pixel) { return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715)))); }

void main() {
    vec3 eye = _v4CameraPos.xyz;
    vec3 ray = normalize(v_local - eye);
    vec3 toSun = normalize(_v4LightDir.xyz);
    bool outside = _fCameraHeight > _fOuterRadius;
    // From outside, the near side of the shell covers the air; its far side is not drawn.
    if (outside && !gl_FrontFacing) discard;

    vec2 air = Sphere(eye, ray, _fOuterRadius2);
    if (air.x > air.y || air.y <= 0.0) discard;
    float near = max(air.x, 0.0);
    float far = air.y;
    vec2 ground = Sphere(eye, ray, GroundRadius() * GroundRadius());
    bool hitsGround = ground.x <= ground.y && ground.x > 0.0;
    if (hitsGround) far = min(far, ground.x);
    vec3 start = eye + ray * near;
    float pathLength = far - near;

    // Ozone absorbs orange and green light without scattering it: the sky overhead stays blue at
    // dusk and the light of a low sun turns red.
    vec3 extinction = _cInvWaveLength.rgb * _fKr4PI + _fKm4PI + _cOzone.rgb;
    // Optical depth between the start and a point on the path, measured along whichever way leaves
    // the air without crossing the planet.
    float startDepth = hitsGround ? OpticalDepth(start, -ray) : OpticalDepth(start, ray);

    int count = max(int(_Samples), 1) * 2;  // a pixel's path wants more steps than a vertex's
    float step = pathLength / float(count);
    vec3 inScattered = vec3(0.0);
    for (int i = 0; i < 64; ++i) {
        if (i >= count) break;
        vec3 p = start + ray * (step * (float(i) + 0.5));
        float h = length(p);
        float density = Density(h);
        float toCamera = hitsGround ? OpticalDepth(p, h, density, -ray) - startDepth
                                    : startDepth - OpticalDepth(p, h, density, ray);
        float toLight = OpticalDepth(p, h, density, toSun);
        vec3 attenuation = exp(-(max(toCamera, 0.0) + toLight) * extinction);
        inScattered += attenuation * (density * step * _fScale);
    }
    vec3 end = start + ray * pathLength;
    float viewDepth = hitsGround ? OpticalDepth(end, -ray) - startDepth : startDepth - OpticalDepth(end, ray);
    vec3 transmitted = exp(-max(viewDepth, 0.0) * extinction);

    float cosine = dot(toSun, ray);
    float rayleighPhase = 0.75 * (1.0 + cosine * cosine);
    float miePhase = 1.5 * ((1.0 - _G2) / (2.0 + _G2)) * (1.0 + cosine * cosine) /
                     pow(max(1.0 + _G2 + 2.0 * _G * cosine, 1e-4), 1.5);
    vec3 color = inScattered * (_cInvWaveLength.rgb * _fKrESun * rayleighPhase + _fKmESun * miePhase);
    // The sun's own disc, seen through the air in front of it.
    if (!hitsGround) color += transmitted * 40.0 * smoothstep(0.99998, 0.999992, cosine);
    // Exposure on the brightest channel, keeping the hue: the glow around a low sun stays orange
    // instead of going white.
    float peak = max(max(color.r, color.g), max(color.b, 1e-6));
    color *= (1.0 - exp(-_fExposure * peak)) / peak;
    color += (Noise(gl_FragCoord.xy) - 0.5) / 255.0;
    // What lies behind shows through as much as the air lets pass.
    float alpha = 1.0 - dot(transmitted, vec3(1.0 / 3.0));
    o_color = vec4(max(color, vec3(0.0)), clamp(alpha, 0.0, 1.0));
}
#endif
