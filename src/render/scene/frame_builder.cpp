/*
 * Turns the world into the lists of one drawn frame. Build empties the last frame's lists, takes
 * the camera, and has the visible models put their parts into one bucket for each pair of mesh and
 * material; the buckets are then sorted and joined into a single instance array with a batch for
 * each. Sprites, texts and particles follow as quads. What must last between frames, such as pose
 * blends and the start times of motions, lives in two maps keyed by object address, stamped with
 * the frame counter and swept from time to time. Without a camera no model or quad is added.
 */
#include "render/scene/frame_builder.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/hud/rich_text.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/particle_effect.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "render/scene/drawn_pose.hpp"

namespace freshstand::render {

namespace {
constexpr float kTwoPi = 6.2831853f;
// How fast pose blends follow the animator (per second): a quick but visible ease.
constexpr float kBlendRate = 10.f;
constexpr float kDoorRate = 5.f;
// Frames between sweeps of the per-model and per-animator memories.
constexpr std::uint32_t kSweepInterval = 120;
// Entities whose animator was not found are looked at again this often (frames),
// in case one was added later.
constexpr std::uint32_t kAnimatorRetry = 30;
// Pop-in of an unlocked object ("Create"), and the bounce of a box closing.
constexpr float kCreateSeconds = 0.5f;
constexpr float kCloseSeconds = 0.35f;
constexpr float kUnrollSeconds = 0.9f;
// Machines at work squash and stretch: cycles per second and share of their height.
constexpr float kWorkBounceRate = 3.5f;
constexpr float kWorkBounce = 0.035f;
// Drone hover and tutorial-arrow bob.
constexpr float kHoverRate = 0.6f, kHoverHeight = 0.12f;
constexpr float kBobRate = 1.3f, kBobHeight = 0.28f, kBobSpin = 90.f;
// Ground shadows: darkness on the floor, and the heights above which they fade out.
constexpr float kShadowStrength = 0.62f;
constexpr float kFloorShadowHeight = 0.3f;  // below this a shadow lies on the floor (y 0)
constexpr float kMaxShadowHeight = 1.25f;   // above this (carried, jumping) none is drawn
constexpr float kFlyingShadow = 0.5f;       // share of the darkness under a flying model
// A cycle rate from "MoveSpeed" is kept in this range, whatever units the game uses.
constexpr float kMinCycleRate = 0.5f, kMaxCycleRate = 1.6f;
// Unknown sprites are drawn as a plain square of this colour, so they are noticed.
const glm::vec4 kMissingSprite{1.f, 0.f, 1.f, 1.f};

// The exponential makes the result independent of the frame rate: two steps of dt / 2 land where
// one step of dt does. At rate 10, a dt of 0.1 covers 1 - 1/e, about 63%, of the way; a dt of 0
// changes nothing.
float Approach(float current, float target, float rate, float dt) {
  return current + (target - current) * (1.f - std::exp(-rate * dt));
}

// Runs from 0 at t 0 to 1 at t 1 but swings past the end on the way: 0.5 gives about 1.09, and the
// peak is about 1.1 near t 0.58.
float EaseOutBack(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
  const float u = t - 1.f;
  return 1.f + c3 * u * u * u + c1 * u * u;
}

// Needs a and b to differ, since their distance is the divisor. Outside the range the result stays
// at 0 or 1.
float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// The clamp must come before the cast, as a value above 1 would not fit the byte. 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A repeatable phase in [0, 2pi) for an object, so that a crowd does not move in step.
float PhaseOf(const void* p) {
  // The low four bits are dropped because aligned addresses share them where the hash is the
  // address itself. The remainder is at most 1023, which keeps the phase below a full turn.
  const auto h = std::hash<const void*>{}(p);
  return static_cast<float>((h >> 4) % 1024) / 1024.f * kTwoPi;
}

glm::mat4 ScaleAbout(glm::vec3 pivot, glm::vec3 s) {
  return glm::translate(glm::mat4(1.f), pivot) * glm::scale(glm::mat4(1.f), s) *
         glm::translate(glm::mat4(1.f), -pivot);
}
}  // namespace

FrameBuilder::FrameBuilder(const ModelLibrary& library, const Atlas& atlas)
    : library_(library), atlas_(atlas) {
  // One bucket for each mesh and material, sized once here. AddInstance indexes it without a
  // check, so mesh ids must come from this library.
  buckets_.resize(library.meshes().size() * kMaterialCount);
  const auto& meshes = library.meshes();
  for (const ModelDef& def : library.models()) {
    float r = 0.f;
    if (def.character) {
      // A character's parts are placed anew each frame by PoseCharacter, so a fixed radius stands
      // in for measured bounds.
      r = 1.6f;
    } else {
      for (const auto& parts : def.partsByVariant) {
        for (const Part& p : parts) {
          const Mesh& m = meshes[p.mesh];
          r = std::max({r, glm::length(m.boundsMin), glm::length(m.boundsMax)});
        }
      }
    }
    // Pushed in the order of library.models(), because AddModel reads radius_ with the same index
    // it uses for the definition.
    radius_.push_back(r);
  }
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    if (library.MeshName(static_cast<MeshId>(i)) == "Segway") segway_ = static_cast<MeshId>(i);
  }
}

