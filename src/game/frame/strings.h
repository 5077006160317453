// The string table: key to text, read from the JSON file of the language.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ostrel {

// Reads a whole file from the resource folder; nullopt when it is absent or cannot be read.
using ResourceReader = std::function<std::optional<std::string>(const std::string& relative_path)>;

// The language of the run: "ja" for "ja" with or without a region ("ja-JP", "ja_JP"), "en" for
// every other value. The string table and `langSetting` both take it from here.
std::string chooseLanguage(const std::string& device_lang);

// Fills "%s" with `name`, at most `times` times; "%%" becomes "%"; any other "%" sequence (and
// a "%s" beyond `times`) stays as it stands. The texts come from a data file, so no printf.
std::string fillName(const std::string& text, const std::string& name, int times = 1);

class I18N {
  public:
    static constexpr const char* kMissing = "!!MISSING!!";

    // Builds the table for the device language from "<resource>.i18n" or "<resource>_ja.i18n".
    // A missing or unparsable file leaves the table empty.
    I18N(const ResourceReader& reader, const std::string& device_lang,
         std::string resource = "strings");

    // The text of `key`, or "!!MISSING!!"; in key mode the key itself.
    std::string getString(const std::string& key) const;
    // getString(key) with "%s" filled with _CHARA_NAME, `times` times at most.
    std::string getFormatted(const std::string& key, int times = 1) const;
    // The name filled into texts: entry 1 of CHARA_NAME for the language.
    const std::string& charaName() const { return chara_name_; }

    // Test traces show keys instead of texts.
    void setKeyMode(bool on) { key_mode_ = on; }

    const std::string& resource() const { return resource_; }
    const std::string& language() const { return language_; }
    std::size_t size() const { return strings_.size(); }
    // What is wrong with the string file, naming it; empty when it was read whole or is absent.
    const std::string& problem() const { return problem_; }

    // The file name of the table for a language ("ja" or "en").
    static std::string fileFor(const std::string& resource, const std::string& lang);

  private:
    std::string resource_;
    std::string language_;
    std::string chara_name_;
    std::map<std::string, std::string> strings_;
    std::string problem_;
    bool key_mode_ = false;
};

}  // namespace ostrel
