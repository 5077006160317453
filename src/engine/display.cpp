/*
 * Implements the display tree: how objects are placed, owned, ordered and hit, and how sprites run
 * through their frames. A group owns its children through shared pointers while a child keeps a
 * plain pointer back, so the code that edits a child list also updates parent_. World transforms
 * and visibility are worked out on demand by walking those parent pointers, with nothing cached,
 * so fields such as x or alpha can be changed at any time.
 */
#include "engine/display.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The right-hand map acts first: translate(10, 0) * scale(2, 2) takes (1, 1) to (2, 2) and then to
// (12, 2).
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

void Affine::apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
}

// A map that flattens the plane, such as a scale of 0, returns false and leaves `out` untouched.
// `out` must not be this same object, since its fields are written while the source is still being
// read.
bool Affine::invert(Affine& out) const {
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    // Uses the inverted a to d just stored in `out`, so these two lines have to come last.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Affine Affine::translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
// With y growing downward, 90 degrees takes (1, 0) to (0, 1), which is a clockwise turn on screen.
Affine Affine::rotateDeg(double deg) {
    double r = deg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}
Affine Affine::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Began:
            return "began";
        case Phase::Moved:
            return "moved";
        case Phase::Ended:
            return "ended";
        case Phase::Cancelled:
            return "cancelled";
    }
    return "?";
}

DisplayObject::~DisplayObject() = default;

void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(this);
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToFront(this);
}

// For a width of 100, scale 1 and a centre anchor, putting the left edge (ax = 0) at px = 20 gives
// x = 20 + 0.5 * 100 = 70. The offset counts scale but not rotation.
void DisplayObject::setReference(double ax, double ay, double px, double py) {
    // Keep the anchor where it is, move the object so the given reference point lands at px,py.
    x = px + (anchor_x - ax) * width * xscale;
    y = py + (anchor_y - ay) * height * yscale;
}

// Local space: (0,0) is the object's top-left corner before anchoring, size width x height.
// Groups have no size: their origin is their position.
Affine DisplayObject::localTransform() const {
    Affine t =
        Affine::translate(x, y) * Affine::rotateDeg(rotation) * Affine::scale(xscale, yscale);
    // Being rightmost, this shift acts first: it brings the anchor to the origin, so that scaling
    // and rotation pivot about it.
    if (kind != Kind::Group) t = t * Affine::translate(-anchor_x * width, -anchor_y * height);
    return t;
}

Affine DisplayObject::worldTransform() const {
    Affine t = localTransform();
    // Each ancestor goes on the left because its transform acts after those of everything it
    // holds.
    for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

// A group is hit when one of its visible children is, so an empty group never is. Other objects
// take the point back into their own box, which makes the test right under rotation and scale; the
// edges count as inside, and an object scaled to 0 cannot be hit.
bool DisplayObject::hits(double cx, double cy) const {
    if (kind == Kind::Group) {
        const auto* g = static_cast<const Group*>(this);
        for (const auto& ch : g->children())
            if (ch->visible && ch->alpha > 0 && ch->hits(cx, cy)) return true;
        return false;
    }
    Affine inv;
    if (!worldTransform().invert(inv)) return false;
    double lx, ly;
    inv.apply(cx, cy, lx, ly);
    return lx >= 0 && ly >= 0 && lx <= width && ly <= height;
}

bool DisplayObject::shown() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->visible || o->alpha <= 0) return false;
    return true;
}

// Children held elsewhere may outlive the group, so their back pointers are cleared.
Group::~Group() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjPtr& child) { insertAt(children_.size(), child); }

// An object has one parent at a time, so it leaves the old one first. The index counts positions
// after that removal: in [A, B, C], insertAt(2, A) works on [B, C] and gives [B, C, A]. An index
// past the end appends.
void Group::insertAt(size_t index, const ObjPtr& child) {
    if (!child || child.get() == this) return;
    ObjPtr keep = child;  // removal from the old parent must not free it
    if (child->parent_) child->parent_->remove(child.get());
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
    keep->parent_ = this;
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const ObjPtr& p) { return p.get() == child; });
    if (it == children_.end()) return;
    // The list may hold the last reference; without this one the child could be freed before
    // parent_ is reset.
    ObjPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
}

