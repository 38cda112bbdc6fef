/*
 * The fog window is kept as one texture and one mesh, both rebuilt from the map's fog record.
 * Awake waits for the map; its initiation event builds the plane and texture and starts listening
 * to the camera. From then on a hero's spawn or step changes the record, while a camera move
 * changes only the window's position, and both end in UpdateFog. UpdateFog reads this object's
 * position, so any move has to come before it.
 */
#include "worldmap/FogOfWar.h"

#include <algorithm>

#include "foundation/Effect.h"
#include "gamedata/InteractiveElement.h"
#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

namespace {

// Only alpha tells fogged from clear in the code below: the mesh builder and IsFogShown both test
// it against 0.
constexpr platform::Color32 kFog{255, 255, 255, 255};
constexpr platform::Color32 kClear{255, 255, 255, 0};

} // namespace

void FogElement::SetVisible(bool value)
{
    if (platform::Renderer* r = elementRenderer.get())
        r->SetEnabled(value);
}

FogElement* FogElement::Instantiate(Vector3 position, Quaternion rotation, platform::Node* parent) const
{
    return platform::Instantiate(this, position, rotation, parent);
}

void FogOfWar::Awake()
{
    // Without a map nothing is subscribed, so the plane and texture are never built and the other
    // handlers return early.
    if (WorldMap* found = WorldMap::Find()) {
        map = found;
        found->onInitiated.Add(this, &FogOfWar::OnMapInitiated);
    }
}

void FogOfWar::OnDestroy()
{
    Unsubscribe();
    if (WorldMap* m = map.get())
        m->onInitiated.Remove(this, &FogOfWar::OnMapInitiated);
}

void FogOfWar::Unsubscribe()
{
    if (DynamicCamera* c = camera.get())
        c->onPositionUpdated.Remove(this, &FogOfWar::OnCameraMoved);
    if (grid::Movement* m = heroMovement.get())
        m->onTurnStart.Remove(this, &FogOfWar::OnTurnStart);
}

void FogOfWar::OnMapInitiated(grid::Map*)
{
    const FogElement* original = fogTemplate.get();
    if (!original)
        return;
    // A map initialised again (a saved world loaded over it) keeps the window and only redraws it.
    if (fogPlane) {
        UpdateFog();
        return;
    }
    // The sizes are odd so that the camera's cell has a middle texel: a half width of 2 gives 5
    // columns, two on either side.
    const int32_t columns = 2 * width + 1;
    const int32_t rows = 2 * height + 1;
    // The template's own depth lifts the plane towards the camera.
    const float lift = original->node()->localPosition().z;
    FogElement* plane = original->Instantiate(position() + Vector3(0.0f, 0.0f, lift), rotation(), node());
    // The template is one cell in size, so scaling by the column and row counts makes each texel
    // cover exactly one cell.
    plane->SetLocalScale(Vector3(static_cast<float>(columns), static_cast<float>(rows), 1.0f));
    plane->SetShow(true);
    fogPlane = plane;
    texture = std::make_shared<platform::Texture2D>(columns, rows, platform::Texture2D::Format::RGBA32);
    // Point sampling keeps cell edges hard; blending would bleed fog into clear neighbours.
    texture->filterMode = platform::Texture::Filter::Point;
    texture->wrapMode = platform::Texture::Wrap::Clamp;
    texture->name = "Fog Window";
    if (platform::Renderer* r = plane->elementRenderer.get()) {
        const std::shared_ptr<platform::Material> material = r->material();
        material->SetMainTexture(texture);
        // The plane covers only the fogged cells (UpdateFog), so fog of a solid colour hides what lies behind it
        // and is drawn opaque: the depth test then spares the art it hides from being shaded.
        if (material->color().a >= 1.0f && material->shader().name == "Unlit/Transparent")
            material->SetShader("Unlit/Texture");
    }

    if (DynamicCamera* found = DynamicCamera::Find()) {
        camera = found;
        found->onPositionUpdated.Add(this, &FogOfWar::OnCameraMoved);
    }
    // The first fill happens here because the camera may not move for a while, and the texture
    // needs its contents before then.
    UpdateFog();
}

