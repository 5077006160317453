/*
 * Checks the two functions that decide what happens to a link on the hint page, using tables of
 * addresses and no game objects. parseUrl splits an address into scheme, host, port and rest or
 * returns nothing, and classifyHintLink sorts a link into Load, Outside or Refuse by comparing it
 * with two given hosts. An address the parser rejects isn't necessarily refused: one without a
 * scheme, or with a backslash in its host, is classified as Outside.
 */
#include <gtest/gtest.h>

#include "game/scenes/hint_links.h"

using namespace ostrel;

TEST(HintLinks, ParsesSchemeHostPortAndRest) {
    // A port of -1 means the address names none. Scheme and host come back in lower case, a user
    // part is dropped, and rest keeps its leading slash, question mark or hash.
    struct Case {
        const char* in;
        const char* scheme;
        const char* host;
        int port;
        const char* rest;
    };
    const Case cases[] = {
        {"https://www.ostrel.invalid/appwiki/en/ostrel/", "https", "www.ostrel.invalid", -1,
         "/appwiki/en/ostrel/"},
        {"HTTPS://WWW.Ostrel.INVALID", "https", "www.ostrel.invalid", -1, ""},
        {"https://www.ostrel.invalid:8443?q=1#top", "https", "www.ostrel.invalid", 8443,
         "?q=1#top"},
        {"https://user:pw@www.ostrel.invalid/x", "https", "www.ostrel.invalid", -1, "/x"},
        {"https://www.ostrel.invalid@evil.example/", "https", "evil.example", -1, "/"},
        {"https://a@b@evil.example/", "https", "evil.example", -1, "/"},
        {"https://evil.example/?www.ostrel.invalid", "https", "evil.example", -1,
         "/?www.ostrel.invalid"},
        {"https://evil.example#@www.ostrel.invalid", "https", "evil.example", -1,
         "#@www.ostrel.invalid"},
        {"http://[2001:db8::1]:8080/", "http", "[2001:db8::1]", 8080, "/"},
        {"file:///tmp/x", nullptr, nullptr, 0, nullptr},  // no host
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        auto u = parseUrl(c.in);
        // A null scheme marks an input that must not parse. The continue also keeps the null
        // pointers of that row away from the string comparisons below.
        if (!c.scheme) {
            EXPECT_FALSE(u);
            continue;
        }
        // ASSERT and not EXPECT, since the lines below read through the result and it must hold a
        // value.
        ASSERT_TRUE(u);
        EXPECT_EQ(u->scheme, c.scheme);
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->rest, c.rest);
    }
}

TEST(HintLinks, RejectsMalformedAddresses) {
    // Ports have to lie between 1 and 65535, so 0 and 65536 both fail, as does a colon with no
    // digits. Host names may not have empty labels, underscores, percent escapes or white space. A
    // backslash is rejected because browsers treat it like a slash, which would make a.example the
    // host and not the name after the @.
    for (const char* in : {"",
                           "evil.example/?www.ostrel.invalid",
                           "www.ostrel.invalid",
                           "//www.ostrel.invalid/",
                           "https:www.ostrel.invalid",
                           "https:/www.ostrel.invalid",
                           "1http://a.example/",
                           "ht tp://a.example/",
                           "https://",
                           "https:///path",
                           "https://:443/",
                           "https://a.example:/",
                           "https://a.example:0/",
                           "https://a.example:65536/",
                           "https://a.example:80a/",
                           "https://a..example/",
                           "https://.a.example/",
                           "https://a_b.example/",
                           "https://a%2eexample/",
                           "https://a.example\\@www.ostrel.invalid/",
                           "https://evil.example\\.www.ostrel.invalid",
                           "https://a.example/ x",
                           "https://a.exa\tmple/",
                           "https://[::1/",
                           "https://[::1]x/",
                           "https://[zz::1]/",
                           "javascript:alert(1)",
                           "about:blank"}) {
        SCOPED_TRACE(in);
        EXPECT_FALSE(parseUrl(in));
    }
}

TEST(HintLinks, OnlyTheMakersAndTheStoresHostsOverHttpsLoadInTheView) {
    const std::string maker = "www.ostrel.invalid", store = "apps.apple.com";
    // Load needs https and a host equal to one of the two settings as a whole; a longer name that
    // merely begins or ends with it goes Outside. Naming port 443 changes nothing, as it is the
    // default for https. Refuse is for empty and blank addresses, and also for one that ends in
    // about:blank on another host.
    const std::pair<const char*, HintLink> cases[] = {
        {"", HintLink::Refuse},
        {"https://www.ostrel.invalid/appwiki/en/ostrel/", HintLink::Load},
        {"https://WWW.OSTREL.INVALID/appwiki/ja/ostrel/page2", HintLink::Load},
        {"https://www.ostrel.invalid:443/x", HintLink::Load},
        {"https://apps.apple.com/app/id1", HintLink::Load},
        {"about:blank", HintLink::Refuse},
        {"https://evil.example/about:blank", HintLink::Refuse},
        // Look-alikes and the maker's host in the wrong place.
        {"https://www.ostrel.invalid.evil.example/", HintLink::Outside},
        {"https://evil.example/?www.ostrel.invalid", HintLink::Outside},
        {"evil.example/?www.ostrel.invalid", HintLink::Outside},
        {"https://www.ostrel.invalid@evil.example/", HintLink::Outside},
        {"https://evil.example\\@www.ostrel.invalid/", HintLink::Outside},
        {"https://ostrel.invalid/", HintLink::Outside},
        {"https://xwww.ostrel.invalid/", HintLink::Outside},
        {"https://apps.apple.com.evil.example/", HintLink::Outside},
        // The site only over https.
        {"http://www.ostrel.invalid/appwiki/en/ostrel/", HintLink::Outside},
        {"http://apps.apple.com/app/id1", HintLink::Outside},
        {"ftp://www.ostrel.invalid/", HintLink::Outside},
        {"https://other.example/", HintLink::Outside},
        {"mailto:someone@www.ostrel.invalid", HintLink::Outside},
    };
    for (auto [in, want] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(classifyHintLink(in, maker, store), want);
    }
    // The hosts are settings, compared without regard to case.
    EXPECT_EQ(classifyHintLink("https://hints.example/", "Hints.Example", store), HintLink::Load);
    // Neither host is built in: once the maker's setting names another host, the usual address
    // goes Outside like any foreign one.
    EXPECT_EQ(classifyHintLink("https://www.ostrel.invalid/", "hints.example", store),
              HintLink::Outside);
}