void Group::clear() {
    // The list is emptied before any child is freed, so a destructor that looks at the group finds
    // no half-cleared list.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) c->parent_ = nullptr;
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// Later children are drawn over earlier ones, so the front is the end of the list.
void Group::moveToFront(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    ObjPtr keep = children_[static_cast<size_t>(i)];
    children_.erase(children_.begin() + i);
    children_.push_back(keep);
}

namespace {
// The object's ancestors from the root down, the object last.
std::vector<const DisplayObject*> lineage(const DisplayObject& o) {
    std::vector<const DisplayObject*> out;
    for (const DisplayObject* p = &o; p; p = p->parent()) out.push_back(p);
    std::reverse(out.begin(), out.end());
    return out;
}
}  // namespace

// Compares the two paths from the root and decides at the first place they part. For root/A/x and
// root/B they part at index 1, so the order of A and B within root settles it, however deep x
// lies.
bool drawsBeneath(const DisplayObject& a, const DisplayObject& b) {
    const auto la = lineage(a), lb = lineage(b);
    if (la.front() != lb.front()) return false;  // not in one list
    size_t i = 0;
    while (i < la.size() && i < lb.size() && la[i] == lb[i]) ++i;
    // One holds the other (or they are one object).
    if (i == la.size() || i == lb.size()) return false;
    // Equal roots make i at least 1, and la[i - 1] holds la[i], so it must be a group.
    const auto& g = static_cast<const Group&>(*la[i - 1]);
    return g.indexOf(la[i]) < g.indexOf(lb[i]);
}

// Rewinds and stops; play() has to follow to set the new sequence moving.
void Sprite::setSequence(const std::string& n) {
    seq_name_ = n;
    index_ = 0;
    elapsed_ = 0;
    loops_done_ = 0;
    playing_ = false;
}

// Resumes without rewinding. After a finished run the frame and loop count stay at their end, so a
// full replay needs setSequence() first.
void Sprite::play() {
    if (sequences.count(seq_name_) == 0) return;
    playing_ = true;
}

void Sprite::pause() { playing_ = false; }

// An unknown or empty sequence shows frame 1 of the sheet.
int Sprite::currentFrame() const {
    auto it = sequences.find(seq_name_);
    if (it == sequences.end() || it->second.frames.empty()) return 1;
    return it->second.frames[static_cast<size_t>(index_)];
}

void Sprite::advance(double dt_ms) {
    if (!playing_) return;
    auto it = sequences.find(seq_name_);
    if (it == sequences.end() || it->second.frames.empty()) {
        playing_ = false;
        return;
    }
    const SpriteSequence& s = it->second;
    const int n = static_cast<int>(s.frames.size());
    // 400 ms over 4 frames gives 100 ms each; without a time each frame lasts a sixtieth of a
    // second.
    const double per = s.time_ms > 0 ? s.time_ms / n : 1000.0 / 60.0;
    elapsed_ += dt_ms;
    // Each frame shows for `per` ms; a run ends when the last frame has had its time.
    while (elapsed_ + 1e-6 >= per && playing_) {
        // Time left over is carried on, so one long step can pass several frames: 250 ms at 100 ms
        // a frame advances two and keeps 50.
        elapsed_ -= per;
        if (index_ + 1 < n) {
            ++index_;
            continue;
        }
        ++loops_done_;
        if (s.loop_count > 0 && loops_done_ >= s.loop_count) {
            playing_ = false;
            elapsed_ = 0;
            // The handler may restart this sprite; hold a reference while it runs.
            auto self = shared_from_this();
            // State is settled before the call, so the handler can start a new run. `s` points
            // into the sequences map, which the handler may change, so nothing reads it
            // afterwards.
            if (on_end) on_end(*this);
            return;
        }
        index_ = 0;
    }
}

// With no parent the returned pointer is the group's only owner. The factories below attach their
// object last, once its fields are set.
std::shared_ptr<Group> newGroup(Group* parent) {
    auto g = std::make_shared<Group>();
    if (parent) parent->insert(g);
    return g;
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double w, double h) {
    auto i = std::make_shared<Image>();
    i->path = path;
    i->width = w;
    i->height = h;
    if (parent) parent->insert(i);
    return i;
}

std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h) {
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->width = w;
    r->height = h;
    if (parent) parent->insert(r);
    return r;
}

std::shared_ptr<Sprite> newSprite(Group* parent, const std::string& sheet, double frame_w,
                                  double frame_h, int frames_per_row, int frame_count) {
    auto s = std::make_shared<Sprite>();
    s->name = sheet;
    s->sheet = sheet;
    s->frame_w = frame_w;
    s->frame_h = frame_h;
    s->width = frame_w;
    s->height = frame_h;
    s->frames_per_row = frames_per_row;
    s->frame_count = frame_count;
    if (parent) parent->insert(s);
    return s;
}

std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                              double box_w, double box_h, const std::string& font, double size) {
    auto t = std::make_shared<Text>();
    t->text = text;
    t->x = x;
    t->y = y;
    t->box_w = box_w;
    t->box_h = box_h;
    t->width = box_w;
    // An unbounded box still needs a height for anchoring and hit tests, so one line is assumed:
    // size 20 gives 24.
    t->height = box_h > 0 ? box_h : size * 1.2;
    t->font = font;
    t->size = size;
    if (parent) parent->insert(t);
    return t;
}

}  // namespace eng
