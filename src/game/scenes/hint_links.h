// Addresses the online hint page may lead to, and where each one goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// An absolute "scheme://authority/..." address, split. The scheme and host are lowercased and
// the user information is dropped; `port` is -1 when the address gives none.
struct Url {
    std::string scheme;
    std::string host;
    int port = -1;
    std::string rest;  // path, query and fragment, as they stand
};

// Accepts only "scheme://host[:port][/...]" with a host of letters, digits, '-' and '.', or a
// bracketed IPv6 literal. Anything else, backslashes and controls included, is rejected: a
// browser may read such an address differently from us.
std::optional<Url> parseUrl(std::string_view address);

enum class HintLink {
    Refuse,   // not loaded, nothing else happens
    Load,     // loaded in the hint view
    Outside,  // not loaded; handed to the device, and the viewer closes
};

// The online hint view keeps to the maker's site and the store's site, both over https.
HintLink classifyHintLink(const std::string& address, const std::string& maker_host,
                          const std::string& store_host);

}  // namespace ostrel
