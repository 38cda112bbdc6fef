"""Rigs of rigid parts for people and beasts, and the clips they share.

A figure stands on y = 0, faces +x and shows its right side to the viewer (+z): the near limbs are "R", the far
ones "L". Everything that falls over together hangs under "Pose", whose pivot is on the ground, so a death can
topple the whole figure. Angles are degrees about the model's z axis unless said otherwise: positive swings a
limb forward (+x toward +y), negative leans a body forward.
"""

import lowpoly as lp

C = lp.COMMON

# Figures turn a third of the way toward the viewer: a pure profile shows no chest, face or shield.
TURN = (0, -30, 0)


class Rig:
    def __init__(self, model, scale):
        self.m = model
        self.s = scale
        self.parts = {}
        self.hand = None  # (x, y, z) of the near hand at rest
        self.far_hand = None
        self.head_top = 0.0
        self.legs = []
        self.arms = []
        self.wings = []

    def __getitem__(self, name):
        return self.parts[name]


def humanoid(m, scale=1.0, skin=C["skin"], torso=C["cloth"], legs=C["dirt"], boots=C["wood_dark"], arms=None,
             broad=1.0, belly=1.0, head=1.0, legless=False, robe=None, leg_len=1.0):
    """A standing person: Pose > Body > Head, ArmR, ArmL; Pose > LegR, LegL. Returns the rig."""
    s = scale
    r = Rig(m, s)
    arms = torso if arms is None else arms
    hip = 0.40 * s * leg_len
    pose = m.turn(m.part("Pose", None, (0, 0, 0)), TURN)
    r.parts["Pose"] = pose
    body = m.part("Body", pose, (0, hip, 0))
    r.parts["Body"] = body
    tw, th, td = 0.20 * s * broad, 0.30 * s, 0.22 * s * broad
    m.box(body, (0, hip + th / 2, 0), (tw * belly, th, td), torso, taper=(1.12, 1.05))
    if robe is not None:
        # A skirt that hides the legs' tops; the legs still swing under it.
        m.box(body, (0, hip - 0.08 * s, 0), (tw * 1.25, 0.2 * s, td * 1.15), robe, taper=(0.8, 0.85))
    hp = m.part("Head", body, (0, hip + th, 0))
    r.parts["Head"] = hp
    hs = 0.17 * s * head
    m.box(hp, (0.01 * s, hip + th + hs / 2 + 0.015 * s, 0), (hs, hs, hs * 0.95), skin)
    # Eye and nose on the facing side: without them a profile reads as a block.
    m.box(hp, (0.01 * s + hs / 2, hip + th + hs * 0.62, 0.035 * s), (0.012 * s, 0.03 * s, 0.03 * s), C["black"])
    m.box(hp, (0.01 * s + hs / 2 + 0.015 * s, hip + th + hs * 0.45, 0.0), (0.03 * s, 0.035 * s, 0.03 * s),
          lp.shade(skin, 0.9))
    r.head_top = hip + th + hs + 0.015 * s
    r.head_center = (0.01 * s, hip + th + hs / 2 + 0.015 * s, 0)
    r.head_size = hs
    sh = hip + th - 0.03 * s
    for side, z in (("R", 1), ("L", -1)):
        arm = m.part("Arm" + side, body, (0, sh, z * (tw * 0.5 + 0.045 * s)))
        r.parts["Arm" + side] = arm
        r.arms.append("Arm" + side)
        az = z * (tw * 0.5 + 0.045 * s)
        m.box(arm, (0, sh - 0.13 * s, az), (0.075 * s, 0.26 * s, 0.075 * s), arms, taper=(1.1, 1.1))
        m.box(arm, (0.005 * s, sh - 0.29 * s, az), (0.065 * s, 0.065 * s, 0.065 * s), skin)
        hand = (0.005 * s, sh - 0.29 * s, az)
        if side == "R":
            r.hand = hand
        else:
            r.far_hand = hand
    if not legless:
        for side, z in (("R", 1), ("L", -1)):
            leg = m.part("Leg" + side, pose, (0, hip, z * 0.055 * s))
            r.parts["Leg" + side] = leg
            r.legs.append("Leg" + side)
            m.box(leg, (0, hip / 2 + 0.03 * s, z * 0.055 * s), (0.085 * s, hip - 0.04 * s, 0.085 * s), legs)
            m.box(leg, (0.025 * s, 0.035 * s, z * 0.055 * s), (0.13 * s, 0.07 * s, 0.09 * s), boots)
    return r


