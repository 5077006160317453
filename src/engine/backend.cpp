/*
 * Gives renderers a default text measure, and writes advert calls down as text lines in the order
 * they were made.
 */
#include "engine/backend.h"

#include "engine/text_layout.h"

namespace eng {

double Renderer::measureText(const std::string&, double size, const std::string& line) {
    return approxTextWidth(size, line);
}

// At size 10, "a b" measures 5.5 + 3 + 5.5 = 14.
double approxTextWidth(double size, const std::string& line) {
    double w = 0;
    for (char32_t c : utf8Decode(line))
        w += isWide(c) ? size : (c == ' ' ? size * 0.3 : size * 0.55);
    return w;
}

void NullAdService::networkStart(const std::string& k, const std::string& s, int ms) {
    calls.push_back("networkStart " + k + " " + s + " " + std::to_string(ms));
}
// int() cuts toward zero, so an x of 12.9 is logged as 12.
void NullAdService::networkDraw(const std::string& k, const std::string& s, double x, double y) {
    calls.push_back("networkDraw " + k + " " + s + " " + std::to_string(int(x)) + " " +
                    std::to_string(int(y)));
}
void NullAdService::platformShow(double x, double y, bool t) {
    calls.push_back("platformShow " + std::to_string(int(x)) + " " + std::to_string(int(y)) +
                    (t ? " test" : ""));
}

}  // namespace eng
