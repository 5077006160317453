// Walks the display list once per frame and hands each shown object to the renderer.
#include "engine/engine.h"
#include "engine/text_layout.h"

namespace eng {

namespace {
// Children are drawn in list order, so later ones cover earlier ones. Alpha multiplies down the
// tree, 0.5 inside 0.5 drawing at 0.25, and a hidden group skips all it holds.
void drawGroup(Renderer& r, const Group& g, const Affine& parent, double alpha) {
    for (const auto& c : g.children()) {
        if (!c->visible || c->alpha <= 0) continue;
        double a = alpha * c->alpha;
        // `parent` already holds the full map down to this group, so one product per child gives
        // its canvas transform.
        Affine m = parent * c->localTransform();
        switch (c->kind) {
            case Kind::Group: {
                const auto& cg = static_cast<const Group&>(*c);
                // The shift puts the clip's corner at the local origin, so the renderer needs only
                // a size. The pop below must match this push, or the clip would spill onto later
                // siblings.
                if (cg.clip)
                    r.pushClip(m * Affine::translate(cg.clip_x, cg.clip_y), cg.clip_w, cg.clip_h);
                drawGroup(r, cg, m, a);
                if (cg.clip) r.popClip();
                break;
            }
            case Kind::Image:
                r.drawImage(static_cast<const Image&>(*c), m, a);
                break;
            case Kind::Rect:
                r.drawRect(static_cast<const Rect&>(*c), m, a);
                break;
            case Kind::Sprite: {
                const auto& s = static_cast<const Sprite&>(*c);
                r.drawSpriteFrame(s, s.currentFrame(), m, a);
                break;
            }
            case Kind::Text: {
                const auto& t = static_cast<const Text&>(*c);
                // Lines are broken with the renderer's own measure, so the breaks fit the glyph
                // widths it reports.
                auto lines = layoutText(t.text, t.box_w, [&](const std::string& s) {
                    return r.measureText(t.font, t.size, s);
                });
                r.drawText(t, lines, r.lineHeight(t.font, t.size), m, a);
                break;
            }
            case Kind::Custom:
                r.drawCustom(static_cast<const Custom&>(*c), m, a);
                break;
        }
    }
}
}  // namespace

// The root is in no child list, so its transform and alpha are passed in as the starting values.
void Engine::draw() {
    renderer_.beginFrame();
    drawGroup(renderer_, *root_, root_->localTransform(), root_->alpha);
    renderer_.endFrame();
}

}  // namespace eng
