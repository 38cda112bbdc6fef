/*
 * Describes the battle's pieces as builder functions registered under template names, and fills a
 * generator's setting by loading those names. RegisterBattleTemplates hands the registry the
 * builders, which read models and put the battle components on them; a model that cannot be read
 * is logged and replaced by an empty node or piece, so building goes on. Some builders load other
 * templates while they run: the castles take the wall hits and the catapult takes its stone, which
 * are registered ahead of them. DressBattleSetting comes last, since it finds its pieces by the
 * same names.
 */
#include "content/BattleTemplates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleCursor.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/BattleTimeEngine.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/Catapult.h"
#include "battle/CreatureSpawner.h"
#include "battle/EnemyBattleController.h"
#include "battle/Mount.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadLabel.h"
#include "battle/TutorialBattleController.h"
#include "content/BattleHud.h"
#include "content/BattlePersons.h"
#include "content/BattleScene.h"
#include "content/BattleSquads.h"
#include "content/InterfaceSounds.h"
#include "content/ModelTemplates.h"
#include "foundation/Effect.h"
#include "foundation/SceneResources.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "grid/Movement.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "platform/Animator.h"
#include "platform/Font.h"
#include "platform/Gltf.h"
#include "platform/Log.h"
#include "platform/ModelAnimation.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "touch/InteractiveElementController.h"
#include "ui/UIController.h"
#include "ui/UISkin.h"

