#include "content/BattleSquads.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/CreatureView.h"
#include "battle/MagicSpells.h"
#include "battle/Mount.h"
#include "foundation/Effect.h"
#include "foundation/MeshBuilder.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/ModelAnimation.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/TextMesh.h"

namespace content {

using gamedata::Creature;
using platform::AnimationCurve;
using platform::Color;
using platform::Node;
using platform::Vector3;

namespace {

// Cells per second of a walking squad, before the game-speed factor.
constexpr float kWalkSpeed = 3.0f;
// In the same cells per second as the walking speed: before the game-speed factor, six cells take
// a flier 1.5 seconds and a walker 2.
constexpr float kFlySpeed = 4.0f;
// Lifetimes that decide when the caster gets control back.
constexpr float kSpellEffectTime = 1.2f;
// Used twice, as the life of the poison's hit effect and as the spell's hitEffectTime, so that the
// two cannot drift apart.
constexpr float kPoisonHitTime = 0.6f;
// The figures are modelled at the size of a person beside a house; on a battle cell they stand a little larger, with
// their feet low in the cell so that most of them fill its height and the plate under their feet stays on it.
constexpr float kFigureScale = 1.55f;
constexpr float kFigureFeet = -0.5f;

// Searches depth first, starting with root itself, and returns the first match; a null root or an
// unknown name gives null. Where a name occurs twice, the one in the earlier branch wins.
Node* FindDeep(Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (root->name() == name)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (Node* found = FindDeep(root->child(i), name))
            return found;
    return nullptr;
}

// The clip shapes of the committed creature models, for a model that is not there.
std::shared_ptr<const platform::AnimatorController> StandInController(bool shooter)
{
    auto c = std::make_shared<platform::AnimatorController>();
    c->name = shooter ? "StandInShooter" : "StandInMelee";
    // Has to be the name of one of the clips added below.
    c->defaultClip = "idle";
    // Each clip starts in one of three ways: by a trigger, while a bool is set, or, with both
    // strings empty, as the default clip.
    auto clip = [&](const char* name, float length, bool loop, const char* trigger, const char* whileBool,
                    std::vector<platform::AnimationEvent> events, bool hold) {
        platform::AnimationClip k;
        k.name = name;
        k.length = length;
        k.loop = loop;
        k.trigger = trigger;
        k.whileBool = whileBool;
        k.events = std::move(events);
        k.hold = hold;
        c->clips.push_back(std::move(k));
    };
    clip("idle", 1.6f, true, "", "", {}, false);
    // The step event falls in the middle of the loop, so a moving squad gives one every 0.6
    // seconds.
    clip("move", 0.6f, true, "", "Move", {{0.3f, "OnStepAnimation"}}, false);
    // Both kinds of attack answer to the same "Attack" trigger, so whoever sets it need not know
    // which clip the squad has. They differ in their events: a shooter reports a single one at 0.6
    // seconds, a melee squad three, the last at the clip's very end.
    if (shooter)
        clip("fire", 0.9f, false, "Attack", "", {{0.6f, "OnFireAnimationComplete"}}, false);
    else
        clip("attack", 0.8f, false, "Attack", "",
             {{0.3833f, "OnAttackAnimation"}, {0.5f, "OnHitAnimationComplete"}, {0.8f, "OnAttackAnimationComplete"}},
             false);
    // The completion event sits exactly at the clip's length, here and in "die"; if a clip is
    // shortened, its event time has to move with it.
    clip("damage", 0.5f, false, "Damage", "", {{0.5f, "OnDamageAnimationComplete"}}, false);
    // The one clip with hold set, since nothing is meant to follow it.
    clip("die", 1.0f, false, "Die", "", {{1.0f, "OnDieAnimationComplete"}}, true);
    return c;
}

// The model of name under parent, or an empty node of that name when the model is not registered.
Node* ModelUnder(const std::string& name, Node* parent)
{
    // The name is checked first, so Load is not asked for a model that was never registered. A
    // null result from Load ends in the empty node too.
    if (const Node* model = platform::Resources::HasTemplate(name) ? platform::Resources::Load(name) : nullptr)
        return platform::Instantiate(model, parent);
    return Node::Create(name, parent);
}

// Builds a shot as two levels: a root that carries the T component, and the model beneath it. The
// result stays under holder as a template.
template <class T> T* Projectile(const std::string& model, Node* holder)
{
    // ShotOf finds the shared arrow again by this name, "Arrow" giving "ArrowShot"; the suffix
    // must stay the same in both places.
    Node* root = Node::Create(model + "Shot", holder);
    Node* view = ModelUnder(model, root);
    // Drops any offset the model came with, so that the shot's root marks its position.
    view->SetLocalPosition(Vector3(0.0f));
    auto* shot = root->AddComponent<T>();
    // The magic shots move the model's "View" part; the others turn the whole shot.
    if constexpr (requires { shot->viewTransform; }) {
        // A model without a "View" part is moved as a whole. The branch is compiled just for shot
        // types that have a viewTransform member.
        Node* part = FindDeep(view, "View");
        shot->viewTransform = part ? part : view;
    }
    return shot;
}

// Gives the shot template for a kind, or null when the kind has none. Arrow, axe and stone get
// slower in that order, 12, 9 and 8, while the tops of their height curves rise, 2, 2.5 and 3.
battle::Mount* ShotOf(Creature::Kind kind, Node* holder)
{
    switch (kind) {
    case Creature::Kind::Archer:
    case Creature::Kind::Elf: {
        static constexpr const char* kArrow = "Arrow";
        // Archer and Elf share one arrow: whichever comes first builds it, and the second finds it
        // in the holder instead of adding a duplicate.
        Node* existing = holder->FindChild(std::string(kArrow) + "Shot");
        if (existing)
            return existing->GetComponent<battle::Mount>();
        auto* arrow = Projectile<battle::Arrow>(kArrow, holder);
        arrow->speed = 12.0f;
        arrow->maxDistance = 9.0f;
        arrow->heightCurve = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}});
        return arrow;
    }
    case Creature::Kind::Goblin: {
        auto* axe = Projectile<battle::ThrowingAxe>("ThrowingAxe", holder);
        axe->speed = 9.0f;
        axe->maxDistance = 9.0f;
        axe->heightCurve = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 2.5f}});
        axe->rotate = Vector3(0.0f, 0.0f, -720.0f);
        return axe;
    }
    case Creature::Kind::Cyclops: {
        auto* stone = Projectile<battle::Stone>("Stone", holder);
        stone->speed = 8.0f;
        stone->maxDistance = 9.0f;
        stone->heightCurve = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 3.0f}});
        stone->rotate = Vector3(0.0f, 0.0f, -360.0f);
        return stone;
    }
    case Creature::Kind::Druid: {
        auto* bolt = Projectile<battle::MagicBolt>("MagicBolt", holder);
        bolt->speed = 10.0f;
        bolt->delay = 0.1f;
        return bolt;
    }
    case Creature::Kind::Ghost: {
        auto* ray = Projectile<battle::MagicRay>("MagicRay", holder);
        ray->radius = 0.3f;
        ray->castTime = 0.4f;
        ray->fadeTime = 0.25f;
        ray->scaleAnimationCurve = AnimationCurve::Linear({{0.0f, 0.2f}, {1.0f, 1.0f}});
        ray->alphaAnimationCurve = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
        // The model may mark the ray's point itself; failing that, an empty node under the shot's
        // root stands in, so rayPoint is always set.
        Node* head = FindDeep(ray->node(), "RayPoint");
        ray->rayPoint = head ? head : Node::Create("RayPoint", ray->node());
        for (platform::Renderer* r : ray->node()->GetComponentsInChildren<platform::Renderer>(true)) {
            ray->renderers.push_back(r);
            // Takes the first material found and keeps it; a renderer without one leaves the
            // choice to the next.
            if (!ray->defaultMaterial)
                ray->defaultMaterial = r->sharedMaterial();
        }
        return ray;
    }
    default:
        return nullptr;
    }
}

