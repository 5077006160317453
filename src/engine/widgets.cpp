/*
 * Builds a push button and a horizontally scrolling panel out of display objects. Each make wires
 * on_touch to the widget's handle, which takes the engine's focus for a touch id when the touch
 * begins and gives it up when it ends or is cancelled. In between, a button shows whether the
 * finger is still on it, and a scroller moves its content by the distance from where the drag
 * started.
 */
#include "engine/widgets.h"

#include <algorithm>

#include "engine/engine.h"

namespace eng {

std::shared_ptr<Button> Button::make(Engine& e, Group* parent, const ButtonSpec& s) {
    auto b = std::make_shared<Button>();
    b->e_ = &e;
    b->id = s.id;
    b->name = s.id.empty() ? s.normal : s.id;
    b->lc_ = s.label_color;
    b->lpc_ = s.label_pressed;
    // The button's origin is its centre, like every other object with a default anchor.
    b->area = newRect(b.get(), 0, 0, s.width, s.height);
    b->area->fill = {0, 0, 0, 0};
    if (!s.normal.empty()) b->normal_img = newImage(b.get(), s.normal, s.width, s.height);
    if (!s.pressed.empty()) {
        b->pressed_img = newImage(b.get(), s.pressed, s.width, s.height);
        b->pressed_img->visible = false;
    }
    if (!s.label.empty()) {
        b->label = newText(b.get(), s.label, 0, 0, s.width, 0, s.font, s.font_size);
        b->label->align = Align::Center;
        // One line's worth: a font size of 16 gives a height of 20.
        b->label->height = s.font_size * 1.25;
        b->label->color = s.label_color;
    }
    b->width = s.width;
    b->height = s.height;
    // on_touch is stored in the button itself, so a shared pointer captured there would keep the
    // button alive for ever.
    std::weak_ptr<Button> w = b;
    b->on_touch = [w](TouchEvent& ev) {
        auto self = w.lock();
        return self ? self->handle(ev) : false;
    };
    if (parent) parent->insert(b);
    return b;
}

void Button::setLabel(const std::string& s) {
    if (label) label->text = s;
}

// Without a pressed picture the normal one stays up and only the label changes colour.
void Button::setPressed(bool p) {
    pressed_ = p;
    if (pressed_img) {
        pressed_img->visible = p;
        if (normal_img) normal_img->visible = !p;
    }
    if (label) label->color = p ? lpc_ : lc_;
}

// When on_event is set it gets every phase and on_release is not called. Otherwise on_release
// needs the finger lifted inside the area while the button still shows as pressed.
bool Button::handle(TouchEvent& ev) {
    // Hit-test against the area rect: it stays even when the pictures change.
    bool inside = area->hits(ev.x, ev.y);
    auto self = std::static_pointer_cast<Button>(shared_from_this());
    switch (ev.phase) {
        case Phase::Began:
            e_->setFocus(self, ev.id);
            setPressed(true);
            if (on_event) on_event({Phase::Began, true, this});
            break;
        case Phase::Moved:
            setPressed(inside);
            if (on_event) on_event({Phase::Moved, inside, this});
            break;
        case Phase::Ended:
        case Phase::Cancelled: {
            // Read before setPressed clears it.
            bool was = pressed_;
            setPressed(false);
            e_->clearFocus(ev.id);
            if (on_event)
                on_event({ev.phase, inside, this});
            else if (ev.phase == Phase::Ended && inside && was && on_release)
                on_release(*this);
            break;
        }
    }
    return true;
}

std::shared_ptr<ScrollView> ScrollView::make(Engine& e, Group* parent, double x, double y, double w,
                                             double h) {
    auto s = std::make_shared<ScrollView>();
    s->e_ = &e;
    s->x = x;
    s->y = y;
    s->view_w = w;
    s->view_h = h;
    s->clip = true;
    s->clip_x = 0, s->clip_y = 0, s->clip_w = w, s->clip_h = h;
    // Nearly invisible background so the empty parts of the scroller take the drag too.
    s->bg_ = newRect(s.get(), 0, 0, w, h);
    s->bg_->anchor_x = s->bg_->anchor_y = 0;
    s->bg_->fill = {0, 0, 0, 0.01f};
    s->content_ = newGroup(s.get());
    // Starts as wide as the view, which leaves scrollTo no range until content_w_ grows.
    s->content_w_ = w;
    std::weak_ptr<ScrollView> wk = s;
    s->on_touch = [wk](TouchEvent& ev) {
        auto self = wk.lock();
        return self ? self->handle(ev) : false;
    };
    if (parent) parent->insert(s);
    return s;
}

// Content of 500 in a view of 320 scrolls at most 180: scrollTo(200) puts content_ at x = -180.
// Content narrower than the view stays at 0.
void ScrollView::scrollTo(double sx) {
    double max_x = std::max(0.0, content_w_ - view_w);
    content_->x = -std::clamp(sx, 0.0, max_x);
}

void ScrollView::takeFocus(const TouchEvent& ev) {
    auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
    e_->setFocus(self, ev.id);
    dragging_ = true;
    // Measured from where the touch began, so the distance already covered counts: from 200 to 170
    // scrolls 30 further, within the limits.
    start_x_ = ev.x_start;
    start_scroll_ = scrollX();
    scrollTo(start_scroll_ - (ev.x - start_x_));
}

bool ScrollView::handle(TouchEvent& ev) {
    auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
    switch (ev.phase) {
        case Phase::Began:
            e_->setFocus(self, ev.id);
            dragging_ = true;
            start_x_ = ev.x;
            start_scroll_ = scrollX();
            break;
        case Phase::Moved:
            // A drag that began on a child that did not keep it: take it from here.
            if (!dragging_)
                takeFocus(ev);
            else
                scrollTo(start_scroll_ - (ev.x - start_x_));
            break;
        case Phase::Ended:
        case Phase::Cancelled:
            // Cleared so that a later drag begun on a child goes through takeFocus and gets fresh
            // start values.
            dragging_ = false;
            e_->clearFocus(ev.id);
            break;
    }
    return true;
}

}  // namespace eng
