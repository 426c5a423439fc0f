// The bodies of the map: their colour, shaded as a ball seen from the map camera (brightest where
// the surface faces the viewer, darker towards the rim) with a thin bright rim, so each reads as a
// sphere without depending on where the sun is.
//! blend opaque
//! property _Color color 1 1 1 1

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;

out vec3 v_worldPos;
out vec3 v_normal;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_worldPos;
in vec3 v_normal;

uniform vec4 _Color;
uniform vec3 u_cameraPos;

out vec4 o_color;

void main() {
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    float facing = clamp(dot(n, toEye), 0.0, 1.0);
    // Light from the upper left of the view, as on a globe on a desk.
    vec3 up = normalize(cross(cross(toEye, vec3(0.0, 1.0, 0.0)), toEye) + 1e-4);
    float key = clamp(dot(n, normalize(toEye + 0.6 * up)), 0.0, 1.0);
    float shade = 0.30 + 0.55 * key + 0.15 * facing;
    float rim = pow(1.0 - facing, 6.0) * 0.35;
    o_color = vec4(_Color.rgb * shade + vec3(rim), 1.0);
}
#endif
