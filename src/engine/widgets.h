// Push buttons and the horizontal scroll view.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"

namespace eng {

class Engine;

struct ButtonSpec {
    std::string normal, pressed;  // picture paths; empty: no picture
    double width = 0, height = 0;
    std::string label, font;
    double font_size = 14;
    Color label_color{1, 1, 1, 1}, label_pressed{0.8f, 0.8f, 0.8f, 1};
    std::string id;

    // The usual kind: a picture and its pressed picture of one size, no label.
    static ButtonSpec picture(std::string normal, std::string pressed, double w, double h,
                              std::string id = {}) {
        ButtonSpec s;
        s.normal = std::move(normal);
        s.pressed = std::move(pressed);
        s.width = w;
        s.height = h;
        s.id = std::move(id);
        return s;
    }
};

struct ButtonEvent {
    Phase phase;
    bool inside;  // the finger is over the button
    class Button* button;
};

class Button : public Group {
  public:
    // `on_release` runs when a touch that began on the button ends on it. `on_event`, when
    // set, runs for every phase instead.
    static std::shared_ptr<Button> make(Engine& e, Group* parent, const ButtonSpec& spec);
    // The same, centred at (cx, cy).
    static std::shared_ptr<Button> make(Engine& e, Group* parent, const ButtonSpec& spec, double cx,
                                        double cy) {
        auto b = make(e, parent, spec);
        b->x = cx;
        b->y = cy;
        return b;
    }
    std::function<void(Button&)> on_release;
    std::function<void(const ButtonEvent&)> on_event;
    std::string id;
    bool isPressed() const { return pressed_; }
    void setLabel(const std::string& s);
    std::shared_ptr<Image> normal_img, pressed_img;
    std::shared_ptr<Text> label;
    std::shared_ptr<Rect> area;  // the touch area: the button's full size

  private:
    void setPressed(bool p);
    bool handle(TouchEvent& ev);
    Engine* e_ = nullptr;
    bool pressed_ = false;
    Color lc_, lpc_;
};

class ScrollView : public Group {
  public:
    // A clipped area of w x h whose content scrolls sideways only.
    static std::shared_ptr<ScrollView> make(Engine& e, Group* parent, double x, double y, double w,
                                            double h);
    Group& content() { return *content_; }
    void setContentWidth(double w) { content_w_ = w; }
    double contentWidth() const { return content_w_; }
    double scrollX() const { return -content_->x; }
    void scrollTo(double x);
    // A child's handler calls this once its touch moves sideways: the scroller takes the rest.
    void takeFocus(const TouchEvent& ev);
    double view_w = 0, view_h = 0;

  private:
    bool handle(TouchEvent& ev);
    Engine* e_ = nullptr;
    std::shared_ptr<Group> content_;
    std::shared_ptr<Rect> bg_;
    double content_w_ = 0;
    double start_x_ = 0, start_scroll_ = 0;
    bool dragging_ = false;
};

}  // namespace eng