namespace content {

using gamedata::BattleData;
using platform::Node;
using platform::Vector2;
using platform::Vector3;

// Both members may be null and callers must allow for it. A model that reads well but holds no
// primitive also gives an empty piece, and nothing is logged for that case.
BattlePiece FirstBattlePiece(const std::string& name)
{
    platform::gltf::Model model;
    if (const platform::LoadResult loaded = platform::gltf::LoadModel(name, model); !loaded) {
        platform::Log(loaded.ToString());
        return {};
    }
    // A mesh without primitives is passed over, so the piece may come from a later mesh than the
    // first.
    for (const auto& mesh : model.meshes)
        for (const auto& primitive : mesh.primitives) {
            BattlePiece piece{primitive.mesh, nullptr};
            // A primitive need not name a material; a negative or out-of-range index leaves the
            // piece's material null instead of reading outside the list.
            if (primitive.material >= 0 && primitive.material < static_cast<int>(model.materials.size()))
                piece.material = model.materials[static_cast<size_t>(primitive.material)].material;
            return piece;
        }
    return {};
}

namespace {

// The hex art is one unit across its flats; a cell object is scaled to twice the hex radius, and its hex is drawn a
// little smaller than the 1.4 between cell centres so that neighbours keep a seam.
constexpr float kHexFill = 1.33f / (2.0f * battle::BattleMap::HEX_RADIUS);
// A landscape tile is a hex too: this scale makes it cover its whole square.
constexpr float kTileCover = 1.45f;
// A wall section's fall leaves a heap of stones for a moment.
constexpr float kHitEffectTime = 0.8f;

// The model's node tree under parent, at a local pose.
Node* Model(const std::string& name, Node* parent, Vector3 position = Vector3(0.0f), Vector3 scale = Vector3(1.0f))
{
    platform::gltf::Model model;
    Node* tree = nullptr;
    if (const platform::LoadResult loaded = platform::gltf::LoadModel(name, model); loaded) {
        tree = platform::gltf::BuildTree(model, name);
    } else {
        platform::Log(loaded.ToString());
        // An empty node of the same name keeps the result usable for parenting and posing.
        // Searches for a renderer or mesh filter below it then find nothing, so callers get null
        // from them.
        tree = Node::Create(name);
    }
    // The pose is written after the parenting, in the parent's space, and replaces the position
    // and scale the tree's root came with; its rotation is left alone.
    tree->SetParent(parent, false);
    tree->SetLocalPosition(position);
    tree->SetLocalScale(scale);
    return tree;
}

// Works on a copy, because the source material is shared by whatever else draws the same model and
// would change colour with it. A null source gives a plain textured material, so the result can
// always be assigned.
std::shared_ptr<platform::Material> Tinted(const std::shared_ptr<platform::Material>& material, platform::Color tint)
{
    auto copy = material ? std::make_shared<platform::Material>(*material)
                         : std::make_shared<platform::Material>("Unlit/Texture");
    copy->SetColor(tint);
    return copy;
}

Vector3 Cell(int32_t x, int32_t y)
{
    return battle::BattleMap::MapToLocalPoint(x, y, true);
}

// The text is part of model names and template names alike, for instance "BattleTile" + name and
// "Battle.Tile." + name. Changing what it returns for a setting means renaming both.
std::string Name(BattleData::Setting setting)
{
    return BattleSceneLayout::SettingName(setting);
}

// The mesh and renderer sit on a child, so the hex's scale stays off the cell's own node.
Node* BuildCell()
{
    Node* root = Node::Create("Battle.Cell");
    auto* cell = root->AddComponent<battle::BattlefieldCell>();
    Node* hex = Node::Create("Hex", root);
    hex->SetLocalScale(Vector3(kHexFill));
    cell->meshFilter = hex->AddComponent<platform::MeshFilter>();
    cell->cellRenderer = hex->AddComponent<platform::MeshRenderer>();
    for (const char* name : {"HexNone", "HexElement", "HexPoint", "HexTarget", "HexSelect"}) {
        const BattlePiece piece = FirstBattlePiece(name);
        // The mesh is pushed even when it is null, so the list keeps five entries in the order of
        // the names: HexNone is 0 and HexSelect is 4. Skipping a failed one would shift those
        // after it.
        cell->schemes.push_back(piece.mesh);
        // One material serves the five shapes: the first piece that has one sets it, and the test
        // fails for the pieces after that.
        if (!cell->cellRenderer->sharedMaterial() && piece.material)
            cell->cellRenderer->SetSharedMaterial(piece.material);
    }
    return root;
}

// Gives the tile three materials of slightly different brightness, made from the model's own.
// Without a renderer the base is null, and Tinted still supplies three plain ones.
Node* BuildTile(BattleData::Setting setting)
{
    Node* root = Node::Create("Battle.Tile." + Name(setting));
    auto* tile = root->AddComponent<battle::BattleMapTile>();
    Node* ground = Model("BattleTile" + Name(setting), root, Vector3(0.0f), Vector3(kTileCover));
    tile->tileRendere = ground->GetComponentInChildren<platform::MeshRenderer>(true);
    const std::shared_ptr<platform::Material> base =
        tile->tileRendere ? tile->tileRendere->sharedMaterial() : std::shared_ptr<platform::Material>();
    // The shades are close together, 3% apart, so neighbouring tiles can differ without looking
    // patched.
    for (float shade : {1.0f, 0.97f, 0.94f})
        tile->materials.push_back(Tinted(base, platform::Color{shade, shade, shade, 1.0f}));
    return root;
}

// Builds the heap of stones that AutoRemoveEffect holds for kHitEffectTime. The four hit templates
// differ only in name and in the dark flag.
Node* BuildHitEffect(const std::string& name, bool dark)
{
    Node* root = Node::Create(name);
    root->AddComponent<foundation::AutoRemoveEffect>()->delay = kHitEffectTime;
    Node* heap = Model("Heap", root, Vector3(0.0f, 0.0f, -0.3f), Vector3(0.8f));
    // Each renderer gets a tinted copy of its own material; colouring the shared one would also
    // darken the "Heap" scenery of the dungeon.
    if (dark)
        for (auto* r : heap->GetComponentsInChildren<platform::MeshRenderer>(true))
            r->SetSharedMaterial(Tinted(r->sharedMaterial(), platform::Color{0.55f, 0.45f, 0.6f, 1.0f}));
    return root;
}

Node* Backdrop(BattleData::Setting setting, Node* root)
{
    // Along the top of the field, behind the ring of scenery.
    return Model("BattleBackdrop" + Name(setting), root, Vector3(3.85f, 0.9f, 0.9f), Vector3(1.15f));
}

// The bare BattleElement is what DressBattleSetting asks a construction for; without it the field
// would not be found as one.
Node* BuildPlainField(BattleData::Setting setting)
{
    Node* root = Node::Create("Battle.Field." + Name(setting));
    root->AddComponent<battle::BattleElement>();
    Backdrop(setting, root);
    return root;
}

// Wall sections down column 5, in front of the defenders: towers at the ends, walls between and the gate in the
// middle row, each on its own cell; every section can fall. The catapult stands two cells left of the field.
Node* BuildCastle(BattleData::Setting setting)
{
    // The dark castle differs in its models: the suffix goes at the end of each name, after "Ruin"
    // where there is one, as in "CastleGateRuin_villain".
    const bool dark = setting == BattleData::Setting::CastleCreep;
    const std::string look = dark ? "_villain" : "";
    Node* root = Node::Create("Battle.Castle." + Name(setting));
    auto* castle = root->AddComponent<battle::BattleCastle>();
    // Each area is x, y, width and height in cells. The castle's takes columns 5 and 6 over rows
    // -2 to 6; the catapult's takes columns -3 and -2 of row 2, the gate's row.
    castle->castleArea = {5.0f, -2.0f, 2.0f, 9.0f};
    castle->catapultArea = {-3.0f, 2.0f, 2.0f, 1.0f};
    Backdrop(setting, root);
    // What Load returns is used at once here, so the four hit templates must be registered before
    // a castle is built.
    castle->wallHitEffect = platform::Resources::Load("Battle.WallHit")->GetComponent<foundation::Effect>();
    castle->towerHitEffect = platform::Resources::Load("Battle.TowerHit")->GetComponent<foundation::Effect>();
    castle->darkScheme.wallHitEffect =
        platform::Resources::Load("Battle.DarkWallHit")->GetComponent<foundation::Effect>();
    castle->darkScheme.towerHitEffect =
        platform::Resources::Load("Battle.DarkTowerHit")->GetComponent<foundation::Effect>();
    // One set is enough: the renderers of all five sections go into it and share a single
    // material. It is filled for both castles, whatever their look.
    castle->darkScheme.sets.resize(1);
    // Indexed by row, 0 to 4. The words are also parts of model names, so "Gate" reads the models
    // "CastleGate" and "CastleGateRuin".
    const char* kinds[] = {"Tower", "Wall", "Gate", "Wall", "Tower"};
    for (int32_t row = 0; row < 5; ++row) {
        const std::string kind = kinds[row];
        Node* section = Node::Create(kind + " " + std::to_string(row), root);
        section->SetLocalPosition(Cell(5, row));
        const Vector3 size = kind == "Tower" ? Vector3(1.3f) : Vector3(2.0f, 1.2f, 1.2f);
        Node* model = Model("Castle" + kind + look, section, Vector3(0.0f), size);
        auto* wall = section->AddComponent<battle::CastleWall>();
        // The mesh filter inside the model is handed to the wall next to the ruin's mesh, so the
        // section can change shape without a second model in the tree.
        wall->meshFilter = model->GetComponentInChildren<platform::MeshFilter>(true);
        wall->destructible = true;
        wall->tower = kind == "Tower";
        // Only the ruin's mesh is kept; the material that comes with it is dropped.
        wall->destructedMesh = FirstBattlePiece("Castle" + kind + "Ruin" + look).mesh;
        // Rows 0 and 1 lean one way, rows 2 to 4 the other, so the gate goes with the sections
        // after it.
        wall->effectAngle = Vector3(0.0f, 0.0f, row < 2 ? -15.0f : 15.0f);
        castle->walls.emplace_back(wall);
        for (auto* r : model->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            castle->darkScheme.sets[0].renderers.emplace_back(r);
            // The first renderer met provides the base for the tint; later ones find the material
            // set and only join the list.
            if (!castle->darkScheme.sets[0].material)
                castle->darkScheme.sets[0].material =
                    Tinted(r->sharedMaterial(), platform::Color{0.7f, 0.62f, 0.78f, 1.0f});
        }
    }
    return root;
}

// An iron fence along the top of the crypt; it blocks nothing but keeps the rows above the field clear.
Node* BuildCrypt()
{
    const BattleData::Setting setting = BattleData::Setting::Dungeon;
    Node* root = Node::Create("Battle.Crypt");
    auto* crypt = root->AddComponent<battle::CryptWall>();
    // Columns -2 to 8 over rows -2 and -1, the two rows above the field. The ship locks the same
    // cells, one by one.
    crypt->area = {-2.0f, -2.0f, 11.0f, 2.0f};
    Backdrop(setting, root);
    // Nine pieces at steps of 1.1 run from x = -0.7 to x = 8.1, the last being -0.7 + 1.1 * 8.
    for (int32_t i = 0; i < 9; ++i) {
        Node* fence = Model("CryptFence", root, Vector3(-0.7f + 1.1f * static_cast<float>(i), 0.85f, 0.3f));
        fence->SetLocalRotation(platform::maths::Euler(0.0f, 90.0f, 0.0f));
        for (auto* r : fence->GetComponentsInChildren<platform::MeshRenderer>(true))
            crypt->fenceRenderers.emplace_back(r);
    }
    // The model is read once more just for its material, from which three shades are made. They go
    // into a list apart from the renderers, and no fence is given one here.
    const BattlePiece iron = FirstBattlePiece("CryptFence");
    for (float shade : {1.0f, 0.9f, 0.8f})
        crypt->fenceMaterials.push_back(Tinted(iron.material, platform::Color{shade, shade, shade, 1.0f}));
    return root;
}

// Two decks side by side; the sea between them blocks column 3 but for a gangway in the middle row.
Node* BuildShip()
{
    const BattleData::Setting setting = BattleData::Setting::Ship;
    Node* root = Node::Create("Battle.Ship");
    auto* ship = root->AddComponent<battle::BattleShip>();
    Backdrop(setting, root);
    ship->deckA = Model("ShipDeckA", root, Vector3(1.05f, -2.42f, 0.7f), Vector3(0.8f, 0.7f, 0.7f));
    ship->deckB = Model("ShipDeckB", root, Vector3(7.0f, -2.42f, 0.7f), Vector3(0.8f, 0.7f, 0.7f));
    // Deck B's materials are made from deck A's planks too, so the decks share one wood and differ
    // only in shade.
    const BattlePiece planks = FirstBattlePiece("ShipDeckA");
    for (float shade : {1.0f, 0.95f})
        ship->deckMaterialsA.push_back(Tinted(planks.material, platform::Color{shade, shade, shade, 1.0f}));
    for (float shade : {0.92f, 0.97f})
        ship->deckMaterialsB.push_back(Tinted(planks.material, platform::Color{shade, shade, shade, 1.0f}));
    // Cells of column 3, the sea between the decks. Row 2 is missing on purpose: it is the
    // gangway, and it goes into the locked points below instead of blocking the way.
    ship->obstacles = {{3.0f, 0.0f}, {3.0f, 1.0f}, {3.0f, 3.0f}, {3.0f, 4.0f}};
    // The loop below adds 11 columns by 2 rows to this one, which makes 23 points in all.
    ship->lockedPoints = {{3.0f, 2.0f}};
    // Nothing stands in the sea above the decks.
    for (int32_t x = -2; x < 9; ++x)
        for (int32_t y = -2; y < 0; ++y)
            ship->lockedPoints.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return root;
}

// Keeps a mesh for each facing and starts with the left one. The left model's material is used for
// both, so the two models must suit the same texture.
Node* BuildBarrel()
{
    Node* root = Node::Create("Battle.Barrel");
    auto* barrel = root->AddComponent<battle::BattleBarrel>();
    const BattlePiece right = FirstBattlePiece("BattleBarrelRight");
    const BattlePiece left = FirstBattlePiece("BattleBarrelLeft");
    barrel->rightMesh = right.mesh;
    barrel->leftMesh = left.mesh;
    barrel->meshFilter = root->AddComponent<platform::MeshFilter>();
    barrel->meshFilter->SetSharedMesh(left.mesh);
    root->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(left.material);
    return root;
}

// Thrown in a high arc, tumbling.
Node* BuildStone()
{
    Node* root = Node::Create("Battle.Stone");
    Model("Stone", root, Vector3(0.0f), Vector3(1.2f));
    // BuildCatapult looks this component up as a battle::Mount, so a replacement must be a Mount
    // as well.
    auto* stone = root->AddComponent<battle::Stone>();
    stone->speed = 9.0f;
    stone->maxDistance = 12.0f;
    stone->heightCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 4.0f}});
    stone->rotate = Vector3(0.0f, 0.0f, -360.0f);
    return root;
}