// Finds or makes the memory of a model. The name lookup and the search for an animator run only
// when something calls for them, so the usual call costs one map access and a string comparison.
FrameBuilder::ModelEntry& FrameBuilder::EntryFor(Model& model) {
  ModelEntry& e = models_[&model];
  if (e.model.get() != &model) {  // new, or a new model at a freed one's address
    e = ModelEntry{};
    e.model = &model;
    e.mesh = "\x01";  // never a model name: resolves below
    // Spreads the animator retries of many models over different frames. A model with phase 7
    // looks again in frames 23, 53 and 83, where the sum is a multiple of 30.
    e.retryPhase = static_cast<std::uint32_t>(std::hash<const void*>{}(&model) >> 4);
  }
  if (e.mesh != model.mesh) {
    e.mesh = model.mesh;
    const int i = library_.IndexOf(model.mesh);
    // An unknown name falls back to the model called "Missing". The name was stored above, so the
    // lookup is not repeated until model.mesh changes.
    e.def = i >= 0 ? i : library_.IndexOf("Missing");
  }
  if (!e.animator && (!e.animatorResolved || (frame_ + e.retryPhase) % kAnimatorRetry == 0)) {
    e.animator = model.entity().GetComponentInParent<Animator>();
    e.animatorResolved = true;
  }
  e.seenFrame = frame_;
  return e;
}

