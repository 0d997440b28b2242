/*
 * Builds a navigation mesh with Recast and answers path questions on it with Detour. The builder
 * voxelises a flat rectangle, marks obstacles as blocked, erodes, then derives regions, outlines,
 * polygons and detail triangles, each stage reading the one before. The result is packed into a
 * single Detour tile, and the finished mesh and query pass to a NavMesh, which frees them. Its
 * path lookups snap points to the mesh first, and share one filter that accepts the flag the
 * builder puts on the polygons.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr unsigned short kWalkFlag = 1;  // flags left at 0 make every query fail silently

// Owns the intermediate Recast objects, so every early return of the builder frees them. Stages
// not reached are still null, which Recast's free functions accept.
struct RecastParts {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Lets a caller write `return Fail(...), nullptr`: the reason is stored, the false is discarded
// and the comma yields the null result.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// Takes ownership of both pointers; the query must already be initialised on this mesh.
NavMesh::NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query)
    : m_Mesh(mesh), m_Query(query), m_Filter(std::make_unique<dtQueryFilter>()) {
    m_Filter->setIncludeFlags(kWalkFlag);
    m_Filter->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(m_Query);
    dtFreeNavMesh(m_Mesh);
}

bool NavMesh::FindNearest(const glm::vec3& pos, const glm::vec3& halfExtents, glm::vec3& out, unsigned int* polyRef) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no polygon, so the status
    // alone is not enough. On failure `out` and `polyRef` keep their old values.
    if (dtStatusFailed(m_Query->findNearestPoly(&pos.x, &halfExtents.x, m_Filter.get(), &ref, nearest)) || !ref) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    if (polyRef) *polyRef = ref;
    return true;
}

int NavMesh::StraightPath(const glm::vec3& from, const glm::vec3& to, glm::vec3* corners, int maxCorners) const {
    // Both ends are snapped to the mesh within 2 units sideways and 4 up or down, so a point
    // slightly outside the edge still gets a path, starting from its nearest mesh point.
    const glm::vec3 ext(2.f, 4.f, 2.f);
    glm::vec3 a, b;
    dtPolyRef ra, rb;
    if (maxCorners <= 0 || !FindNearest(from, ext, a, &ra) || !FindNearest(to, ext, b, &rb)) return 0;
    dtPolyRef path[256];
    int n = 0;
    // First a corridor of up to 256 polygons, which findStraightPath below pulls tight into
    // corners.
    if (dtStatusFailed(m_Query->findPath(ra, rb, &a.x, &b.x, m_Filter.get(), path, &n, 256)) || n == 0) return 0;
    int count = 0;
    // glm::vec3 is three packed floats, as Detour writes its points.
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    m_Query->findStraightPath(&a.x, &b.x, path, n, &corners[0].x, nullptr, nullptr, &count, maxCorners);
    return count;
}

float NavMesh::PathLength(const glm::vec3& from, const glm::vec3& to) const {
    glm::vec3 corners[64];
    int count = StraightPath(from, to, corners, 64);
    // Zero is a valid length when both points coincide, so failure needs a negative value. Corners
    // (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
    if (count == 0) return -1.f;
    float len = 0;
    for (int i = 1; i < count; ++i) len += glm::distance(corners[i - 1], corners[i]);
    return len;
}

int NavMesh::PolygonCount() const {
    // The const pointer selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh* m = m_Mesh;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        // Unused tile slots have no header.
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

std::vector<glm::vec3> NavMesh::Triangles() const {
    std::vector<glm::vec3> out;
    const dtNavMesh* m = m_Mesh;
    for (int ti = 0; ti < m->getMaxTiles(); ++ti) {
        const dtMeshTile* tile = m->getTile(ti);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            // Off-mesh connections are links with two end points and have no surface to
            // triangulate.
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // Four bytes per triangle: three corner indices, then edge flags.
                const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below the polygon's vertex count name its own corners, the rest
                    // extra detail vertices. With 4 corners, index 2 is corner 2 and index 5 is
                    // detail vertex `vertBase` + 1.
                    const float* v = t[k] < p.vertCount ? &tile->verts[p.verts[t[k]] * 3]
                                                         : &tile->detailVerts[(pd.vertBase + t[k] - p.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

std::unique_ptr<NavMesh> BuildNavMesh(const NavBuildInput& in, const NavBuildSettings& s, std::string* error) {
    // The two corners may come in either order. The y of these 2D vectors is world z.
    glm::vec2 lo = glm::min(in.groundMin, in.groundMax), hi = glm::max(in.groundMin, in.groundMax);
    if (!(hi.x - lo.x > 0) || !(hi.y - lo.y > 0)) return Fail(error, "empty ground rectangle"), nullptr;
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0))
        return Fail(error, "cell size, cell height and agent height must be positive"), nullptr;

    rcContext ctx(false);
    RecastParts parts;
    const float y = in.groundY;
    // The margin keeps the ground inside the grid: ground at 0 with a height of 2 spans -1 to 3.
    float bmin[3] = {lo.x, y - 1.f, lo.y};
    float bmax[3] = {hi.x, y + s.agentHeight + 1.f, hi.y};
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &w, &h);
    // Recast wants whole cells. Height and radius round up and climb rounds down, so rounding
    // never loosens a limit: with 0.1 cells a radius of 0.45 becomes 5 cells, a climb of 0.45
    // becomes 4.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

    parts.hf = rcAllocHeightfield();
    if (!parts.hf || !rcCreateHeightfield(&ctx, *parts.hf, w, h, bmin, bmax, s.cellSize, s.cellHeight))
        return Fail(error, "heightfield"), nullptr;
    // The ground: two triangles wound so that their normal points up.
    const float verts[] = {lo.x, y, lo.y, hi.x, y, lo.y, hi.x, y, hi.y, lo.x, y, hi.y};
    const int tris[] = {0, 2, 1, 0, 3, 2};
    const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *parts.hf, walkableClimb))
        return Fail(error, "rasterize"), nullptr;

    parts.chf = rcAllocCompactHeightfield();
    if (!parts.chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *parts.hf, *parts.chf))
        return Fail(error, "compact heightfield"), nullptr;

    // Obstacles before erosion, so the erosion keeps agents a radius away from them too.
    const float hmin = y - 1.f, hmax = y + s.agentHeight + 1.f;
    for (const NavObstacle& o : in.obstacles) {
        if (o.circle) {
            if (!(o.radius > 0)) continue;
            float pos[3] = {o.center.x, hmin, o.center.y};
            rcMarkCylinderArea(&ctx, pos, o.radius, hmax - hmin, RC_NULL_AREA, *parts.chf);
        } else if (o.points.size() >= 3) {
            std::vector<float> pv;
            pv.reserve(o.points.size() * 3);
            // Recast uses only x and z of these points; `hmin` and `hmax` set the vertical extent.
            for (auto& p : o.points) pv.insert(pv.end(), {p.x, y, p.y});
            rcMarkConvexPolyArea(&ctx, pv.data(), static_cast<int>(o.points.size()), hmin, hmax, RC_NULL_AREA, *parts.chf);
        }
    }
    // Must precede the distance field and regions, which are computed from the areas left walkable
    // here.
    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *parts.chf)) return Fail(error, "erode"), nullptr;
    if (!rcBuildDistanceField(&ctx, *parts.chf)) return Fail(error, "distance field"), nullptr;
    // Settings give the side of a square, Recast takes an area: sides 8 and 20 become 64 and 400
    // cells.
    const int minArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    const int mergeArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    if (!rcBuildRegions(&ctx, *parts.chf, 0, minArea, mergeArea)) return Fail(error, "regions"), nullptr;

    parts.cset = rcAllocContourSet();
    // World units to cells, so 12 over 0.1 is 120; `edgeMaxError` is already in cells.
    const int maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    if (!parts.cset || !rcBuildContours(&ctx, *parts.chf, s.edgeMaxError, maxEdgeLen, *parts.cset))
        return Fail(error, "contours"), nullptr;
    parts.pmesh = rcAllocPolyMesh();
    // Six is the most vertices Detour allows in a polygon.
    const int nvp = std::clamp(s.vertsPerPoly, 3, 6);
    if (!parts.pmesh || !rcBuildPolyMesh(&ctx, *parts.cset, nvp, *parts.pmesh)) return Fail(error, "polygons"), nullptr;
    // Recast can succeed with nothing left, as when the ground is narrower than twice the agent
    // radius.
    if (parts.pmesh->npolys == 0) return Fail(error, "no walkable area left"), nullptr;
    parts.dmesh = rcAllocPolyMeshDetail();
    const float sampleDist = std::max(s.detailSampleDistance, 0.9f * s.cellSize);
    if (!parts.dmesh || !rcBuildPolyMeshDetail(&ctx, *parts.pmesh, *parts.chf, sampleDist, s.detailSampleMaxError, *parts.dmesh))
        return Fail(error, "detail mesh"), nullptr;

    for (int i = 0; i < parts.pmesh->npolys; ++i) {
        if (parts.pmesh->areas[i] == RC_WALKABLE_AREA) parts.pmesh->areas[i] = 0;
        // Recast leaves polygon flags at zero, which the include mask of the NavMesh filter would
        // reject.
        parts.pmesh->flags[i] = kWalkFlag;
    }

    // Zeroed so that the off-mesh connection fields mean none. The arrays are borrowed from
    // `parts`; dtCreateNavMeshData copies them into its own block.
    dtNavMeshCreateParams p{};
    p.verts = parts.pmesh->verts;
    p.vertCount = parts.pmesh->nverts;
    p.polys = parts.pmesh->polys;
    p.polyAreas = parts.pmesh->areas;
    p.polyFlags = parts.pmesh->flags;
    p.polyCount = parts.pmesh->npolys;
    p.nvp = parts.pmesh->nvp;
    p.detailMeshes = parts.dmesh->meshes;
    p.detailVerts = parts.dmesh->verts;
    p.detailVertsCount = parts.dmesh->nverts;
    p.detailTris = parts.dmesh->tris;
    p.detailTriCount = parts.dmesh->ntris;
    // World units here, unlike the cell counts given to Recast.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, parts.pmesh->bmin);
    rcVcopy(p.bmax, parts.pmesh->bmax);
    p.cs = s.cellSize;
    p.ch = s.cellHeight;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return Fail(error, "detour data"), nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag makes the mesh free `data` itself once init succeeds.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // A failed init owns nothing of the data.
        dtFreeNavMesh(mesh);
        dtFree(data);
        return Fail(error, "detour mesh"), nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // 2048 caps the nodes one path search can hold.
    if (!query || dtStatusFailed(query->init(mesh, 2048))) {
        dtFreeNavMeshQuery(query);
        // This releases the tile data too, so a separate dtFree would free it twice.
        dtFreeNavMesh(mesh);
        return Fail(error, "detour query"), nullptr;
    }
    return std::make_unique<NavMesh>(mesh, query);
}

}  // namespace engine
