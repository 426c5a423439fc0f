// See-through surfaces, lines and glows: the unlit program (_Color x _MainTex x vertex colour),
// blended by its alpha over what is behind, drawn after the opaque ones from the farthest to the
// nearest.
//! program Unlit
//! blend alpha
//! cull off
