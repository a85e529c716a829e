// The renderer base: init attributes, the anim reader, position rules, tree-wide animation
// operations and the hide hand-over.
#include "Ui/ViewerGadgetRendererBase.h"

#include <cstdio>
#include <cstring>

#include "Graphics/Graphics.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "UiSystem/source/HashedString.h"

using UiSystem::UiAttributeParser;

// Gives renderers their shared placement and animation behaviour. Parse reads the position, then
// the relative flag, then the anim elements, whose handlers end up in the renderer's own animation
// bank. On each update a parent's context may move a relative renderer before its Update runs.
// Trigger, cancel and mode calls go through the bank first and then down the child nodes, while a
// signal from a handler can pass a hide event to the gadget.
bool PositionGadgetRendererContext::IsPosition(UiSystem::IGadgetRendererContext const* context) {
    // The cast gives null for a null context as well as for one of another class, so callers may
    // pass either.
    auto const* position = dynamic_cast<PositionGadgetRendererContext const*>(context);
    return position && position->typeId && std::strcmp(position->typeId, GetTypeId()) == 0;
}

float ScreenX(float x) {
    // A canvas x of 10 becomes 20 on a screen 960 wide.
    return x * (Platform::ms_screenWidth / 480.0f);
}
float ScreenY(float y) {
    return y * (Platform::ms_screenHeight / 272.0f);
}

bool ReadColourAttribute(UiAttributeParser* parser, Colour& out) {
    unsigned value = 0;
    const char* text = parser->GetAttributeValue();
    // The caller must have found the attribute first, as this reads the current one. On failure
    // `out` keeps its value, which lets an anim command keep an earlier colour.
    if (!text || std::sscanf(text, "%x", &value) != 1) return false;
    out = value;
    return true;
}

namespace {

bool Has(UiAttributeParser* p, const char* name) {
    return p->FindAttribute(name);
}

float FloatOr(UiAttributeParser* p, const char* name, float fallback) {
    return p->FindAttribute(name) ? p->GetAttributeValueFloat(fallback) : fallback;
}

bool IsText(UiAttributeParser* p, const char* name, const char* value) {
    return p->FindAttribute(name) && p->GetAttributeValue() &&
           std::strcmp(p->GetAttributeValue(), value) == 0;
}

// Copies at most 19 bytes of whole UTF-8 characters.
void CopyId(char (&out)[20], const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > 19) {
        // Stepping back over continuation bytes drops a character that would be cut. With 18 ASCII
        // bytes and one two-byte character, byte 19 is a continuation byte, so n falls to 18 and
        // only the ASCII part is copied.
        n = 19;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    if (n) std::memcpy(out, text, n);
    out[n] = 0;
}

}  // namespace

ViewerGadgetRendererBase::~ViewerGadgetRendererBase() = default;

bool ViewerGadgetRendererBase::IsGadgetVisible() const {
    UiSystem::GadgetBase* gadget = GetGadget();
    if (!gadget) return false;
    auto* show = gadget->Find<UiSystem::IShowableAbility>();
    // A gadget without the showable ability counts as hidden.
    return show && show->IsVisible();
}

bool ViewerGadgetRendererBase::ReadRelative(UiAttributeParser* parser) {
    if (!parser->FindAttribute("useRelativePos")) return false;
    const char* value = parser->GetAttributeValue();
    m_relative = value && std::strcmp(value, "1") == 0;
    m_relX = m_x;
    m_relY = m_y;
    return true;
}

bool ViewerGadgetRendererBase::Parse(UiAttributeParser* parser) {
    if (Has(parser, "x")) m_x = parser->GetAttributeValueFloat(0);
    if (Has(parser, "y")) m_y = parser->GetAttributeValueFloat(0);
    // This must come before the scaling below, because it copies x and y as written into the
    // relative position.
    ReadRelative(parser);
    if (!IsRelative()) {
        m_x = ScreenX(m_x);
        m_y = ScreenY(m_y);
    }
    m_offsetX = m_offsetY = 0;
    m_width = FloatOr(parser, "width", 0);
    m_height = FloatOr(parser, "height", 0);
    // The anims come after the relative flag is known, since it decides whether their coordinates
    // are scaled.
    ParseAnim(parser);
    return true;
}

