// A backend must implement every draw call: one that leaves any out does not build.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/backend.h"

namespace {

using namespace eng;

// Each macro is one draw call with an empty body. The override keyword ties it to Renderer: if a
// signature there changes, this stops building instead of quietly declaring a new function.
#define IMAGE \
    void drawImage(const Image&, const Affine&, double) override {}
#define SPRITE \
    void drawSpriteFrame(const Sprite&, int, const Affine&, double) override {}
#define RECT \
    void drawRect(const Rect&, const Affine&, double) override {}
#define TEXT                                                                                   \
    void drawText(const Text&, const std::vector<std::string>&, double, const Affine&, double) \
        override {}
#define CUSTOM \
    void drawCustom(const Custom&, const Affine&, double) override {}
#define PUSH \
    void pushClip(const Affine&, double, double) override {}
#define POP \
    void popClip() override {}

// Has all seven calls. Each struct after it leaves out exactly one, so if it is abstract, that one
// call is the reason.
struct Whole : Renderer {
    IMAGE SPRITE RECT TEXT CUSTOM PUSH POP
};
struct NoImage : Renderer {
    SPRITE RECT TEXT CUSTOM PUSH POP
};
struct NoSprite : Renderer {
    IMAGE RECT TEXT CUSTOM PUSH POP
};
struct NoRect : Renderer {
    IMAGE SPRITE TEXT CUSTOM PUSH POP
};
struct NoText : Renderer {
    IMAGE SPRITE RECT CUSTOM PUSH POP
};
struct NoCustom : Renderer {
    IMAGE SPRITE RECT TEXT PUSH POP
};
struct NoPush : Renderer {
    IMAGE SPRITE RECT TEXT CUSTOM POP
};
struct NoPop : Renderer {
    IMAGE SPRITE RECT TEXT CUSTOM PUSH
};

TEST(Backend, ARendererMustImplementEveryDrawCall) {
    // Checked while compiling, so a break shows as a failed build. Without this first line the
    // others would prove little: if Whole were abstract too, so would they be, whatever they leave
    // out.
    static_assert(!std::is_abstract_v<Whole>);
    static_assert(std::is_abstract_v<NoImage>);
    static_assert(std::is_abstract_v<NoSprite>);
    static_assert(std::is_abstract_v<NoRect>);
    static_assert(std::is_abstract_v<NoText>);
    static_assert(std::is_abstract_v<NoCustom>);
    static_assert(std::is_abstract_v<NoPush>);
    static_assert(std::is_abstract_v<NoPop>);
    Whole r;  // the frame hooks and the text metrics keep their defaults
    // Whole has no measureText, so the width comes from the inherited one.
    EXPECT_GT(r.measureText("", 10, "abc"), 0);
}

}  // namespace
