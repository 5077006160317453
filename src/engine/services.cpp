// Audio channels, alerts and the web view: engine logic over the backend's small interfaces.
#include <algorithm>

#include "engine/engine.h"
#include "engine/text_layout.h"

namespace eng {

// ---- audio ----------------------------------------------------------------------------

// A file that is there but cannot be decoded is told apart from one that is missing.
void Audio::reportUnloaded(const std::string& path, bool found) {
    if (!found) {
        e_.console("sound missing: " + path);
        return;
    }
    const std::string why = e_.audioOut().lastError();
    e_.console("sound cannot be decoded: " + path + (why.empty() ? "" : " (" + why + ")"));
}

// Numbers sounds from 1: the first load returns 1, and play subtracts 1 to find it. A sound that
// fails to load is reported but still stored, with handle 0, so the numbers handed out keep
// matching their places in sounds_.
int Audio::load(const std::string& path, Playback how) {
    const bool stream = how == Playback::Stream;
    auto full = e_.resourcePath(path);
    int h = full ? e_.audioOut().load(*full, stream) : 0;
    if (h == 0) reportUnloaded(path, full.has_value());
    sounds_.push_back({path, stream, h});
    return static_cast<int>(sounds_.size());
}

void Audio::play(int sound, int channel, int loops) {
    if (sound < 1 || sound > static_cast<int>(sounds_.size())) return;
    if (channel < 1 || channel > kChannels) return;
    // A missing file still occupies its channel for a while, as silence.
    e_.audioOut().play(sounds_[static_cast<size_t>(sound - 1)].handle, channel, loops);
}

void Audio::stop(int channel) {
    if (channel < 1 || channel > kChannels) return;
    e_.audioOut().stop(channel);
}

void Audio::rewind(int sound) {
    if (sound < 1 || sound > static_cast<int>(sounds_.size())) return;
    e_.audioOut().rewind(sounds_[static_cast<size_t>(sound - 1)].handle);
}

bool Audio::isChannelActive(int channel) const {
    if (channel < 1 || channel > kChannels) return false;
    return e_.audioOut().busy(channel);
}

// Searches upward from `from`, raised to 1 if lower, and returns 0 when no channel from there to
// kChannels is idle; lower channels are not tried.
int Audio::findFreeChannel(int from) const {
    for (int c = std::max(1, from); c <= kChannels; ++c)
        if (!isChannelActive(c)) return c;
    return 0;
}

void Audio::setAmbient() { e_.audioOut().setAmbient(); }

// ---- alerts ---------------------------------------------------------------------------

namespace {
constexpr double kBoxW = 260, kBtnH = 40, kPad = 14;
}

// Builds the view, then pushes the item, so the newest alert is stack_.back(), the one that takes
// touches and choices. An empty button list becomes a single OK, and buttons after the fifth are
// dropped.
AlertHandle Alerts::show(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons,
                         std::function<void(const AlertResult&)> callback, OwnerId owner) {
    // Modal from here on: a touch held on an object below would never see its end.
    e_.cancelTouches();
    Item it{next_id_++, title, message, buttons, std::move(callback), nullptr, {}, -1, owner};
    if (it.buttons.empty()) it.buttons.push_back("OK");
    if (it.buttons.size() > 5) it.buttons.resize(5);
    std::string line = "alert " + message;
    for (auto& b : it.buttons) line += " | " + b;
    e_.trace(line);
    build(it);
    stack_.push_back(std::move(it));
    return AlertHandle{next_id_ - 1};
}

// Wraps and measures the texts first, because the box height, its centred position and the place
// of the buttons follow from them. With a title and three buttons the height is 14 + title + 6 +
// message + 14 + 120; without a title the 6 goes too.
void Alerts::build(Item& it) {
    auto& r = e_.renderer();
    it.view = newGroup(&e_.alertLayer());
    it.view->name = "alert";
    auto dim = newRect(it.view.get(), 0, 0, Engine::kWidth, Engine::kHeight);
    dim->anchor_x = dim->anchor_y = 0;
    dim->fill = {0, 0, 0, 0.45f};
    auto measure = [&](double size) {
        return [&r, size](const std::string& s) { return r.measureText("", size, s); };
    };
    auto title_lines = it.title.empty() ? std::vector<std::string>{}
                                        : layoutText(it.title, kBoxW - 2 * kPad, measure(16));
    auto msg_lines = layoutText(it.message, kBoxW - 2 * kPad, measure(14));
    double title_h = title_lines.size() * r.lineHeight("", 16);
    double msg_h = msg_lines.size() * r.lineHeight("", 14);
    // One button takes the full 260 and two share a row at 130 each; from three on they stack at
    // full width.
    bool stacked = it.buttons.size() > 2;
    double btn_block = stacked ? kBtnH * it.buttons.size() : kBtnH;
    double box_h = kPad + title_h + (title_h > 0 ? 6 : 0) + msg_h + kPad + btn_block;
    double bx = (Engine::kWidth - kBoxW) / 2, by = (Engine::kHeight - box_h) / 2;
    auto box = newRect(it.view.get(), bx, by, kBoxW, box_h);
    box->anchor_x = box->anchor_y = 0;
    box->fill = {0.93f, 0.91f, 0.87f, 0.97f};
    double y = by + kPad;
    if (!it.title.empty()) {
        auto t = newText(it.view.get(), it.title, bx + kPad, y, kBoxW - 2 * kPad, title_h, "", 16);
        t->anchor_x = t->anchor_y = 0;
        t->align = Align::Center;
        t->color = {0.1f, 0.1f, 0.1f, 1};
        y += title_h + 6;
    }
    auto m = newText(it.view.get(), it.message, bx + kPad, y, kBoxW - 2 * kPad, msg_h, "", 14);
    m->anchor_x = m->anchor_y = 0;
    m->align = Align::Center;
    m->color = {0.1f, 0.1f, 0.1f, 1};
    double btop = by + box_h - btn_block;
    double bw = stacked || it.buttons.size() == 1 ? kBoxW : kBoxW / 2;
    for (size_t i = 0; i < it.buttons.size(); ++i) {
        double x0 = stacked ? bx : bx + bw * static_cast<double>(i);
        double y0 = stacked ? btop + kBtnH * static_cast<double>(i) : btop;
        auto sep = newRect(it.view.get(), x0, y0, bw, 1);
        sep->anchor_x = sep->anchor_y = 0;
        sep->fill = {0.6f, 0.6f, 0.6f, 1};
        auto hit = newRect(it.view.get(), x0, y0, bw, kBtnH);
        hit->anchor_x = hit->anchor_y = 0;
        hit->fill = {0.2f, 0.3f, 0.6f, 0.0f};
        hit->name = "alertButton" + std::to_string(i + 1);
        // Kept in button order, so hit[i] stands for the button reported as i + 1.
        it.hit.push_back(hit);
        auto lbl = newText(it.view.get(), it.buttons[i], x0, y0 + (kBtnH - 18) / 2, bw, 18, "", 15);
        lbl->anchor_x = lbl->anchor_y = 0;
        lbl->align = Align::Center;
        lbl->color = {0.15f, 0.3f, 0.75f, 1};
    }
}

bool Alerts::isOpen(AlertHandle h) const {
    return std::any_of(stack_.begin(), stack_.end(), [&](const Item& i) { return i.id == h.id; });
}

// The reference points into the stack, so copy the text before an alert is opened or closed.
const std::string& Alerts::topMessage() const {
    static const std::string none;
    return stack_.empty() ? none : stack_.back().message;
}

std::vector<std::string> Alerts::topButtons() const {
    return stack_.empty() ? std::vector<std::string>{} : stack_.back().buttons;
}

// The callback is moved out and the item erased before it runs, so it can open or close alerts
// itself without disturbing an iterator in use here. An id no longer on the stack does nothing, so
// closing twice runs the callback once.
void Alerts::close(std::uint64_t id, const AlertResult& r) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const Item& i) { return i.id == id; });
    if (it == stack_.end()) return;
    auto cb = std::move(it->cb);
    it->view->removeSelf();
    stack_.erase(it);
    if (cb) cb(r);
}

