// The display list: groups, pictures, rectangles, text and sprites, with the transform rules
// (anchor, scale and rotation about the anchor) that drawing and hit-testing share.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// A 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& o) const;  // this after o
    void apply(double x, double y, double& ox, double& oy) const;
    bool invert(Affine& out) const;
    static Affine translate(double x, double y);
    static Affine rotateDeg(double deg);
    static Affine scale(double sx, double sy);
};

enum class Phase { Began, Moved, Ended, Cancelled };
const char* phaseName(Phase p);

class DisplayObject;
class Group;

struct TouchEvent {
    Phase phase = Phase::Began;
    double x = 0, y = 0;              // canvas point now
    double x_start = 0, y_start = 0;  // where the touch began
    int id = 0;                       // one id per finger stream
    DisplayObject* target = nullptr;  // the object whose handler is called
};

// A handler reports true when it handled the touch: the search then ends.
using TouchHandler = std::function<bool(TouchEvent&)>;
using ObjPtr = std::shared_ptr<DisplayObject>;

enum class Kind { Group, Image, Rect, Text, Sprite, Custom };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(Kind k) : kind(k) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const Kind kind;
    std::string name;  // for traces and tests only

    double x = 0, y = 0;
    double anchor_x = 0.5, anchor_y = 0.5;
    double width = 0, height = 0;
    double xscale = 1, yscale = 1;
    double rotation = 0;  // degrees, clockwise on screen
    double alpha = 1;
    bool visible = true;

    TouchHandler on_touch;  // every phase
    TouchHandler on_tap;    // a began and an ended on this object

    Group* parent() const { return parent_; }
    void removeSelf();
    void toFront();

    // Places the object so that the given anchor-relative corner lies at (px, py).
    void setReference(double ax, double ay, double px, double py);

    Affine localTransform() const;
    Affine worldTransform() const;
    // True when the canvas point lies inside this object's transformed bounds.
    bool hits(double cx, double cy) const;
    // Shown means it and every ancestor are visible and not fully transparent.
    bool shown() const;

  private:
    friend class Group;
    Group* parent_ = nullptr;
};

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {
        anchor_x = 0;
        anchor_y = 0;
    }
    ~Group() override;
    void insert(const ObjPtr& child);
    void insertAt(size_t index, const ObjPtr& child);
    void remove(DisplayObject* child);
    void clear();
    const std::vector<ObjPtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    int indexOf(const DisplayObject* child) const;
    void moveToFront(DisplayObject* child);

    // A clip rectangle in the group's local coordinates (width/height <= 0: none).
    bool clip = false;
    double clip_x = 0, clip_y = 0, clip_w = 0, clip_h = 0;

  private:
    std::vector<ObjPtr> children_;
};

class Image : public DisplayObject {
  public:
    Image() : DisplayObject(Kind::Image) {}
    std::string path;  // relative to the resource folder
    // Optional source rectangle within the picture (sheet frames); w <= 0 means whole.
    double src_x = 0, src_y = 0, src_w = 0, src_h = 0;
};

class Rect : public DisplayObject {
  public:
    Rect() : DisplayObject(Kind::Rect) {}
    Color fill{1, 1, 1, 1};
    Color stroke{0, 0, 0, 0};
    double stroke_width = 0;
};

enum class Align { Left, Center, Right };

class Text : public DisplayObject {
  public:
    Text() : DisplayObject(Kind::Text) {}
    void setText(const std::string& t) { text = t; }
    std::string text;
    std::string font;  // family name; empty means the system font
    double size = 15;
    Color color{1, 1, 1, 1};
    Align align = Align::Left;
    // Box width and height; width 0 means a single line, height 0 means unbounded.
    double box_w = 0, box_h = 0;
    // A dark rim drawn around every glyph, so that the text reads over any picture; none
    // while its alpha is 0.
    Color shadow{0, 0, 0, 0};
};

struct SpriteSequence {
    std::vector<int> frames;  // 1-based frame numbers into the sheet
    double time_ms = 0;       // for the whole sequence
    int loop_count = 1;       // 0 repeats forever
};

class Sprite : public DisplayObject {
  public:
    Sprite() : DisplayObject(Kind::Sprite) {}
    std::string sheet;  // picture path
    double frame_w = 0, frame_h = 0;
    int frames_per_row = 1;
    int frame_count = 1;
    std::map<std::string, SpriteSequence> sequences;

    void setSequence(const std::string& name);
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    const std::string& sequence() const { return seq_name_; }
    int currentFrame() const;  // sheet frame shown, 1-based
    int sequenceIndex() const { return index_; }

    // Called once each time the sequence finishes all its loops.
    std::function<void(Sprite&)> on_end;

    // Advances by dt milliseconds; run by the engine each frame.
    void advance(double dt_ms);

  private:
    std::string seq_name_;
    int index_ = 0;
    double elapsed_ = 0;
    int loops_done_ = 0;
    bool playing_ = false;
};

// Drawn by a backend-specific callback (the spinner, the web panel).
class Custom : public DisplayObject {
  public:
    Custom() : DisplayObject(Kind::Custom) {}
    std::string tag;
};

// True when `a` is drawn before `b` in one display list, so that `b` lies over it. An object
// never lies beneath itself, what it holds, or a group that holds it.
bool drawsBeneath(const DisplayObject& a, const DisplayObject& b);

// Factories that set the common fields; positions follow the anchor (centre by default).
std::shared_ptr<Group> newGroup(Group* parent = nullptr);
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double w, double h);
std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
// A sprite of `frame_count` frames of frame_w x frame_h, laid out row by row in the sheet;
// shown at the frame's size.
std::shared_ptr<Sprite> newSprite(Group* parent, const std::string& sheet, double frame_w,
                                  double frame_h, int frames_per_row, int frame_count);
std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                              double box_w, double box_h, const std::string& font, double size);

}  // namespace eng
