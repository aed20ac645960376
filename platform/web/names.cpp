// The names and sizes the page and the core both use, given by the core once:
// the page asks for them at start and keeps no copy of its own.
#include "platform/web/web.h"

#include "app/textures.h"
#include "frame/frame.h"
#include "tables/tables.h"
#include "world/world.h"

#include <cmath>
#include <string>

namespace {

std::string Quoted(const std::string& words) {
    std::string out = "\"";
    for (char c : words) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

template <typename Each>
std::string ListOf(int count, Each each) {
    std::string out = "[";
    for (int i = 0; i < count; i++)
        out += (i ? ", " : "") + Quoted(each(i));
    return out + "]";
}

}  // namespace

const char* WebNames() {
    static std::string names;
    names = "{\"width\": " + std::to_string(kScreenWidth) +
            ", \"height\": " + std::to_string(kScreenHeight) +
            ", \"halfField\": " + std::to_string(std::atan(kHalfViewWidth)) +
            ", \"textures\": " + ListOf(kTextureCount, [](int i) { return kTextureFiles[i]; }) +
            ", \"skins\": " + ListOf(kSkins, [](int i) { return kSkinNames[i]; }) +
            ", \"keyTitles\": " + ListOf(WebKeyCount(), WebKeyTitle) + "}";
    return names.c_str();
}
