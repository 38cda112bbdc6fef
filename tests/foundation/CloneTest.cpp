/*
 * Gives the shared clone suite one recipe per component kind or situation: a builder for the
 * original, a change made to its clone, and a check that sees both nodes. The checks ask whether
 * the clone still works, whether its references point into its own children, and whether the
 * original kept its state, mesh, texture, listeners or queue. Builders choose lifetimes to suit:
 * long ones where an effect must still be there for the check, short ones where it must have run
 * out. The counters and the scenario outlive single cases, so builders that count callbacks reset
 * their counter first.
 */
#include <gtest/gtest.h>

#include "foundation/Achievement.h"
#include "foundation/AppStoreController.h"
#include "foundation/BlinkEffect.h"
#include "foundation/BlurEffect.h"
#include "foundation/Effect.h"
#include "foundation/Firework.h"
#include "foundation/FlagAnimation.h"
#include "foundation/Game.h"
#include "foundation/Localizator.h"
#include "foundation/MeshEditor.h"
#include "foundation/SceneResources.h"
#include "foundation/SoundManager.h"
#include "foundation/Sprite.h"
#include "foundation/UnitRenderer.h"
#include "foundation/WaterEffect.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using platform::Node;
using testing_support::CloneCase;
using testing_support::CloneOrigin;

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A missing node or component is recorded as a failure and null is returned. It cannot be an
// ASSERT, which needs a function returning void. Callers use the result at once, so ask only for
// components that have to be there.
template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return c;
}

// A node with a mesh holder and its renderer, and the component under test.
template <class T> T* Drawn(const std::string& name, Node* parent = nullptr)
{
    Node* n = Node::Create(name, parent);
    // The component under test is added last, so the filter and renderer are already on the node
    // when it arrives.
    n->AddComponent<platform::MeshFilter>();
    n->AddComponent<platform::MeshRenderer>();
    return n->AddComponent<T>();
}

// Meant for looking at or comparing a mesh on the spot: the filter owns it, so the pointer should
// not be kept across a rebuild.
const platform::Mesh* MeshOf(Node* n)
{
    return n->GetComponent<platform::MeshFilter>()->sharedMesh().get();
}

std::shared_ptr<platform::AudioClip> Clip(const std::string& name)
{
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    // Long enough that a clip started during the change is still playing when a check asks.
    clip->length = 10.0f;
    return clip;
}

// These live outside the cases because a builder installs the callback and a later check reads the
// count.
int effectCallbacks = 0;
int speedCalls = 0;

struct SpeedListener : platform::Component
{
    PLATFORM_COMPONENT(SpeedListener)
    void OnSpeed(GameplaySetting*, int) { ++speedCalls; }
};

// Holds the events by value, so the pointer handed out stays good for as long as the scenario
// itself.
struct Scenario : AchievementScenario
{
    HeroRankEvents events;
    HeroRankEvents* playerController() override { return &events; }
};
Scenario& TheScenario()
{
    // A function static outlives the nodes of a case, so achievements that subscribed to its
    // events are not left with a dead source. It also means that its event lists carry over from
    // case to case.
    static Scenario scenario;
    return scenario;
}

// An editor whose builder set its colour before anything ran, as scene data does. Only the plain and the cut quads
// take the stored colour into a rebuilt mesh.
template <class E>
CloneCase EditorCase(const std::string& kind, std::function<void(E&)> change, std::function<void(Node*)> check)
{
    constexpr bool coloured = !std::is_same_v<E, PlaneNineEditor>;
    // The two functions are captured by value, because the returned case is run long after this
    // call has ended.
    return {kind,
            [] {
                auto* e = Drawn<E>("Panel");
                e->SetColor(kRed);
                return e->node();
            },
            [change](Node* clone) { change(*Get<E>(clone)); },
            [check](Node*, Node* clone) {
                // Stops the check here, as the colour and size are read through this pointer next.
                ASSERT_NE(MeshOf(clone), nullptr) << "the clone has no mesh";
                if constexpr (coloured) {
                    EXPECT_EQ(MeshOf(clone)->colorData().front(), kRed);
                }
                check(clone);
            }};
}

float Width(const platform::Mesh* m)
{
    return m->bounds().size().x;
}