// The effects each squad template points to. They are built once in BuildBattleSquads and shared,
// so changing one changes it for all squads.
struct SquadEffects
{
    foundation::HitEffect* hit = nullptr;
    foundation::TextEffect* text = nullptr;
};

// Builds one squad in two levels: the root holds the movement and the controller, and the model
// below it the animator, view and corpse animation. The view is wired to the movement and animator
// before the squad receives it.
battle::SquadController* SquadTemplate(const gamedata::CreatureRef& creature, Node* holder, Node* labelTemplate,
                                       const SquadEffects& effects)
{
    const bool shooter = creature->attackType == Creature::AttackType::Range;
    Node* root = Node::Create(creature->name, holder);
    auto* movement = root->AddComponent<grid::Movement>();
    // Settles both the movement type and the speed, so a kind added to FliesInBattle changes in
    // both respects.
    const bool flies = FliesInBattle(creature->kind);
    movement->type = flies ? grid::Movement::Type::Air : grid::Movement::Type::Land;
    movement->speed = flies ? kFlySpeed : kWalkSpeed;
    auto* squad = root->AddComponent<battle::SquadController>();
    squad->creature = creature;
    squad->movement = movement;
    squad->bounds = platform::Vector2(1.2f, 1.0f);
    squad->pivot = platform::Vector2(0.0f, 0.0f);
    squad->priority = 0;
    squad->movable = true;

    Node* model = ModelUnder(creature->name, root);
    // The offset is measured in the root's space, so the figure's scale of 1.55 does not stretch
    // it and the feet stay at -0.5.
    model->SetLocalPosition(Vector3(0.0f, kFigureFeet, 0.0f));
    model->SetLocalScale(Vector3(kFigureScale));
    auto* animator = model->GetComponent<platform::Animator>();
    if (!animator) {
        platform::Log("battle: " + creature->name + " has no animated model; its squad plays stand-in clips");
        animator = model->AddComponent<platform::Animator>();
        animator->controller = StandInController(shooter);
    }
    auto* view = model->AddComponent<battle::CreatureView>();
    view->creatureAnimator = animator;
    view->movement = movement;
    view->modelDirection = grid::Map::Direction::Right;
    // Null when the model has no node of that name.
    view->mountPoint = FindDeep(model, "MountPoint");
    // The attack type decides whether a shot is sought and the kind decides which one, so a Range
    // creature of a kind ShotOf does not list ends up with a null mountTemplate.
    if (shooter)
        view->mountTemplate = ShotOf(creature->kind, holder);
    view->labelTemplate = labelTemplate;
    view->hitEffect = effects.hit;
    view->textEffect = effects.text;
    auto* corpse = model->AddComponent<battle::CorpseAnimation>();
    for (platform::Renderer* r : model->GetComponentsInChildren<platform::Renderer>(true))
        corpse->renderers.push_back(r);
    // In the curve below, the low points lie at 0.2, 0.5, 0.7, 0.85 and 0.95, so the gaps between
    // them shrink from 0.3 to 0.1.
    corpse->lifeTime = 1.5f;
    // Blinks faster toward the end and stays shown.
    corpse->blinkAnimationCurve = AnimationCurve::Linear({{0.0f, 1.0f},
                                                          {0.2f, 0.0f},
                                                          {0.35f, 1.0f},
                                                          {0.5f, 0.0f},
                                                          {0.6f, 1.0f},
                                                          {0.7f, 0.0f},
                                                          {0.8f, 1.0f},
                                                          {0.85f, 0.0f},
                                                          {0.9f, 1.0f},
                                                          {0.95f, 0.0f},
                                                          {1.0f, 1.0f}});
    view->corpseAnimation = corpse;
    squad->view = view;
    return squad;
}