void ViewerGadgetRendererBase::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    // The base keeps no plug; one it does not keep must not outlive the description.
    UiSystem::ReleaseDataPlugHelper(plug);
}

void ViewerGadgetRendererBase::ParseAnim(UiAttributeParser* p) {
    using Cmd = AnimationFactory::Cmd;
    char id[20] = {};
    float t1 = 0, t2 = 0;
    while (p->FindNextChildElement("anim")) {
        p->IntoElement();
        // Missing id, t1 or t2 keep the values of the anim before.
        if (Has(p, "id")) CopyId(id, p->GetAttributeValue());
        t1 = FloatOr(p, "t1", t1);
        t2 = FloatOr(p, "t2", t2);
        const int mode = Has(p, "mode") ? p->GetAttributeValueS32(0) : 0;
        unsigned flags = 0;
        // Reset is the one flag that is on when its attribute is missing; any text other than
        // "yes" turns it off.
        if (!Has(p, "reset") || IsText(p, "reset", "yes")) flags |= AnimationHandler::kReset;
        if (IsText(p, "pingpong", "yes")) flags |= AnimationHandler::kPingPong;
        if (IsText(p, "repeat", "yes")) flags |= AnimationHandler::kRepeat;
        if (IsText(p, "autostart", "yes")) flags |= AnimationHandler::kAutoStart;

        // Relative renderers keep the written numbers, since their positions are resolved against
        // the parent later.
        const float sx = IsRelative() ? 1.0f : Platform::ms_screenWidth / 480.0f;
        const float sy = IsRelative() ? 1.0f : Platform::ms_screenHeight / 272.0f;
        UiSystem::Vector<IAnimation*> built;
        Cmd previous;  // commands start zeroed; a missing attribute keeps the one before
        while (p->FindNextChildElement(nullptr)) {
            const char* tag = p->GetChildTagName();
            // The attribute names stand in the order of their slots in cmd.values, and the zeroed
            // rest of a shorter list ends the loop over them. For positions and corners x and y
            // must alternate, as the scaling goes by even and odd slots. Colours have no names
            // here because they are read as hexadecimal text below.
            static const struct {
                const char* name;
                int kind;
                const char* attributes[8];
            } kCommands[] = {
                {"mod", AnimationFactory::kModify, {"v1", "v2"}},
                {"pos", AnimationFactory::kMove, {"x1", "y1", "x2", "y2"}},
                {"size", AnimationFactory::kSize, {"w1", "h1", "w2", "h2"}},
                {"morph",
                 AnimationFactory::kMorph,
                 {"tlx", "tly", "trx", "try", "blx", "bly", "brx", "bry"}},
                {"col", AnimationFactory::kColour, {}},
                {"alpha", AnimationFactory::kAlpha, {"a1", "a2"}},
            };
            int which = -1;
            // The bound is the number of rows in the table, so the two must change together.
            for (int i = 0; i < 6; ++i)
                if (tag && std::strcmp(tag, kCommands[i].name) == 0) which = i;
            // An unknown tag is passed over before it is entered, which keeps IntoElement and
            // OutOfElement paired.
            if (which < 0) continue;
            p->IntoElement();
            Cmd cmd = previous;
            cmd.kind = kCommands[which].kind;
            cmd.t1 = FloatOr(p, "t1", cmd.t1);
            cmd.t2 = FloatOr(p, "t2", cmd.t2);
            for (int a = 0; a < 8 && kCommands[which].attributes[a]; ++a) {
                float v = FloatOr(p, kCommands[which].attributes[a], cmd.values[a]);
                if (cmd.kind == AnimationFactory::kMove || cmd.kind == AnimationFactory::kMorph)
                    v *= (a % 2 == 0) ? sx : sy;
                cmd.values[a] = v;
            }
            if (cmd.kind == AnimationFactory::kColour) {
                if (Has(p, "c1")) ReadColourAttribute(p, cmd.colour1);
                if (Has(p, "c2")) ReadColourAttribute(p, cmd.colour2);
            }
            p->OutOfElement();
            // Saved before the animation is created, so even a dropped command passes its values
            // on to the next one. Slots are shared between kinds: a w1 that is missing after a
            // "pos" starts from the value in that command's x1 slot.
            previous = cmd;
            // A morph on a renderer without corners is dropped; so is any kind without a class.
            if (IAnimation* animation = AnimationFactory::CreateAnimation(cmd, this))
                built.PushBack(animation);
        }
        p->OutOfElement();
        if (built.Empty()) continue;

        IAnimation* animation = built[0];
        // A single animation goes to the handler directly; several are wrapped in a group so that
        // the handler still holds one. If the group cannot be allocated, the built animations go
        // back to the pool and this anim is skipped.
        if (built.Size() > 1) {
            auto* group = UiSystem::PoolNew<AnimationGroup>(UiSystem::UiPoolFinder::GetPool());
            if (!group) {
                for (IAnimation* a : built)
                    UiSystem::PoolDelete(UiSystem::UiPoolFinder::GetPool(), a);
                continue;
            }
            group->Initialise(this, t1, t2, t1);
            for (IAnimation* a : built) group->Add(a);
            animation = group;
        }
        auto* handler = UiSystem::PoolNew<AnimationHandler>(UiSystem::UiPoolFinder::GetPool());
        if (!handler) {
            // No handler took the animation over, so it is released here.
            UiSystem::PoolDelete(UiSystem::UiPoolFinder::GetPool(), animation);
            continue;
        }
        handler->Initialise(FwHashedString(id), AnimationHandler::eMode(mode), flags, animation, t1,
                            t2, false);
        // The handler must be in the bank before the autostart below, which finds it there by id.
        // Autostart reaches this renderer's bank only, not the children.
        m_animations.AddAnimation(handler);
        if (flags & AnimationHandler::kAutoStart)
            m_animations.TriggerAnimation(id, nullptr, nullptr);
    }
}

