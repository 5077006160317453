/*
 * Turns the device's language into a table of texts and answers lookups from it. The constructor
 * settles the language first, then the name and file that follow from it, and reads the file once;
 * a failed read shows up later as missing texts, with the reason for a malformed file kept in
 * problem_. Formatted lookups pass the found text through fillName.
 */
#include "game/frame/strings.h"

#include <nlohmann/json.hpp>

#include "game/frame/state.h"

namespace ostrel {

std::string chooseLanguage(const std::string& device_lang) {
    // A locale such as "ja-JP" or "ja_JP" names its language first.
    return device_lang.substr(0, device_lang.find_first_of("-_")) == "ja" ? "ja" : "en";
}

std::string fillName(const std::string& text, const std::string& name, int times) {
    std::string out;
    // A negative count is taken as 0 here: converted to the unsigned size it would ask for an
    // enormous buffer.
    out.reserve(text.size() + name.size() * (times > 0 ? times : 0));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Both characters of the pair are consumed, so "%%s" comes out as "%s" and is not filled.
        // The inserted name is not scanned again either.
        if (text[i] == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (text[i] == '%' && next == 's' && times > 0) {
            out += name;
            --times;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string I18N::fileFor(const std::string& resource, const std::string& lang) {
    return lang == "ja" ? resource + "_ja.i18n" : resource + ".i18n";
}

I18N::I18N(const ResourceReader& reader, const std::string& device_lang, std::string resource)
    : resource_(std::move(resource)),
      language_(chooseLanguage(device_lang)),
      chara_name_(charaNameFor(language_)) {
    const std::string file = fileFor(resource_, language_);
    const std::optional<std::string> text = reader ? reader(file) : std::nullopt;
    if (!text) return;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser names the byte and what is wrong there (bad JSON, an ill-formed UTF-8 byte).
        problem_ = "string file " + file + " cannot be read: " + e.what();
        return;
    }
    if (!doc.is_object()) {
        problem_ = "string file " + file + " holds no JSON object of key to text";
        return;
    }
    std::string not_text;
    // One bad value costs only its own key: the texts around it are still stored, and the first
    // such key is reported.
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            strings_[key] = value.get<std::string>();
        else if (not_text.empty())
            not_text = key;
    }
    if (!not_text.empty())
        problem_ = "string file " + file + ": the value of \"" + not_text + "\" is not a text";
}

std::string I18N::getString(const std::string& key) const {
    if (key_mode_) return key;
    const auto it = strings_.find(key);
    return it == strings_.end() ? kMissing : it->second;
}

std::string I18N::getFormatted(const std::string& key, int times) const {
    return fillName(getString(key), chara_name_, times);
}

}  // namespace ostrel
