#pragma once
// Navigation mesh built at run time over Recast/Detour: a flat ground rectangle minus the
// footprints of obstacles. Obstacles are cut out of the voxel field before it is eroded by the
// agent radius, so agents keep their radius away from every obstacle and from the ground's edge.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavBuildSettings {
    float cellSize = 0.1f;           ///< voxel size on the ground plane [Limit: > 0] [Units: wu]
    float cellHeight = 0.1f;         ///< voxel height [Limit: > 0] [Units: wu]
    float agentRadius = 0.5f;        ///< kept away from obstacles and edges [Limit: >= 0] [Units: wu]
    float agentHeight = 2.0f;        ///< [Limit: > 0] [Units: wu]
    float agentMaxClimb = 0.4f;      ///< [Limit: >= 0] [Units: wu]
    float regionMinSize = 8.f;       ///< smaller islands are dropped [Units: cells, side of a square]
    float regionMergeSize = 20.f;    ///< smaller regions merge into neighbours [Units: cells, side]
    float edgeMaxLength = 12.f;      ///< longest outline edge [Units: wu]
    float edgeMaxError = 1.3f;       ///< outline simplification [Units: cells]
    int vertsPerPoly = 6;            ///< [Limit: 3..6]
    float detailSampleDistance = 0.6f;  ///< 0 can crash Recast's detail pass [Limit: >= 0.9 * cellSize] [Units: wu]
    float detailSampleMaxError = 0.1f;  ///< [Units: wu]
};

// One obstacle footprint on the ground plane: a circle, or a convex polygon (world x, z).
struct NavObstacle {
    bool circle = false;
    glm::vec2 center{0.f};
    float radius = 0.f;
    std::vector<glm::vec2> points;
};

struct NavBuildInput {
    glm::vec2 groundMin{0.f}, groundMax{0.f};  // the walkable rectangle (x, z)
    float groundY = 0.f;
    std::vector<NavObstacle> obstacles;
};

// A built mesh and a query object over it.
class NavMesh {
public:
    NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh* Mesh() const { return m_Mesh; }
    dtNavMeshQuery* Query() const { return m_Query; }
    const dtQueryFilter& Filter() const { return *m_Filter; }

    // Nearest point of the mesh within `halfExtents` of `pos`; false when there is none.
    bool FindNearest(const glm::vec3& pos, const glm::vec3& halfExtents, glm::vec3& out, unsigned int* polyRef = nullptr) const;
    // Length of the shortest path between two mesh points; negative when no path exists.
    float PathLength(const glm::vec3& from, const glm::vec3& to) const;
    // Corners of the shortest path (start and end included) into `corners`, at most
    // `maxCorners`; 0 when either point is off the mesh or no path exists.
    int StraightPath(const glm::vec3& from, const glm::vec3& to, glm::vec3* corners, int maxCorners) const;
    // Every triangle of the detail mesh, three corners each (debug drawing, tests).
    std::vector<glm::vec3> Triangles() const;
    int PolygonCount() const;

private:
    dtNavMesh* m_Mesh;
    dtNavMeshQuery* m_Query;
    std::unique_ptr<dtQueryFilter> m_Filter;
};

// The whole pipeline; null (and a reason in `error`) when the input gives no walkable area.
std::unique_ptr<NavMesh> BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings, std::string* error = nullptr);

}  // namespace engine