// The flag is true and the index 0, where a chosen button gives false and a number from 1.
void Alerts::dismiss(AlertHandle h) { close(h.id, AlertResult{true, 0}); }

// Drops an owner's alerts without running their callbacks. kNoOwner is turned away, so alerts
// shown without an owner stay up.
void Alerts::closeOwner(OwnerId owner) {
    if (owner == kNoOwner) return;
    for (auto it = stack_.begin(); it != stack_.end();) {
        if (it->owner != owner) {
            ++it;
            continue;
        }
        it->view->removeSelf();
        it = stack_.erase(it);
    }
}

bool Alerts::choose(int index) {
    return e_.asEvent([&] { return chooseNow(index); });
}

// Picks a button of the top alert by its number from 1, through the same close as a touch. `top`
// dangles once close has erased the item.
bool Alerts::chooseNow(int index) {
    if (stack_.empty()) return false;
    auto& top = stack_.back();
    if (index < 1 || index > static_cast<int>(top.buttons.size())) return false;
    close(top.id, AlertResult{false, index});
    e_.afterEvent();
    return true;
}

// A button counts only when the touch begins and ends on it: down on the second and up on the
// first gives pressed 1 and over 0, and the alert stays. Returns true for every touch while an
// alert is open, even one that misses all buttons.
bool Alerts::handleTouch(Phase phase, double x, double y) {
    if (stack_.empty()) return false;
    auto& top = stack_.back();
    int over = -1;
    for (size_t i = 0; i < top.hit.size(); ++i)
        if (top.hit[i]->hits(x, y)) over = static_cast<int>(i);
    for (size_t i = 0; i < top.hit.size(); ++i)
        top.hit[i]->fill.a = (static_cast<int>(i) == over && top.pressed == over) ? 0.15f : 0.0f;
    if (phase == Phase::Began) {
        top.pressed = over;
        if (over >= 0) top.hit[static_cast<size_t>(over)]->fill.a = 0.15f;
    } else if (phase == Phase::Ended) {
        // Copied and reset first, since close destroys the item that `top` refers to.
        int p = top.pressed;
        top.pressed = -1;
        if (p >= 0 && p == over) close(top.id, AlertResult{false, p + 1});
    } else if (phase == Phase::Cancelled) {
        top.pressed = -1;
    }
    return true;
}

// ---- web view -------------------------------------------------------------------------

void WebView::open(double x, double y, double w, double h, const std::string& url,
                   std::function<bool(const std::string&)> filter) {
    // Set before navigate, which does nothing on a closed view. The filter is stored first as
    // well, so it also judges the opening address; if it refuses, the view counts as open but this
    // call loads nothing.
    open_ = true;
    x_ = x, y_ = y, w_ = w, h_ = h;
    filter_ = std::move(filter);
    navigate(url);
}

void WebView::navigate(const std::string& url) {
    if (!open_) return;
    // A copy: the filter may close the view, which drops the stored one.
    auto filter = filter_;
    if (filter && !filter(url)) return;
    // The filter may have closed the view while it ran; going on would call webLoad after
    // webClose.
    if (!open_) return;
    url_ = url;
    e_.trace("web " + url);
    e_.device().webLoad(url, x_, y_, w_, h_);
}

void WebView::close() {
    if (!open_) return;
    open_ = false;
    url_.clear();
    filter_ = nullptr;
    e_.device().webClose();
}

}  // namespace eng
