#pragma once

// The screenshot tour's look at the world as the game opens on it, at the game's own zoom: the hero stands tall
// enough to pick out, and land reads round it over at least a quarter of the map's part of the window. A pixel reads
// as land when it is not the fog's colour and lies nearer the colour of the ground's textures than that of the sea's;
// each colour is the scene's own, read from its materials.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "adventure/Hero.h"
#include "foundation/WaterEffect.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIManager.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MapTileData.h"
#include "worldmap/WorldMap.h"

namespace tour {

// The average colour of a material's picture, tinted by the material; nullopt when it has no picture to read.
inline std::optional<platform::Vector3> PictureColour(const platform::Material& material)
{
    const auto picture = std::dynamic_pointer_cast<platform::Texture2D>(material.mainTexture());
    if (!picture || picture->pixels32().empty())
        return std::nullopt;
    platform::Vector3 sum(0.0f);
    for (const platform::Color32& c : picture->pixels32())
        sum += platform::Vector3(c.r, c.g, c.b);
    const platform::Color tint = material.color();
    return sum / static_cast<float>(picture->pixels32().size()) * platform::Vector3(tint.r, tint.g, tint.b);
}

inline float Distance(platform::Color32 c, platform::Vector3 to)
{
    return glm::length(platform::Vector3(c.r, c.g, c.b) - to);
}

// The hero's height on the screen in pixels, from the bounds of what draws it.
inline float HeroPixels(platform::Camera& camera)
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!hero)
        return 0.0f;
    float low = 1e9f;
    float high = -1e9f;
    for (platform::Renderer* r : hero->node()->GetComponentsInChildren<platform::Renderer>()) {
        if (!r->enabled() || !r->node()->activeInHierarchy() || !(camera.cullingMask & (1u << r->node()->layer())))
            continue;
        const platform::Bounds b = r->bounds();
        for (float y : {b.min().y, b.max().y}) {
            const float at = camera.WorldToScreenPoint(platform::Vector3(b.center.x, y, b.center.z)).y;
            low = std::min(low, at);
            high = std::max(high, at);
        }
    }
    return high > low ? high - low : 0.0f;
}

inline void ExpectTheWorldReadsRoundTheHero(const platform::Image& frame)
{
    platform::Camera* camera = platform::Camera::main();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    auto* fog = platform::FindFirst<worldmap::FogOfWar>();
    auto* water = platform::FindFirst<foundation::WaterEffect>();
    ASSERT_TRUE(camera && map && map->mapRenderer && fog && fog->windowElement() && water && water->water);

    const worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->zoom(), 0.5f) << "the game's own opening zoom";
    const float hero = HeroPixels(*camera);
    EXPECT_GE(hero, 40.0f) << "the hero stands tall enough to pick out";

    platform::Color32 fogColour = platform::ToColor32(fog->windowElement()->elementRenderer->sharedMaterial()->color());
    fogColour.a = 255;
    std::vector<platform::Vector3> ground;
    for (const worldmap::MapRenderer::Setting& setting : map->mapRenderer->settings)
        for (const auto& tile : setting.tiles)
            for (const auto& material : tile->materials)
                if (const std::optional<platform::Vector3> c = material ? PictureColour(*material) : std::nullopt)
                    ground.push_back(*c);
    const std::optional<platform::Vector3> sea = PictureColour(*water->water);
    ASSERT_FALSE(ground.empty()) << "the ground's textures";
    ASSERT_TRUE(sea) << "the sea's texture";

    const platform::Rect view = camera->pixelRect();
    // The HUD's corner mini map lies over the map's view and is no part of it.
    platform::Rect corner{0.0f, 0.0f, 0.0f, 0.0f};
    platform::Camera* interface = ui::UIManager::current()->uiCamera.get();
    for (platform::MeshRenderer* r : platform::FindAll<platform::MeshRenderer>())
        if (r->node()->name() == "Mini Map Frame") {
            const platform::Vector3 lo = interface->WorldToScreenPoint(r->bounds().min());
            const platform::Vector3 hi = interface->WorldToScreenPoint(r->bounds().max());
            corner = platform::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
    int land = 0;
    int all = 0;
    for (int y = static_cast<int>(view.y); y < static_cast<int>(view.yMax()); y += 2)
        for (int x = static_cast<int>(view.x); x < static_cast<int>(view.xMax()); x += 2) {
            if (corner.Contains(platform::Vector2(static_cast<float>(x), static_cast<float>(y))))
                continue;
            const platform::Color32 c = frame.At(x, y);
            ++all;
            if (testing_support::Near(c, fogColour, 8))
                continue;
            float nearestGround = 1e9f;
            for (const platform::Vector3& g : ground)
                nearestGround = std::min(nearestGround, Distance(c, g));
            land += nearestGround < Distance(c, *sea) ? 1 : 0;
        }
    const float share = all > 0 ? static_cast<float>(land) / static_cast<float>(all) : 0.0f;
    std::printf("world view: hero %.0f pixels tall, land %.0f%% of the map's view\n", hero, share * 100.0f);
    EXPECT_GE(share, 0.25f) << "land round the hero over a quarter of the map's view";
}

} // namespace tour
