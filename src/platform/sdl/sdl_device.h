// The desktop as the engine's device: platform name, language, folders, the browser in place
// of an embedded web view, and quitting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"

namespace eng::sdl {

class SdlDevice : public DeviceHost {
  public:
    std::string platform = "Android";
    std::string language;
    std::string documents;
    std::vector<std::string> resources;
    // Hands an address to the user's browser; SDL_OpenURL unless replaced (tests, screenshots).
    std::function<bool(const std::string&)> open_url;

    SdlDevice();
    ~SdlDevice() override;
    // The web panel lives in the engine's system layer.
    void attach(Engine& e) { engine_ = &e; }

    std::string platformName() const override { return platform; }
    std::string preferredLanguage() const override { return language; }
    std::string documentsDir() const override { return documents; }
    std::vector<std::string> resourceRoots() const override { return resources; }
    void openURL(const std::string& url) override;
    // The window's loop ends on the engine's own request (SdlApp::running).
    void quit() override {}
    // No browser can be embedded: the page opens outside and a panel says where.
    void webLoad(const std::string& url, double x, double y, double w, double h) override;
    void webClose() override;
    const std::shared_ptr<Group>& webPanel() const { return panel_; }

    // What the browser is given for a web view address: http(s) as it is, a page of the
    // resources (relative, or a file:// address of a file inside the resource folders) as a
    // file:// URL; empty when there is nothing to open, or a local file lies elsewhere.
    std::string browserAddress(const std::string& url) const;
    // The real path of a regular file inside one of the resource folders; empty otherwise.
    std::string resourceFile(const std::string& path) const;
    // One line of text cut in the middle, with an ellipsis, to fit `width` at `size`.
    std::string fitLine(const std::string& line, double width, double size) const;
    static std::string fileUrl(const std::string& absolute_path);

  private:
    Engine* engine_ = nullptr;
    std::shared_ptr<Group> panel_;
};

}  // namespace eng::sdl