def quadruped(m, scale=1.0, coat=C["white"], legs=None, hooves=C["black"], length=1.0, height=1.0, neck=0.0):
    """A beast on four legs: Pose > Body > Head, Tail; Pose > LegFR, LegFL, LegBR, LegBL."""
    s = scale
    r = Rig(m, s)
    legs = coat if legs is None else legs
    lh = 0.32 * s * height
    pose = m.turn(m.part("Pose", None, (0, 0, 0)), TURN)
    r.parts["Pose"] = pose
    bl, bh, bd = 0.55 * s * length, 0.24 * s, 0.24 * s
    body = m.part("Body", pose, (0, lh + bh / 2, 0))
    r.parts["Body"] = body
    m.box(body, (0, lh + bh / 2, 0), (bl, bh, bd), coat, taper=(0.95, 0.9))
    r.body = (bl, bh, bd, lh)
    hp = m.part("Head", body, (bl / 2 - 0.02 * s, lh + bh * 0.8, 0))
    r.parts["Head"] = hp
    r.neck_base = (bl / 2 - 0.02 * s, lh + bh * 0.8, 0)
    for name, x, z in (("LegFR", 1, 1), ("LegFL", 1, -1), ("LegBR", -1, 1), ("LegBL", -1, -1)):
        px = x * (bl / 2 - 0.07 * s)
        pz = z * (bd / 2 - 0.045 * s)
        leg = m.part(name, pose, (px, lh + 0.02 * s, pz))
        r.parts[name] = leg
        r.legs.append(name)
        m.box(leg, (px, lh / 2 + 0.03 * s, pz), (0.075 * s, lh - 0.02 * s, 0.075 * s), legs, taper=(0.85, 0.85))
        m.box(leg, (px + 0.005 * s, 0.025 * s, pz), (0.085 * s, 0.05 * s, 0.085 * s), hooves)
    return r


def hover(m, scale=1.0, height=0.35):
    """A floating figure: Pose > Body (lifted off the ground), no legs."""
    r = Rig(m, scale)
    pose = m.turn(m.part("Pose", None, (0, 0, 0)), TURN)
    r.parts["Pose"] = pose
    body = m.part("Body", pose, (0, height * scale, 0))
    r.parts["Body"] = body
    r.hover = height * scale
    return r


def wing_pair(m, rig, parent, at, span, color, feather=None, tilt=20.0, membrane=False):
    """Two flat wings whose pivots sit on the back; they flap about the x axis."""
    s = rig.s
    feather = lp.shade(color, 0.85) if feather is None else feather
    for side, z in (("R", 1), ("L", -1)):
        w = m.part("Wing" + side, parent, (at[0], at[1], at[2] + z * 0.02 * s))
        rig.parts["Wing" + side] = w
        rig.wings.append(("Wing" + side, z))
        if membrane:
            outline = [(0, 0), (-span * 0.5, span * 0.15), (-span * 0.9, span * 0.55), (-span * 0.55, span * 0.4),
                       (-span * 0.4, span * 0.7), (-span * 0.15, span * 0.35)]
        else:
            outline = [(0, 0), (-span * 0.35, -span * 0.05), (-span * 0.85, span * 0.25), (-span * 0.7, span * 0.5),
                       (-span * 0.2, span * 0.45)]
        root = (at[0], at[1], at[2] + z * 0.03 * s)
        m.slab(w, outline, 0.02 * s, color, center=root, rot=(z * tilt, 0, 0))
        if not membrane:
            m.slab(w, [(-span * 0.3, span * 0.12), (-span * 0.8, span * 0.3), (-span * 0.65, span * 0.42),
                       (-span * 0.25, span * 0.32)], 0.03 * s, feather, center=root, rot=(z * tilt, 0, 0))


# ----- clips


def _ease(c, part, times_values, kind="rot"):
    for t, v in times_values:
        if kind == "rot":
            c.key(part, t, rot=v)
        elif kind == "move":
            c.key(part, t, move=v)
        else:
            c.key(part, t, scale=v)


def standard_params(m, *, move=True, speed=True, triggers=()):
    if move:
        m.param("Move", "bool")
    if speed:
        m.param("Speed", "float")
    for t in triggers:
        m.param(t, "trigger")