// A glow's picture: white, its alpha falling off from the middle to nothing at the rim, with a brighter ring at
// ringRadius (none at 0) so that a spell reads as a halo round its target rather than a blot.
std::shared_ptr<platform::Texture2D> GlowTexture(float ringRadius)
{
    constexpr int kSide = 64;
    auto texture = std::make_shared<platform::Texture2D>(kSide, kSide);
    const float half = static_cast<float>(kSide) * 0.5f;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The distance of the pixel's centre from the picture's, in half sides: almost 0 in
            // the middle, 1 at the rim and about 1.39 in the corner pixels.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            // Clamped because the corners lie beyond 1; a negative value would turn positive when
            // squared and light them up.
            const float core = std::clamp(1.0f - d, 0.0f, 1.0f);
            // The ring fades out 0.18 to either side of its radius, so one at 0.72 spans 0.54 to
            // 0.90. The test for 0 is needed because a ring of radius 0 would otherwise brighten
            // the middle.
            const float ring =
                ringRadius > 0.0f ? std::clamp(1.0f - std::abs(d - ringRadius) / 0.18f, 0.0f, 1.0f) : 0.0f;
            // In the middle the alpha is about 0.8 from the core alone. Halfway out the core gives
            // 0.5 * 0.5 * 0.8 = 0.2, and on a ring at 0.72 the sum passes 1 and is clamped.
            texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, std::clamp(core * core * 0.8f + ring * ring, 0.0f, 1.0f)});
        }
    texture->Apply();
    return texture;
}

