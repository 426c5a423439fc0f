// Lit surfaces: one directional light (the sun), up to four point lights and a sky-tinted
// ambient term, with a soft highlight. Albedo = _Color x _MainTex x vertex colour.
//! blend opaque
//! property _Color color 1 1 1 1
//! property _MainTex texture white
//! property _EmissionColor color 0 0 0 1
//! property _Glossiness float 0.35
//! property _Specular float 0.25

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;    // the way the light travels
uniform vec3 u_lightColor;  // colour x intensity; black without a light
uniform int u_pointCount;
uniform vec3 u_pointPos[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Specular;

out vec4 o_color;

vec3 Shade(vec3 n, vec3 toLight, vec3 toEye, vec3 light, vec3 albedo) {
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 h = normalize(toLight + toEye);
    float shininess = mix(8.0, 160.0, clamp(_Glossiness, 0.0, 1.0));
    float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * _Specular : 0.0;
    return light * (albedo * diffuse + vec3(highlight));
}

void main() {
    vec4 base = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    // Light from the sky above, a little less from the ground below.
    vec3 color = base.rgb * u_ambient * (0.8 + 0.2 * n.y);
    color += Shade(n, -normalize(u_lightDir), toEye, u_lightColor, base.rgb);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPos[i] - v_worldPos;
        float dist = length(d);
        float f = clamp(1.0 - dist / max(u_pointRange[i], 1e-4), 0.0, 1.0);
        color += Shade(n, d / max(dist, 1e-4), toEye, u_pointColor[i] * f * f, base.rgb);
    }
    o_color = vec4(color + _EmissionColor.rgb, base.a);
}
#endif
