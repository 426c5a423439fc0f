// The heat glow of a vehicle in fast flight, drawn over its parts: the faces that meet the flow
// (their normals against _ReentryDirection, the way the air pushes) shine in _Color times
// _Intensity, brightest head-on and fading round the sides; the glow also streams a little
// along the flow past the part. Added to what is behind.
//! blend additive
//! cull off
//! property _Color color 1 1 1 1
//! property _Intensity float 0
//! property _ReentryDirection vector 0 0 0 0

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 _ReentryDirection;

out float v_facing;

void main() {
    vec3 normal = normalize(u_normalMatrix * a_normal);
    vec3 flow = _ReentryDirection.xyz;
    // 1 on a face the flow meets head-on, 0 on the lee side.
    v_facing = clamp(-dot(normal, flow), 0.0, 1.0);
    vec4 world = u_model * vec4(a_position, 1.0);
    // The lee side is drawn stretched downstream: the glowing wake.
    world.xyz += flow * (1.0 - v_facing) * 0.3 * clamp(length(flow), 0.0, 1.0);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in float v_facing;

uniform vec4 _Color;
uniform float _Intensity;

out vec4 o_color;

void main() {
    float glow = (0.05 + 0.95 * v_facing * v_facing) * clamp(_Intensity, 0.0, 10.0) * 0.25;
    o_color = vec4(_Color.rgb * glow, 1.0);
}
#endif
