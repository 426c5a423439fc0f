#include "game/surface/TerrainFF.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/surface/SimplexNoise.h"

namespace orvanta {

using engine::DoubleVector3;

namespace {

constexpr int kTerrainLayer = 12;
constexpr int kMaxPacLimit = 5000;
constexpr int kMinPacLimit = 6;
constexpr int kSquareCost = 8;
constexpr int kVertexCost = 3;
constexpr const char* kSunLightName = "Orvanta_SunLight";
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Clamp1(double x) { return std::clamp(x, -1.0, 1.0); }

// Texture coordinates of a direction: longitude across, latitude up (the height map's layout).
engine::Vector2 DirectionUv(const DoubleVector3& v) {
    const double length = v.magnitude();
    const double y = length > 0.0 ? Clamp1(v.y / length) : 0.0;
    return {static_cast<float>(std::atan2(v.z, v.x) / kTwoPi + 0.5), static_cast<float>(std::asin(y) / std::numbers::pi - 0.5)};
}

// The lifted surface points of one square's grid, computed when first asked for. Grid points are
// addressed by whole numbers in the level's own units (1 / ressum of the face), so the same point
// asked for by two squares, or by two levels, is the same double-precision value.
class SquareGrid {
public:
    struct Point {
        DoubleVector3 v;   // radius units
        engine::Vector2 uv;
    };
    SquareGrid(const TerrainFF& face, long long originX, long long originY, long long ressum, int points)
        : face_(face), originX_(originX), originY_(originY), ressum_(static_cast<double>(ressum)), points_(points),
          values_(static_cast<std::size_t>(points) * points), known_(static_cast<std::size_t>(points) * points, 0) {}

    // The surface point (radius units) of grid point (a, c) of this square, a and c in [0, points).
    const Point& At(int a, int c) {
        const std::size_t index = static_cast<std::size_t>(c) * points_ + a;
        if (!known_[index]) {
            Point& point = values_[index];
            point.v = face_.Lift(face_.PointInSphere(X(a), Y(c)), &point.uv);
            known_[index] = 1;
        }
        return values_[index];
    }
    const DoubleVector3& Lifted(int a, int c) { return At(a, c).v; }
    double X(int a) const { return static_cast<double>(originX_ + a) / ressum_; }
    double Y(int c) const { return static_cast<double>(originY_ + c) / ressum_; }

