// LoadError and Result: how the scene loader reports a problem in a file it reads, as a value
// instead of an exception. A LoadError names the file, the place in it (a JSON pointer) and what
// is wrong there. Depends on the standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace depot {

// The place of the document as a whole, where a problem concerns its top level.
inline constexpr std::string_view kDocumentRoot = "/";
// A JSON pointer as an error shows it: the empty pointer (the whole document) as kDocumentRoot.
std::string ShownPlace(std::string pointer);

struct LoadError {
    std::string file;     // as the author knows it: "level1.json", "prefabs/machine.json"
    std::string pointer;  // JSON pointer to the place, "/objects/3/components/0/price"; empty:
                          // the file as a whole
    std::string message;

    // "file: pointer: message" (the pointer is left out when empty).
    std::string ToText() const;
};

// A value, or the error that kept it from being made.
template <class T>
class Result {
  public:
    Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}          // NOLINT
    Result(LoadError error) : outcome_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

    bool ok() const { return outcome_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<0>(outcome_); }
    const T& value() const { return std::get<0>(outcome_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const LoadError& error() const { return std::get<1>(outcome_); }

  private:
    std::variant<T, LoadError> outcome_;
};

// JSON pointers one step below `parent`: a member key (escaped as the pointer syntax wants) or
// an array index.
std::string PointerTo(std::string_view parent, std::string_view key);
std::string PointerTo(std::string_view parent, std::size_t index);

}  // namespace depot