// Advances the eased state of one animator to this frame. Several models below the same animator
// share the entry: the first to ask moves it on, and the others get the same values.
FrameBuilder::AnimEntry& FrameBuilder::AnimFor(const Animator& animator, float time) {
  AnimEntry& a = anims_[&animator];
  const bool fresh = a.animator.get() != &animator;
  if (fresh) {
    a = AnimEntry{};
    a.animator = const_cast<Animator*>(&animator);
    a.lastTime = time;
  }
  // A fresh entry must go on even if its stamp happens to equal the current frame, since its
  // blends have not been set yet.
  if (a.seenFrame == frame_ && !fresh) return a;
  a.seenFrame = frame_;
  // After a long gap (the model was hidden or off screen) the blends have simply settled.
  const float dt = std::max(time - a.lastTime, 0.f);
  // A clock that went back gives a dt of 0 and holds the blends. After half a second unseen, a
  // blend at rate 10 has covered over 99% of its way.
  a.lastTime = time;

  PoseBlend target;
  target.run = animator.GetBool("Run") ? 1.f : 0.f;
  // Either parameter can raise the arms. The threshold turns them into a plain yes or no, and the
  // easing below supplies the values between.
  target.carry = std::max(animator.GetFloat("Carry"), animator.GetFloat("IdleType")) > 0.5f ? 1.f : 0.f;
  target.sit = animator.GetBool("Sit") ? 1.f : 0.f;
  target.work = (animator.GetBool("Work") || animator.GetBool("On") || animator.GetBool("Play")) ? 1.f : 0.f;
  target.segway = animator.GetBool("Segway") ? 1.f : 0.f;
  const float moveSpeed = animator.GetFloat("MoveSpeed");
  // The playback speed multiplies after the clamp and may leave the range: a MoveSpeed of 5 gives
  // 1.6, and 3.2 at speed 2. A MoveSpeed of 0 or less counts as 1.
  target.cycleRate =
      (moveSpeed > 0.f ? std::clamp(moveSpeed, kMinCycleRate, kMaxCycleRate) : 1.f) * animator.speed;
  // A new entry starts at its target, so a character first seen while running does not ease in
  // from standing.
  if (fresh) {
    a.blend = target;
  } else {
    a.blend.run = Approach(a.blend.run, target.run, kBlendRate, dt);
    a.blend.carry = Approach(a.blend.carry, target.carry, kBlendRate, dt);
    a.blend.sit = Approach(a.blend.sit, target.sit, kBlendRate, dt);
    a.blend.work = Approach(a.blend.work, target.work, kBlendRate, dt);
    // Switched without easing: PoseCharacter raises the body in proportion to this value but adds
    // the board only above 0.5, so an eased value would lift the rider before the board appears.
    a.blend.segway = target.segway;
    a.blend.cycleRate = target.cycleRate;
  }
  a.door = fresh ? (animator.GetBool("Open") ? 1.f : 0.f)
                 : Approach(a.door, animator.GetBool("Open") ? 1.f : 0.f, kDoorRate, dt);
  // The created flag is never reset in an entry, so the pop-in starts once, in the first frame
  // that finds "Create" set.
  if (!a.created && animator.GetBool("Create")) {
    a.created = true;
    a.createStart = time;
  }
  // Comparing counts catches a play that began between two frames. Several plays since the last
  // look start one motion, timed from now.
  const int unrolls = animator.PlayCount("Unroll");
  if (unrolls > a.unrollCount) {
    a.unrollCount = unrolls;
    a.unrollStart = time;
  }
  const int rolls = animator.PlayCount("Roll");
  if (rolls > a.rollCount) {
    a.rollCount = rolls;
    a.rollStart = time;
  }
  const bool closed = animator.IsTriggerSet("CloseBox") || animator.PlayCount("CloseBox") > 0;
  if (closed && !a.closed) {
    a.closed = true;
    // A box already closed when first seen gets -1, which AddModel takes as closed without a
    // bounce.
    a.closedAt = fresh ? -1.f : time;
  }
  return a;
}

// Queues one mesh for drawing. Instances gather by mesh and material here, and Build later turns
// each bucket into a batch. Mesh 5 with the transparent material goes to key 5 * 2 + 1 = 11.
void FrameBuilder::AddInstance(MeshId mesh, Material material, const glm::mat4& m, const Look& look,
                               const glm::vec4& tint, float fill, bool groundContact) {
  const std::size_t key =
      static_cast<std::size_t>(mesh) * kMaterialCount + static_cast<std::size_t>(material);
  std::vector<InstanceData>& bucket = buckets_[key];
  // Must run before the instance is added: only an empty bucket is listed, which keeps each key in
  // usedBuckets_ once and so gives one batch per bucket.
  if (bucket.empty()) usedBuckets_.push_back(static_cast<std::uint32_t>(key));
  InstanceData& d = bucket.emplace_back();
  d.model = m;
  for (int i = 0; i < 4; ++i) {
    d.accent[i][0] = Byte(look.accent[i].x);
    d.accent[i][1] = Byte(look.accent[i].y);
    d.accent[i][2] = Byte(look.accent[i].z);
    d.accent[i][3] = 255;
  }
  for (int i = 0; i < 4; ++i) d.tint[i] = Byte(tint[i]);
  d.params = glm::vec4(fill, groundContact ? 1.f : 0.f, 0.f, 0.f);
}