void FogOfWar::OnHeroSpawned(gamedata::Unit* unit)
{
    WorldMap* m = map.get();
    if (!unit || !m)
        return;
    // The former mover is dropped before the new one is stored; otherwise its steps would go on
    // triggering the handler, and spawning the same unit again would subscribe twice.
    if (grid::Movement* old = heroMovement.get())
        old->onTurnStart.Remove(this, &FogOfWar::OnTurnStart);
    hero = unit;
    heroMovement = unit->movement;
    if (grid::Movement* movement = unit->movement.get())
        movement->onTurnStart.Add(this, &FogOfWar::OnTurnStart);
    // The returned cells are ignored here, so the fog around a fresh hero vanishes without
    // dispersal effects.
    m->SetFog(unit->position(), visionRange, INVISIBLE);
    UpdateFog();
}

void FogOfWar::OnHeroTurnStart()
{
    WorldMap* m = map.get();
    gamedata::Unit* unit = hero.get();
    if (!m || !unit)
        return;
    // The destination is used, not the current position, so the fog is already gone when the hero
    // arrives on the cell.
    const std::vector<Point> cells = m->SetFog(unit->destination(), visionRange, INVISIBLE);
    if (foundation::FogEffect* effect = fogEffect.get())
        for (const Point& cell : cells)
            effect->Instantiate(m->MapToWorldPoint(cell, false), rotation());
    UpdateFog();
}

void FogOfWar::OnCameraMoved(DynamicCamera* sender, Vector3)
{
    WorldMap* m = map.get();
    if (!m || !sender)
        return;
    // The event carries the displacement; the window follows where the camera is.
    const Point cell = m->WorldToMapPoint(sender->position());
    // Both positions are compared as cells, so camera movement inside one cell costs no redraw.
    if (cell == m->WorldToMapPoint(position()))
        return;
    // The window snaps to the cell's own point, keeping texels aligned with map cells. The plane
    // is a child of this node and moves along with it.
    SetPosition(m->MapToWorldPoint(cell, false));
    UpdateFog();
}

void FogOfWar::UpdateFog()
{
    WorldMap* m = map.get();
    platform::Texture2D* picture = texture.get();
    if (!m || !picture)
        return;
    centre = m->WorldToMapPoint(position());
    const int32_t columns = picture->width();
    const int32_t rows = picture->height();
    std::vector<platform::Color32> texels(static_cast<size_t>(columns) * static_cast<size_t>(rows), kFog);
    const worldgen::WorldMapData& record = m->data();
    // Only the part of the window over the map reads the record; the rest keeps its fog.
    const int32_t left = centre.x - width;
    // These bounds keep left + i inside the record. With centre.x = 3, width = 5 and a map 6 wide,
    // left is -2 and the 11 columns are cut to 2 up to but not including 8, which are map columns
    // 0 to 5.
    const int32_t firstColumn = std::max(0, -left);
    const int32_t lastColumn = std::min(columns, record.width - left);
    // Texel row r holds window row j = rows - 1 - r, that is map row centre.y + height - r.
    for (int32_t r = 0; r < rows; ++r) {
        // Texel rows count from the bottom while map rows count from the top, hence the minus: r =
        // 0 reads centre.y + height, the lowest row of the window.
        const int32_t y = centre.y + height - r;
        if (y < 0 || y >= record.height)
            continue;
        const uint8_t* fogRow = record.fogsMap.data() + static_cast<size_t>(y) * static_cast<size_t>(record.width);
        platform::Color32* row = texels.data() + static_cast<size_t>(r) * static_cast<size_t>(columns);
        for (int32_t i = firstColumn; i < lastColumn; ++i)
            row[i] = fogRow[left + i] == VISIBLE ? kFog : kClear;
    }
    // An unchanged picture skips both the mesh rebuild and the texture upload, which makes calling
    // UpdateFog freely cheap.
    if (texels != picture->pixels32()) {
        // The mesh must be built first, since the move on the next line gives the texels away.
        CoverFoggedCells(texels, columns, rows);
        picture->SetPixels32(std::move(texels));
        picture->Apply();
    }
}

