#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/render_system.h"
#include "engine/statics/statics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

namespace eng::ui {

namespace {

bool Contains(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

UiSystem& SystemOf(const Component& c) {
    return c.GetGameObject()->GetWorld().System<UiSystem>();
}

// What a component is to the walks, as bits. A walk asks it of every component of every widget
// each frame; the answer is asked of ComponentCast once per component type and then read from a
// table by the type's id, one read instead of a cast per question.
enum UiKind : uint8_t {
    kCanvas = 1,
    kRectTransform = 2,
    kCanvasGroup = 4,
    kSelectable = 8,
    kGraphic = 16,
    kClassified = 128,
};

std::vector<uint8_t> g_kinds;  // by component type id; 0 not asked yet
const StaticsOwner kStatics{
    StaticLasting("eng::ui::g_kinds", "empty", "each component type's widget kinds"),
};

uint8_t ClassifyKind(const Component& c, uint32_t id) {
    auto bit = [](bool is, UiKind kind) { return is ? static_cast<unsigned>(kind) : 0u; };
    const auto kind =
        static_cast<uint8_t>(kClassified | bit(ComponentCast<Canvas>(&c) != nullptr, kCanvas) |
                             bit(ComponentCast<RectTransform>(&c) != nullptr, kRectTransform) |
                             bit(ComponentCast<CanvasGroup>(&c) != nullptr, kCanvasGroup) |
                             bit(ComponentCast<Selectable>(&c) != nullptr, kSelectable) |
                             bit(ComponentCast<Graphic>(&c) != nullptr, kGraphic));
    if (id != 0) {  // a type without an id is asked every time, as ComponentCast does
        if (id >= g_kinds.size()) g_kinds.resize(id + 1, 0);
        g_kinds[id] = kind;
    }
    return kind;
}

// The component as the type its kind bit names: KindOf found it one through ComponentCast, so
// the plain downcast gives the same pointer without asking again.
template <class T>
T* As(Component* c) {
    return static_cast<T*>(c);
}
template <class T>
const T* As(const Component* c) {
    return static_cast<const T*>(c);
}

inline uint8_t KindOf(const Component& c) {
    const uint32_t id = c.Hooks().typeId;
    if (id < g_kinds.size() && g_kinds[id] != 0) return g_kinds[id];
    return ClassifyKind(c, id);
}

}  // namespace

void Canvas::OnEnable() {
    SystemOf(*this).AddCanvas(this);
    registered_ = true;
}

void Canvas::OnDisable() {
    SystemOf(*this).RemoveCanvas(this);
    registered_ = false;
}

Canvas::~Canvas() {
    if (registered_) SystemOf(*this).RemoveCanvas(this);
}

UiSystem::UiSystem(World& world) {
    world.System<RenderSystem>().SetOverlay(this);
}

void UiSystem::DrawOverlay(Renderer& renderer) {
    DrawUi(renderer);
    Gui::Flush(renderer);
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

std::span<Canvas*> UiSystem::Ordered(std::array<Canvas*, kLocalCanvases>& local,
                                     std::vector<Canvas*>& spill) const {
    Canvas** order = local.data();
    if (canvases_.size() > local.size()) {
        spill.resize(canvases_.size());
        order = spill.data();
    }
    // A canvas inside another is drawn as part of the outer one's tree, not twice.
    size_t n = 0;
    for (Canvas* canvas : canvases_) {
        const GameObject* p = canvas->GetGameObject()->Parent();
        while (p && p->GetComponent<Canvas>() == nullptr)
            p = p->Parent();
        if (p == nullptr) order[n++] = canvas;
    }
    // By sorting order, keeping the order of registration among equals: an insertion sort,
    // as there are only a handful of canvases.
    for (size_t i = 1; i < n; ++i) {
        Canvas* c = order[i];
        size_t j = i;
        for (; j > 0 && order[j - 1]->sortingOrder > c->sortingOrder; --j)
            order[j] = order[j - 1];
        order[j] = c;
    }
    return {order, n};
}

// Visits active widget objects in drawing order with their resolved rectangle and the
// settings of the groups above them.
template <class Fn>
void UiSystem::Walk(Fn&& fn) const {
    Vec2 size = CanvasSize();
    std::array<Canvas*, kLocalCanvases> local;
    std::vector<Canvas*> spill;
    for (Canvas* canvas : Ordered(local, spill)) {
        GameObject* root = canvas->GetGameObject();
        WalkObject(root, Visit{root, {0, 0, size.x, size.y}, 1.0f, true, true, 0}, fn);
    }
}

template <class Fn>
void UiSystem::WalkObject(GameObject* object, Visit parent, Fn& fn) const {
    if (!object->ActiveInHierarchy()) return;
    Visit here = parent;
    here.object = object;
    here.kinds = 0;
    // One look at each component finds the first rectangle and group; a canvas keeps the
    // rectangle it was given.
    const Component* rect = nullptr;
    const Component* group = nullptr;
    for (const auto& c : object->Components()) {
        const uint8_t kind = KindOf(*c);
        here.kinds |= kind;
        if ((kind & kRectTransform) && rect == nullptr) rect = c.get();
        if ((kind & kCanvasGroup) && group == nullptr) group = c.get();
    }
    if (!(here.kinds & kCanvas) && rect) here.rect = As<RectTransform>(rect)->Resolve(parent.rect);
    if (group) {
        const auto* g = As<CanvasGroup>(group);
        here.alpha *= g->alpha;
        here.interactable = here.interactable && g->interactable;
        here.blocksRaycasts = here.blocksRaycasts && g->blocksRaycasts;
    }
    fn(here);
    // A screen holds hundreds of children, many of them switched off (the health bars of pooled
    // enemies): asking for all their memory first lets the misses overlap instead of queueing
    // one by one behind the active check. The flags and lists the walk reads lie in an
    // object's first three cache lines.
    const std::vector<GameObject*>& children = object->Children();
    if (children.size() > 1) {
        for (const GameObject* child : children) {
            const auto* bytes = reinterpret_cast<const char*>(child);
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
            __builtin_prefetch(bytes + 128);
        }
    }
    for (GameObject* child : children)
        if (child->ActiveInHierarchy()) WalkObject(child, here, fn);
}

void UiSystem::DrawUi(Renderer& renderer) {
    if (canvases_.empty()) return;
    Walk([&](const Visit& v) {
        if (v.kinds & kSelectable) {
            for (const auto& c : v.object->Components()) {
                if (!(KindOf(*c) & kSelectable)) continue;
                auto* s = As<Selectable>(c.get());
                s->groupsAllow_ = v.interactable;
                s->ApplyLook();
            }
        }
        if (v.kinds & kGraphic) {
            for (const auto& c : v.object->Components()) {
                if (!(KindOf(*c) & kGraphic)) continue;
                const auto* g = As<const Graphic>(c.get());
                if (g->Enabled()) g->DrawUi(renderer, v.rect, v.alpha);
            }
        }
    });
}

Graphic* UiSystem::GraphicAt(Vec2 pixel) const {
    Vec2 point = PixelToCanvas(pixel);
    Graphic* top = nullptr;
    Walk([&](const Visit& v) {
        if (!v.blocksRaycasts || !(v.kinds & kGraphic) || !Contains(v.rect, point)) return;
        for (const auto& c : v.object->Components()) {
            if (!(KindOf(*c) & kGraphic)) continue;
            auto* g = As<Graphic>(c.get());
            if (g->Enabled() && g->raycastTarget) top = g;
        }
    });
    return top;
}

Selectable* UiSystem::SelectableAt(Vec2 pixel) const {
    Graphic* top = GraphicAt(pixel);
    if (top == nullptr) return nullptr;
    Selectable* owner = top->GetGameObject()->GetComponentInParent<Selectable>();
    if (owner == nullptr) return nullptr;
    // Groups are resolved by the walk; refresh them so a group changed this frame counts.
    bool allowed = true;
    for (const GameObject* o = owner->GetGameObject(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>()) allowed = allowed && group->interactable;
    owner->groupsAllow_ = allowed;
    return owner->IsInteractable() ? owner : nullptr;
}

void UiSystem::AfterUpdate(float /*dt*/) {
    if (canvases_.empty()) return;
    const PointerState& pointer = Input::Pointer();
    if (pointer.down) {
        if (Selectable* old = pressed_.Get()) old->pressed_ = false;
        Selectable* hit = SelectableAt(pointer.position);
        pressed_ = hit;
        if (hit) hit->pressed_ = true;
    }
    if (pointer.up) {
        Selectable* was = pressed_.Get();
        pressed_ = nullptr;
        if (was) {
            was->pressed_ = false;
            if (SelectableAt(pointer.position) == was) was->Click();
        }
    }
}

std::optional<Vec2> UiSystem::Locate(std::string_view name) const {
    std::optional<Vec2> found;
    Walk([&](const Visit& v) {
        if (found || v.object->Name() != name) return;
        found = CanvasToPixel({v.rect.x + v.rect.width * 0.5f, v.rect.y + v.rect.height * 0.5f});
    });
    return found;
}

std::vector<Vec2> UiSystem::PressableCentres() const {
    std::vector<Vec2> centres;
    Walk([&](const Visit& v) {
        if (!v.interactable || !v.blocksRaycasts) return;
        const auto* own = v.object->GetComponent<Selectable>();
        if (own == nullptr || !own->IsInteractable()) return;
        const Vec2 centre =
            CanvasToPixel({v.rect.x + v.rect.width * 0.5f, v.rect.y + v.rect.height * 0.5f});
        if (SelectableAt(centre) == own) centres.push_back(centre);
    });
    return centres;
}

std::vector<Vec2> PressableWidgetCentres() {
    World* world = World::Current();
    if (world == nullptr) return {};
    return world->System<UiSystem>().PressableCentres();
}

std::optional<Vec2> LocateWidget(std::string_view name) {
    World* world = World::Current();
    if (world == nullptr) return std::nullopt;
    return world->System<UiSystem>().Locate(name);
}

}  // namespace eng::ui
