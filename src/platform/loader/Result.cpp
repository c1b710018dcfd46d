/*
 * Builds the texts of load errors: JSON pointers grown one step at a time from a parent, and the
 * line that joins file, place and message.
 */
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

// Every reading of a scene makes a pointer for each value it reads: made in one allocation.
std::string PointerTo(std::string_view parent, std::string_view key) {
    std::string pointer;
    pointer.reserve(parent.size() + 1 + key.size());
    pointer.append(parent);
    pointer += '/';
    std::size_t start = 0;
    // Copies the run before each "~" or "/", then its escape: parent "/a" and key "b/c" give
    // "/a/b~1c". Each escape makes the result one character longer than the size reserved.
    for (std::size_t special = key.find_first_of("~/"); special != std::string_view::npos;
         special = key.find_first_of("~/", start)) {
        pointer.append(key.substr(start, special - start));
        pointer += key[special] == '~' ? "~0" : "~1";
        start = special + 1;
    }
    pointer.append(key.substr(start));
    return pointer;
}

std::string PointerTo(std::string_view parent, std::size_t index) {
    const std::string number = std::to_string(index);
    std::string pointer;
    pointer.reserve(parent.size() + 1 + number.size());
    pointer.append(parent);
    pointer += '/';
    pointer += number;
    return pointer;
}

}  // namespace depot
