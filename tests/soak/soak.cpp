// Long random play, by seed: `ostrel_soak [--seed N]... [--minutes M]` plays each seed for M
// virtual minutes from every start of the suite's random play, with the same checks. Not a
// test of the suite: `make soak SEED=N MINUTES=M` runs it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "../game/fuzz/random_play.h"

using namespace ostrel::testing;

namespace {

// Seeds that long play once broke on, and one of the suite's.
constexpr unsigned kDefaultSeeds[] = {901049, 908020, 20270101};
constexpr double kDefaultMinutes = 60;

class Soak : public ::testing::Test {
  public:
    Soak(RandomStart start, unsigned seed, double minutes)
        : start_(std::move(start)), seed_(seed), minutes_(minutes) {}
    void TestBody() override {
        std::cout << "seed " << seed_ << ", " << minutes_ << " minutes from " << start_.name
                  << ": ";
        randomPlay(start_.prepare, seed_, minutes_);
    }

  private:
    RandomStart start_;
    unsigned seed_;
    double minutes_;
};

int usage(const std::string& why) {
    std::cerr << "ostrel_soak: " << why << "\nusage: ostrel_soak [--seed N]... [--minutes M]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);  // takes the --gtest_ flags
    std::vector<unsigned> seeds;
    double minutes = kDefaultMinutes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage(a + " needs a value");
        const std::string v = argv[++i];
        const char* end = v.data() + v.size();
        if (a == "--seed") {
            unsigned s = 0;
            auto r = std::from_chars(v.data(), end, s);
            if (v.empty() || r.ec != std::errc() || r.ptr != end)
                return usage("--seed takes a whole number from 0 to 4294967295");
            seeds.push_back(s);
        } else if (a == "--minutes") {
            auto r = std::from_chars(v.data(), end, minutes);
            if (v.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(minutes) ||
                minutes <= 0)
                return usage("--minutes takes a number of minutes above 0");
        } else {
            return usage("unknown flag " + a);
        }
    }
    if (seeds.empty()) seeds.assign(std::begin(kDefaultSeeds), std::end(kDefaultSeeds));
    for (unsigned seed : seeds)
        for (const RandomStart& start : everyStart()) {
            std::string name = start.name;
            for (char& c : name)
                if (c == ' ' || c == '.') c = '_';
            ::testing::RegisterTest(
                "Soak", ("seed" + std::to_string(seed) + "_" + name).c_str(), nullptr, nullptr,
                __FILE__, __LINE__,
                [=]() -> ::testing::Test* { return new Soak(start, seed, minutes); });
        }
    return RUN_ALL_TESTS();
}
