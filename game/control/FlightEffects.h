#pragma once
// The flight's effects: the crash explosion of a vehicle, the small explosion of a lost part and
// the splash of a body hitting the water. Each effect is a small tree of particle systems of our
// own (flame, fire core, sparks and smoke; spray and foam for a splash), made by code under the
// scene's effects container "Orvanta_Effects" (explosions under its first child, splashes under
// its second) and gone kEffectSeconds later. Each also plays its sound, quieter with the camera's
// distance, and an explosion shakes the camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace orvanta {

class CameraShake;
class PartGravity;
class RocketSoundEffectManager;

class FlightEffects : public engine::Component {
public:
    enum class Kind { Explosion, MiniExplosion, TinyExplosion, Splash };

    engine::Ref<RocketSoundEffectManager> rsem;
    engine::Ref<CameraShake> CameraShakeComponent;

    static constexpr const char* kContainerName = "Orvanta_Effects";
    static constexpr double kEffectSeconds = 6.0;  // s an effect lives
    static constexpr int kMaxExplosions = 10;      // no small explosion while more are alive
    static constexpr int kMaxSplashes = 1;         // no splash while more are alive
    static constexpr float kExplosionShake = 10.0f;
    static constexpr float kReferenceMass = 3000.0f;  // kg: a vehicle of this mass explodes at scale 1

    // The crash of a whole vehicle at a scene position: the large explosion when its propellant
    // weighs more than a fifth of its mass, the medium one otherwise, scaled by its mass.
    void SpawnCollision(const PartGravity& vehicle, const engine::Vector3& position);
    // A part lost at a scene position.
    void SpawnTinyExplosion(const engine::Vector3& position);
    static constexpr float kSplashScaleMin = 0.25f;  // the splash of a small probe
    static constexpr float kSplashScaleMax = 4.0f;   // of a heavy stage

    // Hitting the water at a scene position, moving along `direction`, a body of `mass` kg: the
    // splash's size follows the cube root of the mass, 1 at kReferenceMass, within the limits above.
    void SpawnSplash(const engine::Vector3& position, const engine::Vector3& direction, float mass);
    // The crash at a scene position of the vehicle nearest to it (for callers that know only the
    // place); a plain medium explosion where there is no vehicle.
    void ExplosionAt(const engine::Vector3& position);

    // The size of the splash of a body of `mass` kg.
    static float SplashScale(float mass);
    // kg: the vehicle body's mass, or its parts' before the body has weighed them.
    static float VehicleMass(const PartGravity& vehicle);
    // The containers, made when missing.
    engine::Transform& Explosions();
    engine::Transform& Splashes();
    // A fresh effect tree of a kind, under a parent, at scale 1.
    static engine::GameObject& Build(engine::World& world, Kind kind, engine::Transform* parent);
    // The effects in the scene, or none.
    static FlightEffects* Current();

private:
    engine::Transform& Container(int index);
    // A fresh effect fired at a pose, gone kEffectSeconds later.
    engine::GameObject& Spawn(Kind kind, engine::Transform& container, const engine::Vector3& position,
                              const engine::Quaternion& rotation, float scale);
    // The effect's own one-shot sound: the clip of a sound-manager source, at a volume, heard
    // where the effect is (RandomSound plays it as the effect starts).
    static void SoundOf(engine::GameObject& effect, const engine::AudioSource* like, float volume);
    void Shake();
    float CameraDistance(const engine::Vector3& from) const;
};

}  // namespace orvanta