// Fires by its animator's "Fire" trigger; the release and the end of the shot are the animation's own events.
Node* BuildCatapult()
{
    platform::gltf::AnimatedModel model;
    Node* root = nullptr;
    if (const platform::LoadResult loaded = platform::gltf::LoadAnimatedModel("Catapult", model); loaded) {
        root = platform::gltf::BuildAnimatedTree(model, "Battle.Catapult");
    } else {
        platform::Log(loaded.ToString());
        root = Node::Create("Battle.Catapult");
    }
    root->SetLocalScale(Vector3(1.3f));
    auto* view = root->AddComponent<battle::CatapultView>();
    view->viewAnimator = root->GetComponent<platform::Animator>();
    // The stone leaves from the bucket at the arm's end.
    view->mountPoint = FindModelPart(root, "MountPoint");
    // The stone's template must be registered before a catapult is built, as the result of Load is
    // used directly.
    view->mountTemplate = platform::Resources::Load("Battle.Stone")->GetComponent<battle::Mount>();
    root->AddComponent<battle::CatapultContoller>()->view = view;
    return root;
}

// A sprite of the interface skin on a plane of the given height, in the label's own units.
Node* SkinPlane(const ui::UISkin* skin, const std::string& sprite, Node* parent, float height, Vector2 at, float depth,
                platform::Color tint)
{
    // A missing skin or sprite does not stop the label: the plane becomes a square of the given
    // height that shows the whole "ui/skin" texture, and the miss is logged.
    Node* n = Node::Create(sprite, parent);
    n->SetLocalPosition(Vector3(at.x, at.y, depth));
    n->AddComponent<platform::MeshFilter>();
    const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
    if (!s)
        platform::Log("battle: the skin has no sprite " + sprite);
    // Each plane owns its material, so the tint of one plate does not reach the other, though both
    // use the same sprite.
    auto material = std::make_shared<platform::Material>("Unlit/Transparent");
    material->SetMainTexture(platform::Resources::LoadTexture(s ? s->texture : std::string("ui/skin")));
    material->SetColor(tint);
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    // The width follows the height, which keeps the sprite's proportions: 200 by 50 at height 25
    // gives a scale of 0.5 and a plane of 100 by 25. A sprite of zero height keeps scale 1, which
    // avoids dividing by zero.
    const float scale = s && s->size.y > 0.0f ? height / s->size.y : 1.0f;
    const Vector2 size = s ? s->size * scale : Vector2(height);
    const platform::Rect uv = s ? s->uv : platform::Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // A sprite cut in three across keeps its ends when the plane widens. The border is a length
    // and is scaled with the sprite; the UV rate is a share of the texture and is not.
    if (s && s->slice == ui::UISkinSlice::ThreeHorizontal) {
        auto* e = n->AddComponent<foundation::PlaneThreeEditor>();
        e->sizeSource = size;
        e->borderSource = s->border.x * scale;
        e->borderUVRateSource = s->borderUVRate.x;
        e->uvSource = uv;
    } else {
        auto* e = n->AddComponent<foundation::PlaneEditor>();
        e->sizeSource = size;
        e->uvSource = uv;
    }
    return n;
}