// The two pictures are drawn once per build and shared by all the glows, which differ in colour
// and size.
struct GlowArt
{
    // At 0.72 the ring ends at 0.90, inside the rim, so the quad's edge does not cut it.
    std::shared_ptr<platform::Texture2D> halo = GlowTexture(0.72f);
    std::shared_ptr<platform::Texture2D> flash = GlowTexture(0.0f);
};

// A glow of colour drawn in front of the squads, fading to nothing at its edge.
void Glow(Node* n, float size, Color colour, const std::shared_ptr<platform::Texture2D>& picture)
{
    Node* quad = Node::Create("Glow", n);
    quad->SetLocalPosition(Vector3(0.0f, 0.0f, -0.5f));
    quad->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        foundation::MeshBuilder::CreatePlane(platform::Vector2(size, size), platform::Vector4(0.0f, 0.0f, 1.0f, 1.0f)));
    // Each glow has its own material because the colour is set on the material; a shared one would
    // give them all the last colour set.
    auto material = std::make_shared<platform::Material>("Unlit/Transparent");
    material->SetMainTexture(picture);
    material->SetColor(platform::Material::kColor, colour);
    quad->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
}

// The life passed in becomes the effect's delay, so it sets how long the glow lasts. Every effect
// made here has a glow 1.2 units wide.
foundation::AutoRemoveEffect* EffectTemplate(const std::string& name, float lifeTime, Node* holder, Color colour,
                                             const std::shared_ptr<platform::Texture2D>& picture)
{
    Node* n = Node::Create(name, holder);
    auto* effect = n->AddComponent<foundation::AutoRemoveEffect>();
    effect->delay = lifeTime;
    Glow(n, 1.2f, colour, picture);
    return effect;
}

// The floating number over a squad, and the "Resist" label.
foundation::TextEffect* TextTemplate(const std::string& name, Node* holder, Color colour)
{
    Node* n = Node::Create(name, holder);
    auto* text = n->AddComponent<platform::TextMesh>();
    // The fallback has metrics but no atlas: its glyphs would draw as solid blocks.
    std::shared_ptr<const platform::Font> font;
    // A failed load is logged and leaves font empty, and the text then falls back to the built-in
    // font instead of stopping the build.
    if (const platform::LoadResult loaded = platform::Font::Load("fonts/DejaVuSans", font); !loaded)
        platform::Log(loaded.ToString());
    text->SetFont(font ? font : platform::Font::Fallback());
    text->color = colour;
    // A sample digit: without any text there would be no height to measure on the next line.
    text->SetText("0");
    const float height = text->bounds().size().y;
    // About a third of a cell high, whatever the font's units.
    text->characterSize = height > 0.0f ? 0.35f / height : 1.0f;
    // The mesh was laid out at the earlier size, so it is built again with the new one.
    text->Rebuild();
    auto* effect = n->AddComponent<foundation::TextEffect>();
    effect->textMesh = text;
    effect->forceVector = Vector3(0.0f, 1.0f, 0.0f);
    effect->lifeTime = 3.0f;
    // Stays at full strength over the first 0.6 of the curve and falls to nothing over the rest,
    // so the number can be read before it fades.
    effect->fadeAnimation = AnimationCurve::Linear({{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}});
    return effect;
}

