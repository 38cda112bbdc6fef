#include "platform/Font.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {

const Glyph* Font::Find(char32_t codePoint) const
{
    auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

std::shared_ptr<const Font> Font::Fallback()
{
    static const std::shared_ptr<const Font> fallback = [] {
        auto f = std::make_shared<Font>();
        f->name = "Fallback";
        f->size = 32.0f;
        f->lineHeight = 40.0f;
        f->ascent = 30.0f;
        return std::shared_ptr<const Font>(f);
    }();
    return fallback;
}

std::shared_ptr<const Font> Font::Load(const std::string& name)
{
    auto json = Resources::LoadJson(name);
    if (!json)
        return nullptr;
    try {
        auto f = std::make_shared<Font>();
        f->name = name;
        f->size = json->at("size").get<float>();
        f->lineHeight = json->at("lineHeight").get<float>();
        f->ascent = json->at("ascent").get<float>();
        for (const auto& g : json->at("glyphs")) {
            Glyph glyph;
            glyph.uv = Rect{g.at("u").get<float>(), g.at("v").get<float>(), g.at("uw").get<float>(),
                            g.at("vh").get<float>()};
            glyph.size = Vector2(g.at("w").get<float>(), g.at("h").get<float>());
            glyph.offset = Vector2(g.at("x").get<float>(), g.at("y").get<float>());
            glyph.advance = g.at("advance").get<float>();
            f->glyphs[static_cast<char32_t>(g.at("code").get<uint32_t>())] = glyph;
        }
        if (json->contains("atlas"))
            f->atlas = Resources::LoadTexture(json->at("atlas").get<std::string>());
        return f;
    } catch (const std::exception& e) {
        Log("Font: " + name + ": " + e.what());
        return nullptr;
    }
}

} // namespace platform