// The plate under a squad's feet, built in units of a hundredth of a world unit so that its integer widths are fine
// enough: the side's plate (the player's blue, the enemy's red) under the amount, the buff icons above. The label
// stands where the figure stands and its face is drawn well in front of it: a figure's parts reach half a unit toward
// the camera, and the figures and scenery a row or two lower stand only a tenth of a unit nearer per row, so no foot,
// rock or tree covers a number.
Node* BuildSquadLabel()
{
    using L = BattleSceneLayout;
    std::shared_ptr<const ui::UISkin> skin;
    if (const platform::LoadResult loaded = ui::UISkin::Load("ui/skin", skin); !loaded)
        platform::Log(loaded.ToString());
    Node* root = Node::Create("Battle.SquadLabel");
    // From here on lengths are in hundredths: a distance of 0.3 in the parent's units is written
    // as 30. That is why the layout's values are multiplied by 100 below.
    root->SetLocalScale(Vector3(0.01f));
    auto* label = root->AddComponent<battle::SquadLabel>();
    Node* face = Node::Create("Face", root);
    face->SetLocalPosition(Vector3(0.0f, -100.0f * L::kPlateDrop, -100.0f * L::kPlateLift));
    // The order matters to whoever picks a theme by index: 0 is the player's blue, 1 the enemy's
    // red.
    for (platform::Color tint : {platform::Color{0.55f, 0.7f, 1.0f, 1.0f}, platform::Color{1.0f, 0.55f, 0.5f, 1.0f}}) {
        Node* plate = SkinPlane(skin.get(), "bars/label", face, 100.0f * L::kPlateHeight, Vector2(0.0f), 0.0f, tint);
        // The three-part editor exists only if the skin slices "bars/label" in three; with another
        // slicing SkinPlane adds a PlaneEditor and this lookup finds none.
        label->themes.push_back(
            {plate->GetComponent<platform::MeshRenderer>(), plate->GetComponent<foundation::PlaneThreeEditor>()});
    }
    Node* amount = Node::Create("Amount", face);
    // Half a label unit in front of the plate, or 0.005 after the root's scale, is enough to draw
    // the number over it.
    amount->SetLocalPosition(Vector3(0.0f, 0.0f, -0.5f));
    auto* text = amount->AddComponent<platform::TextMesh>();
    std::shared_ptr<const platform::Font> font;
    if (const platform::LoadResult loaded = platform::Font::Load("fonts/DejaVuSans", font); !loaded)
        platform::Log(loaded.ToString());
    text->SetFont(font);
    text->characterSize = L::kAmountSize;
    // Comes after the font and the size, since the text's mesh depends on both.
    text->Rebuild();
    label->textMesh = text;
    label->textRenderer = text;
    // The text's bounds are in world units: back to the label's own, and a little room on each side.
    label->scaleRate = 110.0f;
    // A factor of 100 would turn world units into label units exactly; the 110 above adds a tenth.
    // Text 0.5 wide thus counts as 55 units, not 50.
    label->backgroundBorder = 40.0f;
    Node* row = Node::Create("Buffs", face);
    row->SetLocalPosition(Vector3(0.0f, 56.0f, -1.0f));
    // The icons are created on one spot, in the order listed. The offset set below is 42 units
    // against an icon height of 40, which leaves a gap of 2 between square ones.
    for (const char* buff : {"buffs/Armor", "buffs/Haste", "buffs/Poison", "buffs/Sleep", "buffs/Slow"}) {
        Node* icon = SkinPlane(skin.get(), buff, row, 40.0f, Vector2(0.0f), 0.0f, platform::Color::White());
        battle::SquadLabel::BuffIcon entry;
        entry.renderer = icon->GetComponent<platform::MeshRenderer>();
        entry.transfrom = icon;
        label->buffIcons.push_back(entry);
    }
    label->iconOffset = Vector3(42.0f, 0.0f, 0.0f);
    label->animationTime = 0.25f;
    // Runs last, when the themes, the text and the icons it may need are in place.
    label->Init();
    return root;
}