// The label is passed in and shared by all the resist effects; each of them adds just its own node
// and a pale halo.
foundation::ResistEffect* ResistTemplate(const std::string& name, Node* holder, foundation::TextEffect* label,
                                         const GlowArt& art)
{
    Node* n = Node::Create(name, holder);
    auto* effect = n->AddComponent<foundation::ResistEffect>();
    effect->delay = 1.5f;
    // Kept below the delay of 1.5, so that the label's moment comes within the effect's life.
    effect->labelDelay = 1.0f;
    effect->hitEffect = label;
    Glow(n, 1.0f, Color{0.8f, 0.8f, 0.9f, 0.6f}, art.halo);
    return effect;
}

foundation::HitEffect* HitTemplate(const std::string& name, Node* holder, const GlowArt& art)
{
    Node* n = Node::Create(name, holder);
    auto* effect = n->AddComponent<foundation::HitEffect>();
    effect->delay = 0.25f;
    // The glow hangs on a child that the effect receives as its viewTransform, which leaves the
    // root free to mark where the hit is.
    Node* view = Node::Create("View", n);
    Glow(view, 0.7f, Color{1.0f, 0.95f, 0.7f, 0.9f}, art.flash);
    effect->viewTransform = view;
    return effect;
}

// Creates every spell as a component of one node and their effect templates under holder, then
// lists the spells in the controller.
platform::Ref<battle::MagicController> Spells(Node* holder, foundation::TextEffect* label, const GlowArt& art)
{
    // Created without a parent, unlike the templates: under the inactive holder the controller
    // would be inactive too.
    Node* node = Node::Create("MagicController");
    auto* controller = node->AddComponent<battle::MagicController>();
    using Target = battle::MagicSpell::Target;
    // A straight line from 0 to 1, which hands back its input; fireball, heal and poison share it
    // for their power part.
    const AnimationCurve rising = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    auto effect = [&](const char* name, Color colour) {
        return EffectTemplate(std::string("Spell") + name, kSpellEffectTime, holder, colour, art.halo);
    };
    // Used for poison, sleep and slow; the other spells are given no resist effect.
    auto resist = [&](const char* name) { return ResistTemplate(std::string("Resist") + name, holder, label, art); };

    auto* armor = node->AddComponent<battle::MagicArmorSpell>();
    armor->target = Target::Ally;
    armor->defense = 0.3f;
    // A whole number, as for the other lasting spells, unlike the effect lifetimes, which are
    // fractions of seconds.
    armor->time = 2;
    armor->effectTemplate = effect("Armor", Color{0.7f, 0.75f, 0.85f, 0.6f});

    auto* dispel = node->AddComponent<battle::MagicDispelSpell>();
    dispel->target = Target::Ally;
    dispel->effectTemplate = effect("Dispel", Color{1.0f, 1.0f, 1.0f, 0.6f});

    auto* fireball = node->AddComponent<battle::MagicDamageSpell>();
    fireball->target = Target::Enemy;
    fireball->basicDamage = 20.0f;
    fireball->powerDamage = 40.0f;
    fireball->powerDamageCurve = rising;
    fireball->effectTemplate = effect("Fireball", Color{1.0f, 0.45f, 0.1f, 0.7f});

    auto* haste = node->AddComponent<battle::MagicHasteSpell>();
    haste->target = Target::Ally;
    haste->speed = 2;
    haste->time = 2;
    haste->effectTemplate = effect("Haste", Color{1.0f, 0.9f, 0.3f, 0.6f});

    auto* heal = node->AddComponent<battle::MagicHealSpell>();
    heal->target = Target::Ally;
    heal->basicHeal = 20.0f;
    heal->powerHeal = 40.0f;
    heal->powerHealCurve = rising;
    heal->effectTemplate = effect("Heal", Color{0.4f, 1.0f, 0.5f, 0.6f});

    // Needs three templates: the effect of the cast, the resist effect and a shorter one for its
    // hits, which uses the plain flash instead of the halo.
    auto* poison = node->AddComponent<battle::MagicPosionSpell>();
    poison->target = Target::Enemy;
    poison->time = 3;
    poison->basicDamage = 5.0f;
    poison->powerDamage = 10.0f;
    poison->powerDamageCurve = rising;
    poison->effectTemplate = effect("Poison", Color{0.5f, 0.8f, 0.1f, 0.6f});
    poison->resistTemplate = resist("Poison");
    poison->hitEffectTemplate =
        EffectTemplate("PoisonHit", kPoisonHitTime, holder, Color{0.4f, 0.7f, 0.1f, 0.7f}, art.flash);
    // The same constant as the template's life above, so the spell's timing agrees with how long
    // the effect is shown.
    poison->hitEffectTime = kPoisonHitTime;

    auto* sleep = node->AddComponent<battle::MagicSleepSpell>();
    sleep->target = Target::Enemy;
    sleep->time = 2;
    sleep->effectTemplate = effect("Sleep", Color{0.4f, 0.4f, 0.9f, 0.6f});
    sleep->resistTemplate = resist("Sleep");

    auto* slow = node->AddComponent<battle::MagicSlowSpell>();
    slow->target = Target::Enemy;
    // Positive, just as for haste; the spell's type and not the sign sets the two apart.
    slow->speed = 2;
    slow->time = 2;
    slow->effectTemplate = effect("Slow", Color{0.5f, 0.3f, 0.7f, 0.6f});
    slow->resistTemplate = resist("Slow");

    // Creating the component does not enter it in the controller's list: a new spell has to be
    // added here as well.
    for (battle::MagicSpell* spell :
         std::vector<battle::MagicSpell*>{armor, dispel, fireball, haste, heal, poison, sleep, slow})
        controller->spells.push_back(spell);
    return controller;
}

} // namespace