def idle(m, rig, length=1.6, bob=0.012, breathe_arms=4.0, flap=0.0):
    c = m.clip("idle", length, loop=True, default=True)
    s = rig.s
    half = length / 2
    c.key("Body", half, move=(0, -bob * s, 0))
    for a in rig.arms:
        c.key(a, half, rot=(0, 0, breathe_arms if a.endswith("R") else -breathe_arms))
    if "Head" in rig.parts:
        c.key("Head", half, rot=(0, 0, 3))
    for w, z in rig.wings:
        c.key(w, half, rot=(z * flap, 0, 0))
    if "Tail" in rig.parts:
        c.key("Tail", half, rot=(0, 8, 0))
    return c


def walk(m, rig, length=0.6, swing=28.0, arm_swing=22.0, bob=0.025, flap=0.0, step_at=None, step=True):
    """A gait cycle with one footfall event (unless step is False, for figures whose code plays the footsteps):
    the cycle is one stride, footstep sounds pair with it."""
    c = m.clip("move", length, loop=True, whileBool="Move")
    s = rig.s
    q, h, tq = length / 4, length / 2, 3 * length / 4
    for leg in rig.legs:
        # Front-right with back-left, and the near leg against the far one.
        sign = 1 if leg in ("LegR", "LegFR", "LegBL") else -1
        c.key(leg, 0, rot=(0, 0, sign * swing)).key(leg, h, rot=(0, 0, -sign * swing))
        c.key(leg, length, rot=(0, 0, sign * swing))
    for a in rig.arms:
        sign = -1 if a.endswith("R") else 1
        if a in rig.parts.get("_busy", ()):
            continue
        c.key(a, 0, rot=(0, 0, sign * arm_swing)).key(a, h, rot=(0, 0, -sign * arm_swing))
        c.key(a, length, rot=(0, 0, sign * arm_swing))
    c.key("Body", 0, move=(0, 0, 0)).key("Body", q, move=(0, bob * s, 0)).key("Body", h, move=(0, 0, 0))
    c.key("Body", tq, move=(0, bob * s, 0)).key("Body", length, move=(0, 0, 0))
    for w, z in rig.wings:
        c.key(w, 0, rot=(z * flap, 0, 0)).key(w, q, rot=(-z * flap * 0.6, 0, 0)).key(w, h, rot=(z * flap, 0, 0))
        c.key(w, tq, rot=(-z * flap * 0.6, 0, 0)).key(w, length, rot=(z * flap, 0, 0))
    if step:
        c.event(step_at if step_at is not None else h, "OnStepAnimation")
    return c


def melee(m, rig, length=0.8, strike=0.38, arm="ArmR", windup=150.0, hit=55.0, lean=12.0, lunge=0.06, extra=None):
    """Raise, strike, recover: the blow lands (OnAttackAnimation), the strike is over (OnHitAnimationComplete),
    and the figure is back at rest (OnAttackAnimationComplete)."""
    c = m.clip("attack", length, trigger="Attack")
    s = rig.s
    w = strike * 0.65
    c.key(arm, w, rot=(0, 0, windup)).key(arm, strike, rot=(0, 0, hit)).key(arm, strike + 0.12, rot=(0, 0, hit))
    c.key("Body", w, rot=(0, 0, lean * 0.5), move=(-lunge * 0.3 * s, 0, 0))
    c.key("Body", strike, rot=(0, 0, -lean), move=(lunge * s, 0, 0))
    c.key("Body", strike + 0.12, rot=(0, 0, -lean), move=(lunge * s, 0, 0))
    if extra:
        extra(c, w, strike)
    c.event(strike, "OnAttackAnimation")
    c.event(strike + 0.12, "OnHitAnimationComplete")
    c.event(length, "OnAttackAnimationComplete")
    return c


def shoot_bow(m, rig, length=0.9, release=0.6):
    """Raise the bow, draw, loose (OnFireAnimationComplete), lower."""
    c = m.clip("fire", length, trigger="Attack")
    s = rig.s
    c.key("ArmL", 0.25, rot=(0, 0, 90)).key("ArmL", release + 0.1, rot=(0, 0, 92)).key("ArmL", length, rot=(0, 0, 0))
    c.key("ArmR", 0.25, rot=(0, 0, 85)).key("ArmR", release - 0.02, rot=(0, 0, 88), move=(-0.08 * s, 0, 0))
    c.key("ArmR", release + 0.04, rot=(0, 0, 70), move=(-0.1 * s, 0.02 * s, 0))
    c.key("Body", 0.25, rot=(0, 0, 4)).key("Body", release, rot=(0, 0, 4)).key("Body", release + 0.08, rot=(0, 0, 7))
    c.event(release, "OnFireAnimationComplete")
    return c