const std::vector<CloneCase>& Cases()
{
    // Built once, on the first call, and then kept, so the returned reference stays valid. The
    // entries are just functions; no node exists until a case runs its builder.
    static const std::vector<CloneCase> cases = {
        EditorCase<PlaneEditor>(
            "PlaneEditor", [](PlaneEditor& e) { e.SetSize(Vector2(100.0f, 50.0f)); },
            [](Node* clone) { EXPECT_FLOAT_EQ(Width(MeshOf(clone)), 100.0f); }),
        EditorCase<PlaneNineEditor>(
            "PlaneNineEditor",
            [](PlaneNineEditor& e) {
                e.SetSize(Vector2(100.0f, 50.0f));
                // The border is taken from inside the size, so the width checked below is 100 and
                // not 116.
                e.SetBorder(Vector2(8.0f, 8.0f));
            },
            [](Node* clone) { EXPECT_FLOAT_EQ(Width(MeshOf(clone)), 100.0f); }),
        // An inactive clone gets no rebuild: its first write lands on the mesh it shares until it copies it.
        {"PlaneEditorWhileInactive",
         [] {
             auto* e = Drawn<PlaneEditor>("Panel");
             e->SetSize(Vector2(80.0f, 40.0f));
             // Switched off after its mesh was built at 80 by 40, so the clone starts out holding
             // that same mesh.
             e->node()->SetActive(false);
             return e->node();
         },
         [](Node* clone) { Get<PlaneEditor>(clone)->SetSize(Vector2(100.0f, 50.0f)); },
         [](Node* original, Node* clone) {
             // Both sizes matter: 100 on the clone shows that the write arrived, and 80 on the
             // original shows that it went into a copy.
             EXPECT_FLOAT_EQ(Width(MeshOf(clone)), 100.0f);
             EXPECT_FLOAT_EQ(Width(MeshOf(original)), 80.0f);
         }},
        {"PlaneThreeEditor",
         [] {
             auto* e = Drawn<PlaneThreeEditor>("Bar");
             e->SetSize(Vector2(80.0f, 20.0f));
             return e->node();
         },
         [](Node* clone) {
             // Turned upright and resized to 20 by 60. The original is 20 high, so the 60 found by
             // the check can come only from this change.
             Get<PlaneThreeEditor>(clone)->SetVertical(true);
             Get<PlaneThreeEditor>(clone)->SetSize(Vector2(20.0f, 60.0f));
         },
         [](Node*, Node* clone) { EXPECT_FLOAT_EQ(MeshOf(clone)->bounds().size().y, 60.0f); }},
        EditorCase<MutablePlaneEditor>(
            "MutablePlaneEditor", [](MutablePlaneEditor& e) { e.Cut(0.5f); },
            [](Node* clone) { EXPECT_FLOAT_EQ(Width(MeshOf(clone)), 32.0f); }),
        {"Sprite",
         [] {
             auto* s = Drawn<Sprite>("Sprite");
             s->SetSize(2.0f);
             s->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
             return s->node();
         },
         [](Node* clone) {
             Get<Sprite>(clone)->SetFrame(3);
             Get<Sprite>(clone)->SetColor(kRed);
             Get<Sprite>(clone)->SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
         },
         [](Node*, Node* clone) {
             EXPECT_EQ(Get<Sprite>(clone)->builtMesh()->colorData().front(), kRed);
             // The filter has to show the mesh that the clone built; if it still held the
             // original's, the red would be set but not seen.
             EXPECT_EQ(MeshOf(clone), Get<Sprite>(clone)->builtMesh().get());
             EXPECT_EQ(clone->localPosition(), Vector3(5.0f, 0.0f, 0.0f));
         }},
        {"Effect",
         [] {
             // The source is the inactive template. The node returned as the original is a use
             // made from it, since only a use carries a callback.
             Node* source = Node::Create("Flash");
             source->SetActive(false);
             auto* effect = source->AddComponent<Effect>();
             // A live use of the effect, with the callback of whoever asked for it.
             Effect* used = effect->Instantiate(Vector3(1.0f, 0.0f, 0.0f), [](Effect*) { ++effectCallbacks; });
             used->SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
             // Reset last, so that nothing done while building counts against the clone.
             effectCallbacks = 0;
             return used->node();
         },
         [](Node* clone) {
             Get<Effect>(clone)->SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
             // Removing an effect is what would run its callback. The one installed belongs to
             // whoever asked for the original, so a clone must not carry it.
             Get<Effect>(clone)->Remove();
         },
         [](Node*, Node*) { EXPECT_EQ(effectCallbacks, 0) << "the clone ran its original's callback"; }},
        {"AutoRemoveEffect",
         [] {
             Node* n = Node::Create("Auto");
             auto* effect = n->AddComponent<AutoRemoveEffect>();
             // Short enough to run out before the check, which accepts either way of going: the
             // clone destroyed or merely switched off.
             effect->delay = 0.03f;
             effect->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
             return n;
         },
         [](Node*) {},
         [](Node*, Node* clone) { EXPECT_TRUE(!clone || !clone->activeSelf()) << "the clone was not removed"; }},
        {"HitEffect",
         [] {
             Node* n = Node::Create("Hit");
             Node* view = Node::Create("View", n);
             auto* hit = n->AddComponent<HitEffect>();
             // The view is a child, so a copy has to point at its own child; otherwise mirroring
             // the copy would flip the view of the node it came from.
             hit->viewTransform = view;
             hit->audioSource = n->AddComponent<platform::AudioSource>();
             hit->audioSource->clip = Clip("hit");
             hit->reverseScale = Vector3(-1.0f, 1.0f, 1.0f);
             // Keeps the hit in the scene until the check searches for it.
             hit->delay = 10.0f;
             return n;
         },
         [](Node* clone) { Get<HitEffect>(clone)->Instantiate(Vector3(0.0f), Vector3(-1.0f, 0.0f, 0.0f)); },
         [](Node* original, Node* clone) {
             // The hit came from a copy of the clone; its view is mirrored, the original's is not.
             for (HitEffect* hit : platform::FindAll<HitEffect>()) {
                 // The original and the clone are both left out because neither was hit itself;
                 // what remains is the copy that Instantiate made, struck from the side that calls
                 // for reverseScale.
                 if (hit->node() != original && hit->node() != clone) {
                     EXPECT_EQ(hit->viewTransform->localScale(), Vector3(-1.0f, 1.0f, 1.0f));
                 }
             }
         }},
        {"ResistEffect",
         [] {
             Node* label = Node::Create("Label");
             // The label is an inactive template, so it is a copy put up by the effect that the
             // check is meant to find.
             label->SetActive(false);
             label->AddComponent<platform::TextMesh>();
             auto* text = label->AddComponent<TextEffect>();
             text->textMesh = label->GetComponent<platform::TextMesh>();
             Node* n = Node::Create("Resist");
             auto* resist = n->AddComponent<ResistEffect>();
             resist->hitEffect = text;
             // The label comes up after 0.03 seconds while the effect lasts for 10, so the check
             // falls between the two.
             resist->labelDelay = 0.03f;
             resist->delay = 10.0f;
             return n;
         },
         [](Node* clone) { Get<ResistEffect>(clone)->SetLocalPosition(Vector3(7.0f, 0.0f, 0.0f)); },
         [](Node*, Node*) {
             bool shown = false;
             // The copy's node is not known to the check, so it looks through the labels found for
             // one that reads "Resist".
             for (TextEffect* t : platform::FindAll<TextEffect>())
                 shown = shown || t->textMesh->text() == "Resist";
             EXPECT_TRUE(shown);
         }},
        {"TextEffect",
         [] {
             Node* n = Node::Create("Label");
             auto* text = n->AddComponent<platform::TextMesh>();
             text->SetText("12");
             auto* effect = n->AddComponent<TextEffect>();
             effect->textMesh = text;
             // Fades from opaque to clear over the lifetime of one second, so an alpha below 1 on
             // the clone means that its own fade has begun.
             effect->fadeAnimation = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}});
             effect->lifeTime = 1.0f;
             return n;
         },
         [](Node* clone) { Get<platform::TextMesh>(clone)->SetText("7"); },
         [](Node*, Node* clone) {
             // Reads the text through the effect's reference: "7" means it leads to the clone's
             // own TextMesh, while "12" would mean it still leads to the original's.
             EXPECT_EQ(Get<TextEffect>(clone)->textMesh->text(), "7");
             EXPECT_LT(Get<platform::TextMesh>(clone)->mesh()->colorData().front().a, 1.0f);
         }},
        {"FogEffect",
         [] {
             Node* n = Node::Create("Fog");
             auto* fog = n->AddComponent<FogEffect>();
             // The sprite is a child of the fog, so the reference in a clone has to move to the
             // clone's own child; the check compares the parent for that reason.
             fog->sprite = Drawn<Sprite>("Cloud", n);
             fog->sprite->SetSize(1.0f);
             // Long enough for the fog to be still there when its sprite is examined.
             fog->time = 10.0f;
             return n;
         },
         [](Node* clone) { Get<FogEffect>(clone)->SetLocalPosition(Vector3(3.0f, 0.0f, 0.0f)); },
         [](Node*, Node* clone) { EXPECT_EQ(Get<FogEffect>(clone)->sprite->node()->parent(), clone); }},
        {"PortalEffect",
         [] {
             Node* n = Node::Create("Portal");
             auto* portal = n->AddComponent<PortalEffect>();
             // The ring is a child too, and the check reads the scale from the clone's first child
             // rather than through the elements list.
             portal->elements = {Node::Create("Ring", n)};
             portal->time = 1.0f;
             portal->openTime = 0.5f;
             portal->scaleCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
             return n;
         },
         [](Node*) {}, [](Node*, Node* clone) { EXPECT_GT(clone->child(0)->localScale().x, 0.0f); }},
        {"Firework",
         [] {
             Node* boom = Node::Create("Boom");
             boom->SetActive(false);
             auto* explosion = boom->AddComponent<Effect>();
             Node* n = Node::Create("Rocket");
             auto* rocket = n->AddComponent<Firework>();
             // The explosion stands outside the rocket's node and serves as a template, so the
             // clone can go on using the same one.
             rocket->explosions = {explosion};
             // The trail and the sound source belong to the rocket, so a launched clone must use
             // its own; the check asks the clone's source whether it plays.
             rocket->trailEffect = Node::Create("Trail", n)->AddComponent<platform::ParticleSystem>();
             rocket->audioSource = n->AddComponent<platform::AudioSource>();
             rocket->audioSource->clip = Clip("whoosh");
             rocket->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
             return n;
         },
         [](Node* clone) { Get<Firework>(clone)->Launch(Vector3(0.0f, 1.0f, 0.0f), 10.0f, 1.0f); },
         [](Node*, Node* clone) {
             // Launched straight up at speed 1 for 10 seconds, the clone is still climbing at this
             // point and has not burst.
             EXPECT_GT(clone->localPosition().y, 0.0f);
             EXPECT_TRUE(Get<platform::AudioSource>(clone)->isPlaying());
         }},
        {"FireworkSystem",
         [] {
             Node* boom = Node::Create("Boom");
             boom->SetActive(false);
             Node* rocketTemplate = Node::Create("Rocket");
             rocketTemplate->SetActive(false);
             auto* rocket = rocketTemplate->AddComponent<Firework>();
             // Without an explosion the system would launch nothing, and the check would find no
             // rocket.
             rocket->explosions = {boom->AddComponent<Effect>()};
             Node* n = Node::Create("Show");
             auto* show = n->AddComponent<FireworkSystem>();
             show->fireworkTemplate = rocket;
             // A rocket every frame; with no flight time each stays where it was launched.
             show->delay = Interval(0.0f, 0.0f);
             return n;
         },
         [](Node* clone) { Get<FireworkSystem>(clone)->SetLocalPosition(Vector3(4.0f, 0.0f, 0.0f)); },
         [](Node*, Node* clone) {
             EXPECT_TRUE(Get<FireworkSystem>(clone)->enabled());
             bool launched = false;
             // The clone was moved to x = 4 while the original stayed at 0, so a rocket at exactly
             // 4 was launched from the clone's place. An exact comparison works, as these rockets
             // do not move.
             for (Firework* f : platform::FindAll<Firework>())
                 launched = launched || f->position().x == 4.0f;
             EXPECT_TRUE(launched) << "no rocket from where the clone stands";
         }},
        {"BlinkEffect",
         [] {
             Node* n = Node::Create("Star");
             auto* filter = n->AddComponent<platform::MeshFilter>();
             filter->SetSharedMesh(foundation::MeshBuilder::CreatePlane());
             auto* blink = n->AddComponent<BlinkEffect>();
             blink->meshFilter = filter;
             blink->alphaAnimationCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
             blink->animationSpeed = Interval(1.0f, 1.0f);
             blink->rotationSpeed = Interval(90.0f, 90.0f);
             return n;
         },
         [](Node*) {},
         [](Node*, Node* clone) {
             const auto& colors = MeshOf(clone)->colorData();
             // Must come first, because front() on an empty list is undefined.
             ASSERT_FALSE(colors.empty());
             EXPECT_GT(colors.front().a, 0.0f);
         }},
        {"BlurEffect",
         [] {
             Node* n = Node::Create("Blur");
             auto* blur = n->AddComponent<BlurEffect>();
             blur->blurCamera = n->AddComponent<platform::Camera>();
             // The original already owns a texture when it is cloned. A second Init releases the
             // texture held from the first, so a clone that had taken over the pointer would
             // release a texture still in use by the original.
             blur->Init(*blur->blurCamera);
             return n;
         },
         [](Node* clone) { Get<BlurEffect>(clone)->Init(*Get<platform::Camera>(clone)); },
         [](Node* original, Node* clone) {
             const auto& mine = Get<BlurEffect>(original)->texture;
             ASSERT_NE(mine, nullptr);
             EXPECT_FALSE(mine->isReleased()) << "the clone released its original's texture";
             EXPECT_NE(Get<BlurEffect>(clone)->texture, mine);
         }},
        {"FlagAnimation",
         [] {
             auto* flag = Drawn<FlagAnimation>("Flag");
             Node* n = flag->node();
             flag->flagRenderer = n->GetComponent<platform::MeshRenderer>();
             // Nothing draws the flag in this test, and an unseen flag would stay still.
             flag->flagRenderer->SetVisibleOverride(true);
             flag->points = {Node::Create("P0", n), Node::Create("P1", n)};
             // A constant curve lifts a point by exactly 1. A clone taken from a flag already
             // lifted may start from that height and rise further, so the check asks for at least
             // 1 and not for equality.
             flag->animationCurve = platform::AnimationCurve::Constant(1.0f);
             flag->vector = Vector3(0.0f, 1.0f, 0.0f);
             return n;
         },
         [](Node*) {},
         // A live flag is cloned mid-wave and waves on from there.
         [](Node*, Node* clone) { EXPECT_GE(clone->child(1)->localPosition().y, 1.0f); }},
        {"UnitRenderer",
         [] {
             Node* n = Node::Create("Units");
             auto* units = n->AddComponent<UnitRenderer>();
             units->rendererCamera = n->AddComponent<platform::Camera>();
             // The position in this list is the kind that RenderCreature takes: kind 1 must leave
             // the clone's second child on and its first one off, which works only if the cloned
             // list points at the clone's children.
             units->creatures = {Node::Create("Peasant", n), Node::Create("Archer", n)};
             return n;
         },
         [](Node* clone) {
             Get<UnitRenderer>(clone)->RenderCreature(1, std::make_shared<platform::RenderTexture>(8, 8));
         },
         [](Node*, Node* clone) {
             EXPECT_FALSE(clone->child(0)->activeSelf());
             EXPECT_TRUE(clone->child(1)->activeSelf());
             EXPECT_NE(Get<platform::Camera>(clone)->targetTexture, nullptr);
         }},
        {"WaterEffect",
         [] {
             Node* n = Node::Create("Water");
             // Kept off until both wave lists are filled, because the component disables itself
             // when it is activated without waves.
             n->SetActive(false);
             auto* water = n->AddComponent<WaterEffect>();
             water->border = std::make_shared<platform::Material>();
             water->water = std::make_shared<platform::Material>();
             // One texture in each sequence is enough to keep the effect enabled, which is what
             // the check asks.
             water->wavesA = {std::make_shared<platform::Texture2D>(1, 1)};
             water->wavesB = {std::make_shared<platform::Texture2D>(1, 1)};
             water->borderOffsetVector = Vector2(1.0f, 0.0f);
             n->SetActive(true);
             return n;
         },
         [](Node*) {}, [](Node*, Node* clone) { EXPECT_TRUE(Get<WaterEffect>(clone)->enabled()); }},
        {"SceneResources",
         [] {
             Node* n = Node::Create("Pool");
             n->AddComponent<SceneResources>();
             Node* spark = Node::Create("Spark");
             spark->SetActive(false);
             // The pool is made before this, so the node lands in its queue and is not destroyed
             // straight away.
             SceneResources::Push(spark);
             return n;
         },
         [](Node*) {},
         [](Node* original, Node* clone) {
             // Had the queue been copied, both pools could hand out the same spark to two users,
             // so a cloned pool has to start empty.
             EXPECT_EQ(Get<SceneResources>(clone)->QueuedCount("Spark"), 0u) << "two pools hold one node";
             if (original->activeInHierarchy()) {
                 EXPECT_EQ(Get<SceneResources>(original)->QueuedCount("Spark"), 1u);
             }
         }},
        {"BufferingElements",
         [] {
             Node* spark = Node::Create("Spark");
             spark->SetActive(false);
             Node* n = Node::Create("Buffer");
             auto* buffer = n->AddComponent<BufferingElements>();
             // The spark is not a child of the buffer, so original and clone may both refer to it;
             // the check asks just that the list kept its one entry.
             buffer->elements = {spark};
             buffer->count = 2;
             return n;
         },
         [](Node* clone) { Get<BufferingElements>(clone)->count = 3; },
         [](Node*, Node* clone) { EXPECT_EQ(Get<BufferingElements>(clone)->elements.size(), 1u); }},
        {"Boot",
         [] {
             Node* n = Node::Create("Boot");
             // A plain value: the clone is given another name, and the original must keep this
             // one.
             n->AddComponent<Boot>()->sceneName = "Nowhere";
             return n;
         },
         [](Node* clone) { Get<Boot>(clone)->sceneName = "Elsewhere"; },
         [](Node* original, Node*) { EXPECT_EQ(Get<Boot>(original)->sceneName, "Nowhere"); }},
        {"GameplaySetting",
         [] {
             Node* n = Node::Create("Settings");
             auto* setting = n->AddComponent<GameplaySetting>();
             setting->AddSpeedListener(n->AddComponent<SpeedListener>(), &SpeedListener::OnSpeed);
             // Zeroed after the subscription, so the count covers only what the clone's change
             // sets off.
             speedCalls = 0;
             return n;
         },
         [](Node* clone) { Get<GameplaySetting>(clone)->SetSpeed(2); },
         [](Node*, Node*) {
             // The speed is static and so reaches beyond the clone, but the listeners belong to
             // one component. The cloned node carries a SpeedListener as well, and the zero below
             // shows that it was not subscribed by the cloning either.
             EXPECT_EQ(GameplaySetting::speed(), 2);
             EXPECT_EQ(speedCalls, 0) << "the clone told its original's listeners";
         }},
        {"QualityConfigure",
         [] {
             Node* n = Node::Create("Quality");
             // The clone is set to 60 and has to keep that value, not fall back to the 30 it was
             // copied with.
             n->AddComponent<QualityConfigure>()->targetFrameRate = 30;
             return n;
         },
         [](Node* clone) { Get<QualityConfigure>(clone)->targetFrameRate = 60; },
         [](Node*, Node* clone) { EXPECT_EQ(Get<QualityConfigure>(clone)->targetFrameRate, 60); }},
        {"PlatformUIConfigure",
         [] {
             Node* n = Node::Create("UI");
             auto* ui = n->AddComponent<PlatformUIConfigure>();
             auto* camera = Node::Create("UICamera", n)->AddComponent<platform::Camera>();
             // A starting value to compare against: if the clone's camera still has it at the
             // check, the camera was not configured.
             camera->orthographicSize = 1.0f;
             ui->cameras = {camera};
             return n;
         },
         [](Node*) {},
         [](Node*, Node* clone) {
             const auto* ui = Get<PlatformUIConfigure>(clone);
             ASSERT_EQ(ui->cameras.size(), 1u);
             // Configuring through a reference to the original's camera would leave the clone's
             // own camera untouched, so the parent is checked before the size.
             EXPECT_EQ(ui->cameras[0]->node()->parent(), clone);
             EXPECT_NE(ui->cameras[0]->orthographicSize, 1.0f);
         }},
        {"LogTimer",
         [] {
             Node* n = Node::Create("Timer");
             n->AddComponent<LogTimer>();
             return n;
         },
         [](Node* clone) { LogTimer::Init(Get<LogTimer>(clone)); },
         [](Node*, Node* clone) { EXPECT_TRUE(Get<LogTimer>(clone)->enabled()); }},
        {"Achievement",
         [] {
             Node* n = Node::Create("Achievement");
             n->AddComponent<Achievement>()->id = "achievement.first";
             return n;
         },
         [](Node* clone) {
             // The id changes before Complete, so the completion goes to the second id and the
             // original must remain open.
             Get<Achievement>(clone)->id = "achievement.second";
             Get<Achievement>(clone)->Complete();
         },
         [](Node* original, Node* clone) {
             EXPECT_TRUE(Get<Achievement>(clone)->completed());
             EXPECT_FALSE(Get<Achievement>(original)->completed());
         }},
        {"NoviceAchievement",
         [] {
             Node* n = Node::Create("Novice");
             auto* novice = n->AddComponent<NoviceAchievement>();
             novice->id = "achievement.novice";
             // The check raises exactly this rank, which is what a subscribed achievement waits
             // for.
             novice->maxRank = 2;
             // This subscribes the original to the shared events. The clone gets no Init of its
             // own, so it should hear nothing.
             novice->Init(&TheScenario());
             return n;
         },
         [](Node* clone) { Get<NoviceAchievement>(clone)->id = "achievement.novice.copy"; },
         [](Node*, Node* clone) {
             // The original may complete on this event. The clone was given a different id, so
             // that completion cannot be mistaken for its own.
             TheScenario().events.onHeroNewRank(&TheScenario().events, 2);
             EXPECT_FALSE(Get<NoviceAchievement>(clone)->completed()) << "the clone inherited a subscription";
         }},
        {"AchievementsController",
         [] {
             Node* n = Node::Create("Achievements");
             auto* controller = n->AddComponent<AchievementsController>();
             auto* a = Node::Create("First", n)->AddComponent<Achievement>();
             a->id = "achievement.first";
             // The controller searches this list, so the achievement found through the clone has
             // to be the clone's child and not the one listed here.
             controller->achievements = {a};
             return n;
         },
         [](Node*) {},
         [](Node*, Node* clone) {
             Achievement* a = Get<AchievementsController>(clone)->GetAchievementById("achievement.first");
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->node()->parent(), clone);
         }},
        {"Localizator",
         [] {
             Node* n = Node::Create("Texts");
             auto* texts = n->AddComponent<Localizator>();
             // Pairs a language name with its number; the clone switches to 1 and the original has
             // to stay at 0.
             texts->languages = {{"en", 0}, {"ru", 1}};
             return n;
         },
         [](Node* clone) { Get<Localizator>(clone)->SetLanguage(1); },
         [](Node* original, Node* clone) {
             EXPECT_EQ(Get<Localizator>(clone)->language(), 1);
             EXPECT_EQ(Get<Localizator>(original)->language(), 0);
         }},
        {"AppStoreController",
         [] {
             Node* n = Node::Create("Store");
             // Another plain value, here a string: writing to the clone's must leave the
             // original's as it is.
             n->AddComponent<AppStoreController>()->androidAppUrl = "first";
             return n;
         },
         [](Node* clone) { Get<AppStoreController>(clone)->androidAppUrl = "second"; },
         [](Node* original, Node*) { EXPECT_EQ(Get<AppStoreController>(original)->androidAppUrl, "first"); }},
        {"SoundManager",
         [] {
             Node* n = Node::Create("Sound");
             auto* sound = n->AddComponent<SoundManager>();
             // Created before the menu source, so it is child 0, the one the check looks at. The
             // clone must play through its own source, not through the original's.
             sound->effectsSources = {Node::Create("Effect0", n)->AddComponent<platform::AudioSource>()};
             sound->menuSource = Node::Create("Menu", n)->AddComponent<platform::AudioSource>();
             return n;
         },
         [](Node* clone) { Get<SoundManager>(clone)->PlaySound(Clip("ding"), false); },
         [](Node*, Node* clone) { EXPECT_TRUE(clone->child(0)->GetComponent<platform::AudioSource>()->isPlaying()); }},
    };
    return cases;
}

// Hands the suite the function and not a finished list, so a new component kind is covered by
// adding an entry to Cases.
CLONE_CASE_SUITE(FoundationCloneTest, FoundationKinds, Cases);

} // namespace