void FrameBuilder::AddShadow(const ModelDef& def, const glm::mat4& m, FrameData& out) {
  if (def.shadowHalf.x <= 0.f || def.shadowHalf.y <= 0.f) return;
  const glm::vec3 base(m[3]);
  if (def.motion == Motion::kHover) {
    // Flying things keep a faint shadow on the floor, to show how high they are.
    out.shadows.push_back({glm::vec4(base.x, 0.f, base.z, 0.f),
                           glm::vec4(def.shadowHalf, def.shadowRoundness, kShadowStrength * kFlyingShadow)});
    return;
  }
  if (base.y > kMaxShadowHeight) return;
  // The lengths of the x and z columns are the model's scale along those axes, so the shadow grows
  // and shrinks with it.
  const float sx = glm::length(glm::vec3(m[0])), sz = glm::length(glm::vec3(m[2]));
  // A base below 0.3 throws its shadow onto the floor, fading with height: at 0.25 about 90% of
  // the strength is left. A higher base keeps the shadow at its own level, where the fixed 0.5
  // leaves about 65% whatever the height.
  const float lift = base.y < kFloorShadowHeight ? 0.f : base.y;
  const float fade = 1.f - SmoothStep(0.f, kMaxShadowHeight, base.y - lift + (lift > 0.f ? 0.5f : 0.f));
  // A turn by some angle about y sends the z axis to (sin, 0, cos) of that angle, so atan2 gives
  // it back; an even scale cancels out.
  const float yaw = std::atan2(m[2].x, m[2].z);
  out.shadows.push_back(
      {glm::vec4(base.x, lift, base.z, yaw),
       glm::vec4(def.shadowHalf.x * sx, def.shadowHalf.y * sz, def.shadowRoundness, kShadowStrength * fade)});
}

void FrameBuilder::AddCopies(const ModelDef& def, const Model& model, const glm::mat4& m, int variant,
                             Material material, float fill, glm::ivec2 copies) {
  for (int i = 0; i < copies.x; ++i) {
    for (int j = 0; j < copies.y; ++j) {
      // Odd cells of the grid take the alternate variant, like a chessboard. In a 3 by 2 grid
      // these are (0,1), (1,0) and (2,1). A negative alternateVariant turns this off.
      const int v = model.alternateVariant >= 0 && (i + j) % 2 == 1 ? model.alternateVariant : variant;
      // The step is applied on the right of m, so the spacing follows the model's own axes and
      // scale.
      const glm::mat4 at = m * glm::translate(glm::mat4(1.f), {static_cast<float>(i) * model.spacing.x, 0.f,
                                                               static_cast<float>(j) * model.spacing.y});
      const Look& look = def.LookFor(v);
      for (const Part& p : def.Parts(v))
        AddInstance(p.mesh, material, at * p.local, look, model.tint, fill, def.groundContact);
    }
  }
}

