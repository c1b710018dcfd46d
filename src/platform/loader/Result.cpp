#include "platform/loader/Result.h"

namespace depot {

std::string LoadError::ToText() const {
    if (pointer.empty()) {
        return file + ": " + message;
    }
    return file + ": " + pointer + ": " + message;
}

std::string ShownPlace(std::string pointer) {
    return pointer.empty() ? std::string(kDocumentRoot) : pointer;
}

std::string PointerTo(std::string_view parent, std::string_view key) {
    std::string pointer(parent);
    pointer += '/';
    for (char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
    return pointer;
}

std::string PointerTo(std::string_view parent, std::size_t index) {
    return std::string(parent) + '/' + std::to_string(index);
}

}  // namespace depot