    static DoubleVector3 LiftedAt(const TerrainFF& face, long long ix, long long iy, double ressum) {
        return face.Lift(face.PointInSphere(static_cast<double>(ix) / ressum, static_cast<double>(iy) / ressum), nullptr);
    }

private:
    const TerrainFF& face_;
    long long originX_, originY_;
    double ressum_;
    int points_;
    std::vector<Point> values_;
    std::vector<uint8_t> known_;
};

struct LevelLists {
    std::vector<DoubleVector3> vertices;  // radius units
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
};

long long IntPow(long long base, int exponent) {
    long long result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

}  // namespace

void TerrainFF::Parameters(int res, const DoubleVector3& localUpAxis, std::shared_ptr<const HeightMap> hm,
                           std::shared_ptr<const HeightMap> dm, float tf, double s, float freq, double hScaleValue,
                           double dScaleValue, const std::string& /*tree*/, engine::GameObject& tr, bool calcnormals,
                           bool collider, int lodNumber, double nScaleValue,
                           const std::shared_ptr<engine::Material>& material) {
    resolution = res;
    localUp = localUpAxis;
    hMap = std::move(hm);
    dMap = std::move(dm);
    tilingFrequency = tf;
    scale = s;
    frequency = freq;
    hScale = hScaleValue;
    dScale = dScaleValue;
    calculateNormals = calcnormals;
    hascollider = collider;
    nScale = nScaleValue;
    engine::World& w = tr.world();
    levels_.clear();
    mesh.assign(static_cast<std::size_t>(std::max(lodNumber, 0)), nullptr);
    for (int k = 0; k < lodNumber; ++k) {
        engine::GameObject& level = w.CreateGameObject("lod" + std::to_string(k), &tr.transform());
        level.setLayer(kTerrainLayer);
        level.transform().setLocalPosition(engine::Vector3::zero());
        mesh[k] = std::make_shared<engine::Mesh>();
        level.AddComponent<engine::MeshFilter>(mesh[k]);
        level.AddComponent<engine::MeshRenderer>(material ? std::make_shared<engine::Material>(*material)
                                                          : engine::Material::Create("Surface"));
        if (collider && k == lodNumber - 1) level.AddComponent<engine::MeshCollider>();
        levels_.emplace_back(&level);
    }
    axisA = DoubleVector3(localUp.y, localUp.z, localUp.x);
    axisB = DoubleVector3::Cross(localUp, axisA);
    ready = true;
}

DoubleVector3 TerrainFF::PointInSphere(double x, double y) const {
    return (localUp + axisA * ((x - 0.5) * 2.0) + axisB * ((y - 0.5) * 2.0)).normalized();
}

float TerrainFF::newGetPixel(double xf, double yf, const HeightMap& map) {
    // A point that is not finite has no place on the map: it reads the first pixel rather than
    // memory outside the map.
    if (!std::isfinite(xf) || !std::isfinite(yf)) return map.Pixel(0, 0);
    const double fa = std::floor(xf);
    const double fb = std::floor(yf);
    const int w = map.width();
    const int h = map.height();
    // Pixel coordinates brought back onto the map: a step or two for the usual ones (the row is
    // negative), whole turns for any other.
    auto wrap = [](double f, int size) {
        if (f >= -size && f < 2.0 * size) {
            int i = static_cast<int>(f);
            if (i < 0) i += size;
            else if (i >= size) i -= size;
            return std::min(i, size - 1);
        }
        const double turns = f - std::floor(f / size) * size;
        return std::min(static_cast<int>(turns), size - 1);
    };
    const int a = wrap(fa, w);
    const int b = wrap(fb, h);
    const int a1 = a + 1 == w ? 0 : a + 1;
    const int b1 = b + 1 == h ? 0 : b + 1;
    const float tx = static_cast<float>(xf - fa);
    const float ty = static_cast<float>(yf - fb);
    const float p00 = map.Pixel(a, b);
    const float p10 = map.Pixel(a1, b);
    const float p01 = map.Pixel(a, b1);
    const float p11 = map.Pixel(a1, b1);
    const float bottom = p00 + (p10 - p00) * tx;
    const float top = p01 + (p11 - p01) * tx;
    return bottom + (top - bottom) * ty;
}

double TerrainFF::MapHeight(const DoubleVector3& p) const {
    // A point normalised in double precision can have |y| a hair above 1.
    return MapHeightAt(p, std::atan2(p.z, p.x), std::asin(Clamp1(p.y)));
}

double TerrainFF::MapHeightAt(const DoubleVector3& p, double longitude, double latitude) const {
    if (!hMap) return 0.0;
    const double u = longitude / kTwoPi + 0.5;
    const double v = latitude / -std::numbers::pi + 0.5;
    const float H = newGetPixel(u * hMap->width(), -v * hMap->height(), *hMap);
    const float fx = static_cast<float>(p.x) * frequency;
    const float fy = static_cast<float>(p.y) * frequency;
    const float fz = static_cast<float>(p.z) * frequency;
    const float n1 = SimplexNoise::Noise01(fx, fy, fz);
    const float n2 = SimplexNoise::Noise01(5.0f * fx, 5.0f * fy, 5.0f * fz);
    const float n3 = SimplexNoise::Noise01(25.0f * fx, 25.0f * fy, 25.0f * fz);
    return (1.0 - nScale) * H + nScale * H * (kOctave12 * n1 + kOctave12 * n2 + kOctave3 * n3);
}

double TerrainFF::Flatten(const DoubleVector3& p, double s) const {
    for (const FlatSpot& spot : flatSpots) {
        const double dot = DoubleVector3::Dot(p, spot.direction);
        // Far from the spot (the cosine of its outer angle from its series, a hair generous).
        const double outer2 = spot.outerAngle * spot.outerAngle;
        if (dot < 1.0 - outer2 / 2.0 + outer2 * outer2 / 24.0 - 1e-12 && spot.outerAngle < 0.5) continue;
        const double angle = std::acos(Clamp1(dot));
        if (angle >= spot.outerAngle) continue;
        double w = 1.0;
        if (angle > spot.innerAngle) {
            const double t = (spot.outerAngle - angle) / (spot.outerAngle - spot.innerAngle);
            w = t * t * (3.0 - 2.0 * t);
        }
        s += (spot.height - s) * w;
    }
    return s;
}

DoubleVector3 TerrainFF::PlanetTerrain(const DoubleVector3& p) const { return p * (Flatten(p, MapHeight(p)) * hScale); }

DoubleVector3 TerrainFF::Lift(const DoubleVector3& q, engine::Vector2* uv) const {
    const double longitude = std::atan2(q.z, q.x);
    const double latitude = std::asin(Clamp1(q.y));
    if (uv)
        *uv = {static_cast<float>(longitude / kTwoPi + 0.5), static_cast<float>(latitude / std::numbers::pi - 0.5)};
    return q + q * (Flatten(q, MapHeightAt(q, longitude, latitude)) * hScale);
}

int TerrainFF::WorkLimit(int basePacLimit, const DoubleVector3& localUpAxis, const DoubleVector3& startPosition,
                         const DoubleVector3& currentPosition, const DoubleVector3& currentVelocity, double radius,
                         double deepestLodDistance, int lastDepth, int levels) {
    const double alt = currentPosition.magnitude() - radius;
    const DoubleVector3 start = startPosition.normalized();
    if (!(alt < 8000.0) || !(DoubleVector3::Dot(localUpAxis.normalized(), start) > 0.5)) return basePacLimit;
    const double speed = currentVelocity.isFinite() ? currentVelocity.magnitude() : 0.0;
    const DoubleVector3 direction = speed > 0.00001 ? currentVelocity / speed : DoubleVector3::zero();
    const double raise = std::nearbyint(speed * (0.5 - DoubleVector3::Dot(direction, start)) / 1.5);
    const double limit = std::clamp(static_cast<double>(basePacLimit) + raise, static_cast<double>(kMinPacLimit),
                                    static_cast<double>(kMaxPacLimit));
    if (alt < deepestLodDistance / 2.0 && lastDepth < levels) return kMaxPacLimit;
    return static_cast<int>(limit);
}

void TerrainFF::ApplyLimit(Work& work) {
    DoubleVector3 position = work.start;
    DoubleVector3 velocity;
    if (engine::GameObject* vehicle = RocketManagement::RocketFocused.get())
        if (const PartGravity* body = vehicle->GetComponent<PartGravity>()) {
            if (body->position.isFinite()) position = body->position;
            velocity = body->totalVelocity;
        }
    work.pacLimit = WorkLimit(work.basePacLimit, localUp, work.start, position, velocity, work.radius,
                              work.deepestLodDistance, lastLODDepth, work.levels);
    // While the flight scene opens (before its flight starts) a rebuild runs through in one frame:
    // the ground is there when the vehicle first moves, however few frames those seconds have.
    if (RocketManagement::RocketFocused.get() && RocketManagement::FlightStarting())
        work.pacLimit = std::numeric_limits<int>::max();
    if (engine::ui::Text* text = pacText.get()) text->setText(std::to_string(work.pacLimit));
}

engine::Routine TerrainFF::Pause(Work& work) {
    co_await engine::NextFrame{};
    work.pac = 0;
    work.updateTime += engine::Time::deltaTime();
    ApplyLimit(work);
}

TerrainFF::GridCell TerrainFF::CellAt(long long x, long long y, long long ressum) const {
    if (x >= 0 && y >= 0 && x < ressum && y < ressum) return {this, x, y};
    // The cell's centre, carried over the border onto the face whose axis is nearest to it.
    const double r = static_cast<double>(ressum);
    const DoubleVector3 d = PointInSphere((static_cast<double>(x) + 0.5) / r, (static_cast<double>(y) + 0.5) / r);
    const TerrainFF* owner = this;
    double best = DoubleVector3::Dot(d, localUp);
    for (const engine::Ref<TerrainFF>& face : planetFaces)
        if (const TerrainFF* f = face.get(); f && DoubleVector3::Dot(d, f->localUp) > best) {
            best = DoubleVector3::Dot(d, f->localUp);
            owner = f;
        }
    const double fx = (DoubleVector3::Dot(d, owner->axisA) / best + 1.0) / 2.0;
    const double fy = (DoubleVector3::Dot(d, owner->axisB) / best + 1.0) / 2.0;
    return {owner, std::clamp(static_cast<long long>(std::floor(fx * r)), 0LL, ressum - 1),
            std::clamp(static_cast<long long>(std::floor(fy * r)), 0LL, ressum - 1)};
}

engine::Routine TerrainFF::ConstructMesh(int res, int lodres, std::vector<double> lodDistance, double radius,
                                         engine::Vector3 /*pWorldPos*/, DoubleVector3 pRelativePos, bool forceLOD0,
                                         DoubleVector3 playerVelocity) {
    const int levels = static_cast<int>(lodDistance.size());
    if (!pRelativePos.isFinite() || !playerVelocity.isFinite() || levels == 0 || res < 2 || lodres < 2 ||
        levels > static_cast<int>(levels_.size()))
        co_return;
    ready = false;
    const DoubleVector3 playerRelativePos = pRelativePos;
    const DoubleVector3 secondLODPos = pRelativePos + playerVelocity * static_cast<double>(lastUpdateTime);
    // A unit per 100 vertices of the last rebuild (the full limit when there was none), and never
    // less than the smallest limit: a face of a few hundred vertices would otherwise get less than
    // one vertex a frame.
    const int basePacLimit = lastVertexCount / 100 > 0 ? std::max(lastVertexCount / 100, kMinPacLimit) : kMaxPacLimit;
    Work work{0, basePacLimit, basePacLimit, 0.0f, pRelativePos, radius, lodDistance.back(), levels};
    int& pac = work.pac;
    const int& pacLimit = work.pacLimit;
    float& thisUpdateTime = work.updateTime;
    ApplyLimit(work);

    // Squares by their lower-left corner in the whole-number units of their own level's grid.
    struct Square {
        long long x, y;
    };
    std::vector<Square> squares{{0, 0}};
    int thisLODDepth = 0;
    std::vector<std::shared_ptr<engine::Mesh>> built;
    std::vector<engine::Vector3> colliderVertices;
    std::vector<int> colliderTriangles;
    int totalVertices = 0;

    for (int l = 0; l < levels; ++l) {
        const int inres = l == 0 ? res : lodres;
        const int popres = l == 0 ? res + 1 : lodres;
        const long long ressum = (res - 1) * IntPow(lodres - 1, l);
        const long long parentRessum = l == 0 ? 1 : (res - 1) * IntPow(lodres - 1, l - 1);
        const bool lastLevel = l == levels - 1;
        if (!squares.empty()) ++thisLODDepth;
        LevelLists lists;
        const std::size_t expected = squares.size() * static_cast<std::size_t>(popres) * popres;
        lists.vertices.reserve(expected);
        lists.normals.reserve(expected);
        lists.colors.reserve(expected);
        lists.uvs.reserve(expected);
        lists.triangles.reserve(expected * 6);
        std::vector<Square> next;

        for (const Square& square : squares) {
            bool coarseLeft = false, coarseRight = false, coarseBelow = false, coarseAbove = false;
            SquareGrid grid(*this, square.x, square.y, ressum, inres + 1);
            DoubleVector3 vll, vlr, vul, vur;
            if (l >= 1) {
                // The square's corners: those of its cell of the level above.
                vll = grid.Lifted(0, 0);
                vlr = grid.Lifted(inres - 1, 0);
                vul = grid.Lifted(0, inres - 1);
                vur = grid.Lifted(inres - 1, inres - 1);
                // The square in its parent's units: one cell of the level above.
                const long long px = square.x / (lodres - 1);
                const long long py = square.y / (lodres - 1);
                const double pr = static_cast<double>(parentRessum);
                // The neighbour is coarse when the cell of the level above that it would come from
                // was not refined: the same test, on the same point, as that cell's own. The right
                // and upper neighbours start at this square's own corners.
                auto coarse = [&](long long x, long long y, const DoubleVector3* corner) {
                    const GridCell cell = CellAt(x, y, parentRessum);
                    const bool own = corner && cell.owner == this && cell.x == x && cell.y == y;
                    const DoubleVector3 w = (own ? *corner : SquareGrid::LiftedAt(*cell.owner, cell.x, cell.y, pr)) * radius;
                    return !(DoubleVector3::Distance(w, secondLODPos) < lodDistance[l]);
                };
                coarseRight = coarse(px + 1, py, &vlr);
                coarseLeft = coarse(px - 1, py, nullptr);
                coarseBelow = coarse(px, py - 1, nullptr);
                coarseAbove = coarse(px, py + 1, &vul);
                pac += kSquareCost;
                if (pac > pacLimit) co_await Pause(work);
            }
            // Squares on either side of a face's middle line (levels below the first).
            const bool eastOfSeam = l >= 1 && square.x * 2 == ressum;
            const bool westOfSeam = l >= 1 && (square.x + inres - 1) * 2 == ressum;
            const int doubled = popres / 2;

            for (int yr = 0; yr < popres; ++yr) {
                for (int xr = 0; xr < popres; ++xr) {
                    const int a = (l == 0 && xr >= doubled) ? xr - 1 : xr;
                    const int c = (l == 0 && yr >= doubled) ? yr - 1 : yr;
                    DoubleVector3 v;
                    DoubleVector3 uvDirection;
                    bool ownUv = false;
                    bool gridPoint = false;
                    if (l >= 1 && a == 0 && c > 0 && c < inres - 1 && coarseLeft) {
                        v = Lerp(vll, vul, static_cast<double>(c) / (inres - 1));
                    } else if (l >= 1 && a == inres - 1 && c > 0 && c < inres - 1 && coarseRight) {
                        v = Lerp(vlr, vur, static_cast<double>(c) / (inres - 1));
                    } else if (l >= 1 && c == 0 && a > 0 && a < inres - 1 && coarseBelow) {
                        v = Lerp(vll, vlr, static_cast<double>(a) / (inres - 1));
                    } else if (l >= 1 && c == inres - 1 && a > 0 && a < inres - 1 && coarseAbove) {
                        v = Lerp(vul, vur, static_cast<double>(a) / (inres - 1));
                    } else {
                        v = grid.Lifted(a, c);
                        gridPoint = true;
                    }
                    // The seam columns: on the left face the longitude wraps around along the
                    // middle line, and the two columns there carry its two sides in their texture
                    // coordinates. Their positions stay on the line itself, which the squares on
                    // either side share, so the ground has no gap there.
                    double seamX = 0.0;
                    if (l == 0 && xr == (inres + 1) / 2) seamX = kSeamEast;
                    else if (l == 0 && xr == (inres + 1) / 2 - 1) seamX = kSeamWest;
                    else if (eastOfSeam && xr == 0) seamX = kSeamEast;
                    else if (westOfSeam && xr == inres - 1) seamX = kSeamWest;
                    if (seamX != 0.0) {
                        uvDirection = PointInSphere(seamX, grid.Y(c));
                        ownUv = true;
                    }

                    bool drawn = false;
                    if (a != inres - 1 && c != inres - 1) {
                        bool refined = false;
                        if (!lastLevel && !forceLOD0) {
                            const DoubleVector3 corner = grid.Lifted(a, c) * radius;
                            refined = DoubleVector3::Distance(corner, secondLODPos) < lodDistance[l + 1];
                        }
                        // At the first level the doubled middle column and row give cells of no
                        // width (the seam); they stand for the same cell as their neighbour, which
                        // adds the square of the next level.
                        const bool sliver = l == 0 && (xr == doubled - 1 || yr == doubled - 1);
                        if (refined) {
                            if (!sliver) next.push_back({(square.x + a) * (lodres - 1), (square.y + c) * (lodres - 1)});
                        } else {
                            drawn = true;
                        }
                    }

                    engine::Vector3 normal;
                    if (calculateNormals) {
                        const DoubleVector3 dx = (grid.Lifted(a + 1, c) - v) * 1000.0;
                        const DoubleVector3 dy = (grid.Lifted(a, c + 1) - v) * 1000.0;
                        const DoubleVector3 n = DoubleVector3::Cross(dx, dy);
                        const double length = n.magnitude();
                        normal = length > 0.00001 ? (n / length).toVector3() : engine::Vector3::zero();
                    } else {
                        normal = v.toVector3();
                    }

                    const int i = static_cast<int>(lists.vertices.size());
                    lists.vertices.push_back(v);
                    lists.normals.push_back(normal);
                    const float height = hScale != 0.0 ? static_cast<float>((v.magnitude() - 1.0) / hScale) : 0.0f;
                    lists.colors.emplace_back(height, 0.0f, 0.0f, 1.0f);
                    lists.uvs.push_back(ownUv ? DirectionUv(uvDirection) : gridPoint ? grid.At(a, c).uv : DirectionUv(v));
                    if (drawn) {
                        const int P = popres;
                        lists.triangles.insert(lists.triangles.end(), {i, i + P + 1, i + P, i, i + 1, i + P + 1});
                    }

                    pac += kVertexCost;
                    if (pac > pacLimit) co_await Pause(work);
                }
            }
        }

        auto levelMesh = std::make_shared<engine::Mesh>();
        levelMesh->name = gameObject().name() + " lod" + std::to_string(l);
        std::vector<engine::Vector3> positions;
        positions.reserve(lists.vertices.size());
        for (const DoubleVector3& v : lists.vertices) positions.push_back((v * radius - playerRelativePos).toVector3());
        totalVertices += static_cast<int>(positions.size());
        if (lastLevel && hascollider) {
            colliderVertices = positions;
            colliderTriangles = lists.triangles;
        }
        levelMesh->setVertices(std::move(positions));
        levelMesh->setColors(std::move(lists.colors));
        levelMesh->setTriangles(std::move(lists.triangles));
        levelMesh->setNormals(std::move(lists.normals));
        levelMesh->setUv(std::move(lists.uvs));
        built.push_back(std::move(levelMesh));
        squares = std::move(next);
    }

    // Every level changes at once: the meshes, their place under the vehicle and the ground.
    const engine::Vector3 place = playerRelativePos.toVector3();
    const engine::Vector4 planetPos((-playerRelativePos).toVector3(), 0.0f);
    for (int k = 0; k < levels; ++k) {
        engine::GameObject* level = levels_[k].get();
        if (!level) continue;
        mesh[k] = built[k];
        if (auto* filter = level->GetComponent<engine::MeshFilter>()) filter->setSharedMesh(built[k]);
        level->transform().setLocalPosition(place);
        if (auto* renderer = level->GetComponent<engine::MeshRenderer>())
            renderer->material().SetVector("_PlanetPos", planetPos);
        if (k == levels - 1 && hascollider)
            if (auto* collider = level->GetComponent<engine::MeshCollider>())
                collider->SetMesh(std::move(colliderVertices), std::move(colliderTriangles));
    }
    lastVertexCount = totalVertices;
    lastUpdateTime = thisUpdateTime;
    lastLODDepth = thisLODDepth;
    ready = true;
}

void TerrainFF::Update() {
    if (!sunLight_.alive()) sunLight_ = world().Find(kSunLightName);
    const engine::GameObject* sun = sunLight_.get();
    if (!sun) return;
    const engine::Vector4 toSun(-sun->transform().forward(), 0.0f);
    for (const engine::Ref<engine::GameObject>& level : levels_)
        if (engine::GameObject* object = level.get())
            if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) renderer->material().SetVector("_LightDir", toSun);
}

}  // namespace orvanta