bool ViewerGadgetRendererBase::UpdateWithRendererContext(UiSystem::IGadgetRendererContext* c) {
    // The type check must come before the static_cast. A renderer that is not relative, or a
    // context of another type, goes straight to Update.
    if (c && IsRelative() && PositionGadgetRendererContext::IsPosition(c))
        SetRelativePosition(static_cast<PositionGadgetRendererContext const*>(c));
    return Update();
}

UiSystem::IGadgetRendererContext* ViewerGadgetRendererBase::GetRendererContext() {
    // Only the position is refreshed; the size in the context stays as it was, 480 by 272 from the
    // start.
    m_positionContext.x = m_x;
    m_positionContext.y = m_y;
    return &m_positionContext;
}

// The call to `op` stands on the left of `||` so that it runs even after an earlier child returned
// true; the other way round the walk would stop acting at the first match. A child of another
// renderer class is skipped along with everything below it.
template <class Op>
bool ViewerGadgetRendererBase::ForEachChild(Op&& op) {
    bool any = false;
    if (UiSystem::RendererNodes* nodes = GetChildNodes())
        for (UiSystem::RendererNode* node : *nodes)
            if (auto* child = dynamic_cast<ViewerGadgetRendererBase*>(node->renderer))
                any = op(child) || any;
    return any;
}

bool ViewerGadgetRendererBase::TriggerAnimationTree(char const* name, IFunctor* callback,
                                                    char const* trigger) {
    bool any = m_animations.TriggerAnimation(name, callback, trigger);
    // The children come before `any` in the expression for the same reason: a match in this
    // renderer must not keep the call from reaching them.
    any = ForEachChild([&](ViewerGadgetRendererBase* c) {
              return c->TriggerAnimationTree(name, callback, trigger);
          }) ||
          any;
    return any;
}