void FogOfWar::CoverFoggedCells(const std::vector<platform::Color32>& texels, int32_t columns, int32_t rows)
{
    // Without a mesh filter the plane keeps its full quad, and the texture alone decides what
    // shows.
    FogElement* plane = fogPlane.get();
    platform::MeshFilter* filter = plane ? plane->GetComponent<platform::MeshFilter>() : nullptr;
    if (!filter)
        return;
    // One quad over each run of fogged cells of a texel row, in the unit square the plane's scale stretches over the
    // window, with the uvs of the texels it covers: what the whole plane would show there.
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector2> uv;
    std::vector<int32_t> triangles;
    const float du = 1.0f / static_cast<float>(columns);
    const float dv = 1.0f / static_cast<float>(rows);
    for (int32_t r = 0; r < rows; ++r) {
        const platform::Color32* row = texels.data() + static_cast<size_t>(r) * static_cast<size_t>(columns);
        // Each pass skips a clear texel or consumes a whole run. In five columns fogged, fogged,
        // clear, fogged, clear, the runs are 0 to 2 and 3 to 4, giving two quads; the first spans
        // u from 0 to 0.4 and x from -0.5 to -0.1.
        for (int32_t i = 0; i < columns;) {
            if (row[i].a == 0) {
                ++i;
                continue;
            }
            int32_t end = i;
            while (end < columns && row[end].a != 0)
                ++end;
            const float u0 = static_cast<float>(i) * du;
            const float u1 = static_cast<float>(end) * du;
            const float v0 = static_cast<float>(r) * dv;
            const float v1 = static_cast<float>(r + 1) * dv;
            // Taken before the insert, so it is the index of this quad's first corner.
            const int32_t base = static_cast<int32_t>(vertices.size());
            vertices.insert(vertices.end(), {{u0 - 0.5f, v0 - 0.5f, 0.0f},
                                             {u0 - 0.5f, v1 - 0.5f, 0.0f},
                                             {u1 - 0.5f, v1 - 0.5f, 0.0f},
                                             {u1 - 0.5f, v0 - 0.5f, 0.0f}});
            uv.insert(uv.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
            // The two triangles share the diagonal from lower left to upper right and wind the
            // same way, so both face the same side.
            triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            i = end;
        }
    }
    // When no texel is fogged the lists are empty, and the new mesh replaces the old one with
    // nothing to draw.
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Fog Window";
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetReleasedAfterUpload(true);
    filter->SetMesh(std::move(mesh));
}

bool FogOfWar::IsFogShown(int32_t i, int32_t j) const
{
    const platform::Texture2D* picture = texture.get();
    if (!picture || i < 0 || j < 0 || i >= picture->width() || j >= picture->height())
        return false;
    // The window's j counts from the top, so the row is flipped: with 5 rows, j = 0 reads texel
    // row 4.
    const platform::Color32 texel =
        picture->pixels32()[static_cast<size_t>(i) +
                            static_cast<size_t>(picture->height() - 1 - j) * static_cast<size_t>(picture->width())];
    // A fogged texel is not enough: the plane must also exist, be active in the hierarchy and have
    // its renderer enabled.
    const bool planeShown = fogPlane && fogPlane->node()->activeInHierarchy() && fogPlane->elementRenderer &&
                            fogPlane->elementRenderer->enabled();
    return planeShown && texel.a != 0;
}

} // namespace worldmap
