// The small interfaces a backend implements; everything else lives once in the engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace eng {

struct TextMetrics {
    double width = 0, height = 0;
};

// Every draw call is the backend's to implement: one it left out would draw nothing unseen.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // `m` maps the object's local box (0,0)-(w,h) to the canvas.
    virtual void drawImage(const Image&, const Affine&, double alpha) = 0;
    virtual void drawSpriteFrame(const Sprite&, int frame, const Affine&, double alpha) = 0;
    virtual void drawRect(const Rect&, const Affine&, double alpha) = 0;
    virtual void drawText(const Text&, const std::vector<std::string>& lines, double line_h,
                          const Affine&, double alpha) = 0;
    virtual void drawCustom(const Custom&, const Affine&, double alpha) = 0;
    virtual void pushClip(const Affine&, double w, double h) = 0;
    virtual void popClip() = 0;
    // Width of one line of text; the engine breaks lines with it, so both backends agree.
    virtual double measureText(const std::string& font, double size, const std::string& line);
    virtual double lineHeight(const std::string& /*font*/, double size) { return size * 1.25; }
};

class AudioOut {
  public:
    virtual ~AudioOut() = default;
    // Returns a handle > 0, or 0 when the file cannot be had (it then plays silence).
    virtual int load(const std::string& path, bool stream) = 0;
    // Why the last load failed, when the backend can tell; empty otherwise.
    virtual std::string lastError() const { return {}; }
    // loops: -1 forever, 0 once, n plays n + 1 times.
    virtual void play(int handle, int channel, int loops) = 0;
    virtual void stop(int channel) = 0;
    virtual void rewind(int handle) = 0;
    virtual bool busy(int channel) const = 0;
    virtual void setAmbient() {}
    virtual void advance(double /*dt_ms*/) {}
};

class DeviceHost {
  public:
    virtual ~DeviceHost() = default;
    virtual std::string platformName() const = 0;  // "iOS" or "Android"
    virtual std::string preferredLanguage() const = 0;
    virtual std::string documentsDir() const = 0;
    virtual std::vector<std::string> resourceRoots() const = 0;
    virtual void openURL(const std::string& url) = 0;  // already checked by the engine
    virtual void quit() = 0;
    virtual void setStatusBarHidden(bool) {}
    virtual void setActivityIndicator(bool) {}
    // The web view's page: the backend shows or hands it on.
    virtual void webLoad(const std::string& url, double x, double y, double w, double h) = 0;
    virtual void webClose() = 0;
};

// The advert services the game uses; none of them returns anything the game reads.
class AdService {
  public:
    virtual ~AdService() = default;
    virtual void networkStart(const std::string& key, const std::string& spot, int refresh_ms) = 0;
    virtual void networkDraw(const std::string& key, const std::string& spot, double x,
                             double y) = 0;
    virtual void networkShow() = 0;
    virtual void networkHide() = 0;
    virtual void networkErase() = 0;
    virtual void networkPause() = 0;
    virtual void networkResume() = 0;
    virtual void platformStart(const std::string& app_id) = 0;
    virtual void platformShow(double x, double y, bool test_mode) = 0;
    virtual void platformHide() = 0;
    virtual void moreAppsWall() = 0;
};

// Records every call as a line; there is no advert network on a desktop.
class NullAdService : public AdService {
  public:
    std::vector<std::string> calls;
    void networkStart(const std::string& k, const std::string& s, int ms) override;
    void networkDraw(const std::string& k, const std::string& s, double x, double y) override;
    void networkShow() override { calls.push_back("networkShow"); }
    void networkHide() override { calls.push_back("networkHide"); }
    void networkErase() override { calls.push_back("networkErase"); }
    void networkPause() override { calls.push_back("networkPause"); }
    void networkResume() override { calls.push_back("networkResume"); }
    void platformStart(const std::string& id) override { calls.push_back("platformStart " + id); }
    void platformShow(double x, double y, bool t) override;
    void platformHide() override { calls.push_back("platformHide"); }
    void moreAppsWall() override { calls.push_back("moreAppsWall"); }
};

// Approximate metrics shared by the headless backend: stable and deterministic.
double approxTextWidth(double size, const std::string& line);

}  // namespace eng