// Places one model, drops it if it is off screen, applies its motion and queues its parts and
// shadow. Culling comes before the animator is advanced, so a model off screen costs little and
// does not move its blends on.
void FrameBuilder::AddModel(Model& model, FrameData& out, float time) {
  ModelEntry& e = EntryFor(model);
  const ModelDef& def = library_.Get(e.def);
  Entity& entity = model.entity();
  // Bodies and tower items glide between physics steps.
  glm::mat4 m = DrawnMatrix(entity, alpha_);

  const glm::ivec2 copies = model.Copies();
  if (cull_) {
    // A repeated model is culled as a whole, about the middle of its copies.
    const glm::vec3 half((copies.x - 1) * model.spacing.x * 0.5f, 0.f,
                         (copies.y - 1) * model.spacing.y * 0.5f);
    const glm::vec4 clip = viewProjection_ * (m * glm::vec4(half, 1.f));
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    // Half the diagonal of the grid is added so that the circle about its middle reaches the
    // outermost copies; it is 0 for a single copy.
    const float r = (radius_[static_cast<std::size_t>(e.def)] + glm::length(half)) * scale;
    // An orthographic projection leaves w at 1, so the clip position can be compared with 1
    // directly. With a half height of 10 and an aspect of 1.6, a radius of 2 widens the limits to
    // 1.125 across and 1.2 up.
    if (std::abs(clip.x) > 1.f + r * cullScale_.x || std::abs(clip.y) > 1.f + r * cullScale_.y) return;
  }

  const Animator* animator = e.animator.get();
  AnimEntry* anim = animator ? &AnimFor(*animator, time) : nullptr;
  float fill = model.fill;
  int variant = model.variant;
  // Characters whose animators share a "CyclePhase" walk in step (the couple).
  const float sharedPhase = animator ? animator->GetFloat("CyclePhase") : 0.f;
  const float phase = sharedPhase != 0.f ? sharedPhase : PhaseOf(&model);

  if (anim && anim->created && time - anim->createStart < kCreateSeconds) {
    // The ease starts at 0, and the floor of 0.001 keeps the matrix from collapsing to a point.
    const float s =
        std::max(EaseOutBack(std::clamp((time - anim->createStart) / kCreateSeconds, 0.f, 1.f)), 0.001f);
    const Entity& host = animator->entity();
    // The pivot is the animator's entity, not the model's, so all models under it grow from one
    // point. Being a world position, it has to be applied on the left of m.
    m = ScaleAbout(DrawnPoint(host, host.transform().position(), alpha_), glm::vec3(s)) * m;
  }
  switch (def.motion) {
    case Motion::kMachine:
      if (anim && anim->blend.work > 0.01f) {
        const float w = anim->blend.work * std::sin(time * kTwoPi * kWorkBounceRate + phase);
        // The width gives way by half of what the height gains, which keeps the volume nearly
        // constant: at w 1 the height is 1.035 and the sides are 0.9825.
        m = m * glm::scale(glm::mat4(1.f), glm::vec3(1.f - 0.5f * kWorkBounce * w, 1.f + kWorkBounce * w,
                                                     1.f - 0.5f * kWorkBounce * w));
      }
      break;
    case Motion::kDoor:
      // The door may open further than the model's own fill asks, but never less.
      if (anim) fill = std::max(fill, anim->door);
      break;
    case Motion::kHover:
      m = m *
          glm::translate(glm::mat4(1.f),
                         {0.f, kHoverHeight * std::sin(time * kTwoPi * kHoverRate + phase), 0.f}) *
          glm::rotate(glm::mat4(1.f), 0.05f * std::sin(time * kTwoPi * kHoverRate * 0.5f + phase),
                      glm::vec3(1, 0, 0));
      break;
    case Motion::kBob: {
      // The sine is shifted to 0..1, so the model rises up to 0.28 and never sinks below its
      // resting height. No phase is added, which keeps all of these in step.
      const float up = kBobHeight * (0.5f + 0.5f * std::sin(time * kTwoPi * kBobRate));
      m = m * glm::translate(glm::mat4(1.f), {0.f, up, 0.f}) *
          glm::rotate(glm::mat4(1.f), glm::radians(time * kBobSpin), glm::vec3(0, 1, 0));
      break;
    }
    case Motion::kUnroll:
      // A negative start means no unrolling was seen, and the model keeps its full length. A roll
      // that began later runs the same curve backwards; if both began in one frame, the unroll
      // wins.
      if (anim && anim->unrollStart >= 0.f) {
        float p = SmoothStep(0.f, 1.f, (time - anim->unrollStart) / kUnrollSeconds);
        if (anim->rollStart > anim->unrollStart)
          p = 1.f - SmoothStep(0.f, 1.f, (time - anim->rollStart) / kUnrollSeconds);
        m = m * glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, std::max(p, 0.001f)));
      }
      break;
    case Motion::kBox:
      if (anim && anim->closed) {
        variant = 1;
        if (anim->closedAt >= 0.f && time - anim->closedAt < kCloseSeconds) {
          const float t = (time - anim->closedAt) / kCloseSeconds;
          // Zero at both ends, so the bounce starts and stops without a jump. A quarter of the way
          // in, the box is about 10% wider and lower.
          const float squash = 0.18f * std::sin(t * 3.14159265f) * (1.f - t);
          m = m * glm::scale(glm::mat4(1.f), glm::vec3(1.f + squash, 1.f - squash, 1.f + squash));
        }
      }
      break;
    case Motion::kNone: break;
  }

  // An alpha this close to 1 still rounds to the byte 255, so it is drawn as opaque.
  const Material material = model.tint.w < 0.999f ? Material::kTransparent : Material::kOpaque;
  if (def.character) {
    if (anim &&
        (animator->IsTriggerSet("ChangeCloth_CafeOpen") || animator->PlayCount("ChangeCloth_CafeOpen") > 0)) {
      variant += 1;
    }
    const Look& look = def.LookFor(variant);
    // PoseCharacter only appends, so the parts of the previous character have to go first.
    pose_.clear();
    PoseCharacter(def.Style(variant), anim ? anim->blend : PoseBlend{}, time, phase, segway_, pose_);
    for (const PosedPart& p : pose_) AddInstance(p.mesh, material, m * p.local, look, model.tint, fill, true);
  } else if (copies == glm::ivec2(1)) {
    const Look& look = def.LookFor(variant);
    for (const Part& p : def.Parts(variant)) {
      AddInstance(p.mesh, material, m * p.local, look, model.tint, fill, def.groundContact);
    }
  } else {
    AddCopies(def, model, m, variant, material, fill, copies);
  }
  // Uses m after the motions above, so a shadow grows together with a model that is popping in.
  if (model.castShadow) AddShadow(def, m, out);
  ++out.stats.models;
}

