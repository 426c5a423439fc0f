// Light-emitting effects (flames, exhaust, sparks): the unlit program (_Color x _MainTex x vertex
// colour) times _Intensity, added to what is behind.
//! program Unlit
//! define ADDITIVE
//! blend additive
//! cull off
//! property _Intensity float 1