// Stands outside the unnamed namespace so that other code can ask the same question and agree with
// the templates built here.
bool FliesInBattle(Creature::Kind kind)
{
    return kind == Creature::Kind::Griffin || kind == Creature::Kind::Sprite || kind == Creature::Kind::Ghost;
}

BattleSquads BuildBattleSquads(const gamedata::RulesTables& rules, Node* parent, Node* labelTemplate)
{
    BattleSquads built;
    Node* holder = Node::Create("BattleSquads", parent);
    // Switched off before anything is put in it, so the templates below stay inactive and are
    // neither drawn nor run as part of the scene.
    holder->SetActive(false);
    built.holder = holder;
    // One place per kind, with the kind's value as its index. A kind the rules have no creature
    // for keeps an empty place, which users of the list must expect.
    built.creatures.resize(Creature::KINDS_COUNT);
    const GlowArt art;
    const SquadEffects effects{HitTemplate("CreatureHit", holder, art),
                               TextTemplate("CreatureText", holder, Color{1.0f, 0.85f, 0.3f, 1.0f})};
    for (const gamedata::CreatureRef& creature : rules.creatures) {
        // The kind is checked before it is used as an index, so an empty entry or a kind out of
        // range is passed over rather than written outside the list.
        if (!creature || !gamedata::IsValid(creature->kind))
            continue;
        // If two creatures share a kind, the later one takes the place; the earlier template
        // remains under the holder but is no longer in the list.
        built.creatures[static_cast<size_t>(creature->kind)] = SquadTemplate(creature, holder, labelTemplate, effects);
    }
    // The resist label is a text of its own, so its pale blue does not recolour the yellow numbers
    // over the squads.
    built.magicController = Spells(holder, TextTemplate("ResistText", holder, Color{0.85f, 0.9f, 1.0f, 1.0f}), art);
    return built;
}

} // namespace content