// Runs the whole frame in a fixed order. The counter goes up first because the memories compare
// their stamps with it, and the camera and alpha_ must be set before any model is added, since
// AddModel reads them.
void FrameBuilder::Build(const World& world, glm::ivec2 viewport, FrameData& out) {
  ++frame_;
  out.instances.clear();
  out.batches.clear();
  out.shadows.clear();
  out.depthQuads.clear();
  out.overlayQuads.clear();
  out.stats = RenderStats{};
  // Only the buckets filled last time are cleared, and they keep their memory for this frame.
  for (std::uint32_t key : usedBuckets_) buckets_[key].clear();
  usedBuckets_.clear();

  const float aspect =
      viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 16.f / 9.f;
  const Camera* camera = Camera::Main(world);
  out.hasCamera = camera != nullptr;
  cull_ = false;
  if (camera) {
    FrameCamera& c = out.camera;
    c.view = camera->ViewMatrix();
    c.projection = camera->ProjectionMatrix(aspect);
    c.position = camera->Position();
    c.forward = camera->Forward();
    c.right = camera->Right();
    c.up = camera->Up();
    c.background = camera->background;
    c.orthographicSize = camera->ViewSize(aspect);
    viewProjection_ = c.projection * c.view;
    // The culling test skips the perspective divide, so it is used for orthographic cameras only.
    cull_ = camera->orthographic;
    const float half = camera->ViewSize(aspect);
    // Turns a world length into clip units, taking the view size as half the visible height. The
    // lower bounds avoid a division by zero.
    cullScale_ = glm::vec2(1.f / std::max(half * aspect, 1e-3f), 1.f / std::max(half, 1e-3f));
  }
  const float time = static_cast<float>(world.time().time);
  out.time = time;
  alpha_ = static_cast<float>(world.time().fixedStepAlpha);

  if (camera) {
    for (Model* m : Model::Active(world)) {
      if (m->visible && m->tint.w > 0.f) AddModel(*m, out, time);
    }
  }

  // Opaque batches first, then transparent ones; within each, by mesh.
  std::sort(usedBuckets_.begin(), usedBuckets_.end(), [](std::uint32_t a, std::uint32_t b) {
    // The remainder is the material and the quotient the mesh, so keys 1, 3 and 4 come out as 4,
    // 1, 3.
    return std::make_pair(a % kMaterialCount, a / kMaterialCount) <
           std::make_pair(b % kMaterialCount, b / kMaterialCount);
  });
  std::size_t total = 0;
  for (std::uint32_t key : usedBuckets_) total += buckets_[key].size();
  out.instances.reserve(total);
  const auto& meshes = library_.meshes();
  for (std::uint32_t key : usedBuckets_) {
    const std::vector<InstanceData>& bucket = buckets_[key];
    // The batch is made before its instances are appended, so the array's present size is the
    // index of its first one.
    Batch b{static_cast<MeshId>(key / kMaterialCount), static_cast<Material>(key % kMaterialCount),
            static_cast<std::uint32_t>(out.instances.size()), static_cast<std::uint32_t>(bucket.size())};
    out.instances.insert(out.instances.end(), bucket.begin(), bucket.end());
    out.batches.push_back(b);
    out.stats.triangles += static_cast<std::int64_t>(meshes[b.mesh].indices.size() / 3) * b.count;
  }
  out.stats.batches = static_cast<int>(out.batches.size());
  out.stats.instances = static_cast<int>(out.instances.size());
  out.stats.shadows = static_cast<int>(out.shadows.size());

  if (camera) {
    AddBillboards(world, out);
    AddLabels(world, out);  // after the sprites: a text sits on its bubble
    AddParticles(world, out);
  }
  out.stats.quads = static_cast<int>(out.depthQuads.size() + out.overlayQuads.size());
  if (frame_ % kSweepInterval == 0) Forget();
}