// Names of templates, not of files: each must be registered in RegisterBattleTemplates or
// DressBattleSetting passes it over. The ship's barrel is the one entry built here rather than
// taken straight from a model.
std::vector<std::string> EnvironmentNames(BattleData::Setting setting)
{
    switch (setting) {
    case BattleData::Setting::Forest:
        return {"Tree0", "Tree1", "Tree2", "Tree3", "Stump", "Rock0"};
    case BattleData::Setting::Creep:
        return {"Tree0_villain", "Tree1_villain", "Tree2_villain", "Tree3_villain", "Rock1_villain"};
    case BattleData::Setting::Castle:
        return {"Tree0", "Tree2", "Rock1", "Rock2"};
    case BattleData::Setting::CastleCreep:
        return {"Tree1_villain", "Tree3_villain", "Rock0_villain", "Rock2_villain"};
    case BattleData::Setting::Dungeon:
        return {"Rock0", "Rock1", "Rock2", "Heap"};
    case BattleData::Setting::Ship:
        return {"Battle.Barrel"};
    }
    return {};
}

// Must give exactly the names registered below. The crypt and the ship each serve one setting, so
// their names carry no setting.
std::string ConstructionName(BattleData::Setting setting)
{
    switch (setting) {
    case BattleData::Setting::Forest:
    case BattleData::Setting::Creep:
        return "Battle.Field." + Name(setting);
    case BattleData::Setting::Castle:
    case BattleData::Setting::CastleCreep:
        return "Battle.Castle." + Name(setting);
    case BattleData::Setting::Dungeon:
        return "Battle.Crypt";
    case BattleData::Setting::Ship:
        return "Battle.Ship";
    }
    return {};
}

} // namespace