def shoot_throw(m, rig, length=0.8, release=0.42, arm="ArmR"):
    """Swing back and throw overarm; the thing leaves the hand at the release."""
    c = m.clip("fire", length, trigger="Attack")
    s = rig.s
    c.key(arm, 0.25, rot=(0, 0, -70)).key(arm, release, rot=(0, 0, 120)).key(arm, release + 0.1, rot=(0, 0, 100))
    c.key("Body", 0.25, rot=(0, 0, 10), move=(-0.03 * s, 0, 0))
    c.key("Body", release, rot=(0, 0, -14), move=(0.05 * s, 0, 0))
    c.key("Body", release + 0.1, rot=(0, 0, -12), move=(0.04 * s, 0, 0))
    c.event(release, "OnFireAnimationComplete")
    return c


def shoot_cast(m, rig, length=1.0, release=0.55, arms=("ArmR", "ArmL"), lift=0.0):
    """Raise both hands, gather, cast forward."""
    c = m.clip("fire", length, trigger="Attack")
    s = rig.s
    for a in arms:
        c.key(a, 0.3, rot=(0, 0, 150)).key(a, release, rot=(0, 0, 80)).key(a, release + 0.15, rot=(0, 0, 85))
    c.key("Body", 0.3, rot=(0, 0, 6), move=(0, lift * s, 0)).key("Body", release, rot=(0, 0, -8), move=(0, lift * s, 0))
    c.key("Body", release + 0.15, rot=(0, 0, -6), move=(0, lift * s * 0.5, 0))
    c.event(release, "OnFireAnimationComplete")
    return c


def damage(m, rig, length=0.5):
    """Knocked back and shaken; OnDamageAnimationComplete at the end."""
    c = m.clip("damage", length, trigger="Damage")
    s = rig.s
    c.key("Body", 0.08, rot=(0, 0, 14), move=(-0.05 * s, 0, 0)).key("Body", 0.2, rot=(0, 0, 8), move=(-0.04 * s, 0, 0))
    c.key("Body", 0.32, rot=(0, 0, 3), move=(-0.01 * s, 0, 0))
    if "Head" in rig.parts:
        c.key("Head", 0.1, rot=(0, 0, 15)).key("Head", 0.3, rot=(0, 0, -4))
    for a in rig.arms:
        c.key(a, 0.1, rot=(0, 0, -35 if a.endswith("R") else 30))
    c.event(length, "OnDamageAnimationComplete")
    return c


def die(m, rig, length=1.0, fall=88.0, lift=0.09, side=False):
    """Topples and stays down; OnDieAnimationComplete at the end. A person falls on its back (about z), a beast on
    its side away from the viewer (about x); lift keeps the fallen body out of the ground."""
    c = m.clip("die", length, trigger="Die")
    s = rig.s

    def turn(a):
        return (-a, 0, 0) if side else (0, 0, a)

    c.key("Pose", 0.15, rot=turn(8))
    c.key("Pose", length * 0.65, rot=turn(fall * 1.04), move=(-0.05 * s, lift * s * 0.8, 0))
    c.key("Pose", length * 0.8, rot=turn(fall * 0.97), move=(-0.05 * s, lift * s, 0))
    c.key("Pose", length, rot=turn(fall), move=(-0.05 * s, lift * s, 0))
    for a in rig.arms:
        c.key(a, 0.3, rot=(0, 0, 60 if a.endswith("R") else 40)).key(a, length, rot=(0, 0, 100))
    c.event(length, "OnDieAnimationComplete")
    return c


def action(m, rig, length=1.0, arm="ArmR", raise_to=160.0):
    """A gesture on the world map (raise a hand, strike at a target); OnActionComplete at the end."""
    c = m.clip("action", length, trigger="Action")
    s = rig.s
    c.key(arm, length * 0.3, rot=(0, 0, raise_to)).key(arm, length * 0.55, rot=(0, 0, 50))
    c.key(arm, length * 0.7, rot=(0, 0, 55))
    c.key("Body", length * 0.3, rot=(0, 0, 5)).key("Body", length * 0.55, rot=(0, 0, -10), move=(0.04 * s, 0, 0))
    c.key("Body", length * 0.7, rot=(0, 0, -8), move=(0.03 * s, 0, 0))
    c.event(length, "OnActionComplete")
    return c