// Lays out each text in two passes over its glyphs: the first measures the lines, the second
// places a quad for each glyph from those widths.
void FrameBuilder::AddLabels(const World& world, FrameData& out) {
  if (!atlas_.hasGlyphs()) return;
  for (const WorldLabel* label : WorldLabel::Active(world)) {
    if (!label->visible || label->text.empty()) continue;
    const Entity& host = label->entity();
    const glm::vec3 anchor = DrawnPoint(host, host.transform().position(), alpha_) + label->offset;
    const float scale = label->size / atlas_.capHeight();
    // The glyphs with their colours (<color=...> spans, as on the HUD).
    glyphs_.clear();
    for (const TextRun& run : ParseRichText(label->text, label->color)) {
      for (std::size_t i = 0; i < run.text.size();)
        glyphs_.push_back({NextCodepoint(run.text, i), run.colour});
    }
    // Line widths first, to centre each line.
    std::vector<float> widths(1, 0.f);
    for (const LabelGlyph& glyph : glyphs_) {
      if (glyph.cp == U'\n') {
        widths.push_back(0.f);
      } else if (const AtlasGlyph* g = atlas_.FindGlyph(glyph.cp)) {
        widths.back() += g->advance;
      }
    }
    const float line = atlas_.lineHeight() * scale;
    // Centres the block of lines on the anchor, with y pointing up. For a size of 1 and a line
    // height of 1.2, three lines get the baselines 0.7, -0.5 and -1.7.
    float baseline = -label->size * 0.5f + (static_cast<float>(widths.size()) - 1.f) * line * 0.5f;
    std::size_t lineIndex = 0;
    float pen = -widths[0] * scale * 0.5f;
    std::vector<QuadInstance>& list = label->flat ? out.depthQuads : out.overlayQuads;
    // Adding 2 tells glyphs from sprites: glyph quads carry 2 or 3 here, billboards 0 or 1.
    const float flags = (label->flat ? 1.f : 0.f) + 2.f;
    for (const LabelGlyph& glyph : glyphs_) {
      if (glyph.cp == U'\n') {
        ++lineIndex;
        baseline -= line;
        pen = -widths[lineIndex] * scale * 0.5f;
        continue;
      }
      const AtlasGlyph* g = atlas_.FindGlyph(glyph.cp);
      if (!g) g = atlas_.FindGlyph(U'?');
      if (!g) continue;
      // A glyph without a size, such as a blank, draws nothing but still moves the pen.
      if (g->size.x > 0.f) {
        const glm::vec2 size = g->size * scale;
        // The glyph's offset leads from the pen on the baseline to its top left corner, with y
        // counted downwards; half the size more gives the centre.
        const glm::vec2 centre(pen + g->offset.x * scale + size.x * 0.5f,
                               baseline - g->offset.y * scale - size.y * 0.5f);
        list.push_back(
            {glm::vec4(anchor, flags), glm::vec4(centre, size), g->uv, glyph.colour, label->outlineColor});
      }
      pen += g->advance * scale;
    }
  }
}

