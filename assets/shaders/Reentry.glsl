// The heat glow of a vehicle in fast flight, drawn on a shell just outside each part (the part's
// collider mesh). _ReentryDirection is the way the air streams past the vehicle (against its
// flight). The faces that meet the air shine in _Color times _Intensity, white-hot where it is
// strongest; the shell's downstream half is drawn out along the stream, up to five times as
// long at full intensity, so the glow trails behind the vehicle as a wake that fades to nothing at
// its end. Added to what is behind.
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
uniform float _Intensity;

out float v_facing;
out float v_tail;

void main() {
    vec3 normal = normalize(u_normalMatrix * a_normal);
    float flowing = clamp(length(_ReentryDirection.xyz), 0.0, 1.0);
    vec3 flow = flowing > 0.0 ? normalize(_ReentryDirection.xyz) : vec3(0.0);
    // 1 on a face the air meets head-on, 0 on the sides and the lee side.
    v_facing = clamp(-dot(normal, flow), 0.0, 1.0);
    vec3 centre = (u_model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 out_ = world.xyz - centre;
    float reach = length(out_);
    // A thin sheath off the surface, so the glow never fights the part's own faces.
    world.xyz += normal * 0.02 * max(reach, 0.1);
    // Downstream of the centre the shell streams out along the flow.
    float along = max(dot(out_, flow), 0.0);
    float heat = clamp(_Intensity / 10.0, 0.0, 1.0);
    world.xyz += flow * along * 4.0 * heat * flowing;
    v_tail = reach > 1e-4 ? clamp(along / reach, 0.0, 1.0) : 0.0;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in float v_facing;
in float v_tail;

uniform vec4 _Color;
uniform float _Intensity;

out vec4 o_color;

void main() {
    float fade = 1.0 - v_tail;
    // The sheath on the faces meeting the air, a dimmer glow round the sides, and the wake
    // fading out downstream.
    float glow = (0.04 + 0.96 * v_facing * v_facing + 0.35 * fade * fade * (1.0 - v_facing)) * fade *
                 clamp(_Intensity, 0.0, 10.0) * 0.25;
    vec3 color = _Color.rgb * glow + vec3(1.0, 0.85, 0.6) * max(glow - 1.0, 0.0) * 0.4;
    o_color = vec4(color, 1.0);
}
#endif