bool ViewerGadgetRendererBase::CancelAnimationTree(char const* name) {
    bool any = m_animations.CancelAnimation(name);
    any = ForEachChild([&](ViewerGadgetRendererBase* c) { return c->CancelAnimationTree(name); }) ||
          any;
    return any;
}

bool ViewerGadgetRendererBase::SetAnimationModeTree(char const* name,
                                                    AnimationHandler::eMode mode) {
    bool any = m_animations.SetAnimationMode(name, mode);
    any = ForEachChild(
              [&](ViewerGadgetRendererBase* c) { return c->SetAnimationModeTree(name, mode); }) ||
          any;
    return any;
}

void ViewerGadgetRendererBase::TriggerAnimation(void* name, void* callback, void* trigger) {
    // The casts from void* check nothing, so the caller must pass a char const* name and trigger
    // and a pointer already converted to IFunctor*. Whether the name was found is dropped here;
    // the tree form returns it.
    TriggerAnimationTree(static_cast<char const*>(name), static_cast<IFunctor*>(callback),
                         static_cast<char const*>(trigger));
}

void ViewerGadgetRendererBase::CancelAnimation(void* name) {
    CancelAnimationTree(static_cast<char const*>(name));
}

void ViewerGadgetRendererBase::SetAnimationMode(void* name, AnimationHandler::eMode mode) {
    SetAnimationModeTree(static_cast<char const*>(name), mode);
}

bool ViewerGadgetRendererBase::IsAnimating(void* name) const {
    // Unlike triggering, this asks only this renderer's own bank, so an animation running in a
    // child does not count.
    return m_animations.IsAnimating(static_cast<char const*>(name));
}

float ViewerGadgetRendererBase::GetAnimationProgress(void* name) const {
    return m_animations.GetAnimationProgress(static_cast<char const*>(name));
}

void ViewerGadgetRendererBase::OnAnimationSignal(AnimationHandler* handler, unsigned int signal) {
    static const FwHashedString kAnimOnHide("AnimOnHide");
    // The hide event is handed on only for signal 1 from a handler whose trigger key is
    // AnimOnHide; an animation started with another trigger leaves the gadget alone.
    if (signal == 1 && handler && handler->GetTriggerKey() == kAnimOnHide && GetGadget())
        GetGadget()->HandoffEvent(GetGadget(), UiSystem::kInternalHide);
}

void ViewerGadgetRendererBase::SetModification(float) {}

void ViewerGadgetRendererBase::SetSize(FwVector4 const&) {}

void ViewerGadgetRendererBase::SetColour(Colour) {}

void ViewerGadgetRendererBase::SetAlpha(float) {}

void ViewerGadgetRendererBase::SetVerts(DynamicVerts const*) {}

void ViewerGadgetRendererBase::SetPosition(FwVector4 const& v) {
    // A relative renderer stores only the new relative place; its canvas position follows when the
    // parent's context is next applied.
    if (m_relative) {
        m_relX = v.x;
        m_relY = v.y;
    } else {
        SetAbsolutePosition(v);
    }
}

void ViewerGadgetRendererBase::SetAbsolutePosition(FwVector4 const& v) {
    m_x = v.x;
    m_y = v.y;
}

void ViewerGadgetRendererBase::SetRelativePosition(PositionGadgetRendererContext const* c) {
    // Here the relative position is added as plain units, not as a fraction of the parent's box: a
    // parent at 100 and m_relX 20 give 120. Renderers that work with fractions override this.
    SetAbsolutePosition(FwVector4(c->x + m_relX, c->y + m_relY, 0, 0));
}

void ViewerGadgetRendererBase::SetOffsetPosition(FwVector4 const& v) {
    // The offset is only stored; it takes effect in renderers whose own placement adds it.
    m_offsetX = v.x;
    m_offsetY = v.y;
}