void RegisterBattleTemplates()
{
    using platform::Resources;
    // Skips a name that is already taken, so a second call changes nothing. The models go through
    // a different registering function and repeat the check themselves.
    auto once = [](const std::string& name, Resources::Builder builder) {
        if (!Resources::HasTemplate(name))
            Resources::RegisterTemplate(name, std::move(builder));
    };
    // The scenery and props are the models themselves, with their own animators.
    for (const char* name :
         {"Tree0", "Tree1", "Tree2", "Tree3", "Tree0_villain", "Tree1_villain", "Tree2_villain", "Tree3_villain",
          "Rock0", "Rock1", "Rock2", "Rock0_villain", "Rock1_villain", "Rock2_villain", "Stump", "Heap"})
        if (!Resources::HasTemplate(name))
            platform::gltf::RegisterModelTemplate(name);
    for (BattleData::Setting setting : kBattleSettings)
        for (int k = 0; k < 3; ++k) {
            // Three props for each of the six settings, 18 names such as "BattlePropForest0" to
            // "BattlePropForest2". DressBattleSetting counts to the same three.
            const std::string name = "BattleProp" + Name(setting) + std::to_string(k);
            if (!Resources::HasTemplate(name))
                platform::gltf::RegisterModelTemplate(name);
        }
    once("Battle.Cell", BuildCell);
    // The setting is captured by value, because the builder is kept by the registry after the loop
    // variable is gone.
    for (BattleData::Setting setting : kBattleSettings)
        once("Battle.Tile." + Name(setting), [setting] { return BuildTile(setting); });
    once("Battle.WallHit", [] { return BuildHitEffect("Battle.WallHit", false); });
    once("Battle.TowerHit", [] { return BuildHitEffect("Battle.TowerHit", false); });
    once("Battle.DarkWallHit", [] { return BuildHitEffect("Battle.DarkWallHit", true); });
    once("Battle.DarkTowerHit", [] { return BuildHitEffect("Battle.DarkTowerHit", true); });
    // These four names are written out by hand, while ConstructionName puts them together from
    // Name(setting). The two must stay equal, or the setting is left without its construction.
    once("Battle.Field.Forest", [] { return BuildPlainField(BattleData::Setting::Forest); });
    once("Battle.Field.Creep", [] { return BuildPlainField(BattleData::Setting::Creep); });
    once("Battle.Castle.Castle", [] { return BuildCastle(BattleData::Setting::Castle); });
    once("Battle.Castle.CastleCreep", [] { return BuildCastle(BattleData::Setting::CastleCreep); });
    once("Battle.Crypt", BuildCrypt);
    once("Battle.Ship", BuildShip);
    once("Battle.Barrel", BuildBarrel);
    once("Battle.Stone", BuildStone);
    once("Battle.Catapult", BuildCatapult);
    once("Battle.SquadLabel", BuildSquadLabel);
}

// Call it after RegisterBattleTemplates, with a fresh entry: scenery and props are appended, so
// dressing an entry twice would list them twice. A template that does not load is left out and the
// rest still goes in.
void DressBattleSetting(battle::BattlefieldGenerator::Setting& entry, BattleData::Setting setting)
{
    using platform::Resources;
    entry.name = Name(setting);
    if (Node* tile = Resources::Load("Battle.Tile." + Name(setting)))
        entry.tile = tile->GetComponent<battle::BattleMapTile>();
    for (const std::string& name : EnvironmentNames(setting))
        if (Node* environment = Resources::Load(name))
            entry.environments.emplace_back(environment);
    for (int k = 0; k < 3; ++k)
        if (Node* prop = Resources::Load("BattleProp" + Name(setting) + std::to_string(k)))
            entry.props.emplace_back(prop);
    // The lookup is by BattleElement, so one line serves fields, castles, the crypt and the ship.
    if (Node* construction = Resources::Load(ConstructionName(setting)))
        entry.construction = construction->GetComponent<battle::BattleElement>();
}

} // namespace content
