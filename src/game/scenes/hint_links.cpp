/*
 * Splits an address into scheme, host, port and rest, then sorts it by its host into loaded,
 * refused or handed outside. parseUrl cuts the text from left to right and gives up at the first
 * part that breaks a rule; the small checks above it each judge one piece. classifyHintLink trusts
 * no text match for a host: it compares the parsed, lowercased host as a whole. Nothing here keeps
 * state between calls.
 */
#include "game/scenes/hint_links.h"

#include <algorithm>
#include <cctype>

namespace ostrel {

namespace {
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// `label` counts the characters since the last dot, so each part between dots holds 1 to 63 of
// them.
bool validHostName(std::string_view h) {
    if (h.empty() || h.size() > 253) return false;
    size_t label = 0;
    for (char c : h) {
        if (c == '.') {
            if (label == 0) return false;  // empty label: "a..b", ".a"
            label = 0;
        } else if (isAlpha(c) || isDigit(c) || c == '-') {
            if (++label > 63) return false;
        } else {
            return false;
        }
    }
    return true;  // a trailing dot is allowed, as in DNS
}

bool validIpv6(std::string_view h) {
    if (h.size() < 4 || h.front() != '[' || h.back() != ']') return false;
    return std::all_of(h.begin() + 1, h.end() - 1, [](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
               c == '.';
    });
}
}  // namespace

std::optional<Url> parseUrl(std::string_view a) {
    for (char c : a)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    size_t colon = a.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(a[0])) return std::nullopt;
    for (size_t i = 1; i < colon; ++i)
        if (!isAlpha(a[i]) && !isDigit(a[i]) && a[i] != '+' && a[i] != '-' && a[i] != '.')
            return std::nullopt;
    // "about:blank" stops here: its colon is followed by "bl", not by two slashes.
    if (a.substr(colon, 3) != "://") return std::nullopt;
    Url u;
    u.scheme = lower(a.substr(0, colon));
    std::string_view rest = a.substr(colon + 3);
    size_t end = rest.find_first_of("/?#");
    std::string_view auth = rest.substr(0, end);
    u.rest = end == std::string_view::npos ? "" : std::string(rest.substr(end));
    // The host is what follows the last '@', as browsers read it.
    if (size_t at = auth.rfind('@'); at != std::string_view::npos) auth = auth.substr(at + 1);
    std::string_view host = auth;
    std::string_view port;
    if (!auth.empty() && auth.front() == '[') {
        size_t close = auth.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = auth.substr(0, close + 1);
        std::string_view after = auth.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
            if (port.empty()) return std::nullopt;
        }
        if (!validIpv6(host)) return std::nullopt;
    } else {
        if (size_t pc = auth.find(':'); pc != std::string_view::npos) {
            host = auth.substr(0, pc);
            port = auth.substr(pc + 1);
            if (port.empty()) return std::nullopt;
        }
        if (!validHostName(host)) return std::nullopt;
    }
    if (!port.empty()) {
        // Five digits at most keep std::stoi within int, and digits alone keep it from throwing.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) return std::nullopt;
        int p = std::stoi(std::string(port));
        if (p < 1 || p > 65535) return std::nullopt;
        u.port = p;
    }
    u.host = lower(host);
    return u;
}

HintLink classifyHintLink(const std::string& address, const std::string& maker_host,
                          const std::string& store_host) {
    if (address.empty()) return HintLink::Refuse;
    auto u = parseUrl(address);
    bool secure = u && u->scheme == "https";
    // Comes before the "about:blank" test, so a maker's page with that text in its query still
    // loads, while a store address with it is refused.
    if (secure && u->host == lower(maker_host)) return HintLink::Load;
    if (address.find("about:blank") != std::string::npos) return HintLink::Refuse;
    if (secure && u->host == lower(store_host)) return HintLink::Load;
    // Also reached by an address that did not parse, since `secure` is then false.
    return HintLink::Outside;
}

}  // namespace ostrel