void FrameBuilder::AddBillboards(const World& world, FrameData& out) {
  for (const Billboard* b : Billboard::Active(world)) {
    if (!b->visible) continue;
    const Entity& host = b->entity();
    const glm::vec3 anchor = DrawnPoint(host, host.transform().position(), alpha_) + b->offset;
    const AtlasSprite* s = atlas_.FindSprite(b->sprite);
    const glm::vec2 white = atlas_.whiteTexel();
    // Without a sprite the rectangle shrinks to a single white point of the atlas, so the quad
    // shows its plain colour.
    const glm::vec4 uv = s ? s->uv : glm::vec4(white, white);
    const float aspect = s ? s->aspect : 1.f;
    std::vector<QuadInstance>& list = b->flat ? out.depthQuads : out.overlayQuads;
    list.push_back({glm::vec4(anchor, b->flat ? 1.f : 0.f), glm::vec4(0.f, 0.f, b->size * aspect, b->size),
                    uv, s ? b->color : kMissingSprite, glm::vec4(0.f)});
  }
}

void FrameBuilder::AddParticles(const World& world, FrameData& out) {
  const AtlasSprite* sparkle = atlas_.FindSprite("Sparkle");
  const AtlasSprite* confetti = atlas_.FindSprite("Confetti");
  // Both sprites are needed even if just one kind of effect is active; otherwise no particles are
  // drawn.
  if (!sparkle || !confetti) return;
  for (const ParticleEffect* fx : ParticleEffect::Active(world)) {
    const bool isConfetti = fx->kind == "Confetti";
    const AtlasSprite& s = isConfetti ? *confetti : *sparkle;
    for (const ParticleEffect::Particle& p : fx->particles) {
      const float life = p.age / std::max(p.life, 1e-3f);
      // Full opacity for the first 70% of the life, then a soft fade: at 85% half is left.
      const float fade = 1.f - SmoothStep(0.7f, 1.f, life);
      float w = p.size * s.aspect, h = p.size;
      if (isConfetti) {
        // The cosine narrows the quad as if it turned, and the floor of 0.15 keeps it from
        // vanishing edge on.
        w *= std::max(std::abs(std::cos(p.age * 7.f + p.phase)), 0.15f);  // tumbling paper
      } else {
        // Swings between 0.3 and 1, while the growth below brings the sparkle up from nothing over
        // the first 15% of its life.
        const float twinkle = 0.65f + 0.35f * std::sin(p.age * 14.f + p.phase);
        const float grow = SmoothStep(0.f, 0.15f, life);
        w *= twinkle * grow;
        h *= twinkle * grow;
      }
      out.depthQuads.push_back({glm::vec4(p.position, 0.f), glm::vec4(0.f, 0.f, w, h), s.uv,
                                glm::vec4(glm::vec3(p.color), p.color.w * fade),
                                glm::vec4(p.angle, 0.f, 0.f, 0.f)});
    }
  }
}

// Drops entries whose object is gone or has not been seen for more than 120 frames, so the maps do
// not grow without end. An object that returns later is treated as new, and its blends start at
// their targets.
void FrameBuilder::Forget() {
  for (auto it = models_.begin(); it != models_.end();) {
    it = (frame_ - it->second.seenFrame > kSweepInterval || !it->second.model) ? models_.erase(it)
                                                                               : std::next(it);
  }
  for (auto it = anims_.begin(); it != anims_.end();) {
    it = (frame_ - it->second.seenFrame > kSweepInterval || !it->second.animator) ? anims_.erase(it)
                                                                                  : std::next(it);
  }
}

}  // namespace freshstand::render
